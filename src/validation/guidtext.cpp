// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation/guidtext.h"

#include "common/numbertext.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace hx {

namespace {
// Every byte's value as a hex digit, -1 for the others: one look-up a digit
// where comparisons cost a few, and a check reads a GUID per placed object.
constexpr std::array<std::int8_t, 256> kHexValues = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[std::size_t(c)] = std::int8_t(c >= '0' && c <= '9'   ? c - '0'
                                             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                    : -1);
    return values;
}();

int hexValue(char c)
{
    return kHexValues[std::uint8_t(c)];
}

// The hex digits of text as a number; nothing when one is not a digit.
std::optional<std::uint32_t> hexWord(std::string_view digits)
{
    std::uint32_t w = 0;
    for (char c : digits) {
        const int v = hexValue(c);
        if (v < 0)
            return std::nullopt;
        w = w << 4 | std::uint32_t(v);
    }
    return w;
}

std::uint32_t swapBytes(std::uint32_t w)
{
    return (w >> 24) | (w >> 8 & 0xff00u) | (w << 8 & 0xff0000u) | (w << 24);
}

std::optional<Guid> plainForm(std::string_view s)
{
    Guid g;
    for (int i = 0; i < 4; ++i) {
        const auto w = hexWord(s.substr(size_t(i) * 8, 8));
        if (!w)
            return std::nullopt;
        g.words[i] = *w;
    }
    return g;
}

// AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE: the first three groups are
// numbers, the last two eight bytes in order, read as two little-endian words.
std::optional<Guid> dashedForm(std::string_view s)
{
    if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
        return std::nullopt;
    const auto a = hexWord(s.substr(0, 8));
    const auto b = hexWord(s.substr(9, 4));
    const auto c = hexWord(s.substr(14, 4));
    const auto d = hexWord(s.substr(19, 4));
    const auto e0 = hexWord(s.substr(24, 4));
    const auto e1 = hexWord(s.substr(28, 8));
    if (!a || !b || !c || !d || !e0 || !e1)
        return std::nullopt;
    Guid g;
    g.words[0] = *a;
    g.words[1] = *c << 16 | *b;
    g.words[2] = swapBytes(*d << 16 | *e0);
    g.words[3] = swapBytes(*e1);
    return g;
}
} // namespace

std::optional<Guid> parseGuid(const char* text)
{
    std::string_view s = trimmedBlanks(text ? std::string_view(text) : std::string_view());
    if (s.size() >= 2 && s.front() == '{' && s.back() == '}')
        s = s.substr(1, s.size() - 2);
    if (s.size() == 32)
        return plainForm(s);
    if (s.size() == 36)
        return dashedForm(s);
    return std::nullopt;
}

} // namespace hx
