// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/objectcommands.h"

#include "app/session.h"
#include "common/errors.h"
#include "common/statuslog.h"
#include "document/objectkind.h"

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
    if ((catalogue.isLibraryObject(key) && kind == ObjectKind::LibraryObject) ||
        (catalogue.isEffect(key) && kind == ObjectKind::Effect))
        m_session.editor.UpdateObject(m_session.selection.current(), key);
}

void ObjectCommands::removeCurrent()
{
    const int current = m_session.selection.current();
    if (current < 0)
        return;
    // The catalogue shows the current object, so its entry names the object.
    const QString key = m_session.chosenEntry;
    const QString name = m_session.catalogue.model().text(key);
    if (m_session.editor.removeObject(current) && !key.isEmpty())
        logStatus(QStringLiteral("Object ") + name + QStringLiteral(" removed"));
}

void ObjectCommands::moveCurrent(bool upwards)
{
    const int current = m_session.selection.current();
    if (current < 0)
        return;
    PlacementEditor& editor = m_session.editor;
    const EditResult moved = upwards ? editor.moveUp(current) : editor.moveDown(current);
    if (moved.status == EditStatus::Nothing)
        logStatus(upwards ? QStringLiteral("Not moved: no object above it in the same element")
                          : QStringLiteral("Not moved: no object below it in the same element"));
    if (moved)
        m_session.selection.setCurrent(moved.index);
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
    runTrapped(QStringLiteral("mRemoveObject_Click"), kMainForm, [this] { removeCurrent(); });
}

void ObjectCommands::mMoveUp_Click()
{
    runReported([this] { moveCurrent(true); });
}

void ObjectCommands::mMoveDown_Click()
{
    runReported([this] { moveCurrent(false); });
}

void ObjectCommands::mUndo_Click()
{
    runReported([this] { undo(); });
}

} // namespace hx
