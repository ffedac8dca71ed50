// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/entrystates.h"

#include "app/session.h"
#include "config/systemfiles.h"
#include "document/objectkind.h"

namespace hx {

namespace {
void objectEntries(const Session& s, EntryStates& e)
{
    const Catalogue& catalogue = s.catalogue;
    const QString& key = s.chosenEntry;
    if (catalogue.model().parentKey(key).isEmpty())
        return; // nothing chosen, or the root
    const bool open = s.document.isOpen();
    e.addMdl = open;
    e.addMdlFolder = open;
    e.removeMdl = open && catalogue.isLocalModel(key);
    const bool placeable = open && catalogue.isPlaceable(key);
    e.addNewBefore = placeable && s.selection.current() >= 0;
    e.addNewEnd = placeable;
    if (!placeable)
        return;
    const ObjectKind kind = objectKind(s.currentObject());
    e.updateObject = (catalogue.isLibraryObject(key) && kind == ObjectKind::LibraryObject) ||
                     (catalogue.isEffect(key) && kind == ObjectKind::Effect);
}
} // namespace

EntryStates entryStates(const Session& s)
{
    EntryStates e;
    const bool open = s.document.isOpen();
    e.save = e.saveAs = e.compile = open;
    e.exportShp = open && shapefileSupportPresent();
    e.importShp = open;
    const UndoMenuState undo = s.undo.updateUndoMenu();
    e.undo = undo.enabled;
    e.undoCaption = undo.caption;
    const int current = s.selection.current();
    e.moveUp = current >= 1;
    e.moveDown = current >= 0 && current < s.document.objectCount() - 1;
    e.copy = e.cut = e.duplicate = open && !s.selection.selected().empty();
    e.paste = open;
    e.pasteAtAircraft = open && s.simLinkUp;
    e.find = open;
    e.findNext = e.findPrevious = open && !s.finder.text().isEmpty();
    e.replaceAll = s.commands.canReplaceAllInstances();
    e.selectInstances = s.commands.canSelectAllInstances();
    objectEntries(s, e);
    return e;
}

} // namespace hx
