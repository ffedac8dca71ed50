// SPDX-License-Identifier: GPL-3.0-or-later
// config.xml as the start-up reads it, then written back at shut-down and read again.
#include "config/configstore.h"
#include "config/recentfiles.h"

#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hx::fuzz::workFolder();
    hx::fuzz::writeInput(hx::configFilePath(), reinterpret_cast<const char*>(data), qsizetype(size));
    hx::resetProgramEnded();
    hx::ConfigDocument config;
    if (!hx::loadConfig(config) || !config.isLoaded())
        return 0;
    hx::RecentFiles recent(config);
    const QStringList entries = recent.entries();
    (void)config.fsPath();
    (void)config.xmlPath();
    recent.addLastFile(QStringLiteral("c:\\scenery\\fuzz.xml"));
    try {
        hx::saveConfig(config);
    } catch (const hx::HxError&) {
        hx::fuzz::broken("a configuration that loaded could not be saved");
    }
    hx::ConfigDocument again;
    if (!hx::loadConfig(again) || !again.isLoaded())
        hx::fuzz::broken("a saved config.xml does not load");
    if (hx::RecentFiles(again).entries() != recent.entries())
        hx::fuzz::broken("the recent files changed on the way through config.xml");
    return 0;
}
