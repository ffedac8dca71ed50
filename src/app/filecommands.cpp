// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/filecommands.h"

#include "app/entrystates.h"

#include "app/session.h"
#include "common/errors.h"
#include "common/filedialogs.h"
#include "common/paths.h"
#include "common/prompts.h"
#include "config/systemfiles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace hx {

FileCommands::FileCommands(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

FileCommands::SaveAnswer FileCommands::savePrompt()
{
    if (!m_session.document.isOpen())
        return SaveAnswer::Proceed;
    const Answer a = prompts().message(Message::yesNoCancel(
        QCoreApplication::translate("hx::Messages", "Do you want to save your current XML file first?")));
    if (a == Answer::Cancel)
        return SaveAnswer::Cancelled;
    if (a == Answer::Yes) {
        // Not saved over another program's changes: the file stays open and
        // the command goes no further.
        if (!m_session.store.saveXML())
            return SaveAnswer::Cancelled;
        m_session.store.closeXML();
    }
    return SaveAnswer::Proceed;
}

void FileCommands::mNew_Click()
{
    runReported([this] { newCommand(); });
}

void FileCommands::newCommand()
{
    // "Start again" is a loop, not recursion: a user who keeps answering No
    // must not grow the stack.
    for (;;) {
        if (savePrompt() == SaveAnswer::Cancelled)
            return;
        const QString start = getFolderPath(m_session.config.xmlPath()) + QStringLiteral("\\new.xml");
        const QString path =
            showOpenDialog(QCoreApplication::translate("hx::Files", "New XML file"), xmlFileFilter(), start);
        if (path.isEmpty()) {
            Q_EMIT listWindowCloseRequested();
            return;
        }
        if (DocumentStore::confirmOverwrite(path)) {
            m_session.store.newXML(path);
            return;
        }
    }
}

void FileCommands::mOpen_Click()
{
    SaveAnswer answer = SaveAnswer::Cancelled;
    if (!runReported([&] { answer = savePrompt(); }) || answer == SaveAnswer::Cancelled)
        return;
    runTrapped(QStringLiteral("mOpen_Click"), QStringLiteral("MDIForm1"), [this] {
        const QString path = showOpenDialog(QCoreApplication::translate("hx::Files", "Select XML file"),
                                            xmlFileFilter(), m_session.config.xmlPath());
        if (!path.isEmpty() && QFileInfo(diskPath(path)).isFile())
            m_session.store.loadXML(path);
    });
}

void FileCommands::mSave_Click()
{
    runReported([this] { m_session.store.saveXML(); });
}

void FileCommands::mSaveAs_Click()
{
    runReported([this] {
        if (!m_session.document.isOpen())
            return;
        const QString path = m_session.store.chooseSaveAsPath();
        if (!path.isEmpty())
            m_session.store.saveXMLAs(path);
    });
}

void FileCommands::mLastFile_Click(const QString& caption)
{
    runReported([&] {
        if (savePrompt() == SaveAnswer::Cancelled)
            return;
        const QString onDisk = resolvePathCase(caption);
        if (QFileInfo(onDisk).isFile())
            m_session.store.loadXML(onDisk);
        else
            m_session.recent.removeLastFile(caption);
    });
}

FileCommands::FileMenuState FileCommands::fileMenuState() const
{
    const EntryStates e = entryStates(m_session);
    return {e.save, e.saveAs, e.compile, e.exportShp};
}

} // namespace hx
