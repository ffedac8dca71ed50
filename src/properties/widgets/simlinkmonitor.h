// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace hx {

class Session;
struct Windows;

class SimLinkMonitor : public QObject
{
    Q_OBJECT
public:
    explicit SimLinkMonitor(Session& session, QObject* parent = nullptr);

    // Called once every window exists.
    void wire(const Windows& windows);

private:
    Session& m_session;
};

} // namespace hx
