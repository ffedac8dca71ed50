// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/widgets/coordinatewindow.h"

#include "app/session.h"
#include "app/widgets/windows.h"

namespace hx {

CoordinateWindow::CoordinateWindow(Session& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmCoorConv"));
    setWindowTitle(QStringLiteral("Coordinate conversion"));
}

void CoordinateWindow::wire(const Windows&) {}

} // namespace hx
