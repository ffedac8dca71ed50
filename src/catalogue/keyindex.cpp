// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/keyindex.h"

#include <functional>

namespace hx {

std::uint32_t KeyIndex::hashOf(std::string_view key)
{
    const std::size_t h = std::hash<std::string_view>{}(key);
    return std::uint32_t(h ^ (h >> 32));
}

void KeyIndex::rehash(std::size_t slots)
{
    std::vector<Slot> old(slots);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.value == 0)
            continue;
        std::size_t s = slot.hash & mask;
        while (m_slots[s].value != 0)
            s = (s + 1) & mask;
        m_slots[s] = slot;
    }
}

} // namespace hx
