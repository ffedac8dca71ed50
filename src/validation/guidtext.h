// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace hx {

// A GUID as the compiler stores it: four 32-bit words.
struct Guid
{
    std::uint32_t words[4] = {};
    bool operator==(const Guid&) const = default;
};

struct GuidHash
{
    std::size_t operator()(const Guid& g) const
    {
        return std::hash<std::uint64_t>()((std::uint64_t(g.words[0]) << 32 | g.words[1]) ^
                                          (std::uint64_t(g.words[2]) << 32 | g.words[3]) * 31);
    }
};

// The GUID a text names, in either form files use: 32 hex digits (the four
// words as they are stored), or the registry form with dashes
// (8-4-4-4-12, its last two groups bytes in order); braces optional around
// either, blanks around it ignored. Nothing for any other text.
std::optional<Guid> parseGuid(const char* text);

} // namespace hx
