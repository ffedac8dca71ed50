// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/xmlservices.h"

#include "common/bytewords.h"
#include "common/checkedfilewriter.h"
#include "common/errors.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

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

// The sections the pass copies up to their closing, wherever a "<" or ">"
// stands inside. Each ends at a ">" behind a run of one character. A
// comment's run begins after its opening, as the parser reads it: "<!-->"
// opens a comment that holds ">" and more.
struct RawOpening
{
    std::string_view opening;
    char repeat;
    int needed;
    int runInOpening;
};
constexpr RawOpening kRawOpenings[] = {
    {"<!--", '-', 2, 0},
    {"<![CDATA[", ']', 2, 0},
    {"<?", '?', 1, 1},
};

struct ByteArrayWriter : pugi::xml_writer
{
    explicit ByteArrayWriter(QByteArray& o) : out(o) {}
    void write(const void* data, size_t size) override
    {
        out.append(static_cast<const char*>(data), qsizetype(size));
    }
    QByteArray& out;
};

constexpr unsigned kRawFlags = pugi::format_raw | pugi::format_no_declaration;

// Room for the serialised document and the line breaks the pass adds.
qsizetype roomFor(qsizetype sizeHint)
{
    return sizeHint > 0 ? sizeHint + sizeHint / 16 + 64 : 0;
}

// The pass over whole text from `x` on, which starts with a "<" that the
// pass already gave its line: every later piece of markup that follows
// another gets a line of its own.
void breakLinesFrom(const QByteArray& x, QByteArray& out)
{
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

namespace {
// Parses `bytes` into `doc`. When `owned` is not null the bytes lie in memory
// from the parser's allocator, which it takes over: a file's bytes are then
// parsed where they lie instead of being held twice while the document is
// built. `failedAt` gets the parser's offset when a parse in place failed:
// it has changed the bytes, which then tell no place.
XmlLoadResult parseXml(pugi::xml_document& doc, const QByteArray& bytes, void* owned, qsizetype& failedAt,
                       unsigned flags)
{
    XmlLoadResult result;
    const XmlInput input = decodeXmlInput(bytes);
    const auto release = [&owned] {
        if (owned)
            pugi::get_memory_deallocation_function()(owned);
        owned = nullptr;
    };
    if (!input.error.isEmpty()) {
        release();
        result.error = input.error;
        return result;
    }
    // An empty target takes the parse itself; one that holds a document keeps
    // it until the new one is known to be good, and then takes its pages.
    pugi::xml_document fresh;
    const bool direct = !doc.first_child();
    pugi::xml_document& target = direct ? doc : fresh;
    const bool inPlace = owned && input.bytes.constData() == bytes.constData();
    // What is read from the bytes is read before a parse in place changes them.
    const QByteArray entity = referencedOwnEntity(input.bytes);
    result.form.byteOrderMark = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
                                bytes.startsWith("\xFE\xFF") ||
                                bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4));
    const qsizetype size = input.bytes.size();
    pugi::xml_parse_result parsed;
    if (inPlace) {
        owned = nullptr; // the document's now, whatever the parse gives
        parsed = target.load_buffer_inplace_own(const_cast<char*>(bytes.constData()), size_t(size), flags,
                                                input.encoding);
    } else {
        parsed = target.load_buffer(input.bytes.constData(), size_t(size), flags, input.encoding);
        release();
    }
    const auto refuse = [&](const QString& error, qsizetype offset) {
        result.error = error;
        if (offset >= 0 && inPlace)
            failedAt = offset;
        else if (offset >= 0)
            lineAndColumn(input.bytes, offset, result.line, result.column);
        if (direct)
            doc.reset();
        return result;
    };
    if (!parsed)
        return refuse(QString::fromUtf8(parsed.description()), qsizetype(parsed.offset));
    if (!target.document_element())
        return refuse(QCoreApplication::translate("hx::Files", "No document element found"), size);
    if (!entity.isEmpty())
        return refuse(QCoreApplication::translate(
                          "hx::Files", "The file refers to the entity &%1; of its own DOCTYPE, which this "
                                       "editor cannot write back as it stands")
                          .arg(QString::fromUtf8(entity)),
                      -1);
    result.ok = true;
    result.form.encoding = parsed.encoding;
    result.form.codec = input.codec;
    if (!direct)
        doc = std::move(fresh);
    return result;
}
} // namespace

