// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/widgets/placementlistwindow.h"

#include "app/session.h"
#include "app/widgets/windows.h"
#include "common/errors.h"
#include "common/prompts.h"

#include <QCloseEvent>

namespace hx {

PlacementListWindow::PlacementListWindow(Session& session, QWidget* parent)
    : QMdiSubWindow(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmXMLList"));
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void PlacementListWindow::wire(const Windows&) {}

void PlacementListWindow::showDocument(const QString& caption)
{
    setWindowTitle(caption);
    showMaximized();
}

void PlacementListWindow::closeForCommand()
{
    if (isHidden())
        return;
    m_closingForCommand = true;
    close();
    m_closingForCommand = false;
}

void PlacementListWindow::closeEvent(QCloseEvent* event)
{
    if (m_session.document.isOpen()) {
        const Answer a = prompts().message(Message::yesNo(
            QStringLiteral("Do you want to save the currently open XML file?"), QStringLiteral("HalvoretXML")));
        if (a == Answer::Yes)
            runReported([this] { m_session.store.saveXML(); });
    }
    if (!m_closingForCommand && m_session.document.isOpen())
        m_session.store.closeXML();
    event->accept();
}

int PlacementListWindow::selectedRow() const { return 0; }
void PlacementListWindow::fillXMLList() {}
void PlacementListWindow::updateXMLList() {}
void PlacementListWindow::XMLListClick() {}
void PlacementListWindow::setProperty(int, int, const QString&) {}
void PlacementListWindow::addNewObject(const QString&, bool, double, double) {}
void PlacementListWindow::UpdateObject(const QString&) {}
void PlacementListWindow::switchRoofType() {}
void PlacementListWindow::moveUp() {}
void PlacementListWindow::moveDown() {}
void PlacementListWindow::removeObject() {}
bool PlacementListWindow::currentXMLIsLibraryObject() const { return false; }
bool PlacementListWindow::currentXMLIsEffect() const { return false; }
QString PlacementListWindow::currentXMLKind() const { return {}; }

} // namespace hx
