// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/paths.h"

#include <QDir>

namespace hx {

namespace {
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}
} // namespace

QString getFileName(const QString& path)
{
    const qsizetype at = lastSeparator(path);
    return at < 0 ? path : path.mid(at + 1);
}

QString getFolderPath(const QString& path)
{
    const qsizetype at = lastSeparator(path);
    return at < 0 ? path : path.left(at);
}

QString nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    QString p = path;
    return p.replace(QLatin1Char('/'), QLatin1Char('\\'));
#else
    QString p = path;
    return p.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
}

QString joinPath(const QString& folder, const QString& name)
{
    QString f = nativePath(folder);
    const QChar sep = QDir::separator();
    if (f.isEmpty())
        return nativePath(name);
    if (!f.endsWith(sep))
        f += sep;
    QString n = nativePath(name);
    while (n.startsWith(sep))
        n.remove(0, 1);
    return f + n;
}

} // namespace hx
