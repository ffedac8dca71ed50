// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace hx {

class MainStatusBar;
class Session;
struct Windows;

// Keeps the simulator link alive: installs the link into the session and, on
// every tick of the main window's timer, checks the simulator's version code,
// shows the outcome in status panel 3 and reconnects when the check fails.
class SimLinkMonitor : public QObject
{
    Q_OBJECT
  public:
    explicit SimLinkMonitor(Session& session, QObject* parent = nullptr);

    // Called once every window exists.
    void wire(const Windows& windows);

  public Q_SLOTS:
    void Timer1_Timer();

  private:
    Session& m_session;
    MainStatusBar* m_status = nullptr;
};

} // namespace hx
