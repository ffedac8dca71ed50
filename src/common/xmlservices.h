// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include "common/xmlfileform.h"

#include <pugixml.hpp>

namespace hx {

struct XmlLoadResult
{
    bool ok = false;
    QString error; // the parser's description
    int line = 0;  // 1-based position of the failure
    int column = 0;
    XmlFileForm form;
};

// Loads keeping comments, declarations, processing instructions and the doctype;
// whitespace-only text between elements is dropped. A document without a root
// element is a failure. On failure the target document is left untouched.
// `moreFlags` are parse flags of the parser's own beside those: a file that is
// only read may take the text that opens an element as the element's value.
XmlLoadResult loadXmlFile(pugi::xml_document& doc, const QString& path, unsigned moreFlags = 0);
XmlLoadResult loadXmlBuffer(pugi::xml_document& doc, const QByteArray& bytes, unsigned moreFlags = 0);

// All markup on one line: no line break that the document does not hold.
// `sizeHint`, when known, is about the size of the result, which then grows
// in place.
QByteArray serializeXml(const pugi::xml_document& doc, const XmlFileForm& form = {}, qsizetype sizeHint = 0);

// The line-break pass: every tag, comment, declaration and instruction on a line
// of its own, each line ended by CR LF. Breaks go only between two pieces of
// markup, never inside a comment, an attribute value, CDATA or an instruction.
QByteArray breakLinesBetweenMarkup(const QByteArray& xml);

// The same pass done while the serialiser writes, so that a save makes one
// pass over the document: the bytes may come in pieces of any size and give
// what breakLinesBetweenMarkup gives for all of them at once. With an 8-bit
// `encoder` each character past ASCII is written in its encoding as it
// passes, which gives what encodeXmlOutput gives for the whole result: the
// pass still reads the UTF-8, so its breaks do not change.
class LineBreakingWriter : public pugi::xml_writer
{
  public:
    // With a `sink`, the output goes on to it in large pieces as it grows,
    // and all of it at finish(); `out` then holds only the last few bytes.
    explicit LineBreakingWriter(QByteArray& out, XmlCharacterWriter* encoder = nullptr,
                                pugi::xml_writer* sink = nullptr)
        : m_out(out), m_encoder(encoder), m_sink(sink)
    {
    }
    void write(const void* data, size_t size) override;
    // After the last piece: ends the output with CR LF unless it ends so.
    void finish();

  private:
    // Rest: from a doctype on, the bytes wait for the whole-text pass.
    enum class State { Text, Opening, Tag, Quoted, Raw, Rest };
    void pass(const char* p, const char* end);
    void passSlice(const char* p, const char* end);
    void passOn(qsizetype keep);
    const char* encodeCharacter(const char* p, const char* end);
    void takePending(const char*& p, const char* end);
    void decideOpening();
    void tagByte(char c);
    const char* scanRaw(const char* p, const char* end);

    QByteArray& m_out;
    XmlCharacterWriter* m_encoder;
    pugi::xml_writer* m_sink;
    QByteArray m_letter;  // one character in the output encoding
    QByteArray m_pending; // the start of a character whose other bytes come in the next piece
    State m_state = State::Text;
    bool m_afterMarkup = false;
    char m_opening[10] = {}; // "<" and what follows while it is not yet known what opens
    int m_openingLength = 0;
    char m_quote = 0;
    char m_rawRepeat = 0; // a raw section ends at ">" behind this many of this character
    int m_rawNeeded = 0;
    int m_rawRun = 0;
    QByteArray m_rest;
};

// Passes UTF-8 on until a byte that may start a lone surrogate, which needs
// a pass over the whole text to become a reference.
struct SurrogateWatch : pugi::xml_writer
{
    explicit SurrogateWatch(pugi::xml_writer& o) : out(o) {}
    void write(const void* data, size_t size) override;
    pugi::xml_writer& out;
    bool seen = false;
};

// Replaces the file in one step: the complete content is written beside the
// target and renamed over it. Throws HxError naming the file when that fails;
// the old file is then untouched.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// The bytes saving writes: serialised, the line-break pass, the file's own
// encoding; `unwritten`, when given, gets how many characters it could not
// hold where no reference can stand (comments, names) and wrote as "?".
QByteArray formattedXml(const pugi::xml_document& doc, const XmlFileForm& form = {}, qsizetype sizeHint = 0,
                        int* unwritten = nullptr);

// Serialises, formats and writes the document atomically. Returns how many
// characters went into the file as "?" (see formattedXml).
int saveXmlDocument(const pugi::xml_document& doc, const QString& path, const XmlFileForm& form = {},
                    qsizetype sizeHint = 0);

// The formatting pass over a file on disk.
void formatXMLFile(const QString& path);

QString toQString(const pugi::char_t* text);
QByteArray toUtf8(const QString& text);

} // namespace hx
