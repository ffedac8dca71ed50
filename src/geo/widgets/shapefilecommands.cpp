// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/widgets/shapefilecommands.h"

#include "app/session.h"
#include "app/widgets/windows.h"

namespace hx {

ShapefileCommands::ShapefileCommands(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

void ShapefileCommands::wire(const Windows&) {}

} // namespace hx
