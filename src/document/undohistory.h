// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "common/xmlservices.h"
#include "document/snapshotfolder.h"
#include "document/snapshotwriter.h"

#include <limits>
#include <optional>
#include <vector>

namespace hx {

class PlacementDocument;

// Kinds of change an undo step records; the numbers are shared with the
// catalogue's local-model commands.
enum UndoKind : int {
    UndoAddObject = 0,
    UndoRemoveObject = 1,
    UndoChangeParameter = 2,
    UndoAddModel = 3,
    UndoRemoveModel = 4,
};

// What the Edit menu's Undo entry shows; no caption means keep the one it has.
struct UndoMenuState
{
    bool enabled = false;
    std::optional<QString> caption;
};

// Whole-file snapshots on disk, one per recorded change, undone newest first.
// Only the step kinds stay in memory.
//
// The snapshot a step needs is the state the change before it left, so it is
// written in the background once control is back in the event loop after a
// change (an edit, an open, a new file): the next edit then finds it on disk
// and only waits for it while it is still being written. After an undo the
// state is the snapshot just read, which is already that file. An edit with
// no such snapshot of exactly its state writes its own, as it always did.
class UndoHistory : public QObject
{
    Q_OBJECT
  public:
    static constexpr int kMaxSteps = 32001;

    explicit UndoHistory(PlacementDocument& document, QObject* parent = nullptr);
    ~UndoHistory() override;

    // Snapshot before a change. False when the change must not be made: no
    // document is open, the history is full or the snapshot cannot be written
    // (the user is told once, and the document stays as it is).
    [[nodiscard]] bool saveUndoStep(int kind);
    // Restores the newest snapshot. False when there is none or it cannot be
    // read back; the document and the step then stay as they were.
    bool undoLastStep();
    UndoMenuState updateUndoMenu() const;
    // A new history for a document just created, loaded or closed.
    void reset();
    // Deletes every snapshot file this run wrote.
    void clearUndoSteps();
    // Chooses where this run keeps its snapshots (at start-up, or at the
    // first change) and tells the user once when that is not the app folder.
    void prepareSnapshots();
    // False when no folder takes snapshots: changes are then made without undo.
    bool undoAvailable() const { return !m_folder.isOpen() || !m_folder.path().isEmpty(); }

    // An import appends many objects at the end of the root, each its own
    // add-object step. Between these calls only the first such step writes a
    // snapshot; the state before each later one is the state after the run
    // with the objects added since cut off the end of the root, worked out
    // when it is undone. A run can pass kMaxSteps; later changes are then refused.
    void beginAddRun();
    void endAddRun();

    // Waits for the snapshot being written in the background, if any; true
    // when the snapshot of the document as it is now is complete on disk.
    bool waitForSnapshot();

    int count() const { return m_count; }
    int highest() const { return m_highest; }
    int kindOf(int step) const;
    QString snapshotFile(int step) const;
    static std::optional<QString> captionFor(int kind);

  Q_SIGNALS:
    // Local models came back with the snapshot: the catalogue rebuilds first.
    void catalogueChanged();
    // The document holds the restored snapshot: views refill.
    void restored();
    // The number of steps that can be undone changed: the Undo entry follows,
    // so its shortcut never acts on a state from the last time the menu opened.
    void stepsChanged();

  private:
    struct AddRun
    {
        int first = 0;                // the step with a snapshot file; later steps have none
        int length = 0;               // steps in the run, the first included
        std::size_t rootChildren = 0; // children of the root before the first step
        QByteArray after;             // the document when the run ended
    };
    // The state a snapshot holds: which step's file, of which revision.
    struct Written
    {
        int step = -1;
        quint64 revision = 0;
        bool operator==(const Written&) const = default;
    };
    bool saveSnapshotStep(int kind);
    bool saveRunStep(int kind);
    void dropRunsFrom(int step);
    // The document as it was before `step`; on failure the open one stays.
    // `fromFile` tells whether it was read from that step's file or worked out.
    XmlLoadResult restore(int step, bool& fromFile);
    Written now() const;
    void documentChanging();
    void scheduleSnapshot();
    void startSnapshot();
    // Waits for the writer; its file becomes the ready one when it is of this state.
    void collectSnapshot();
    // Stops the writer and takes no file as ready: a new history, or none.
    void forgetSnapshot();
    void noteFile(int step) { m_files = std::max(m_files, step + 1); }

    PlacementDocument& m_document;
    bool m_inRun = false;
    std::vector<AddRun> m_runs;
    int m_count = 0;
    int m_highest = 0;
    std::vector<int> m_kinds;
    SnapshotFolder m_folder;
    bool m_told = false;
    SnapshotWriter m_writer;
    std::optional<Written> m_writing; // what the writer is busy with
    std::optional<Written> m_ready;   // complete on disk
    int m_files = 0;                  // one past the highest file number written
    // The lowest event-loop level a change passed the gate at since the last
    // start: a loop nested below it may run inside a change not yet complete.
    int m_changeLevel = std::numeric_limits<int>::max();
    bool m_startQueued = false;
    QTimer m_retry;
};

} // namespace hx
