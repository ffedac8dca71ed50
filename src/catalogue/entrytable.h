// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/keyindex.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hx {

struct CatalogueEntry
{
    QString key;
    QString text;
    bool operator==(const CatalogueEntry&) const = default;
};

// The entries of one source as read, keys and texts as UTF-8 in one block,
// with an index by key. A library of tens of thousands of entries costs no
// string object and no tree node until a view or a lookup asks for one.
class EntryTable
{
  public:
    // A whole source at once: each entry's bytes are copied as they are
    // read, while they are still in the cache, into one block that grows
    // rarely, the key hashed on the way; the index is made once, for their
    // number.
    class Builder
    {
      public:
        // `recycled`, when nothing else holds it, is emptied and its storage
        // used again: the table of a file read before takes the place of the
        // one it replaces without fresh pages to fault in.
        explicit Builder(std::size_t expected = 0, std::shared_ptr<EntryTable> recycled = {});
        void add(std::string_view key, std::string_view text);
        std::shared_ptr<EntryTable> build();

      private:
        char* room(std::size_t bytes);

        std::shared_ptr<EntryTable> m_table;
        std::size_t m_count = 0;      // of the table's entries, which are sized ahead too
        std::size_t m_used = 0;       // of the table's bytes, which are sized ahead
        std::uint64_t m_anyBytes = 0; // every word copied, or-ed: its high bits tell non-ASCII
    };

    // Bytes that are no UTF-8 are kept as the letters QString reads them as,
    // so that a key found in the tree is found again by its text.
    void append(std::string_view key, std::string_view text);

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    std::string_view key(std::size_t i) const { return view(m_entries[i].key, m_entries[i].keyLength); }
    std::string_view text(std::size_t i) const { return view(m_entries[i].text, m_entries[i].textLength); }
    CatalogueEntry entry(std::size_t i) const;
    CatalogueEntry front() const { return entry(0); }

    // The first entry with the key, -1 when none.
    int find(std::string_view key, std::uint32_t hash) const
    {
        return m_index.find(key, hash, [this](std::uint32_t i) { return this->key(i); });
    }
    std::uint32_t hashAt(std::size_t i) const { return m_entries[i].hash; }
    // False when no entry has the hash; true may still be none. Answered
    // from a bit map an eighth the size of the index, which stays in the
    // cache while another table of its size is checked against it.
    bool mayHold(std::uint32_t hash) const
    {
        if (m_sketch.empty())
            return true;
        const std::uint32_t bit = hash >> m_sketchShift;
        return (m_sketch[bit >> 6] >> (bit & 63)) & 1;
    }
    // Whether no earlier entry has the same key.
    bool isFirst(std::size_t i) const { return m_entries[i].first; }

    bool operator==(const EntryTable& other) const;

  private:
    struct Entry
    {
        std::uint32_t key;
        std::uint32_t keyLength;
        std::uint32_t text;
        std::uint32_t textLength;
        std::uint32_t hash;
        bool first;
    };
    std::string_view view(std::uint32_t at, std::uint32_t length) const
    {
        return {m_bytes.data() + at, length};
    }
    std::uint32_t store(std::string_view bytes);
    void index(Entry& e);

    void sketch(std::uint32_t hash)
    {
        const std::uint32_t bit = hash >> m_sketchShift;
        m_sketch[bit >> 6] |= std::uint64_t(1) << (bit & 63);
    }
    void sizeSketch(std::size_t entries);

    std::string m_bytes;
    std::vector<Entry> m_entries;
    KeyIndex m_index;
    // By the top bits of the hashes, about eight bits per entry; none for a
    // table made one entry at a time, which cannot size it.
    std::vector<std::uint64_t> m_sketch;
    int m_sketchShift = 0;
};

} // namespace hx
