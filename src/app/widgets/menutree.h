// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QString>

class QMainWindow;

namespace hx {

struct MenuEntry
{
    const char* menu; // object name of the menu it belongs to
    const char* name; // object name of the entry; separators too, so they can be hidden
    const char* caption;
    const char* shortcut; // the key the program has always had; wins over the desktop's
    enum Flags { None = 0, Separator = 1, Disabled = 2, Hidden = 4, Checkable = 8, Checked = 16 };
    int flags;
    // An entry without a key of its own takes the desktop's standard one.
    QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;
};

struct MenuHeading
{
    const char* name;
    const char* caption;
    bool inMenuBar; // the list's popup menu never shows in the bar
};

// Builds every menu and entry of the main window from the tables; entries are
// found later by object name. The recent files are mLastFile0 to mLastFile7.
void buildMenuTree(QMainWindow& main);

} // namespace hx