XmlLoadResult loadXmlBuffer(pugi::xml_document& doc, const QByteArray& bytes, unsigned moreFlags)
{
    qsizetype unused = -1;
    return parseXml(doc, bytes, nullptr, unused, kLoadFlags | moreFlags);
}

XmlLoadResult loadXmlFile(pugi::xml_document& doc, const QString& path, unsigned moreFlags)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        XmlLoadResult result;
        result.error = file.errorString();
        return result;
    }
    const qint64 size = file.size();
    void* owned =
        size > 0 && !doc.first_child() ? pugi::get_memory_allocation_function()(size_t(size)) : nullptr;
    if (!owned)
        return loadXmlBuffer(doc, file.readAll(), moreFlags);
    if (file.read(static_cast<char*>(owned), size) != size) {
        // Shorter than it said (it changes while read): read it as it comes.
        pugi::get_memory_deallocation_function()(owned);
        file.seek(0);
        return loadXmlBuffer(doc, file.readAll(), moreFlags);
    }
    qsizetype failedAt = -1;
    XmlLoadResult result =
        parseXml(doc, QByteArray::fromRawData(static_cast<const char*>(owned), qsizetype(size)), owned,
                 failedAt, kLoadFlags | moreFlags);
    // A refused file is read once more from memory, for the very message and
    // place that its bytes give there.
    if (failedAt >= 0 && file.seek(0))
        return loadXmlBuffer(doc, file.readAll(), moreFlags);
    return result;
}

namespace {
// Everything as the parser writes it, in UTF-8 on one line, a byte-order mark
// first when asked for.
QByteArray rawUtf8(const pugi::xml_document& doc, qsizetype sizeHint, bool byteOrderMark = false)
{
    QByteArray out;
    out.reserve(roomFor(sizeHint));
    ByteArrayWriter writer(out);
    doc.save(writer, "", byteOrderMark ? kRawFlags | pugi::format_write_bom : kRawFlags, pugi::encoding_utf8);
    return out;
}
} // namespace

QByteArray serializeXml(const pugi::xml_document& doc, const XmlFileForm& form, qsizetype sizeHint)
{
    // UTF-8 behind its mark (an undo snapshot) takes the mark as it is
    // written: putting it before the whole text afterwards moves all of it.
    if (form.byteOrderMark && form.encoding == pugi::encoding_utf8 && form.codec.isEmpty()) {
        QByteArray marked = rawUtf8(doc, sizeHint, true);
        if (!marked.contains('\xED')) // no lone surrogate to refer to
            return marked;
        return encodeXmlOutput(marked.sliced(3), form);
    }
    return encodeXmlOutput(rawUtf8(doc, sizeHint), form);
}

