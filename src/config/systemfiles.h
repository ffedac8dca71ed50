// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace hx {

// True when the file exists in AppFolder or in the Windows system folders.
bool findSystemFile(const QString& name);

// The files this build loads by name at run time. Everything it needs is
// linked in, so the list is empty; the check stays so that a build which does
// load a component by name reports it the same way.
QStringList runtimeFiles();

// Whether shapefiles can be written: shapelib.dll beside a Windows build; linked in elsewhere.
bool shapefileSupportPresent();
QStringList missingRuntimeFiles(const QStringList& files);
QString missingRuntimeFilesMessage(const QStringList& missing);

// The start-up's check of the files: tells which are missing and ends the
// program; true when none is.
bool checkRuntimeFiles(const QStringList& files = runtimeFiles());
// Tells, as a notice only, when the simulator folder's modules hold no offset
// server module: the simulator link will not find a simulator.
void checkSimulatorModule(const QString& fsPath);

} // namespace hx
