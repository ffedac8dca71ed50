// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/librarycommands.h"

#include "app/session.h"
#include "catalogue/localmodels.h"
#include "common/errors.h"
#include "common/filedialogs.h"
#include "common/paths.h"
#include "common/prompts.h"
#include "common/statuslog.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace hx {

LibraryCommands::LibraryCommands(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

void LibraryCommands::addLibrary(const QString& title, const char* element, const QString& report)
{
    const QString path =
        showOpenDialog(title, QCoreApplication::translate("hx::Files", "XML file (*.xml)|*.xml|"),
                       m_session.config.xmlPath());
    if (path.isEmpty())
        return;
    m_session.config.append(element, path);
    Q_EMIT rescanRequested();
    logStatus(report.arg(path));
}

void LibraryCommands::mAddLib_Click()
{
    addLibrary(QCoreApplication::translate("hx::Files", "Select XML file"), "UserLibrary",
               QCoreApplication::translate("hx::Catalogue", "%1 added as user library"));
}

void LibraryCommands::mTarvexLibrary_Click()
{
    addLibrary(QCoreApplication::translate("hx::Catalogue", "Select Tarvex XML file"), "TarvexLibrary",
               QCoreApplication::translate("hx::Catalogue", "%1 added as Tarvex library"));
}

void LibraryCommands::declare(const QString& sourceFile)
{
    const QString guid = newGUID();
    declareLocalModel(m_session.document, guid, sourceFile);
    if (m_session.catalogue.addLocalModel(guid, sourceFile))
        Q_EMIT entryChosen(guid);
}

// The entry may be left enabled from an earlier file; without an open file
// there is nothing to declare the model in.
void LibraryCommands::mAddMDL_Click()
{
    const QString path =
        showOpenDialog(QCoreApplication::translate("hx::Catalogue", "Select MDL file"),
                       QCoreApplication::translate("hx::Catalogue", "MDL file (*.mdl)|*.mdl|"),
                       m_session.config.text("MDLPath"));
    if (path.isEmpty() || !m_session.document.isOpen())
        return;
    m_session.editor.changeDocument(UndoAddModel, [&](PlacementDocument& document) {
        m_session.config.setText("MDLPath", path);
        if (declaredModelSources(document).contains(path)) {
            logStatus(QCoreApplication::translate("hx::Catalogue", "%1 already in XML file").arg(path));
            return false;
        }
        declare(path);
        logStatus(QCoreApplication::translate("hx::Catalogue", "%1 added as local MDL object").arg(path));
        return true;
    });
}

void LibraryCommands::mAddMDLFolder_Click()
{
    const QString folder = browseForFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !m_session.document.isOpen())
        return;
    m_session.editor.changeDocument(UndoAddModel, [&](PlacementDocument& document) {
        QSet<QString> declared = declaredModelSources(document);
        for (const QString& name : mdlFilesIn(folder)) {
            const QString path = joinPath(folder, name);
            if (declared.contains(path))
                continue;
            declare(path);
            declared.insert(path);
        }
        logStatus(QCoreApplication::translate("hx::Catalogue", "All MDL object in %1 added").arg(folder));
        return true;
    });
}

void LibraryCommands::mRemoveMDL_Click(const QString& chosen)
{
    if (!m_session.document.isOpen() || !m_session.catalogue.isLocalModel(chosen))
        return;
    const Answer answer = prompts().message(Message::yesNo(
        QCoreApplication::translate(
            "hx::Catalogue",
            "This will remove the user object and all instances placed of it, do you want to continue?"),
        QCoreApplication::translate("hx::Catalogue", "Halvoret XML warning")));
    if (answer == Answer::Yes)
        removeLocalModel(chosen);
}

void LibraryCommands::removeLocalModel(const QString& guid)
{
    const QString text = m_session.catalogue.model().text(guid);
    const EditResult removed =
        m_session.editor.changeDocument(UndoRemoveModel, [&](PlacementDocument& document) {
            logStatus(QCoreApplication::translate("hx::Catalogue", "Local MDL object %1 removed").arg(text));
            hx::removeLocalModel(document, guid);
            return true;
        });
    if (!removed)
        return;
    Q_EMIT rescanRequested();
    Q_EMIT entryChosen(QStringLiteral("local"));
    // The catalogue shows the current object again, as after any rescan of a change.
    m_session.selection.reannounce();
}

void LibraryCommands::mRescanTree_Click()
{
    runTrapped(QStringLiteral("mRescanTree_Click"), QStringLiteral("MDIForm1"),
               [this] { Q_EMIT rescanRequested(); });
}

} // namespace hx
