// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/systemfiles.h"

#include "common/appfolder.h"
#include "common/errors.h"
#include "common/paths.h"
#include "common/prompts.h"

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

bool checkRuntimeFiles(const QStringList& files)
{
    const QStringList missing = missingRuntimeFiles(files);
    if (missing.isEmpty())
        return true;
    prompts().message(Message::error(missingRuntimeFilesMessage(missing)));
    endProgram(1);
    return false;
}

void checkSimulatorModule(const QString& fsPath)
{
    // Installs spell it "Modules\FSUIPC.dll"; a disk that tells case apart
    // must still find it.
    const QString modules = joinPath(fsPath, QStringLiteral("modules"));
    for (const char* module : {"fsuipc.dll", "fsuipc4.dll"}) {
        if (QFileInfo::exists(resolvePathCase(joinPath(modules, QLatin1String(module)))))
            return;
    }
    prompts().message(Message::info(QCoreApplication::translate(
        "hx::Startup", "FSUIPC was not found on your system, communication with FS will not be possible")));
}

} // namespace hx
