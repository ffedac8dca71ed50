// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/appfolder.h"

#include "common/paths.h"

#include <QCoreApplication>
#include <QDir>

namespace hx {

namespace {
QString& folder()
{
    static QString f;
    return f;
}
} // namespace

QString AppFolder::path()
{
    if (folder().isEmpty() && QCoreApplication::instance())
        folder() = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    return folder();
}

void AppFolder::set(const QString& f)
{
    folder() = QDir::toNativeSeparators(QDir(nativePath(f)).absolutePath());
}

QString AppFolder::file(const QString& name)
{
    return joinPath(path(), name);
}

} // namespace hx
