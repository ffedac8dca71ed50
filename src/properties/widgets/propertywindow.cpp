// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/widgets/propertywindow.h"

#include "app/session.h"
#include "app/widgets/windows.h"

namespace hx {

PropertyWindow::PropertyWindow(Session& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmObjProp"));
    setWindowTitle(QStringLiteral("Properties"));
}

void PropertyWindow::wire(const Windows&) {}

} // namespace hx
