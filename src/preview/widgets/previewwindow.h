// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace hx {

class Session;
struct Windows;

class PreviewWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewWindow(Session& session, QWidget* parent = nullptr);

    // Called once every window exists.
    void wire(const Windows& windows);

    // The picture of a catalogue entry, or none.
    void loadPreviewPicture(const QString& key);
    void initPreviewRenderer();

private:
    Session& m_session;
};

} // namespace hx