namespace {
// How much output gathers before it goes on to a sink, and what stays.
constexpr qsizetype kPassOnBytes = 1 << 20;
constexpr qsizetype kKeptBytes = 16;

const char* firstNonAscii(const char* p, const char* end)
{
    for (; end - p >= 8 && !anyPastAscii(loadWord(p)); p += 8) {
    }
    while (p < end && uchar(*p) < 0x80)
        ++p;
    return p;
}

// Where a tag's plain bytes stop: at its end or a quote that opens a value.
// Eight bytes are looked at in one step while none of them stops the run.
const char* endOfTagRun(const char* p, const char* end)
{
    for (; end - p >= 8; p += 8) {
        const std::uint64_t word = loadWord(p);
        if (bytesEqual(word, '>') | bytesEqual(word, '"') | bytesEqual(word, '\''))
            break;
    }
    while (p < end && *p != '>' && *p != '"' && *p != '\'')
        ++p;
    return p;
}

int utf8Length(uchar lead)
{
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Whether the bytes from `p` begin a UTF-8 sequence that goes on past `end`.
bool continuesPast(const char* p, const char* end)
{
    if (end - p >= utf8Length(uchar(*p)))
        return false;
    for (const char* c = p + 1; c < end; ++c)
        if ((uchar(*c) & 0xC0) != 0x80)
            return false;
    return true;
}
} // namespace

void LineBreakingWriter::write(const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    const char* const end = p + size;
    if (!m_encoder) {
        pass(p, end);
    } else {
        takePending(p, end);
        while (p < end) {
            const char* letter = firstNonAscii(p, end);
            pass(p, letter);
            if (letter == end)
                break;
            if (m_state != State::Rest && continuesPast(letter, end)) {
                m_pending = QByteArray(letter, end - letter);
                break;
            }
            p = encodeCharacter(letter, end);
        }
    }
    if (m_out.size() >= kPassOnBytes)
        passOn(kKeptBytes);
}

// The output but its last `keep` bytes goes on to the sink: the pass may
// still take back an opening or a letter's bytes that it wrote last.
void LineBreakingWriter::passOn(qsizetype keep)
{
    if (!m_sink || m_out.size() <= keep)
        return;
    const qsizetype gone = m_out.size() - keep;
    m_sink->write(m_out.constData(), size_t(gone));
    // Moved to the front by hand: a removal from the front leaves its room
    // there, where the next growth would not reuse it.
    std::memmove(m_out.data(), m_out.constData() + gone, size_t(keep));
    m_out.resize(keep);
}

// A character the last piece began: its bytes from this piece complete it.
void LineBreakingWriter::takePending(const char*& p, const char* end)
{
    if (m_pending.isEmpty())
        return;
    const qsizetype need = std::min<qsizetype>(utf8Length(uchar(m_pending[0])) - m_pending.size(), end - p);
    QByteArray joined = m_pending + QByteArray(p, need);
    m_pending.clear();
    if (continuesPast(joined.constData(), joined.constEnd())) {
        m_pending = joined;
        p = end;
        return;
    }
    // A broken sequence takes only its first byte: the rest is read again.
    const qsizetype taken = encodeCharacter(joined.constData(), joined.constEnd()) - joined.constData();
    const qsizetype fromPending = joined.size() - need;
    if (taken < fromPending) {
        const QByteArray left = joined.mid(taken, fromPending - taken);
        write(left.constData(), size_t(left.size()));
    }
    p += std::max<qsizetype>(0, taken - fromPending);
}

// One character past ASCII: the pass reads its UTF-8, the output gets it in
// the file's encoding. In text and quoted values a reference may stand for it.
const char* LineBreakingWriter::encodeCharacter(const char* p, const char* end)
{
    const bool referable = m_state == State::Text || m_state == State::Quoted;
    m_letter.clear();
    const qsizetype length = m_encoder->encode(p, end - p, referable, m_letter);
    pass(p, p + length);
    // From a doctype on the bytes wait for the whole-text pass, which encodes them.
    if (m_state != State::Rest) {
        m_out.chop(length);
        m_out.append(m_letter);
    }
    return p + length;
}

void LineBreakingWriter::pass(const char* p, const char* const end)
{
    // Room for the worst case is made once per slice: each byte read gives at
    // most three, itself behind a line break.
    constexpr qsizetype kSlice = 1 << 16;
    for (; end - p > kSlice; p += kSlice)
        passSlice(p, p + kSlice);
    passSlice(p, end);
}

void LineBreakingWriter::passSlice(const char* p, const char* const end)
{
    if (m_state == State::Rest) {
        m_rest.append(p, end - p);
        return;
    }
    const qsizetype before = m_out.size();
    m_out.resize(before + 3 * (end - p));
    char* const base = m_out.data();
    char* w = base + before;
    const auto put = [&w](const char* from, const char* to) {
        std::memcpy(w, from, size_t(to - from));
        w += to - from;
    };
    // The bytes go out as they came; only CR LF is put in before some "<".
    const char* copied = p;
    while (p < end && m_state != State::Rest) {
        switch (m_state) {
        case State::Text: {
            const char* open = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)));
            if (!open) {
                m_afterMarkup = false;
                p = end;
                break;
            }
            if (open > p)
                m_afterMarkup = false;
            if (m_afterMarkup) {
                put(copied, open);
                *w++ = '\r';
                *w++ = '\n';
                copied = open;
            }
            m_opening[0] = '<';
            m_openingLength = 1;
            m_state = State::Opening;
            p = open + 1;
            break;
        }
        case State::Opening:
            m_opening[m_openingLength++] = *p++;
            decideOpening();
            if (m_state == State::Rest) {
                // The opening is in m_rest already: it leaves the output.
                put(copied, p);
                w -= m_openingLength;
                copied = p;
            }
            break;
        case State::Tag:
            p = endOfTagRun(p, end);
            if (p < end)
                tagByte(*p++);
            break;
        case State::Quoted: {
            const char* close = static_cast<const char*>(std::memchr(p, m_quote, size_t(end - p)));
            p = close ? close + 1 : end;
            if (close)
                m_state = State::Tag;
            break;
        }
        case State::Raw:
            p = scanRaw(p, end);
            break;
        case State::Rest:
            break;
        }
    }
    put(copied, p);
    m_out.resize(w - base);
    if (p < end)
        m_rest.append(p, end - p);
}

