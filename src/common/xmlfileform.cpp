// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/xmlfileform.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace hx {

namespace {
bool startsWith(const QByteArray& text, qsizetype at, const char* prefix)
{
    const qsizetype n = static_cast<qsizetype>(std::strlen(prefix));
    return at + n <= text.size() && std::equal(prefix, prefix + n, text.constData() + at);
}

// Index past `closing` from `at`, or the end of the text.
qsizetype after(const QByteArray& x, qsizetype at, const char* closing)
{
    const qsizetype found = x.indexOf(closing, at);
    return found < 0 ? x.size() : found + static_cast<qsizetype>(std::strlen(closing));
}

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// An ignore section "<![ ... ]]>" inside a doctype, nested ones within.
qsizetype endOfIgnoreSection(const QByteArray& x, qsizetype i)
{
    int depth = 0;
    for (i += 3; i < x.size();) {
        if (startsWith(x, i, "<![")) {
            ++depth;
            i += 3;
        } else if (startsWith(x, i, "]]>")) {
            i += 3;
            if (depth-- == 0)
                return i;
        } else {
            ++i;
        }
    }
    return i;
}

// A doctype ends where the parser ends it: each "<!" opens a declaration
// that a ">" closes; literals, comments and instructions count whole; "["
// and "]" mean nothing. A subset the file never closes with "]" thus ends
// at the same ">" for both, and the markup behind it stays markup.
qsizetype endOfDoctype(const QByteArray& x, qsizetype at)
{
    int depth = 0;
    for (qsizetype i = at + 2; i < x.size();) {
        if (startsWith(x, i, "<![")) {
            i = endOfIgnoreSection(x, i);
        } else if (startsWith(x, i, "<!--")) {
            i = after(x, i, "-->");
        } else if (startsWith(x, i, "<?")) {
            i = after(x, i, "?>");
        } else if (startsWith(x, i, "<!")) {
            ++depth;
            i += 2;
        } else if (x[i] == '"' || x[i] == '\'') {
            const qsizetype close = x.indexOf(x[i], i + 1);
            i = close < 0 ? x.size() : close + 1;
        } else if (x[i] == '>') {
            if (depth-- == 0)
                return i + 1;
            ++i;
        } else {
            ++i;
        }
    }
    return x.size();
}

// The encoding name of an XML declaration that is the first markup of the
// text; empty when there is none. The parser drops whatever stands before
// that markup (whitespace, or junk), keeps the declaration, and a save writes
// it first: the file is read in the encoding the save will declare.
QByteArray declaredEncoding(const QByteArray& bytes)
{
    const qsizetype at = bytes.indexOf('<');
    if (at < 0 || !startsWith(bytes, at, "<?xml") || at + 5 >= bytes.size() || !isXmlSpace(bytes[at + 5]))
        return {};
    const qsizetype end = bytes.indexOf("?>", at);
    const QByteArray declaration = bytes.mid(at, end < 0 ? -1 : end - at);
    const qsizetype name = declaration.indexOf("encoding");
    if (name < 0)
        return {};
    qsizetype i = name + 8;
    while (i < declaration.size() && (isXmlSpace(declaration[i]) || declaration[i] == '='))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return {};
    const qsizetype close = declaration.indexOf(declaration[i], i + 1);
    return close < 0 ? QByteArray() : declaration.mid(i + 1, close - i - 1);
}

// A name as XML allows it in a declaration: a letter, then letters, digits,
// '.', '_' and '-'.
bool isEncodingName(const QByteArray& name)
{
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return !name.isEmpty() && letter(name[0]) && std::all_of(name.cbegin(), name.cend(), [&](char c) {
        return letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    });
}

bool hasByteOrderMarkOrWideText(const QByteArray& b)
{
    return b.startsWith("\xEF\xBB\xBF") || b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF") ||
           b.left(4).contains('\0');
}

// One UTF-8 sequence at `p`: its code point and length. A broken sequence
// counts as U+FFFD over one byte.
char32_t decodeUtf8(const char* p, qsizetype available, int& length)
{
    const uchar lead = uchar(*p);
    length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || length > available) {
        length = 1;
        return 0xFFFD;
    }
    char32_t code = lead & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k) {
        const uchar c = uchar(p[k]);
        if ((c & 0xC0) != 0x80) {
            length = 1;
            return 0xFFFD;
        }
        code = (code << 6) | (c & 0x3F);
    }
    return code;
}

