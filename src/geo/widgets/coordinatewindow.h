// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "geo/rdconverter.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace hx {

class Session;

// RD grid coordinates to latitude and longitude as the user types, by the
// formula or by PROJ, and the result into the first two properties of the
// object the property grid shows.
class CoordinateWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit CoordinateWindow(Session& session, QWidget* parent = nullptr);

    void txt_rd_Change();
    void cmd_write_properties_Click();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLineEdit* box(const char* name) const;
    void showNote(const QString& text);

    Session& m_session;
    RdConverter m_converter;
    int m_noteHeight = -1; // the least the layout gives the note
};

} // namespace hx
