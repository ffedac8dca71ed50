// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/paths.h"

#include <QDir>
#include <QFileInfo>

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

QString diskPath(const QString& path)
{
    if (QFileInfo::exists(path))
        return path;
    const QString native = nativePath(path);
    if (native == path || QFileInfo::exists(native))
        return native;
    return QFileInfo(path).dir().exists() && !QFileInfo(native).dir().exists() ? path : native;
}

QString resolvePathCase(const QString& path)
{
    const QString native = nativePath(path);
    if (native.isEmpty() || QFileInfo::exists(native))
        return native;
    const QStringList parts = QDir::fromNativeSeparators(native).split(QLatin1Char('/'));
    QString current = parts.first().isEmpty() ? QStringLiteral("/") : parts.first();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        const QDir dir(current);
        QString match;
        if (dir.exists(parts[i])) {
            match = parts[i];
        } else {
            // Stored paths were lowered whole: "İ" became two characters, so
            // a name matches when it lowers to the same text, whatever its length.
            const QString lower = parts[i].toLower();
            const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString& n : names) {
                if (n.compare(parts[i], Qt::CaseInsensitive) == 0 || n.toLower() == lower) {
                    match = n;
                    break;
                }
            }
        }
        if (match.isEmpty())
            return native;
        current = dir.filePath(match);
    }
    return QDir::toNativeSeparators(current);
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
