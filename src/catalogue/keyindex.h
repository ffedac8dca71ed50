// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace hx {

// From a key to a number, by open addressing over a hash the caller has
// already worked out; the keys stay with the caller, who hands a function
// that gives the key of a number. The first number stored for a key keeps it.
class KeyIndex
{
  public:
    // Asked for every entry of every source as it is read: a key as long as
    // a GUID takes four rounds of eight bytes, inline. `each` sees the key's
    // bytes on the way: eight at a time, then the rest, each piece as a word
    // whose first bytes in memory (on a little-endian machine) are the
    // piece's, with the number of them.
    template <class Each> static std::uint32_t hashOf(std::string_view key, const Each& each)
    {
        constexpr std::uint64_t kMix = 0xbf58476d1ce4e5b9ull;
        std::uint64_t h = 0x9e3779b97f4a7c15ull ^ key.size();
        const char* p = key.data();
        std::size_t n = key.size();
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            each(word, std::size_t(8));
            h = (h ^ word) * kMix;
            h ^= h >> 31;
        }
        std::uint64_t tail = 0;
        for (std::size_t i = 0; i < n; ++i)
            tail |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
        each(tail, n);
        h = (h ^ tail) * 0x94d049bb133111ebull;
        h ^= h >> 29;
        h *= kMix;
        return std::uint32_t(h ^ (h >> 32));
    }
    static std::uint32_t hashOf(std::string_view key)
    {
        return hashOf(key, [](std::uint64_t, std::size_t) {});
    }

    void clear() { m_slots.clear(), m_used = 0; }
    // Empty, with room for this many keys without growing; the slots of an
    // earlier use are used again.
    void reset(std::size_t keys)
    {
        m_slots.assign(std::bit_ceil(std::max<std::size_t>(16, 2 * keys)), Slot{});
        m_used = 0;
    }
    // Room for this many keys without growing.
    void reserve(std::size_t keys)
    {
        if (2 * keys > m_slots.size())
            rehash(std::bit_ceil(std::max<std::size_t>(16, 2 * keys)));
    }

    template <class KeyOf> int find(std::string_view key, std::uint32_t hash, const KeyOf& keyOf) const
    {
        if (m_slots.empty())
            return -1;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
            const Slot& slot = m_slots[s];
            if (slot.value == 0)
                return -1;
            if (slot.hash == hash && keyOf(slot.value - 1) == key)
                return int(slot.value - 1);
        }
    }

    // False, and nothing stored, when the key has a number already.
    template <class KeyOf>
    bool insert(std::string_view key, std::uint32_t hash, std::uint32_t value, const KeyOf& keyOf)
    {
        if (2 * (m_used + 1) > m_slots.size())
            rehash(std::bit_ceil(std::max<std::size_t>(16, 4 * (m_used + 1))));
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
            Slot& slot = m_slots[s];
            if (slot.value == 0) {
                slot = {hash, value + 1};
                ++m_used;
                return true;
            }
            if (slot.hash == hash && keyOf(slot.value - 1) == key)
                return false;
        }
    }

  private:
    struct Slot
    {
        std::uint32_t hash = 0;
        std::uint32_t value = 0; // the number + 1; 0 for an empty slot
    };
    void rehash(std::size_t slots);

    std::vector<Slot> m_slots; // at most half full
    std::size_t m_used = 0;
};

} // namespace hx
