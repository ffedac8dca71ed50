// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace hx {

namespace {
// Undoes the escapes of a quoted name or value in a .reg file.
QString unescapeRegString(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('\\') || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const QChar c = s[++i];
        if (c == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (c == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (c == QLatin1Char('0'))
            out += QChar(0);
        else if (c == QLatin1Char('x')) {
            qsizetype j = i + 1;
            while (j < s.size() && j < i + 5 && isxdigit(s[j].toLatin1()))
                ++j;
            out += QChar(char16_t(s.mid(i + 1, j - i - 1).toUInt(nullptr, 16)));
            i = j - 1;
        } else
            out += c;
    }
    return out;
}

// The end of a quoted string that starts at `open` (index of the closing quote).
qsizetype closingQuote(const QString& line, qsizetype open)
{
    for (qsizetype i = open + 1; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\\'))
            ++i;
        else if (line[i] == QLatin1Char('"'))
            return i;
    }
    return -1;
}

QString decodeValue(const QString& data)
{
    if (data.startsWith(QLatin1Char('"'))) {
        const qsizetype end = closingQuote(data, 0);
        QString text = unescapeRegString(data.mid(1, end < 0 ? -1 : end - 1));
        const qsizetype nul = text.indexOf(QChar(0));
        return nul < 0 ? text : text.left(nul);
    }
    if (data.startsWith(QLatin1String("dword:")))
        return QString::number(data.mid(6).toUInt(nullptr, 16));
    return {};
}

// Matches "SOFTWARE\..." also under the 32-bit view a 64-bit prefix keeps.
bool sameKey(const QString& section, const QString& key)
{
    if (section.compare(key, Qt::CaseInsensitive) == 0)
        return true;
    static const QString software = QStringLiteral("software\\");
    if (key.startsWith(software, Qt::CaseInsensitive)) {
        const QString wow = QStringLiteral("Software\\Wow6432Node\\") + key.mid(software.size());
        return section.compare(wow, Qt::CaseInsensitive) == 0;
    }
    return false;
}
} // namespace

QString wineRegistryValue(const QString& systemRegPath, const QString& keyPath, const QString& valueName)
{
    QFile file(systemRegPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    bool inKey = false;
    const QString wanted = valueName.isEmpty() ? QStringLiteral("@") : valueName;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.lastIndexOf(QLatin1Char(']'));
            inKey = end > 0 && sameKey(unescapeRegString(line.mid(1, end - 1)), keyPath);
            continue;
        }
        if (!inKey)
            continue;
        QString name;
        qsizetype rest = 0;
        if (line.startsWith(QLatin1Char('"'))) {
            const qsizetype end = closingQuote(line, 0);
            if (end < 0)
                continue;
            name = unescapeRegString(line.mid(1, end - 1));
            rest = end + 1;
        } else if (line.startsWith(QLatin1Char('@'))) {
            name = QStringLiteral("@");
            rest = 1;
        } else {
            continue;
        }
        if (rest < line.size() && line[rest] == QLatin1Char('=') &&
            name.compare(wanted, Qt::CaseInsensitive) == 0)
            return decodeValue(line.mid(rest + 1));
    }
    return {};
}

QString winePrefix()
{
    const QString env = qEnvironmentVariable("WINEPREFIX");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.wine") : env;
}

QString wineToNativePath(const QString& prefix, const QString& windowsPath)
{
    if (windowsPath.size() < 2 || windowsPath[1] != QLatin1Char(':'))
        return windowsPath;
    const QString drive = windowsPath.left(2).toLower();
    QString rest = windowsPath.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo link(prefix + QStringLiteral("/dosdevices/") + drive);
    QString root = link.exists() ? link.canonicalFilePath() : link.absoluteFilePath();
    if (root.isEmpty())
        root = link.absoluteFilePath();
    QString native = QDir::cleanPath(root + QLatin1Char('/') + rest);
    if (rest.endsWith(QLatin1Char('/')) && !native.endsWith(QLatin1Char('/')))
        native += QLatin1Char('/');
    return native;
}

QString readRegistryString(const QString& keyPath, const QString& valueName)
{
#ifdef Q_OS_WIN
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, reinterpret_cast<LPCWSTR>(keyPath.utf16()), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return {};
    DWORD type = 0;
    DWORD size = 0;
    QString result;
    const auto name = reinterpret_cast<LPCWSTR>(valueName.utf16());
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        if (type == REG_SZ) {
            std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
            if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer.data()),
                                 &size) == ERROR_SUCCESS)
                result = QString::fromWCharArray(buffer.c_str());
        } else if (type == REG_DWORD) {
            DWORD value = 0;
            size = sizeof(value);
            if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size) ==
                ERROR_SUCCESS)
                result = QString::number(value);
        }
    }
    RegCloseKey(key);
    return result;
#else
    const QString prefix = winePrefix();
    const QString value = wineRegistryValue(prefix + QStringLiteral("/system.reg"), keyPath, valueName);
    if (value.size() >= 2 && value[1] == QLatin1Char(':'))
        return wineToNativePath(prefix, value);
    return value;
#endif
}

} // namespace hx
