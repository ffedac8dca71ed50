// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace hx {

// Both "\" and "/" count as separators, since stored paths come from either world.
QString getFileName(const QString& path);   // text after the last separator, or all of it
QString getFolderPath(const QString& path); // text before the last separator, or all of it

// Joins a folder and a name with one native separator, whatever the folder ends in.
QString joinPath(const QString& folder, const QString& name);
// The path with native separators (backslashes on Windows, slashes elsewhere).
QString nativePath(const QString& path);

// The file a user's path names on disk: the path as written when something
// stands there or only its own folder exists (a name that really holds a
// backslash), else with native separators.
QString diskPath(const QString& path);

// Stored paths are kept in lower case, as on a case-blind file system. On a
// case-sensitive one this finds the existing file or folder whose path matches
// without regard to case; the path itself when it exists as written or no
// match is found.
QString resolvePathCase(const QString& path);

} // namespace hx
