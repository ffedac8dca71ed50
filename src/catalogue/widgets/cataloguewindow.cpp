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

} // namespace hx
