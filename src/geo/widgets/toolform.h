// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <span>

class QWidget;

namespace hx {

// A number box is a text box never narrower than a number with all its digits.
enum class FormControlKind { Label, TextBox, NumberBox, Button, HorizontalLine, ListBox, ComboBox, CheckBox };

// One control of a small tool window: its cell in the form's grid, spanning
// columns to the right, and its size in twips, the least room it gets.
struct FormControl
{
    const char* name;
    FormControlKind kind;
    const char* text;
    int row, column, columnSpan;
    int width, height;
};

// Lays the controls out in a grid on `form`, chains the tab order through the
// named ones, and sizes the form to its inner size in twips, or larger where
// the controls need more in the current font.
void buildToolForm(QWidget& form, std::span<const FormControl> controls,
                   std::span<const char* const> tabOrder, int innerWidth, int innerHeight);

} // namespace hx
