// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace hx {

class Session;

// The Objects menu's placement commands, the list's own menu and keys, and
// Undo: what each checks, asks of the simulator and reports, over the
// session's editor. The catalogue entry they place is the session's chosen
// entry; the object they act on is the current one. No window is needed.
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
    // Retargets the current object to the chosen entry: a library entry only a
    // library object, an effect only an effect.
    void updateChosen();
    void removeCurrent();
    // Says on the status line when there is no neighbour to move past.
    void moveCurrent(bool upwards);
    void undo();

    // The entries as the menus call them, each under the error convention.
    void mAddNewBefore_Click();
    void mAddNewEnd_Click();
    void mUpdateObject_Click();
    void mRemoveObject_Click();
    void mMoveUp_Click();
    void mMoveDown_Click();
    void mUndo_Click();

  private:
    Session& m_session;
};

} // namespace hx
