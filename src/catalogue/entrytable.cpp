// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/entrytable.h"

#include <QByteArrayView>

#include <algorithm>
#include <bit>
#include <cstring>

namespace hx {

namespace {
bool isAscii(std::string_view bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    std::uint64_t any = 0;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        any |= word;
    }
    for (; p < end; ++p)
        any |= static_cast<unsigned char>(*p);
    return (any & 0x8080808080808080ull) == 0;
}
} // namespace

// Room for the bytes of entries about as long as a GUID and a file name.
constexpr std::size_t kBytesPerEntry = 48;

EntryTable::Builder::Builder(std::size_t expected) : m_table(std::make_shared<EntryTable>())
{
    m_table->m_entries.reserve(expected);
    m_table->m_bytes.resize(expected * kBytesPerEntry);
}

// A piece is a few dozen bytes, copied here rather than by the C library:
// a call to its copy for every piece measured three times the whole walk
// over a large library's document.
std::uint32_t EntryTable::Builder::put(std::string_view piece)
{
    std::string& bytes = m_table->m_bytes;
    if (m_used + piece.size() > bytes.size())
        bytes.resize(std::max(2 * bytes.size(), m_used + piece.size()));
    char* to = bytes.data() + m_used;
    const char* from = piece.data();
    std::size_t n = piece.size();
    for (; n >= 8; n -= 8, to += 8, from += 8) {
        std::uint64_t word;
        std::memcpy(&word, from, 8);
        std::memcpy(to, &word, 8);
    }
    for (; n > 0; --n)
        *to++ = *from++;
    const std::uint32_t at = std::uint32_t(m_used);
    m_used += piece.size();
    return at;
}

void EntryTable::Builder::add(std::string_view key, std::string_view text)
{
    Entry e{};
    e.key = put(key);
    e.keyLength = std::uint32_t(key.size());
    e.text = put(text);
    e.textLength = std::uint32_t(text.size());
    e.hash = KeyIndex::hashOf(key);
    m_table->m_entries.push_back(e);
}

std::shared_ptr<EntryTable> EntryTable::Builder::build()
{
    EntryTable& table = *m_table;
    table.m_bytes.resize(m_used);
    // Nearly every source is plain ASCII; any other is copied again entry by
    // entry, each piece read as QString reads it.
    if (!isAscii(table.m_bytes)) {
        const std::string raw = std::move(table.m_bytes);
        table.m_bytes.clear();
        for (Entry& e : table.m_entries) {
            e.key = table.store(std::string_view(raw).substr(e.key, e.keyLength));
            e.keyLength = std::uint32_t(table.m_bytes.size()) - e.key;
            e.text = table.store(std::string_view(raw).substr(e.text, e.textLength));
            e.textLength = std::uint32_t(table.m_bytes.size()) - e.text;
            e.hash = KeyIndex::hashOf(table.view(e.key, e.keyLength));
        }
    }
    if (table.m_bytes.capacity() > table.m_bytes.size() + table.m_bytes.size() / 4)
        table.m_bytes.shrink_to_fit();
    table.m_index.reserve(table.m_entries.size());
    table.sizeSketch(table.m_entries.size());
    for (Entry& e : table.m_entries) {
        table.index(e);
        table.sketch(e.hash);
    }
    return std::move(m_table);
}

void EntryTable::sizeSketch(std::size_t entries)
{
    const std::size_t bits = std::bit_ceil(std::max<std::size_t>(64, 8 * entries));
    m_sketchShift = 32 - std::countr_zero(bits);
    m_sketch.assign(bits / 64, 0);
}

std::uint32_t EntryTable::store(std::string_view bytes)
{
    const std::uint32_t at = std::uint32_t(m_bytes.size());
    if (isAscii(bytes) || QByteArrayView(bytes.data(), qsizetype(bytes.size())).isValidUtf8()) {
        m_bytes.append(bytes);
    } else {
        const QByteArray read = QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toUtf8();
        m_bytes.append(read.constData(), std::size_t(read.size()));
    }
    return at;
}

// The entry's hash, and whether it is the first of its key; its number is
// its place in m_entries.
void EntryTable::index(Entry& e)
{
    const std::string_view stored = view(e.key, e.keyLength);
    e.first = m_index.insert(stored, e.hash, std::uint32_t(&e - m_entries.data()),
                             [this](std::uint32_t i) { return this->key(i); });
}

void EntryTable::append(std::string_view key, std::string_view text)
{
    Entry e{};
    e.key = store(key);
    e.keyLength = std::uint32_t(m_bytes.size()) - e.key;
    e.text = store(text);
    e.textLength = std::uint32_t(m_bytes.size()) - e.text;
    e.hash = KeyIndex::hashOf(view(e.key, e.keyLength));
    m_entries.push_back(e);
    index(m_entries.back());
    m_sketch.clear();
}

CatalogueEntry EntryTable::entry(std::size_t i) const
{
    const auto q = [](std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); };
    return {q(key(i)), q(text(i))};
}

bool EntryTable::operator==(const EntryTable& other) const
{
    if (size() != other.size())
        return false;
    for (std::size_t i = 0; i < size(); ++i)
        if (key(i) != other.key(i) || text(i) != other.text(i))
            return false;
    return true;
}

} // namespace hx
