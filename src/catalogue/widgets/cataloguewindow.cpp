// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/widgets/cataloguewindow.h"

#include "app/session.h"
#include "app/widgets/windows.h"

namespace hx {

CatalogueWindow::CatalogueWindow(Session& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmObjTree"));
    setWindowTitle(QStringLiteral("Available objects"));
}

void CatalogueWindow::wire(const Windows&) {}

void CatalogueWindow::rescanObjTree() {}


QString CatalogueWindow::selectedKey() const { return {}; }
QString CatalogueWindow::selectedText() const { return {}; }
QString CatalogueWindow::getObjectName(const QString&) const { return QStringLiteral("!unknown!"); }
void CatalogueWindow::setObjTreeItem(const QString&) {}
bool CatalogueWindow::selectedIsLibraryObject() const { return false; }
bool CatalogueWindow::selectedIsEffect() const { return false; }
bool CatalogueWindow::selectedIsGenBuild() const { return false; }
bool CatalogueWindow::selectedIsMisc() const { return false; }
bool CatalogueWindow::selectedIsPlaceable() const { return false; }
void CatalogueWindow::setTreeMenuOptions() {}

} // namespace hx
