// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/sourcelines.h"

#include "common/xmlfileform.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <optional>

namespace hx {

namespace {

constexpr unsigned kFlags = pugi::parse_default | pugi::parse_comments | pugi::parse_declaration |
                            pugi::parse_pi | pugi::parse_doctype;

// The parser counts offsets in its own UTF-8 text; a file in another
// encoding is turned into that text first, which keeps every line break.
QByteArray parserText(const QByteArray& bytes)
{
    pugi::xml_document probe;
    const pugi::xml_parse_result r = probe.load_buffer(bytes.constData(), size_t(bytes.size()), kFlags);
    const std::optional<QStringConverter::Encoding> from =
        r.encoding == pugi::encoding_latin1 ? QStringConverter::Latin1 : wideEncoding(r.encoding);
    if (!from) // UTF-8 and 8-bit files read byte for byte: their offsets are the file's
        return bytes;
    QStringDecoder decode(*from);
    return QString(decode(bytes)).toUtf8();
}

bool sameNode(const pugi::xml_node& a, const pugi::xml_node& b)
{
    return a.type() == b.type() && std::strcmp(a.name(), b.name()) == 0;
}

} // namespace

bool SourceLines::build(const QByteArray& fileBytes, const pugi::xml_document& document)
{
    m_offsets.clear();
    m_text = parserText(fileBytes);
    pugi::xml_document own;
    if (!own.load_buffer(m_text.constData(), size_t(m_text.size()), kFlags, pugi::encoding_utf8))
        return false;
    m_lineStarts.assign(1, 0);
    for (qsizetype i = 0; i < m_text.size(); ++i)
        if (m_text[i] == '\n')
            m_lineStarts.push_back(i + 1);

    // Both trees walked side by side, without recursion: files nest deeply.
    std::vector<std::pair<pugi::xml_node, pugi::xml_node>> stack{{own.first_child(), document.first_child()}};
    while (!stack.empty()) {
        auto [mine, theirs] = stack.back();
        stack.pop_back();
        for (; mine && theirs; mine = mine.next_sibling(), theirs = theirs.next_sibling()) {
            if (!sameNode(mine, theirs))
                return false;
            if (mine.type() == pugi::node_element) {
                m_offsets.emplace(theirs.internal_object(), mine.offset_debug());
                if (mine.first_child())
                    stack.emplace_back(mine.first_child(), theirs.first_child());
            }
        }
        if (mine || theirs)
            return false;
    }
    return true;
}

int SourceLines::lineAt(qsizetype offset) const
{
    const auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    return int(after - m_lineStarts.begin());
}

int SourceLines::lineOf(const pugi::xml_node& node) const
{
    const auto it = m_offsets.find(node.internal_object());
    return it == m_offsets.end() ? 0 : lineAt(it->second);
}

int SourceLines::attributeLine(const pugi::xml_node& element, const char* attribute) const
{
    const auto it = m_offsets.find(element.internal_object());
    if (it == m_offsets.end())
        return 0;
    // The start tag from its name on: names outside quoted values, up to its '>'.
    const qsizetype nameLength = qsizetype(std::strlen(attribute));
    char quote = 0;
    for (qsizetype i = it->second; i < m_text.size(); ++i) {
        const char c = m_text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        } else if ((c == ' ' || c == '\t' || c == '\n' || c == '\r') &&
                   QByteArrayView(m_text).sliced(i + 1).startsWith(QByteArrayView(attribute, nameLength))) {
            qsizetype j = i + 1 + nameLength;
            while (j < m_text.size() &&
                   (m_text[j] == ' ' || m_text[j] == '\t' || m_text[j] == '\n' || m_text[j] == '\r'))
                ++j;
            if (j < m_text.size() && m_text[j] == '=')
                return lineAt(i + 1);
        }
    }
    return lineAt(it->second);
}

} // namespace hx
