// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

namespace hx {

// SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C, a service
// manager stopping the program) as a request to close, told in the event loop
// instead of ending the program where it stands: an open file then gets its
// save question, and a failed save keeps it open, as for the window's close
// control. One request at a time: those that come while one is being handled
// are answered by it. One that comes while a loop runs inside the program's
// (a question, a dialog) waits for that loop's end. While an object lives it
// holds these signals; at its end they go back to what they were. Where there
// are no such signals it does nothing.
class TerminationRequests : public QObject
{
    Q_OBJECT
  public:
    explicit TerminationRequests(QObject* parent = nullptr);
    ~TerminationRequests() override;

  Q_SIGNALS:
    void requested();

  private:
    struct Held;
    void readSignals();
    void handle();

    std::unique_ptr<Held> m_held;
    bool m_handling = false;
    bool m_queued = false;
};

} // namespace hx
