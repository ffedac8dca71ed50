// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configdocument.h"

namespace hx {

QString configFilePath(); // AppFolder + config.xml

// Reads config.xml, or creates it. Returns false when the program must end
// (the message has been shown and endProgram called).
bool loadConfig(ConfigDocument& config);
bool createConfig(ConfigDocument& config);
void saveConfig(const ConfigDocument& config);

// The simulator folder from the registry: 9.0 first, then 10.0.
QString simulatorFolderFromRegistry();

} // namespace hx
