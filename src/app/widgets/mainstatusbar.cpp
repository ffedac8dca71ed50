// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/mainstatusbar.h"

#include "app/widgets/dockinglayer.h"
#include "common/statuslog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace hx {

namespace {
QString dockableText()
{
    return QCoreApplication::translate("hx::Status", "Dockable");
}

void setRaised(QLabel* panel, bool raised)
{
    panel->setFrameStyle(QFrame::Panel | (raised ? QFrame::Raised : QFrame::Sunken));
}

// Area 3 may only stay left, 4 only right, 1 and 2 along the top and bottom.
int lockedPlaces(const DockEntry& e)
{
    if (e.state != 1)
        return places::Float;
    if (e.area == 3)
        return places::Left;
    if (e.area == 4)
        return places::Right;
    return places::Horizontal;
}
} // namespace

MainStatusBar::MainStatusBar(DockingLayer& docking, QWidget* parent) : QStatusBar(parent), m_docking(docking)
{
    setObjectName(QStringLiteral("StatusBar"));
    m_panels[0] = addPanel(QStringLiteral("StatusPanel1"), QString(), 1200, 1);
    m_panels[1] = addPanel(QStringLiteral("StatusPanel2"), dockableText(), 1400, 0);
    m_panels[2] = addPanel(QStringLiteral("StatusPanel3"),
                           QCoreApplication::translate("hx::Status", "FSUIPC failed"), 1440, 0);
    setRaised(m_panels[1], false);
    setRaised(m_panels[2], true);
    connect(&StatusLog::instance(), &StatusLog::messageLogged, m_panels[0], &QLabel::setText);
}

QLabel* MainStatusBar::addPanel(const QString& name, const QString& text, int widthTwips, int stretch)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setMinimumWidth(twipsToPixels(widthTwips));
    label->installEventFilter(this);
    addPermanentWidget(label, stretch);
    return label;
}

QLabel* MainStatusBar::panel(int number) const
{
    return m_panels[std::clamp(number, 1, 3) - 1];
}

bool MainStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 3; ++i) {
            if (watched == m_panels[i])
                StatusBar_PanelClick(i + 1);
        }
    }
    return QStatusBar::eventFilter(watched, event);
}

void MainStatusBar::StatusBar_PanelClick(int number)
{
    QLabel* p = panel(number);
    if (number < 1 || number > 3 || p->text() != dockableText())
        return;
    m_locked = !m_locked;
    p->setEnabled(!m_locked);
    setRaised(p, m_locked);
    for (int i = 1; i <= m_docking.entryCount(); ++i) {
        DockEntry& e = m_docking.entry(i);
        m_docking.setAllowedPlaces(e, m_locked ? lockedPlaces(e) : places::Anywhere);
    }
}

void MainStatusBar::setLinkState(bool ok)
{
    m_panels[2]->setText(ok ? QCoreApplication::translate("hx::Status", "FSUIPC OK")
                            : QCoreApplication::translate("hx::Status", "FSUIPC failed"));
    setRaised(m_panels[2], !ok);
}

} // namespace hx
