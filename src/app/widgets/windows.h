// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hx {

class MainWindow;
class PlacementListWindow;
class CatalogueWindow;
class PropertyWindow;
class PreviewWindow;
class CoordinateWindow;
class ScaleRandomizerWindow;
class SimLinkMonitor;
class CompileCommand;
class ShapefileCommands;

// The windows of the program, created and owned (through Qt parents) by the
// main window. Each window gets this after all of them exist, so it can talk
// to the others without any of them creating another.
struct Windows
{
    MainWindow* main = nullptr;
    PlacementListWindow* list = nullptr;
    CatalogueWindow* tree = nullptr;
    PropertyWindow* properties = nullptr;
    PreviewWindow* preview = nullptr;
    CoordinateWindow* coordinates = nullptr;
    ScaleRandomizerWindow* scaleRandomizer = nullptr;
    // Commands without a window of their own.
    SimLinkMonitor* simLink = nullptr;
    CompileCommand* compile = nullptr;
    ShapefileCommands* shapefiles = nullptr;
};

} // namespace hx
