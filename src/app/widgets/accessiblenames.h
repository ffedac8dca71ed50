// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace hx {

// Gives every widget of the program an accessible name when it is first
// polished, so screen readers and accessibility-driven tests find each window,
// control, menu and table: its caption, its label, or else its control name.
// Input fields also get a description: what their label says.
class AccessibleNames : public QObject
{
    Q_OBJECT
  public:
    explicit AccessibleNames(QObject* parent = nullptr);

    // Names one widget the same way; a name already given is kept.
    static void name(QWidget& widget);
    // The name a screen reader reads for the widget.
    static QString spokenName(QWidget& widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace hx