bool isSurrogate(char32_t code)
{
    return code >= 0xD800 && code <= 0xDFFF;
}

enum class Context { Text, Tag, Raw };

// Copies one piece of markup or text, writing each character past ASCII in
// the output encoding.
void encodePiece(const QByteArray& x, qsizetype from, qsizetype to, Context context,
                 XmlCharacterWriter& writer, QByteArray& out)
{
    char quote = 0;
    const auto plain = [&](char c) {
        return uchar(c) < 0x80 && (context != Context::Tag || (c != '"' && c != '\''));
    };
    for (qsizetype i = from; i < to;) {
        // ASCII is the same in every output encoding: runs of it go at once.
        qsizetype run = i;
        while (run < to && plain(x[run]))
            ++run;
        out.append(x.constData() + i, run - i);
        if ((i = run) >= to)
            break;
        const char c = x[i];
        if (uchar(c) < 0x80) { // a quote of a tag
            quote = quote == 0 ? c : quote == c ? 0 : quote;
            out += c;
            ++i;
            continue;
        }
        const bool referable = context == Context::Text || (context == Context::Tag && quote != 0);
        i += writer.encode(x.constData() + i, x.size() - i, referable, out);
    }
}

QByteArray encodeWithReferences(const QByteArray& x, XmlCharacterWriter& writer)
{
    QByteArray out;
    out.reserve(x.size() + x.size() / 8);
    for (qsizetype i = 0; i < x.size();) {
        if (x[i] == '<') {
            const qsizetype end = endOfMarkup(x, i);
            const bool tag = i + 1 < x.size() && x[i + 1] != '!' && x[i + 1] != '?';
            encodePiece(x, i, end, tag ? Context::Tag : Context::Raw, writer, out);
            i = end;
        } else {
            const qsizetype next = x.indexOf('<', i);
            const qsizetype end = next < 0 ? x.size() : next;
            encodePiece(x, i, end, Context::Text, writer, out);
            i = end;
        }
    }
    return out;
}

struct WideEncoding
{
    pugi::xml_encoding xml;
    QStringConverter::Encoding qt;
};

constexpr WideEncoding kWideEncodings[] = {
    {pugi::encoding_utf16_le, QStringConverter::Utf16LE},
    {pugi::encoding_utf16_be, QStringConverter::Utf16BE},
    {pugi::encoding_utf32_le, QStringConverter::Utf32LE},
    {pugi::encoding_utf32_be, QStringConverter::Utf32BE},
};
} // namespace

std::optional<QStringConverter::Encoding> wideEncoding(pugi::xml_encoding encoding)
{
    for (const WideEncoding& e : kWideEncodings) {
        if (e.xml == encoding)
            return e.qt;
    }
    return std::nullopt;
}

XmlCharacterWriter::XmlCharacterWriter(const XmlFileForm& form)
    : m_latin1(form.encoding == pugi::encoding_latin1 && form.codec.isEmpty()), m_codec(form.codec)
{
}

bool XmlCharacterWriter::write(char32_t code, QByteArray& out)
{
    if (m_latin1) {
        if (code > 0xFF)
            return false;
        out += char(code);
        return true;
    }
    auto cached = m_cache.constFind(code);
    if (cached == m_cache.constEnd()) {
        // A converter of its own per letter: its error state is sticky.
        QStringEncoder encoder(m_codec.constData());
        QByteArray bytes = encoder.encode(QString::fromUcs4(&code, 1));
        if (encoder.hasError())
            bytes.clear();
        cached = m_cache.insert(code, bytes);
    }
    out += *cached;
    return !cached->isEmpty();
}

qsizetype XmlCharacterWriter::encode(const char* p, qsizetype available, bool referable, QByteArray& out)
{
    int length = 1;
    const char32_t code = decodeUtf8(p, available, length);
    // Where no reference can stand (a name), UTF-8 output keeps what was
    // read, even the bytes of a surrogate: a "?" there would break the file.
    if (keepsUtf8() && (!isSurrogate(code) || !referable))
        out.append(p, length);
    else if (isSurrogate(code) || !write(code, out)) {
        if (referable) {
            out += "&#" + QByteArray::number(quint32(code)) + ';';
        } else {
            out += '?';
            ++m_unwritten;
        }
    }
    return length;
}

