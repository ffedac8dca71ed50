// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clioutput.h"

#include <QRegularExpression>

namespace hx {

QString csvField(const QString& value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvTable(const QStringList& header, const std::vector<CliRecord>& records)
{
    QString out = header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const CliRecord& r : records) {
        QStringList fields;
        for (const QString& v : r.values)
            fields << csvField(v);
        out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return out;
}

QString jsonString(const QString& value)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

bool isJsonNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

QString jsonTable(const QStringList& header, const std::vector<CliRecord>& records)
{
    QStringList objects;
    for (const CliRecord& r : records) {
        QStringList members;
        for (qsizetype i = 0; i < header.size() && i < r.values.size(); ++i) {
            const bool number =
                size_t(i) < r.numeric.size() && r.numeric[size_t(i)] && isJsonNumber(r.values[i]);
            members << jsonString(header[i]) + QStringLiteral(": ") +
                           (number ? r.values[i] : jsonString(r.values[i]));
        }
        objects << QStringLiteral("  {") + members.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    return objects.isEmpty()
               ? QStringLiteral("[]\n")
               : QStringLiteral("[\n") + objects.join(QStringLiteral(",\n")) + QStringLiteral("\n]\n");
}

} // namespace hx
