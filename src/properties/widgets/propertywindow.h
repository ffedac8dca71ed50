// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace hx {

class Session;
struct Windows;

class PropertyWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PropertyWindow(Session& session, QWidget* parent = nullptr);

    // Called once every window exists.
    void wire(const Windows& windows);

    // How the placement list fills the grid.
    void clearPropList(int objectIndex);
    void addPropList(const QString& name, const QString& value);
    int getXMLListCount() const;

private:
    Session& m_session;
};

} // namespace hx
