// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace hx {

class Session;
struct Windows;

class CatalogueWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CatalogueWindow(Session& session, QWidget* parent = nullptr);

    // Called once every window exists.
    void wire(const Windows& windows);
    // Clears the tree and rebuilds it from all sources.
    void rescanObjTree();

private:
    Session& m_session;
};

} // namespace hx
