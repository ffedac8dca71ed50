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

} // namespace hx
