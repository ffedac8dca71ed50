// SPDX-License-Identifier: GPL-3.0-or-later
#include "compile/widgets/compilecommand.h"

#include "app/session.h"
#include "app/widgets/windows.h"

namespace hx {

CompileCommand::CompileCommand(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

void CompileCommand::wire(const Windows&) {}

} // namespace hx
