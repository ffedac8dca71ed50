// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/dockinglayer.h"

#include "common/errors.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QMainWindow>

namespace hx {

namespace {
Qt::DockWidgetArea qtArea(int area)
{
    switch (area) {
    case 1:
        return Qt::TopDockWidgetArea;
    case 2:
        return Qt::BottomDockWidgetArea;
    case 4:
        return Qt::RightDockWidgetArea;
    default:
        return Qt::LeftDockWidgetArea;
    }
}

int areaNumber(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::TopDockWidgetArea:
        return 1;
    case Qt::BottomDockWidgetArea:
        return 2;
    case Qt::RightDockWidgetArea:
        return 4;
    default:
        return 3;
    }
}

Qt::DockWidgetAreas qtAreas(int code)
{
    Qt::DockWidgetAreas areas;
    if (code & places::Left)
        areas |= Qt::LeftDockWidgetArea;
    if (code & places::Right)
        areas |= Qt::RightDockWidgetArea;
    if (code & places::Horizontal)
        areas |= Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea;
    return areas;
}
} // namespace

DockingLayer::DockingLayer(QMainWindow& main) : QObject(&main), m_main(main) {}

void DockingLayer::registerDockWindow(QWidget* window, int state, int area, const QString& key,
                                      int allowedPlaces)
{
    if (area < 1 || area > 4)
        area = 3; // a hand-edited align outside 1..4 docks where a new configuration would
    auto* dock = new QDockWidget(window->windowTitle(), &m_main);
    dock->setObjectName(key + QStringLiteral("Dock"));
    dock->setWidget(window);
    m_main.addDockWidget(qtArea(area), dock);
    m_entries.push_back({key, window, dock, state == 2 ? 2 : 1, area, true, allowedPlaces});
    DockEntry& e = m_entries.back();
    setAllowedPlaces(e, allowedPlaces);
    dock->setFloating(e.state == 2);
}

void DockingLayer::setAreaExtent(int area, int twips)
{
    QList<QDockWidget*> docks;
    QList<int> sizes;
    for (const DockEntry& e : m_entries) {
        if (!e.dock->isFloating() && m_main.dockWidgetArea(e.dock) == qtArea(area)) {
            docks << e.dock;
            sizes << twipsToPixels(twips);
        }
    }
    if (!docks.isEmpty())
        m_main.resizeDocks(docks, sizes, area <= 2 ? Qt::Vertical : Qt::Horizontal);
}

void DockingLayer::arrangeDocking()
{
    for (DockEntry& e : m_entries)
        e.dock->setFloating(e.state == 2);
}

DockEntry* DockingLayer::findDockWindow(const QString& key)
{
    for (DockEntry& e : m_entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            refresh(e);
            return &e;
        }
    }
    return nullptr;
}

DockEntry& DockingLayer::entry(int index1)
{
    if (index1 < 1 || index1 > entryCount())
        throw HxError(ErrSubscriptOutOfRange,
                      QCoreApplication::translate("hx::Errors", "Subscript out of range"));
    DockEntry& e = m_entries[size_t(index1 - 1)];
    refresh(e);
    return e;
}

void DockingLayer::refresh(DockEntry& e)
{
    e.state = e.dock->isFloating() ? 2 : 1;
    if (!e.dock->isFloating())
        e.area = areaNumber(m_main.dockWidgetArea(e.dock));
    e.visible = !e.dock->isHidden();
}

void DockingLayer::floatDockWindow(const QString& key)
{
    if (DockEntry* e = findDockWindow(key)) {
        e->dock->setFloating(true);
        e->state = 2;
    }
}

void DockingLayer::hideDockWindow(const QString& key)
{
    if (DockEntry* e = findDockWindow(key)) {
        e->dock->hide();
        e->visible = false;
    }
}

void DockingLayer::showDockWindow(const QString& key)
{
    if (DockEntry* e = findDockWindow(key)) {
        e->dock->show();
        e->visible = true;
    }
}

void DockingLayer::setAllowedPlaces(DockEntry& e, int code)
{
    e.allowedPlaces = code;
    e.dock->setAllowedAreas(qtAreas(code));
    QDockWidget::DockWidgetFeatures features =
        QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable;
    if (code & places::Float)
        features |= QDockWidget::DockWidgetFloatable;
    e.dock->setFeatures(features);
}

} // namespace hx