void LineBreakingWriter::tagByte(char c)
{
    if (m_state == State::Quoted) {
        if (c == m_quote)
            m_state = State::Tag;
    } else if (c == '"' || c == '\'') {
        m_quote = c;
        m_state = State::Quoted;
    } else if (c == '>') {
        m_state = State::Text;
        m_afterMarkup = true;
    }
}

void LineBreakingWriter::decideOpening()
{
    // "<" and a byte that opens neither a declaration nor an instruction: a
    // tag, the most common case by far.
    if (m_openingLength == 2 && m_opening[1] != '!' && m_opening[1] != '?') {
        m_state = State::Tag;
        tagByte(m_opening[1]);
        return;
    }
    const std::string_view seen(m_opening, size_t(m_openingLength));
    bool undecided = false;
    for (const RawOpening& r : kRawOpenings) {
        if (seen == r.opening) {
            m_state = State::Raw;
            m_rawRepeat = r.repeat;
            m_rawNeeded = r.needed;
            m_rawRun = r.runInOpening;
            return;
        }
        undecided = undecided || r.opening.starts_with(seen);
    }
    if (undecided)
        return;
    if (seen.starts_with("<!")) {
        // A doctype and its internal subset, which has markup of its own: it
        // stands before the root, so the whole-text pass takes it from here.
        m_rest = QByteArray(m_opening, m_openingLength);
        m_state = State::Rest;
        return;
    }
    // A tag: quoted values may hold ">".
    m_state = State::Tag;
    for (int i = 1; i < m_openingLength && m_state != State::Text; ++i)
        tagByte(m_opening[i]);
}

const char* LineBreakingWriter::scanRaw(const char* p, const char* end)
{
    const auto runBefore = [this](const char* from, const char* at) {
        int run = 0;
        while (at > from && at[-1] == m_rawRepeat && run < m_rawNeeded) {
            --at;
            ++run;
        }
        return at == from ? std::min(m_rawNeeded, run + m_rawRun) : run;
    };
    while (p < end) {
        const char* close = static_cast<const char*>(std::memchr(p, '>', size_t(end - p)));
        if (!close) {
            m_rawRun = runBefore(p, end);
            return end;
        }
        if (runBefore(p, close) >= m_rawNeeded) {
            m_state = State::Text;
            m_afterMarkup = true;
            return close + 1;
        }
        m_rawRun = 0;
        p = close + 1;
    }
    return p;
}

