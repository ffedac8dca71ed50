// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStatusBar>

class QLabel;

namespace hx {

class DockingLayer;

// Three panels: the status line, the docking lock switch and the simulator
// link indicator.
class MainStatusBar : public QStatusBar
{
    Q_OBJECT
  public:
    MainStatusBar(DockingLayer& docking, QWidget* parent);

    QLabel* panel(int number) const; // 1 to 3

    void StatusBar_PanelClick(int number);
    bool dockingLocked() const { return m_locked; }
    void setLinkState(bool ok);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* addPanel(const QString& name, const QString& text, int widthTwips, int stretch);

    DockingLayer& m_docking;
    QLabel* m_panels[3] = {};
    bool m_locked = false;
};

} // namespace hx
