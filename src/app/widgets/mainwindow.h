// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/widgets/menutree.h"

#include <QMainWindow>

#include <initializer_list>
#include <utility>

class QMdiArea;
class QTimer;

namespace hx {

class CatalogueWindow;
class CompileCommand;
class CoordinateWindow;
class DockingLayer;
class FileCommands;
class LibraryCommands;
class MainStatusBar;
class PlacementListWindow;
class PreviewWindow;
class MapWindow;
class ObjectCommands;
class ProblemsWindow;
class PropertyWindow;
class ScaleRandomizerWindow;
class Session;
class ShapefileCommands;
class SimLinkMonitor;

// The frame of the program: menus, status bar, timer, the document area and
// the docking layer. It creates every window and wires the menus and the
// windows' signals to the session's commands; no window knows another. The
// decisions live in the commands and stores it forwards to.
class MainWindow : public QMainWindow
{
    Q_OBJECT
  public:
    explicit MainWindow(Session& session);
    ~MainWindow() override;

    Session& session() { return m_session; }
    // The windows it created, owned through Qt parents.
    PlacementListWindow* listWindow() const { return m_list; }
    CatalogueWindow* catalogueWindow() const { return m_tree; }
    PropertyWindow* propertyWindow() const { return m_properties; }
    PreviewWindow* previewWindow() const { return m_preview; }
    MapWindow* mapWindow() const { return m_map; }
    ProblemsWindow* problemsWindow() const { return m_problems; }
    CoordinateWindow* coordinateWindow() const { return m_coordinates; }
    ScaleRandomizerWindow* scaleRandomizerWindow() const { return m_scaleRandomizer; }
    SimLinkMonitor* simLinkMonitor() const { return m_simLink; }
    CompileCommand* compileCommand() const { return m_compile; }
    ShapefileCommands* shapefileCommands() const { return m_shapefiles; }
    LibraryCommands* libraryCommands() const { return m_libraries; }
    const MenuActions& actions() const { return m_actions; }
    DockingLayer& docking() { return *m_docking; }
    MainStatusBar& status() { return *m_status; }
    FileCommands& fileCommands() { return *m_fileCommands; }
    QTimer& timer1() { return *m_timer; }
    QMdiArea& mdiArea() { return *m_mdi; }

    // A menu entry or menu by its object name, as the tests and the
    // accessibility layer know them.
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;

    // Every entry's state from the session, as EntryStates works it out.
    void updateEntryStates();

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
    // Each entry calls its handler of the session's object commands.
    void wireCommands(std::initializer_list<std::pair<QAction*, void (ObjectCommands::*)()>> entries);
    void wireEditMenu();
    void wireObjectsMenu();
    void wireViewMenu();
    void wireDocument();
    void wireWindows();
    void wireEntryStates();
    void wireDesktopEntries();
    void wireToolWindowEntry(QAction* entry, const QString& dockKey);
    // False when the user kept the program: the open file's save failed.
    bool MDIForm_Unload();
    void terminationRequested();

    Session& m_session;
    MenuActions m_actions;
    PlacementListWindow* m_list = nullptr;
    CatalogueWindow* m_tree = nullptr;
    PropertyWindow* m_properties = nullptr;
    PreviewWindow* m_preview = nullptr;
    MapWindow* m_map = nullptr;
    ProblemsWindow* m_problems = nullptr;
    CoordinateWindow* m_coordinates = nullptr;
    ScaleRandomizerWindow* m_scaleRandomizer = nullptr;
    SimLinkMonitor* m_simLink = nullptr;
    CompileCommand* m_compile = nullptr;
    ShapefileCommands* m_shapefiles = nullptr;
    LibraryCommands* m_libraries = nullptr;
    DockingLayer* m_docking;
    MainStatusBar* m_status;
    FileCommands* m_fileCommands;
    QTimer* m_timer;
    QMdiArea* m_mdi;
    bool m_started = false;          // MDIForm_Load ran to its end
    bool m_closeWhenStarted = false; // a termination signal came during start-up
};

} // namespace hx
