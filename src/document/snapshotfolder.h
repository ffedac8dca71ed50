// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QLockFile;
class QTemporaryDir;

namespace hx {

// Where this run keeps its undo snapshots, so that no two editors ever read
// each other's. The app folder while this run holds its lock; a folder of its
// own inside it ("undo-" + process id) while another live editor holds it; a
// private folder of this user when the app folder takes no files; none (no
// undo) when nothing does. Snapshots and folders of runs that are no longer
// alive are removed when the folder is chosen.
class SnapshotFolder
{
  public:
    SnapshotFolder();
    ~SnapshotFolder(); // gives up the lock; a folder of its own goes

    // Chooses once; later calls keep the choice.
    void open();
    bool isOpen() const { return m_opened; }
    // Empty when undo is not available in this run.
    QString path() const { return m_path; }
    // What the user is told once when the snapshots are not in the app folder.
    QString notice() const { return m_notice; }
    // After its snapshots were deleted: a folder of its own goes with its
    // lock, and a later open() chooses again. The app folder stays taken.
    void close();

  private:
    bool takeAppFolder(QString& why);
    bool takeFolderOfItsOwn();
    bool takePrivateFolder();

    bool m_opened = false;
    QString m_path;
    QString m_notice;
    QString m_ownFolder; // inside the app folder, removed at the end
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QTemporaryDir> m_private;
};

} // namespace hx
