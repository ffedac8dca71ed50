// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTextStream>

namespace hx {

// Exit statuses scripts can rely on.
enum CliExit { CliSuccess = 0, CliProblems = 1, CliUnusable = 2 };

// The editor's work without a window: `arguments` after the program name.
// Results go to out, messages to err; some commands read in.
int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err, QTextStream& in);

} // namespace hx
