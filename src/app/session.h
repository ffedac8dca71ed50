// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/objectcommands.h"
#include "catalogue/catalogue.h"
#include "common/clipboard.h"
#include "common/simposition.h"
#include "config/configdocument.h"
#include "config/recentfiles.h"
#include "document/documentstore.h"
#include "document/objectfinder.h"
#include "document/objectselection.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/placementlistmodel.h"
#include "document/undohistory.h"
#include "validation/problemlist.h"
#include "validation/problemnavigator.h"

#include <memory>

namespace hx {

// The state every part of the editor shares for the whole run: the two
// documents, the stores over them, the editing verbs and what is selected.
// Windows are views over this; none of it needs a window.
//
// The members are built in the order written, and each connects to those
// before it, so for one change the history and the list rows have followed
// before the selection (and the views that follow it) hear of it.
class Session
{
  public:
    Session();
    ~Session();

    ConfigDocument config;
    RecentFiles recent{config};
    PlacementDocument document;
    DocumentStore store{document, config, recent};
    UndoHistory undo{document};
    Catalogue catalogue{config, document};
    // Every edit of the placement objects, each with its undo step.
    PlacementEditor editor{document, undo};
    // The placement list's rows; display names come from the catalogue.
    PlacementListModel listModel{editor};
    // The find bar's matches over the objects' names, keys, comments, kinds.
    ObjectFinder finder{editor};
    // The current object and the selected ones: selection.current() and
    // selection.selected(); views follow ObjectSelection::currentChanged and
    // ObjectSelection::selectionChanged.
    ObjectSelection selection{editor};
    // The open file's problems, checked again a moment after each change.
    ProblemList problems{editor, document, catalogue, config};
    // Where an activated problem leads: its object, or its model's catalogue entry.
    ProblemNavigator problemNavigator{selection, catalogue};

    // The catalogue entry chosen in the tree (its selection): what the add and
    // update commands place. "" for none.
    QString chosenEntry;
    // The placement commands of the menus and keys over the editor.
    ObjectCommands commands{*this};

    // The current object's node, or null.
    pugi::xml_node currentObject() const;

    SimPosition& sim() { return *m_sim; }
    void setSim(std::unique_ptr<SimPosition> sim) { m_sim = std::move(sim); }
    // Whether the last check of the simulator link found the simulator: what
    // the commands that need its position wait for.
    bool simLinkUp = false;

    // The clipboard of the copy, cut and paste commands: one in memory until
    // the main window puts the desktop's in its place.
    Clipboard& clipboard() { return *m_clipboard; }
    void setClipboard(std::unique_ptr<Clipboard> clipboard) { m_clipboard = std::move(clipboard); }

  private:
    std::unique_ptr<SimPosition> m_sim;
    std::unique_ptr<Clipboard> m_clipboard;
};

} // namespace hx
