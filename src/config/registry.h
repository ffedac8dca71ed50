// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace hx {

// A value under HKEY_LOCAL_MACHINE, or "" when it cannot be read. On Windows the
// real registry; elsewhere the Wine prefix the simulator is installed in
// ($WINEPREFIX, else ~/.wine), whose drive paths are mapped to native paths.
QString readRegistryString(const QString& keyPath, const QString& valueName);

// The parts of that lookup, for tests and other platforms.
QString wineRegistryValue(const QString& systemRegPath, const QString& keyPath, const QString& valueName);
QString wineToNativePath(const QString& prefix, const QString& windowsPath);
QString winePrefix();

} // namespace hx
