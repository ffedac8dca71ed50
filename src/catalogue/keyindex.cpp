// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/keyindex.h"

namespace hx {

// Regrows the table by re-placing each filled slot from its stored hash; `slots` must be a power
// of two, since the mask replaces a modulo.
void KeyIndex::rehash(std::size_t slots)
{
    std::vector<Slot> old(slots);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.value == 0)
            continue;
        // Keys are already distinct, so none is compared: with 16 slots, hash 35 starts at 3.
        std::size_t s = slot.hash & mask;
        while (m_slots[s].value != 0)
            s = (s + 1) & mask;
        m_slots[s] = slot;
    }
}

} // namespace hx
