// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace hx {

class Session;

// Keeps the simulator link alive: installs the link into the session and, on
// every tick of the timer it is connected to, checks the simulator's version code,
// shows the outcome in status panel 3 and reconnects when the check fails.
// Between ticks the panel follows the link itself: a drop shows at once, and
// a new connection is checked at once.
class SimLinkMonitor : public QObject
{
    Q_OBJECT
  public:
    explicit SimLinkMonitor(Session& session, QObject* parent = nullptr);

  public Q_SLOTS:
    void Timer1_Timer();

  Q_SIGNALS:
    // The outcome of each check, and of the link going down, for status panel 3.
    void linkChecked(bool ok);

  private:
    bool simulatorAnswers();
    void linkStateChanged(bool up);

    Session& m_session;
};

} // namespace hx
