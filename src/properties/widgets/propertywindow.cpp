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


void PropertyWindow::clearPropList(int) {}
void PropertyWindow::addPropList(const QString&, const QString&) {}
int PropertyWindow::getXMLListCount() const { return 0; }

} // namespace hx
