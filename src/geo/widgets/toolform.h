// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <span>

class QWidget;

namespace hx {

class MainWindow;

enum class FormControlKind { Label, TextBox, Button, HorizontalLine, ListBox };

// One control of a small tool window, placed in twips as its layout table gives it.
struct FormControl
{
    const char* name;
    FormControlKind kind;
    const char* text;
    int left, top, width, height;
};

// Creates the controls as children of `form`, chains the tab order through the
// named ones, and sizes the form to its inner size in twips.
void buildToolForm(QWidget& form, std::span<const FormControl> controls,
                   std::span<const char* const> tabOrder, int innerWidth, int innerHeight);

// The Edit menu's check entry of a floating tool window: choosing it shows or
// hides the window through the docking layer; the menu shows it checked while
// the window is visible.
void wireToolWindowEntry(MainWindow& main, const QString& entryName, const QString& dockKey);

} // namespace hx