QByteArray XmlCharacterWriter::encodeMarkup(const QByteArray& utf8)
{
    const bool plain = std::all_of(utf8.cbegin(), utf8.cend(), [](char c) { return uchar(c) < 0x80; });
    return plain ? utf8 : encodeWithReferences(utf8, *this);
}

qsizetype endOfMarkup(const QByteArray& x, qsizetype at)
{
    if (startsWith(x, at, "<!--"))
        return after(x, at + 4, "-->"); // "<!-->" does not close itself
    if (startsWith(x, at, "<![CDATA["))
        return after(x, at, "]]>");
    if (startsWith(x, at, "<?"))
        return after(x, at, "?>");
    if (startsWith(x, at, "<!"))
        return endOfDoctype(x, at);
    // A tag: quoted values may hold ">".
    for (qsizetype i = at + 1; i < x.size();) {
        const char c = x[i];
        if (c == '"' || c == '\'') {
            const qsizetype close = x.indexOf(c, i + 1);
            i = close < 0 ? x.size() : close + 1;
        } else if (c == '>') {
            return i + 1;
        } else {
            ++i;
        }
    }
    return x.size();
}

XmlInput decodeXmlInput(const QByteArray& bytes)
{
    XmlInput input{bytes, pugi::encoding_auto, {}, {}};
    if (hasByteOrderMarkOrWideText(bytes))
        return input;
    const QByteArray declared = declaredEncoding(bytes);
    if (declared.isEmpty())
        return input;
    QStringDecoder decoder(declared.constData());
    // Qt matches names loosely; a save writes the name back, escaped where
    // it holds a control character, and that would not load again.
    if (!decoder.isValid() || !isEncodingName(declared)) {
        input.error = QCoreApplication::translate("hx::Files",
                                                  "The encoding \"%1\" that the file declares is not known")
                          .arg(QString::fromLatin1(declared));
        return input;
    }
    const QByteArray name = decoder.name();
    // The parser reads UTF-8 and tells the wide encodings by their bytes.
    if (name.startsWith("UTF-"))
        return input;
    if (name == "ISO-8859-1") {
        input.encoding = pugi::encoding_latin1;
        return input;
    }
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        input.error = QCoreApplication::translate(
                          "hx::Files", "The file holds bytes that are no characters of its encoding \"%1\"")
                          .arg(QString::fromLatin1(declared));
        return input;
    }
    input.bytes = text.toUtf8();
    input.encoding = pugi::encoding_utf8;
    input.codec = name;
    return input;
}

bool isValidXmlText(const QByteArray& bytes)
{
    const XmlInput input = decodeXmlInput(bytes);
    if (!input.error.isEmpty())
        return false;
    if (input.encoding != pugi::encoding_auto || hasByteOrderMarkOrWideText(bytes))
        return true;
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes); // decodes only when taken as a string
    Q_UNUSED(text);
    return !utf8.hasError();
}

QByteArray encodeXmlOutput(const QByteArray& utf8, const XmlFileForm& form, int* unwritten)
{
    XmlCharacterWriter writer(form);
    // Plain ASCII is the same bytes in every 8-bit encoding, and UTF-8 needs a
    // reference only for a lone surrogate (ED A0..BF): most files need no pass.
    const bool plain = writer.keepsUtf8()
                           ? !utf8.contains('\xED')
                           : std::all_of(utf8.cbegin(), utf8.cend(), [](char c) { return uchar(c) < 0x80; });
    QByteArray out = plain ? utf8 : encodeWithReferences(utf8, writer);
    if (unwritten)
        *unwritten = writer.unwritten();
    if (const std::optional<QStringConverter::Encoding> wide = wideEncoding(form.encoding)) {
        QStringEncoder encoder(*wide, form.byteOrderMark ? QStringConverter::Flag::WriteBom
                                                         : QStringConverter::Flag::Default);
        return encoder.encode(QString::fromUtf8(out));
    }
    if (form.byteOrderMark && form.encoding == pugi::encoding_utf8 && form.codec.isEmpty())
        out.prepend("\xEF\xBB\xBF");
    return out;
}

} // namespace hx
