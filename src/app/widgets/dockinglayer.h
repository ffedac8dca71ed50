// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/widgets/twipsitem.h"

#include <QObject>
#include <QString>

#include <vector>

class QDockWidget;
class QMainWindow;
class QWidget;

namespace hx {

// Allowed-places codes: bits 2 = left area (3), 4 = right area (4),
// 8 = the horizontal areas (1 and 2), 16 = spare, 32 = may float.
namespace places {
constexpr int Left = 2;
constexpr int Right = 4;
constexpr int Horizontal = 8;
constexpr int Float = 32;
constexpr int Anywhere = 62;
} // namespace places

enum class DockState { Docked = 1, Floating = 2 };

struct DockEntry
{
    QString key;
    QWidget* window = nullptr; // the tool window, owned by its dock widget
    QDockWidget* dock = nullptr;
    int state = 1; // 1 docked, 2 floating
    int area = 3;  // 1 top, 2 bottom, 3 left, 4 right
    bool visible = true;
    int allowedPlaces = places::Anywhere;
};

// The docking layer over QMainWindow's dock widgets, speaking in areas 1 to 4,
// states 1 and 2 and allowed-places codes.
class DockingLayer : public QObject
{
    Q_OBJECT
  public:
    explicit DockingLayer(QMainWindow& main);

    void attachDocking() {}
    void registerDockWindow(QWidget* window, int state, int area, const QString& key, int allowedPlaces);
    void setAreaExtent(int area, int twips);
    void arrangeDocking();
    void floatDockWindow(const QString& key);
    void hideDockWindow(const QString& key);
    void showDockWindow(const QString& key);
    // The entry with current area, state and visibility; nullptr when unknown.
    DockEntry* findDockWindow(const QString& key);
    void setAllowedPlaces(DockEntry& entry, int code);

    int entryCount() const { return int(m_entries.size()); }
    DockEntry& entry(int index1); // from 1

  private:
    void refresh(DockEntry& e);

    QMainWindow& m_main;
    std::vector<DockEntry> m_entries;
};

} // namespace hx
