// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/systemfiles.h"

#include "common/appfolder.h"
#include "common/paths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace hx {

bool findSystemFile(const QString& name)
{
    QStringList candidates{AppFolder::file(name)};
    const QString windir = qEnvironmentVariable("windir");
    if (!windir.isEmpty()) {
        candidates << joinPath(joinPath(windir, QStringLiteral("system")), name)
                   << joinPath(joinPath(windir, QStringLiteral("system32")), name);
    }
    for (const QString& c : candidates) {
        if (QFileInfo(c).isFile())
            return true;
    }
    return false;
}

QStringList runtimeFiles()
{
    return {};
}

bool shapefileSupportPresent()
{
#ifdef Q_OS_WIN
    return findSystemFile(QStringLiteral("shapelib.dll"));
#else
    return true;
#endif
}

QStringList missingRuntimeFiles(const QStringList& files)
{
    QStringList missing;
    for (const QString& f : files) {
        if (!findSystemFile(f))
            missing << f;
    }
    return missing;
}

QString missingRuntimeFilesMessage(const QStringList& missing)
{
    QString text = QCoreApplication::translate(
        "hx::Messages", "The following runtime files could not be found in your Windows system folder\n"
                        "or in the folder of Halvoret XML. Please download the full installer version\n"
                        "which includes all needed runtime files\n");
    for (const QString& f : missing)
        text += QLatin1Char('\n') + f;
    return text;
}

} // namespace hx
