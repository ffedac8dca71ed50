// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/widgets/windows.h"

#include <QMainWindow>

class QMdiArea;
class QTimer;

namespace hx {

class DockingLayer;
class FileCommands;
class MainStatusBar;
class Session;

// The frame of the program: menus, status bar, timer, the document area and
// the docking layer. It wires the windows and the commands together; the
// decisions live in the commands and stores it forwards to.
class MainWindow : public QMainWindow
{
    Q_OBJECT
  public:
    explicit MainWindow(Session& session);
    ~MainWindow() override;

    Session& session() { return m_session; }
    const Windows& windows() const { return m_windows; }
    DockingLayer& docking() { return *m_docking; }
    MainStatusBar& status() { return *m_status; }
    FileCommands& fileCommands() { return *m_fileCommands; }
    QTimer& timer1() { return *m_timer; }
    QMdiArea& mdiArea() { return *m_mdi; }

    QAction* action(const QString& name) const; // a menu entry by object name
    QMenu* menu(const QString& name) const;

    // The start-up sequence; false when the program is to end.
    bool MDIForm_Load();
    void fillLastFileMenu();
    int getFormDockStatus(const QString& windowName);

    void mView_Click();
    void toggleDockWindow(const QString& key, QAction* entry);

  Q_SIGNALS:
    // Emitted by the shut-down after config.xml is written: the link closes,
    // the undo snapshots go.
    void shuttingDown();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void createWindows();
    void wireFileMenu();
    void wireViewMenu();
    void wireDocument();
    void wireDesktopEntries();
    void MDIForm_Unload();

    Session& m_session;
    Windows m_windows;
    DockingLayer* m_docking;
    MainStatusBar* m_status;
    FileCommands* m_fileCommands;
    QTimer* m_timer;
    QMdiArea* m_mdi;
};

} // namespace hx
