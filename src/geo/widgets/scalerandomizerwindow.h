// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "geo/scalerandomizer.h"

#include <QWidget>

class QListWidget;

namespace hx {

class Session;

// Random scales between Min and Max for every placed library object of one
// catalogue name, whose headings go to 0.
class ScaleRandomizerWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit ScaleRandomizerWindow(Session& session, QWidget* parent = nullptr);

    // The window received the focus: names of the open file join the list.
    void Form_GotFocus();
    void cmdRand_Click();

    // Tests draw from their own sequence; the window seeds from the clock.
    void setRandomSource(std::function<UnitRandom()> source) { m_randomSource = std::move(source); }

  private:
    QListWidget* list() const;

    Session& m_session;
    RandomizerNames m_names;
    std::function<UnitRandom()> m_randomSource = clockSeededUnitRandom;
};

} // namespace hx
