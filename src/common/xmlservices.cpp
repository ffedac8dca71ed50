// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/xmlservices.h"

#include "common/checkedfilewriter.h"
#include "common/errors.h"

#include <QFile>
#include <QStringEncoder>

#include <algorithm>
#include <sstream>

namespace hx {

namespace {
constexpr unsigned kLoadFlags = pugi::parse_default | pugi::parse_comments | pugi::parse_declaration |
                                pugi::parse_pi | pugi::parse_doctype;

void lineAndColumn(const QByteArray& bytes, qsizetype offset, int& line, int& column)
{
    line = 1;
    column = 1;
    const qsizetype end = std::min(offset, bytes.size());
    for (qsizetype i = 0; i < end; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else if (bytes[i] != '\r') {
            ++column;
        }
    }
}

bool startsWith(const QByteArray& text, qsizetype at, const char* prefix)
{
    const qsizetype n = static_cast<qsizetype>(qstrlen(prefix));
    return at + n <= text.size() && std::equal(prefix, prefix + n, text.constData() + at);
}

// Where the markup construct that starts with "<" at `at` ends (index past its ">").
qsizetype endOfMarkup(const QByteArray& x, qsizetype at)
{
    auto after = [&](const char* closing) {
        const qsizetype found = x.indexOf(closing, at);
        return found < 0 ? x.size() : found + qsizetype(qstrlen(closing));
    };
    if (startsWith(x, at, "<!--"))
        return after("-->");
    if (startsWith(x, at, "<![CDATA["))
        return after("]]>");
    if (startsWith(x, at, "<?"))
        return after("?>");
    // A tag or doctype: quoted values and an internal subset may hold ">".
    char quote = 0;
    int bracket = 0;
    for (qsizetype i = at + 1; i < x.size(); ++i) {
        const char c = x[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++bracket;
        } else if (c == ']') {
            --bracket;
        } else if (c == '>' && bracket <= 0) {
            return i + 1;
        }
    }
    return x.size();
}
} // namespace

QString toQString(const pugi::char_t* text)
{
    return QString::fromUtf8(text);
}

QByteArray toUtf8(const QString& text)
{
    return text.toUtf8();
}

XmlLoadResult loadXmlBuffer(pugi::xml_document& doc, const QByteArray& bytes)
{
    XmlLoadResult result;
    pugi::xml_document fresh;
    const pugi::xml_parse_result parsed =
        fresh.load_buffer(bytes.constData(), size_t(bytes.size()), kLoadFlags);
    if (!parsed) {
        result.error = QString::fromUtf8(parsed.description());
        lineAndColumn(bytes, qsizetype(parsed.offset), result.line, result.column);
        return result;
    }
    if (!fresh.document_element()) {
        result.error = QStringLiteral("No document element found");
        lineAndColumn(bytes, bytes.size(), result.line, result.column);
        return result;
    }
    result.ok = true;
    result.form.encoding = parsed.encoding;
    result.form.byteOrderMark = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
                                bytes.startsWith("\xFE\xFF") ||
                                bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4));
    doc.reset(fresh);
    return result;
}

XmlLoadResult loadXmlFile(pugi::xml_document& doc, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        XmlLoadResult result;
        result.error = file.errorString();
        return result;
    }
    return loadXmlBuffer(doc, file.readAll());
}

namespace {
// Where in the markup a character stands, for what Latin-1 can do with one it
// cannot hold.
enum class Markup { Text, Tag, Value, Raw };

struct RawSection
{
    QLatin1StringView start;
    QLatin1StringView end;
};
constexpr RawSection kRawSections[] = {
    {QLatin1StringView("<!--"), QLatin1StringView("-->")},
    {QLatin1StringView("<![CDATA["), QLatin1StringView("]]>")},
    {QLatin1StringView("<?"), QLatin1StringView("?>")},
    {QLatin1StringView("<!"), QLatin1StringView(">")},
};

// Latin-1 bytes of the text. A character past U+00FF in an attribute value or
// in text becomes a character reference, which reads back as that character;
// in names, comments, instructions and CDATA XML has none, and it becomes "?".
QByteArray latin1WithReferences(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    Markup at = Markup::Text;
    QChar quote;
    QLatin1StringView rawEnd;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (at == Markup::Text && c == u'<') {
            at = Markup::Tag;
            for (const RawSection& r : kRawSections) {
                if (QStringView(text).sliced(i).startsWith(r.start)) {
                    at = Markup::Raw;
                    rawEnd = r.end;
                    break;
                }
            }
        } else if (at == Markup::Tag && (c == u'"' || c == u'\'')) {
            at = Markup::Value;
            quote = c;
        } else if ((at == Markup::Tag && c == u'>') || (at == Markup::Value && c == quote)) {
            at = at == Markup::Tag ? Markup::Text : Markup::Tag;
        } else if (at == Markup::Raw && QStringView(text).sliced(i).startsWith(rawEnd)) {
            out += rawEnd.latin1();
            i += rawEnd.size() - 1;
            at = Markup::Text;
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text.at(++i));
        if (code <= 0xFF)
            out += char(code);
        else if (at == Markup::Text || at == Markup::Value)
            out += "&#" + QByteArray::number(quint32(code)) + ';';
        else
            out += '?';
    }
    return out;
}

} // namespace

