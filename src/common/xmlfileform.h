// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringConverter>

#include <pugixml.hpp>

#include <optional>

namespace hx {

// How a loaded file was written, so that saving gives the same bytes back.
struct XmlFileForm
{
    pugi::xml_encoding encoding = pugi::encoding_utf8;
    bool byteOrderMark = false;
    // An 8-bit encoding the parser does not know itself (windows-1252,
    // ISO-8859-15, ...): the file is converted to UTF-8 for the parser and
    // back to this encoding when written. Empty for the parser's own.
    QByteArray codec;
};

// The bytes handed to the parser and how to read them.
struct XmlInput
{
    QByteArray bytes;
    pugi::xml_encoding encoding = pugi::encoding_auto;
    QByteArray codec;
    QString error; // the file cannot be read: an encoding nobody knows, or bytes it has no letter for
};

// Reads the encoding a file declares (in a declaration that is its first
// markup, after whitespace or anything else the parser drops) and decodes
// what the parser cannot decode itself.
XmlInput decodeXmlInput(const QByteArray& bytes);

// False when the bytes are read as UTF-8 (no declaration, no byte-order mark)
// and are not UTF-8: such a file is not well-formed, though the parser, which
// does not check, would take it.
bool isValidXmlText(const QByteArray& bytes);

// UTF-8 markup as the parser writes it, in the file's own encoding. A
// character the encoding cannot hold (a lone surrogate in any of them) stays a
// character reference in text and attribute values; in names, comments,
// instructions and the doctype XML has none, and it becomes "?"; `unwritten`,
// when given, gets how many did.
QByteArray encodeXmlOutput(const QByteArray& utf8, const XmlFileForm& form, int* unwritten = nullptr);

// The converter of a wide encoding (UTF-16 or UTF-32, either byte order);
// nothing for the others.
std::optional<QStringConverter::Encoding> wideEncoding(pugi::xml_encoding encoding);

// Writes the characters of UTF-8 markup in the file's own encoding, one at a
// time, as encodeXmlOutput does.
class XmlCharacterWriter
{
  public:
    explicit XmlCharacterWriter(const XmlFileForm& form);

    // UTF-8 and the wide encodings carry every character but a lone
    // surrogate; their bytes stay UTF-8 here.
    bool keepsUtf8() const { return !m_latin1 && m_codec.isEmpty(); }
    // Writes the character whose UTF-8 starts at `p` (a broken sequence is
    // U+FFFD over one byte) and returns how many bytes it took. One the
    // encoding cannot hold becomes a character reference where one may stand
    // (`referable`: text and attribute values), else "?".
    qsizetype encode(const char* p, qsizetype available, bool referable, QByteArray& out);
    // encodeXmlOutput of whole markup in this writer's 8-bit encoding.
    QByteArray encodeMarkup(const QByteArray& utf8);
    // How many characters went out as "?" so far: they are lost to the file.
    int unwritten() const { return m_unwritten; }

  private:
    bool write(char32_t code, QByteArray& out);

    bool m_latin1;
    int m_unwritten = 0;
    QByteArray m_codec;
    QHash<char32_t, QByteArray> m_cache;
};

// Where the piece of markup that starts with "<" at `at` ends (the index past
// its ">"): quoted values, and in a doctype the internal subset with its own
// comments, instructions and literals, may hold ">", "]" and quotes.
qsizetype endOfMarkup(const QByteArray& x, qsizetype at);

} // namespace hx
