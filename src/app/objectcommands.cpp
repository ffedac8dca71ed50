// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/objectcommands.h"

#include "app/session.h"
#include "common/errors.h"
#include "common/statuslog.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"

#include <QScopeGuard>

namespace hx {

namespace {
const QString kMainForm = QStringLiteral("MDIForm1");
} // namespace

ObjectCommands::ObjectCommands(Session& session) : m_session(session) {}

bool ObjectCommands::addObject(const QString& key, bool before, double latitude, double longitude)
{
    const int current = m_session.selection.current();
    const NewObjectPlace place{latitude, longitude, m_session.sim().readSimHeading()};
    const EditResult added =
        m_session.editor.addNewObject(key, before && current >= 0 ? current : kAtEnd, place);
    if (added)
        m_session.selection.setCurrent(added.index);
    return added.done();
}

bool ObjectCommands::addChosen(bool before)
{
    const Catalogue& catalogue = m_session.catalogue;
    const QString key = m_session.chosenEntry;
    // The root and the categories are no objects, although an entry may still
    // be enabled from the entry chosen before.
    if (!m_session.document.isOpen() || !(catalogue.isPlaceable(key) || catalogue.isMisc(key)))
        return false;
    const double latitude = m_session.sim().readSimLatitude();
    const double longitude = m_session.sim().readSimLongitude();
    if (!addObject(key, before, latitude, longitude))
        return false;
    logStatus(catalogue.model().text(key) + QStringLiteral(" added"));
    return true;
}

void ObjectCommands::updateChosen()
{
    const Catalogue& catalogue = m_session.catalogue;
    const QString key = m_session.chosenEntry;
    const ObjectKind kind = objectKind(m_session.currentObject());
    if (!(catalogue.isLibraryObject(key) && kind == ObjectKind::LibraryObject) &&
        !(catalogue.isEffect(key) && kind == ObjectKind::Effect))
        return;
    std::vector<int> matching;
    for (int i : m_session.selection.selected()) {
        if (objectKind(m_session.document.object(i)) == kind)
            matching.push_back(i);
    }
    const size_t count = matching.size();
    if (m_session.editor.retargetObjects(std::move(matching), key) && count > 1)
        logStatus(QStringLiteral("%1 objects updated").arg(count));
}

void ObjectCommands::removeSelected()
{
    const std::vector<int> set = m_session.selection.selected();
    if (set.empty())
        return;
    if (set.size() > 1) {
        if (m_session.editor.removeObjects(set))
            logStatus(QStringLiteral("%1 objects removed").arg(set.size()));
        return;
    }
    // The catalogue shows the current object, so its entry names the object.
    const QString key = m_session.chosenEntry;
    const QString name = m_session.catalogue.model().text(key);
    if (m_session.editor.removeObject(set.front()) && !key.isEmpty())
        logStatus(QStringLiteral("Object ") + name + QStringLiteral(" removed"));
}

void ObjectCommands::moveSelected(bool upwards)
{
    const int current = m_session.selection.current();
    if (current < 0)
        return;
    const std::vector<int> set = m_session.selection.selected();
    if (set.size() > 1) {
        moveBlock(set, upwards);
        return;
    }
    PlacementEditor& editor = m_session.editor;
    const EditResult moved = upwards ? editor.moveUp(current) : editor.moveDown(current);
    if (moved.status == EditStatus::Nothing)
        logStatus(upwards ? QStringLiteral("Not moved: no object above it in the same element")
                          : QStringLiteral("Not moved: no object below it in the same element"));
    if (moved)
        m_session.selection.setCurrent(moved.index);
}

// The selection rides along with the editor's exchanges, so it stays on the
// moved objects; the status line counts those that moved.
void ObjectCommands::moveBlock(const std::vector<int>& set, bool upwards)
{
    std::vector<pugi::xml_node> nodes;
    for (int i : set)
        nodes.push_back(m_session.document.object(i));
    PlacementEditor& editor = m_session.editor;
    // One exchange per moved object: the views hear of the selection once.
    ObjectSelection& selection = m_session.selection;
    selection.beginBatch();
    const auto told = qScopeGuard([&selection] { selection.endBatch(); });
    if (!(upwards ? editor.moveObjectsUp(set) : editor.moveObjectsDown(set))) {
        logStatus(upwards ? QStringLiteral("Not moved: no object above them in the same element")
                          : QStringLiteral("Not moved: no object below them in the same element"));
        return;
    }
    int count = 0;
    for (size_t k = 0; k < set.size(); ++k)
        count += m_session.document.indexOf(nodes[k]) != set[k];
    logStatus(QStringLiteral("%1 objects moved").arg(count));
}

void ObjectCommands::undo()
{
    m_session.editor.undo();
}

void ObjectCommands::mAddNewBefore_Click()
{
    runTrapped(QStringLiteral("mAddNewBefore_Click"), kMainForm, [this] { addChosen(true); });
}

void ObjectCommands::mAddNewEnd_Click()
{
    runTrapped(QStringLiteral("mAddNewEnd_Click"), kMainForm, [this] { addChosen(false); });
}

void ObjectCommands::mUpdateObject_Click()
{
    runTrapped(QStringLiteral("mUpdateObject_Click"), kMainForm, [this] { updateChosen(); });
}

void ObjectCommands::mRemoveObject_Click()
{
    runTrapped(QStringLiteral("mRemoveObject_Click"), kMainForm, [this] { removeSelected(); });
}

void ObjectCommands::mMoveUp_Click()
{
    runReported([this] { moveSelected(true); });
}

void ObjectCommands::mMoveDown_Click()
{
    runReported([this] { moveSelected(false); });
}

void ObjectCommands::mUndo_Click()
{
    runReported([this] { undo(); });
}

} // namespace hx
