// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace hx {

class Session;

// Whether each menu entry can act, worked out in one place from the document,
// the current object, the chosen catalogue entry and the undo history. The
// main window applies it whenever one of those changes and when a menu opens,
// so every shortcut works exactly when its entry is enabled. No value: the
// entry keeps the state it has (the Objects entries while no entry below the
// catalogue's root is chosen, the update entry while a category is).
struct EntryStates
{
    bool save = false, saveAs = false, compile = false, exportShp = false;
    bool undo = false;
    std::optional<QString> undoCaption;
    bool importShp = false;
    std::optional<bool> addNewBefore, addNewEnd, updateObject;
    std::optional<bool> addMdl, addMdlFolder, removeMdl;
    bool moveUp = false, moveDown = false;
    // Copy, cut and duplicate need a selection; paste an open file (what the
    // clipboard holds is told when it is pasted); at the aircraft the link too.
    bool copy = false, cut = false, duplicate = false, paste = false, pasteAtAircraft = false;
    bool find = false, findNext = false, findPrevious = false;
    bool replaceAll = false, selectInstances = false;
};

EntryStates entryStates(const Session& session);

} // namespace hx
