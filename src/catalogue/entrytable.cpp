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
// What a table read without a count starts with.
constexpr std::size_t kFirstBytes = 4096;
constexpr std::size_t kFirstEntries = 64;

static_assert(std::endian::native == std::endian::little,
              "an entry's bytes are copied as the words its key is hashed in");

EntryTable::Builder::Builder(std::size_t expected, std::shared_ptr<EntryTable> recycled)
    : m_table(recycled && recycled.use_count() == 1 ? std::move(recycled) : std::make_shared<EntryTable>())
{
    EntryTable& table = *m_table;
    // Written by number: what the entries held is written over.
    table.m_entries.resize(std::max(expected, table.m_entries.capacity()));
    table.m_sketch.clear();
    // What the bytes held is written over; only bytes past it are zeroed.
    table.m_bytes.resize(std::max({expected * kBytesPerEntry, table.m_bytes.capacity(), kFirstBytes}));
}

// Where the next `bytes` go, after the table's bytes grew for them if they
// must: with room for a whole word past them, so that a piece's last bytes
// go in as one word whatever their number.
char* EntryTable::Builder::room(std::size_t bytes)
{
    std::string& all = m_table->m_bytes;
    if (m_used + bytes + 8 > all.size())
        all.resize(std::max(2 * all.size(), m_used + bytes + 8));
    return all.data() + m_used;
}

// A piece is a few dozen bytes, copied here a word at a time rather than by
// the C library: a call to its copy for every piece measured three times the
// whole walk over a large library's document. Each word goes out whole; the
// next piece writes over what lies past the end of this one.
void EntryTable::Builder::add(std::string_view key, std::string_view text)
{
    char* to = room(key.size() + text.size());
    // Or-ed here, not in the member: stores through `to` may alias it.
    std::uint64_t any = 0;
    const auto copy = [&](std::uint64_t word, std::size_t n) {
        std::memcpy(to, &word, 8);
        to += n;
        any |= word;
    };
    Entry e{};
    e.key = std::uint32_t(m_used);
    e.keyLength = std::uint32_t(key.size());
    e.hash = KeyIndex::hashOf(key, copy);
    e.text = std::uint32_t(m_used + key.size());
    e.textLength = std::uint32_t(text.size());
    const char* from = text.data();
    std::size_t n = text.size();
    for (; n >= 8; n -= 8, from += 8) {
        std::uint64_t word;
        std::memcpy(&word, from, 8);
        copy(word, 8);
    }
    if (n > 0 && text.size() >= 8) {
        // The last eight bytes, some of them copied already: the text's own
        // end is not read past.
        std::uint64_t word;
        std::memcpy(&word, from + n - 8, 8);
        to -= 8 - n;
        copy(word, 8);
    } else if (n > 0) {
        std::uint64_t tail = 0;
        for (std::size_t i = 0; i < n; ++i)
            tail |= std::uint64_t(static_cast<unsigned char>(from[i])) << (8 * i);
        copy(tail, n);
    }
    m_anyBytes |= any;
    m_used += key.size() + text.size();
    std::vector<Entry>& entries = m_table->m_entries;
    if (m_count == entries.size())
        entries.resize(std::max<std::size_t>(kFirstEntries, 2 * m_count));
    entries[m_count++] = e;
}

std::shared_ptr<EntryTable> EntryTable::Builder::build()
{
    EntryTable& table = *m_table;
    table.m_entries.resize(m_count);
    table.m_bytes.resize(m_used);
    // Nearly every source is plain ASCII; any other is copied again entry by
    // entry, each piece read as QString reads it.
    if (m_anyBytes & 0x8080808080808080ull) {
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
    table.m_index.reset(table.m_entries.size());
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
