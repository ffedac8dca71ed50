// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <vector>

namespace hx {

class ObjectFragment;
class Session;
struct PasteTarget;

// The Objects menu's placement commands, the list's own menu and keys, and
// Undo: what each checks, asks of the simulator and reports, over the
// session's editor. The catalogue entry they place is the session's chosen
// entry; the objects they act on are the selected ones. No window is needed.
class ObjectCommands
{
  public:
    explicit ObjectCommands(Session& session);

    // The chosen catalogue entry at the simulator's position, before the
    // current object or at the end; "<name> added" on the status line. False
    // when nothing was added (no document, no placeable entry, history full).
    bool addChosen(bool before);
    // A catalogue key at a given position, the heading from the simulator; the
    // new object becomes the current one.
    bool addObject(const QString& key, bool before, double latitude, double longitude);
    // Retargets the selected objects of the current object's kind to the
    // chosen entry: a library entry only library objects, an effect only
    // effects. One undo step; the status line counts several.
    void updateChosen();
    // Removes every selected object, one undo step; the status line names one
    // object or counts several.
    void removeSelected();
    // Moves the selection as a block, each object within its own parent; says
    // on the status line how many moved, or that none could.
    void moveSelected(bool upwards);
    void undo();

    // ---- the clipboard

    // The selected objects with their comments and the local models they
    // need: text/plain as a save writes them (to paste between the objects of
    // another file), application/xml as a placement file of its own. The
    // status line counts them. False when nothing is selected.
    bool copySelected();
    // Copies the selection, then removes it as one undo step.
    bool cutSelected();
    // The clipboard's objects after the current object, or at the end with
    // none, as one undo step; they become the selection. The status line
    // counts them, or says why nothing was pasted.
    bool paste();
    // The same, the group moved so that its first object stands at the
    // aircraft (only while the simulator link is up) or at a given point.
    bool pasteAtAircraft();
    bool pasteAt(double latitude, double longitude);
    // A copy of the selection where it stands, after the current object; the
    // clipboard stays as it is.
    bool duplicateSelected();

    // ---- finding objects by their text (name, key, comment, kind)

    // A text typed into the find bar: when the current object does not hold
    // it, the first match after it becomes current. Gives the match count.
    int findText(const QString& text);
    // The next (previous) match of the text becomes the current object, round
    // past the end of the list; the status line says which and when it went
    // round. False when nothing matches.
    bool findNext(bool backwards);
    // Every match of the text becomes the selection; the status line counts them.
    bool selectAllMatches();
    // What the find bar shows beside the text: how many objects hold it.
    QString matchSummary();

    // ---- every instance of the current object's catalogue entry

    // Whether replaceAllInstances can act: the current object is a library
    // object or effect and the chosen entry is another of the same kind.
    bool canReplaceAllInstances() const;
    // Every object that places the current object's entry places the chosen
    // one instead, after the user agreed; one undo step. Gives how many.
    int replaceAllInstances();
    // Whether the current object has a catalogue entry to select by.
    bool canSelectAllInstances() const;
    // Every object of the current object's entry becomes the selection.
    int selectAllInstances();

    // The entries as the menus call them, each under the error convention.
    void mAddNewBefore_Click();
    void mAddNewEnd_Click();
    void mUpdateObject_Click();
    void mRemoveObject_Click();
    void mMoveUp_Click();
    void mMoveDown_Click();
    void mUndo_Click();
    void mFindNext_Click();
    void mFindPrevious_Click();
    void mReplaceAll_Click();
    void mSelectInstances_Click();
    void mCut_Click();
    void mCopy_Click();
    void mPaste_Click();
    void mPasteAtAircraft_Click();
    void mDuplicate_Click();

  private:
    void moveBlock(const std::vector<int>& set, bool upwards);
    // The selection onto the clipboard; the objects it carries, 0 for none.
    int copyToClipboard();
    bool pasteClipboard(PasteTarget target);
    bool pasteFragment(const ObjectFragment& fragment, const PasteTarget& target, const QString& verb,
                       int leftOut = 0);
    std::vector<int> instancesOfCurrent() const;

    Session& m_session;
};

} // namespace hx
