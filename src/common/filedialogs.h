// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace hx {

// The file and folder dialogs every command shares. One dialog serves both
// file kinds for the whole run and remembers its last file name, which the
// save dialog proposes when it is given no name of its own.
class FileDialogs
{
  public:
    static FileDialogs& instance();

    QString showOpenDialog(const QString& title, const QString& filter, const QString& initialName);
    QString showSaveDialog(const QString& title, const QString& filter, const QString& initialName);
    // The chosen folder ending in a separator, or "" when cancelled.
    QString browseForFolder();

    void forget() { m_lastFileName.clear(); }

  private:
    QString m_lastFileName;
};

QString showOpenDialog(const QString& title, const QString& filter, const QString& initialName);
QString showSaveDialog(const QString& title, const QString& filter, const QString& initialName);
QString browseForFolder();

} // namespace hx
