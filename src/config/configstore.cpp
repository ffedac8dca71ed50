// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configstore.h"

#include "common/appfolder.h"
#include "common/errors.h"
#include "common/prompts.h"
#include "config/recentfiles.h"
#include "config/registry.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace hx {

namespace {
// Without its configuration the program cannot go on: says why and ends it.
bool fatal(const QString& text)
{
    prompts().message(
        Message::error(text, QCoreApplication::translate("hx::Messages", "Halvoret XML error")));
    endProgram(1);
    return false;
}
} // namespace

QString configFilePath()
{
    return AppFolder::file(QStringLiteral("config.xml"));
}

bool loadConfig(ConfigDocument& config)
{
    if (!QFileInfo::exists(configFilePath()))
        return createConfig(config);
    if (!config.load(configFilePath()).ok)
        return fatal(QCoreApplication::translate("hx::Messages",
                                                 "Failed to load config.xml file, please remove the current "
                                                 "config.xml and restart Halvoret XML"));
    RecentFiles::keepFirstEntries(config);
    return true;
}

QString simulatorFolderFromRegistry()
{
    QString folder =
        readRegistryString(QStringLiteral("SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0"),
                           QStringLiteral("EXE Path"));
    if (folder.isEmpty())
        folder =
            readRegistryString(QStringLiteral("SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0"),
                               QStringLiteral("SetupPath"));
    return folder;
}

bool createConfig(ConfigDocument& config)
{
    const QString folder = simulatorFolderFromRegistry();
    config.createDefaults(folder);
    // Without it the next start would be a first start again, and the end of
    // this run could not write it either.
    if (const std::optional<QString> why = failureOf([&] { saveConfig(config); }))
        return fatal(QCoreApplication::translate(
                         "hx::Messages",
                         "config.xml cannot be created in %1 (%2). Halvoret XML needs an app folder "
                         "it can write to.")
                         .arg(AppFolder::path(), *why));
    if (folder.isEmpty())
        return fatal(QCoreApplication::translate("hx::Messages",
                                                 "The path to Fs2004 could not be read from the registry, "
                                                 "please update the config.xml file manual"));
    return true;
}

void saveConfig(const ConfigDocument& config)
{
    config.save(configFilePath());
}

} // namespace hx
