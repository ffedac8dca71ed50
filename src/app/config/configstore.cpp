// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/config/configstore.h"

#include "app/config/registry.h"
#include "common/appfolder.h"
#include "common/errors.h"
#include "common/prompts.h"

#include <QFileInfo>

namespace hx {

namespace {
const QString kFatalCaption = QStringLiteral("Halvoret XML error");
}

QString configFilePath() { return AppFolder::file(QStringLiteral("config.xml")); }

bool loadConfig(ConfigDocument& config)
{
    if (!QFileInfo::exists(configFilePath()))
        return createConfig(config);
    if (!config.load(configFilePath()).ok) {
        prompts().message(Message::error(QStringLiteral("Failed to load config.xml file, please remove the current "
                                                        "config.xml and restart Halvoret XML"),
                                         kFatalCaption));
        endProgram(1);
        return false;
    }
    return true;
}

QString simulatorFolderFromRegistry()
{
    QString folder = readRegistryString(QStringLiteral("SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0"),
                                        QStringLiteral("EXE Path"));
    if (folder.isEmpty())
        folder = readRegistryString(QStringLiteral("SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0"),
                                    QStringLiteral("SetupPath"));
    return folder;
}

bool createConfig(ConfigDocument& config)
{
    const QString folder = simulatorFolderFromRegistry();
    config.createDefaults(folder);
    saveConfig(config);
    if (folder.isEmpty()) {
        prompts().message(Message::error(QStringLiteral("The path to Fs2004 could not be read from the registry, "
                                                        "please update the config.xml file manual"),
                                         kFatalCaption));
        endProgram(1);
        return false;
    }
    return true;
}

void saveConfig(const ConfigDocument& config) { config.save(configFilePath()); }

} // namespace hx
