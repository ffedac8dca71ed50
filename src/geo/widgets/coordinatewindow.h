// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace hx {

class Session;
struct Windows;

// RD grid coordinates to latitude and longitude as the user types, and the
// result into the selected object's first two properties.
class CoordinateWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit CoordinateWindow(Session& session, QWidget* parent = nullptr);

    // Called once every window exists.
    void wire(const Windows& windows);

    void txt_rd_Change();
    void cmd_write_properties_Click();

  private:
    QLineEdit* box(const char* name) const;

    Session& m_session;
    const Windows* m_windows = nullptr;
};

} // namespace hx
