// SPDX-License-Identifier: GPL-3.0-or-later
// The Wine registry reader on any system.reg, asked for the simulator's folders.
#include "config/registry.h"

#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = hx::fuzz::workFolder().filePath(QStringLiteral("system.reg"));
    hx::fuzz::writeInput(path, reinterpret_cast<const char*>(data), qsizetype(size));
    const QString folder = hx::wineRegistryValue(
        path, QStringLiteral("SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0"),
        QStringLiteral("EXE Path"));
    (void)hx::wineToNativePath(hx::fuzz::workFolder().path(), folder);
    (void)hx::wineRegistryValue(
        path, QStringLiteral("SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0"),
        QStringLiteral("SetupPath"));
    return 0;
}
