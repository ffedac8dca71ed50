// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <atomic>
#include <thread>

namespace hx {

class PlacementDocument;

// One undo snapshot written on a thread of its own while the user reads the
// screen, so that the next edit finds the state before it already on disk.
// The tree must not change while it runs: the document's gate stops it first
// (see PlacementDocument::aboutToChange). Its file counts as written only once
// the writer committed it; a stopped or failed one leaves no file behind.
class SnapshotWriter
{
  public:
    SnapshotWriter() = default;
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;
    ~SnapshotWriter(); // stops one still running

    // Starts writing the document's snapshot into `path`; one at a time.
    void start(const PlacementDocument& document, const QString& path);
    // Started and not yet waited for or stopped.
    bool busy() const { return m_thread.joinable(); }
    // Waits for the one started; true when its file is complete.
    bool wait();
    // Tells it to write no more and waits for it: its file is removed.
    void stop();

  private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    bool m_ok = false; // read only once the thread was joined
};

} // namespace hx
