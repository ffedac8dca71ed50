// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace hx {

class Session;

// RD grid coordinates to latitude and longitude as the user types, and the
// result into the first two properties of the object the property grid shows.
class CoordinateWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit CoordinateWindow(Session& session, QWidget* parent = nullptr);

    void txt_rd_Change();
    void cmd_write_properties_Click();

  private:
    QLineEdit* box(const char* name) const;

    Session& m_session;
};

} // namespace hx
