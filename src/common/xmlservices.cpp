// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/xmlservices.h"

#include "common/checkedfilewriter.h"
#include "common/errors.h"

#include <QFile>

#include <algorithm>
#include <cctype>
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

// The first general entity that the internal subset declares and the document
// refers to. The parser leaves such a reference as text, which would be
// written back as "&amp;name;": the file would name something else.
QByteArray referencedOwnEntity(const QByteArray& bytes)
{
    // The doctype stands in the prolog, before the root element.
    qsizetype doctype = bytes.indexOf('<');
    while (doctype >= 0 && !bytes.mid(doctype, 9).startsWith("<!DOCTYPE")) {
        if (bytes.mid(doctype, 2) != "<?" && bytes.mid(doctype, 4) != "<!--")
            return {};
        doctype = bytes.indexOf('<', endOfMarkup(bytes, doctype));
    }
    if (doctype < 0)
        return {};
    const qsizetype end = endOfMarkup(bytes, doctype);
    const QByteArray subset = bytes.mid(doctype, end - doctype);
    for (qsizetype at = subset.indexOf("<!ENTITY"); at >= 0; at = subset.indexOf("<!ENTITY", at + 1)) {
        qsizetype i = at + 8;
        while (i < subset.size() && std::isspace(uchar(subset[i])))
            ++i;
        qsizetype j = i;
        while (j < subset.size() && !std::isspace(uchar(subset[j])))
            ++j;
        const QByteArray name = subset.mid(i, j - i);
        if (!name.isEmpty() && name != "%" && bytes.indexOf("&" + name + ";", end) >= 0)
            return name;
    }
    return {};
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
    const XmlInput input = decodeXmlInput(bytes);
    if (!input.error.isEmpty()) {
        result.error = input.error;
        return result;
    }
    pugi::xml_document fresh;
    const pugi::xml_parse_result parsed =
        fresh.load_buffer(input.bytes.constData(), size_t(input.bytes.size()), kLoadFlags, input.encoding);
    if (!parsed) {
        result.error = QString::fromUtf8(parsed.description());
        lineAndColumn(input.bytes, qsizetype(parsed.offset), result.line, result.column);
        return result;
    }
    if (!fresh.document_element()) {
        result.error = QStringLiteral("No document element found");
        lineAndColumn(input.bytes, input.bytes.size(), result.line, result.column);
        return result;
    }
    if (const QByteArray entity = referencedOwnEntity(input.bytes); !entity.isEmpty()) {
        result.error = QStringLiteral("The file refers to the entity &%1; of its own DOCTYPE, which this "
                                      "editor cannot write back as it stands")
                           .arg(QString::fromUtf8(entity));
        return result;
    }
    result.ok = true;
    result.form.encoding = parsed.encoding;
    result.form.codec = input.codec;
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
// Everything as the parser writes it, in UTF-8 on one line.
QByteArray rawUtf8(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string s = out.str();
    return QByteArray(s.data(), qsizetype(s.size()));
}
} // namespace

QByteArray serializeXml(const pugi::xml_document& doc, const XmlFileForm& form)
{
    return encodeXmlOutput(rawUtf8(doc), form);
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
// The line-break pass reads bytes as ASCII text, which UTF-8 is: the markup
// is formatted before it takes the file's own encoding, where in UTF-16 a "<"
// byte may be half of another letter.
QByteArray formattedXml(const pugi::xml_document& doc, const XmlFileForm& form)
{
    return encodeXmlOutput(breakLinesBetweenMarkup(rawUtf8(doc)), form);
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
