// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/simlinkmonitor.h"

#include "app/session.h"
#include "properties/simconversions.h"
#include "properties/websocketsimlink.h"

#include <QTimer>

namespace hx {

SimLinkMonitor::SimLinkMonitor(Session& session, QObject* parent) : QObject(parent), m_session(session)
{
    // A stand-in link installed before the window (as tests do) stays in place.
    if (!dynamic_cast<NoSimPosition*>(&session.sim()))
        return;
    ConfigDocument& config = session.config;
    auto link = std::make_unique<WebSocketSimLink>([&config] { return config.text(kSimLinkAddressElement); });
    connect(link.get(), &WebSocketSimLink::linkStateChanged, this, &SimLinkMonitor::linkStateChanged);
    session.setSim(std::move(link));
}

// The simulator reads its version code back, and it is the one the editor knows.
bool SimLinkMonitor::simulatorAnswers()
{
    SimPosition& sim = m_session.sim();
    unsigned char code[kSimVersionSize] = {};
    return sim.queueLinkRead(kSimVersionOffset, kSimVersionSize, code) && sim.processSimRequests() &&
           decodeRaw(code, kSimVersionSize) == kSupportedSimVersion;
}

void SimLinkMonitor::linkStateChanged(bool up)
{
    Q_EMIT linkChecked(up && simulatorAnswers());
}

void SimLinkMonitor::Timer1_Timer()
{
    SimPosition& sim = m_session.sim();
    // A tick that arrives while an exchange waits leaves the check to the next one.
    if (sim.simLinkBusy())
        return;
    const bool ok = simulatorAnswers();
    Q_EMIT linkChecked(ok);
    if (!ok) {
        sim.closeSimLink();
        sim.openSimLink(0);
    }
}

} // namespace hx
