// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/appfolder.h"
#include "common/filedialogs.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace hx::test {

// A native stand-in for the compiler: talks on both streams (more than 256
// bytes each), runs `pause` half way, then writes compile.bgl from the job.
inline QByteArray workingCompiler(const QByteArray& pause = QByteArray())
{
    return "talk() { echo \"bglcomp: placing object $1 of the file\"; "
           "echo \"bglcomp: warning $1, nothing serious\" >&2; }\n"
           "for i in 0 1 2 3 4 5; do talk $i; done\n" +
           pause +
           "\nfor i in 6 7 8 9 10 11; do talk $i; done\n"
           "{ echo BGL; cat \"$1\"; } > \"${1%.xml}.bgl\"\n"
           "echo 'bglcomp: done'\n";
}

inline QString workingCompilerLog()
{
    QString text;
    for (int i = 0; i < 12; ++i)
        text +=
            QStringLiteral("bglcomp: placing object %1 of the file\nbglcomp: warning %1, nothing serious\n")
                .arg(i);
    return text + QStringLiteral("bglcomp: done\n");
}

inline void writeExecutable(const QString& path, const QByteArray& body)
{
    writeFile(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
}

// An app folder named `name` inside a temporary folder, installed as
// AppFolder, with no folder remembered by the file dialogs.
struct CompileFolders
{
    TempAppFolder tmp;
    QString app;

    explicit CompileFolders(const QString& name) : app(tmp.file(name))
    {
        QDir().mkpath(app);
        AppFolder::set(app);
        FileDialogs::instance().forget();
    }
    QString inApp(const QString& name) const { return QDir(app).filePath(name); }
};

} // namespace hx::test
