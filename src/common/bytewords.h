// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>

namespace hx {

// Long texts are scanned eight bytes at a time for a few characters: what a
// word of them holds is told without a branch per byte.
inline std::uint64_t loadWord(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// A high bit in each byte of the word that equals `c`, and in no other.
inline std::uint64_t bytesEqual(std::uint64_t word, char c)
{
    constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
    const std::uint64_t x = word ^ (0x0101010101010101ull * static_cast<unsigned char>(c));
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Whether a byte of the word lies past ASCII.
inline bool anyPastAscii(std::uint64_t word)
{
    return (word & 0x8080808080808080ull) != 0;
}

} // namespace hx
