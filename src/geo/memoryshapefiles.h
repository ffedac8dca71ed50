// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <shapefil.h>

namespace hx {

// File hooks for shapelib that keep each file in memory and write it out when
// shapelib closes it: the library seeks, reads and writes a few bytes per
// record, which on a real file is several system calls per point.
SAHooks* memoryFileHooks(void (*onError)(const char* message));

// Whether a file opened through the hooks failed to be written since the last
// call, and why; clears the record.
bool takeMemoryFileFailure(QString& why);

} // namespace hx