QByteArray serializeXml(const pugi::xml_document& doc, const XmlFileForm& form)
{
    if (form.encoding == pugi::encoding_latin1) {
        // Plain ASCII is the same bytes in Latin-1: most files need no pass.
        QByteArray utf8 = serializeXml(doc);
        if (std::all_of(utf8.cbegin(), utf8.cend(), [](char c) { return uchar(c) < 0x80; }))
            return utf8;
        return latin1WithReferences(QString::fromUtf8(utf8));
    }
    std::ostringstream out;
    unsigned flags = pugi::format_raw | pugi::format_no_declaration;
    if (form.byteOrderMark)
        flags |= pugi::format_write_bom;
    doc.save(out, "", flags, form.encoding);
    const std::string s = out.str();
    return QByteArray(s.data(), qsizetype(s.size()));
}

QByteArray breakLinesBetweenMarkup(const QByteArray& x)
{
    QByteArray out;
    out.reserve(x.size() + x.size() / 16 + 2);
    qsizetype i = 0;
    bool previousWasMarkup = false;
    while (i < x.size()) {
        if (x[i] == '<') {
            if (previousWasMarkup)
                out.append("\r\n");
            const qsizetype end = endOfMarkup(x, i);
            out.append(x.constData() + i, end - i);
            i = end;
            previousWasMarkup = true;
        } else {
            const qsizetype next = x.indexOf('<', i);
            const qsizetype end = next < 0 ? x.size() : next;
            out.append(x.constData() + i, end - i);
            i = end;
            previousWasMarkup = false;
        }
    }
    if (!out.endsWith("\r\n"))
        out.append("\r\n");
    return out;
}

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    CheckedFileWriter file(path);
    file.write(bytes);
    file.commitOrThrow();
}

namespace {
struct Encoding
{
    pugi::xml_encoding xml;
    QStringConverter::Encoding qt;
};

constexpr Encoding kEncodings[] = {
    {pugi::encoding_utf16_le, QStringConverter::Utf16LE},
    {pugi::encoding_utf16_be, QStringConverter::Utf16BE},
    {pugi::encoding_utf32_le, QStringConverter::Utf32LE},
    {pugi::encoding_utf32_be, QStringConverter::Utf32BE},
};

// The line-break pass reads bytes as ASCII text, which UTF-8 and Latin-1 are:
// in a UTF-16 or UTF-32 file a "<" byte may be half of another letter. Those
// are formatted as UTF-8 and then written in their own.
QByteArray formattedXml(const pugi::xml_document& doc, const XmlFileForm& form)
{
    for (const Encoding& e : kEncodings) {
        if (e.xml != form.encoding)
            continue;
        const QString text = QString::fromUtf8(breakLinesBetweenMarkup(serializeXml(doc)));
        QStringEncoder encoder(e.qt, form.byteOrderMark ? QStringConverter::Flag::WriteBom
                                                        : QStringConverter::Flag::Default);
        return encoder.encode(text);
    }
    return breakLinesBetweenMarkup(serializeXml(doc, form));
}
} // namespace

void saveXmlDocument(const pugi::xml_document& doc, const QString& path, const XmlFileForm& form)
{
    writeFileAtomically(path, formattedXml(doc, form));
}

void formatXMLFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw HxError(ErrFileNotFound, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();
    writeFileAtomically(path, breakLinesBetweenMarkup(bytes));
}

} // namespace hx
