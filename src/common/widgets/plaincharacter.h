// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>

class QKeyEvent;

namespace hx {

// The character a key press types, or a null character. A letter with Ctrl,
// Alt or Meta held is a shortcut or a menu key, not a typed character.
QChar plainCharacter(const QKeyEvent& event);

} // namespace hx
