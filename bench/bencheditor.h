// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/session.h"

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

    QString folder() const { return m_folder; }
    QString libraryPath() const;
    QString genericPath() const;

    // File > Open on the path, up to the first rows of the list painted.
    bool open(const QString& path);
    // The rows a maximised list shows around the current object.
    void paint();
    // A click on the object's row: it becomes the current object.
    void select(int index);
    // A property grid commit on the current object's first row: the editor's
    // verb with its undo snapshot, then the list's row repainted.
    void editProperty(const QString& value);
    // Control back in the event loop once: what the last step queued runs
    // (the undo snapshot of its result starts being written in the background).
    void returnToLoop();
    // The user reads the screen before the next command: back in the event
    // loop, and the snapshot written in the background complete.
    void idle();
    // Edit > Undo, the list refilled and painted.
    bool undo();
    // The import command's own sink over the editor: each point its undo step,
    // the last one current at the end.
    bool import(const QString& shapefile);

  private:
    void showCurrent(int index);

    QString m_folder;
};

} // namespace hx::bench