void LineBreakingWriter::finish()
{
    // A character cut off at the end is as broken as in the whole text.
    while (!m_pending.isEmpty()) {
        const QByteArray left = std::exchange(m_pending, {});
        const char* p = encodeCharacter(left.constData(), left.constEnd());
        write(p, size_t(left.constEnd() - p));
    }
    if (m_state == State::Rest) {
        if (m_encoder) {
            QByteArray lines;
            breakLinesFrom(m_rest, lines);
            m_out.append(m_encoder->encodeMarkup(lines));
        } else {
            breakLinesFrom(m_rest, m_out);
        }
        m_rest.clear();
    }
    if (!m_out.endsWith("\r\n"))
        m_out.append("\r\n");
    passOn(0);
}

void SurrogateWatch::write(const void* data, size_t size)
{
    seen = seen || std::memchr(data, '\xED', size) != nullptr;
    if (!seen)
        out.write(data, size);
}

QByteArray breakLinesBetweenMarkup(const QByteArray& x)
{
    QByteArray out;
    out.reserve(roomFor(x.size()));
    LineBreakingWriter writer(out);
    writer.write(x.constData(), size_t(x.size()));
    writer.finish();
    return out;
}

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    CheckedFileWriter file(path);
    file.write(bytes);
    file.commitOrThrow();
}

// The line-break pass reads bytes as ASCII text, which UTF-8 is: the markup
// is formatted while the parser writes it, before it takes the file's own
// encoding, where in UTF-16 a "<" byte may be half of another letter. An
// 8-bit encoding is written by the same pass.
QByteArray formattedXml(const pugi::xml_document& doc, const XmlFileForm& form, qsizetype sizeHint,
                        int* unwritten)
{
    QByteArray lines;
    lines.reserve(roomFor(sizeHint));
    XmlCharacterWriter encoder(form);
    const bool eightBit = !encoder.keepsUtf8();
    LineBreakingWriter writer(lines, eightBit ? &encoder : nullptr);
    doc.save(writer, "", kRawFlags, pugi::encoding_utf8);
    writer.finish();
    if (!eightBit)
        return encodeXmlOutput(lines, form, unwritten);
    if (unwritten)
        *unwritten = encoder.unwritten();
    return lines;
}

namespace {
// The formatted bytes straight from the serialiser into the file, for UTF-8
// and the 8-bit encodings: false, and the file not committed, when a lone
// surrogate in UTF-8 needs the pass over the whole text.
bool streamFormatted(const pugi::xml_document& doc, const QString& path, const XmlFileForm& form,
                     int& unwritten)
{
    XmlCharacterWriter encoder(form);
    const bool eightBit = !encoder.keepsUtf8();
    CheckedFileWriter file(path);
    SurrogateWatch watch(file);
    QByteArray lines;
    LineBreakingWriter writer(lines, eightBit ? &encoder : nullptr,
                              eightBit ? static_cast<pugi::xml_writer*>(&file) : &watch);
    if (form.byteOrderMark && !eightBit)
        file.write("\xEF\xBB\xBF", 3);
    doc.save(writer, "", kRawFlags, pugi::encoding_utf8);
    writer.finish();
    if (watch.seen)
        return false;
    file.commitOrThrow();
    unwritten = encoder.unwritten();
    return true;
}
} // namespace

int saveXmlDocument(const pugi::xml_document& doc, const QString& path, const XmlFileForm& form,
                    qsizetype sizeHint)
{
    int unwritten = 0;
    const bool streams = !XmlCharacterWriter(form).keepsUtf8() || form.encoding == pugi::encoding_utf8;
    if (!streams || !streamFormatted(doc, path, form, unwritten))
        writeFileAtomically(path, formattedXml(doc, form, sizeHint, &unwritten));
    return unwritten;
}

void formatXMLFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw HxError(
            ErrFileNotFound,
            QCoreApplication::translate("hx::Files", "Cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();
    writeFileAtomically(path, breakLinesBetweenMarkup(bytes));
}

} // namespace hx
