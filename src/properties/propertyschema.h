// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace hx {

// The placement list keeps 64 write-back addresses; rows past them are shown
// but can never be written.
inline constexpr int kMaxPropertyRows = 64;

enum class EditorKind { TextBox, ComboBox, SpinBox };

// Which typed characters a property keeps (digits and Backspace always).
enum class KeySet { Digits, Coordinate, Altitude, Any };

struct PropertySchema
{
    const char* name;
    const char* description; // UTF-8
    EditorKind editor;
    QStringList choices; // combo boxes, in the order offered
    int min;             // spin boxes
    int max;
    KeySet keys;
};

// The entry for a property name; names the table does not know get an empty
// description, a text box and digits only.
const PropertySchema& propertySchema(const QString& name);

QString propertyDescription(const QString& name);

// The character as the editor should get it, or 0 when it is dropped.
int filterPropertyKey(const QString& name, int character);

inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;

// Grid and description label of the property window, in twips, for its dock
// state and outer size; nothing when the window is too small for that state.
struct PropertyLayout
{
    QRect grid;
    QRect label;
};
std::optional<PropertyLayout> propertyLayout(int dockState, int width, int height);

} // namespace hx
