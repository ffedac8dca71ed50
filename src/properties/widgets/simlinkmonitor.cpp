// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/widgets/simlinkmonitor.h"

#include "app/session.h"
#include "app/widgets/windows.h"

namespace hx {

SimLinkMonitor::SimLinkMonitor(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

void SimLinkMonitor::wire(const Windows&) {}

} // namespace hx
