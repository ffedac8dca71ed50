// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/widgets/librarycommands.h"

#include "app/session.h"
#include "catalogue/localmodels.h"
#include "catalogue/widgets/cataloguewindow.h"
#include "common/errors.h"
#include "common/filedialogs.h"
#include "common/paths.h"
#include "common/prompts.h"
#include "common/statuslog.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>

namespace hx {

LibraryCommands::LibraryCommands(Session& session, CatalogueWindow& tree)
    : QObject(&tree), m_session(session), m_tree(tree)
{
}

void LibraryCommands::addLibrary(const QString& title, const char* element, const QString& report)
{
    const QString path =
        showOpenDialog(title, QCoreApplication::translate("hx::Files", "XML file (*.xml)|*.xml|"),
                       m_session.config.xmlPath());
    if (path.isEmpty())
        return;
    m_session.config.append(element, path);
    m_tree.rescanObjTree();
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
    m_tree.addLocalModelNode(guid, sourceFile);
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

void LibraryCommands::mRemoveMDL_Click()
{
    const QString key = m_tree.selectedKey();
    if (!m_session.document.isOpen() || !m_tree.selectedIsLocalModel())
        return;
    const Answer answer = prompts().message(Message::yesNo(
        QCoreApplication::translate(
            "hx::Catalogue",
            "This will remove the user object and all instances placed of it, do you want to continue?"),
        QCoreApplication::translate("hx::Catalogue", "Halvoret XML warning")));
    if (answer == Answer::Yes)
        removeLocalModel(key);
}

void LibraryCommands::removeLocalModel(const QString& guid)
{
    const QString text = m_tree.selectedText();
    const EditResult removed =
        m_session.editor.changeDocument(UndoRemoveModel, [&](PlacementDocument& document) {
            logStatus(QCoreApplication::translate("hx::Catalogue", "Local MDL object %1 removed").arg(text));
            hx::removeLocalModel(document, guid);
            return true;
        });
    if (!removed)
        return;
    m_tree.rescanObjTree();
    m_tree.setObjTreeItem(QStringLiteral("local"));
    // The catalogue shows the current object again, as after any rescan of a change.
    m_session.selection.reannounce();
}

void LibraryCommands::mRescanTree_Click()
{
    runTrapped(QStringLiteral("mRescanTree_Click"), QStringLiteral("MDIForm1"),
               [this] { m_tree.rescanObjTree(); });
}

} // namespace hx
