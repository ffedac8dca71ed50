// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/filedialogs.h"

#include "common/prompts.h"

#include <QCoreApplication>
#include <QDir>

namespace hx {

FileDialogs& FileDialogs::instance()
{
    static FileDialogs dialogs;
    return dialogs;
}

QString FileDialogs::showOpenDialog(const QString& title, const QString& filter, const QString& initialName)
{
    m_lastFileName = initialName;
    const QString chosen = prompts().chooseFile({FileDialogKind::Open, title, filter, initialName});
    if (!chosen.isEmpty())
        m_lastFileName = chosen;
    return chosen;
}

QString FileDialogs::showSaveDialog(const QString& title, const QString& filter, const QString& initialName)
{
    if (!initialName.isEmpty())
        m_lastFileName = initialName;
    const QString chosen = prompts().chooseFile({FileDialogKind::Save, title, filter, m_lastFileName});
    if (!chosen.isEmpty())
        m_lastFileName = chosen;
    return chosen;
}

QString FileDialogs::browseForFolder()
{
    QString folder =
        prompts().chooseFolder(QCoreApplication::translate("hx::Files", "Choose a directory from the list."));
    if (folder.isEmpty())
        return {};
    folder = QDir::toNativeSeparators(folder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

QString showOpenDialog(const QString& title, const QString& filter, const QString& initialName)
{
    return FileDialogs::instance().showOpenDialog(title, filter, initialName);
}

QString showSaveDialog(const QString& title, const QString& filter, const QString& initialName)
{
    return FileDialogs::instance().showSaveDialog(title, filter, initialName);
}

QString browseForFolder()
{
    return FileDialogs::instance().browseForFolder();
}

} // namespace hx
