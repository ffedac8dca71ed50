// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMdiSubWindow>

namespace hx {

class Session;
struct Windows;

// The document window: shown while a file is open, captioned with its path.
class PlacementListWindow : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit PlacementListWindow(Session& session, QWidget* parent = nullptr);

    void wire(const Windows& windows);

    // Shows the window over the document just created or loaded.
    void showDocument(const QString& caption);
    // Closing for a reason other than the window's own close control (a
    // command, the end of the program): the save question only.
    void closeForCommand();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Session& m_session;
    bool m_closingForCommand = false;
};

} // namespace hx
