// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/session.h"
#include "document/objecttemplates.h"
#include "document/placementlistmodel.h"

#include <QString>

namespace hx::bench {

// The editor without its windows: the session and the list model over its
// document, wired the way the windows wire them, so that a step runs the code
// a user's command runs, in the same order. What a window adds (painting the
// visible rows, filling the property grid) is done here by asking the models
// what the views ask of them.
class BenchEditor
{
  public:
    // Lays out an app folder in `folder`: generic.xml and one user library of
    // `libraryEntries` entries each, a simulator folder with effects, and a
    // configuration naming them; then builds the catalogue as start-up does.
    BenchEditor(const QString& folder, int libraryEntries);
    ~BenchEditor();

    Session session;
    PlacementListModel list{session.document};
    BuildingTemplates templates;

    QString folder() const { return m_folder; }
    QString libraryPath() const;
    QString genericPath() const;

    // File ▸ Open on the path, up to the first rows of the list painted.
    bool open(const QString& path);
    // The rows a maximised list shows and the selected row's property rows.
    void paint();
    // A property grid commit on object `index`: its undo snapshot, the write,
    // the list row updated and repainted.
    void editProperty(int index, const QString& value);
    // Edit ▸ Undo, the list refilled and painted.
    bool undo();
    // Adds the catalogue entry at the end of the list, as the list's own add
    // does, and shows its row.
    bool addAtEnd(const QString& key, double latitude, double longitude);

  private:
    void selectRow(int index);

    QString m_folder;
    int m_selected = -1;
};

} // namespace hx::bench
