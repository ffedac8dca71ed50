// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace hx {

// An installed editor cannot write beside its executable, so it keeps its app
// folder per user and fills it from the shared data the package installs.
class InstalledAppFolder
{
  public:
    // The shared data folder (PREFIX/share/halvoret-xml) when the executable in
    // exeFolder is an installed one, else empty. An executable with its own
    // generic.xml beside it (the build folder) is not installed.
    static QString sharedDataFolder(const QString& exeFolder);

    // Copies what a first start needs from shared into target, the demo file
    // and config.xml made for their new place. Leaves a target that already
    // has a config.xml alone, so the user's own settings survive every start.
    // False with a reason when a file could not be written.
    static bool seed(const QString& shared, const QString& target, QString* error);

    // The app folder of this run: `chosen` when given (--app-folder), else the
    // per-user folder of an installed executable, seeded when new, else the
    // executable's folder. False with a reason when the user's folder cannot be made.
    static bool setUp(const QString& chosen, QString* error);
};

} // namespace hx
