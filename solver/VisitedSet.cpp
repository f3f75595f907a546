/*
 * An open-addressing hash set with linear probing. The slot count starts at a power of two and
 * doubles, so a mask can replace the modulo.
 */
#include "solver/VisitedSet.h"

#include <algorithm>

namespace solver {

VisitedSet::VisitedSet(size_t maxEntries) : m_slots(size_t(1) << 16), m_max(maxEntries) {}

VisitedSet::Insert VisitedSet::insert(const SearchBoard::Key& key)
{
    // The low bit marks the slot as used. The start index comes from bits 20 and up, so grow()
    // finds the same start from the stored value.
    const uint64_t a = key.a | 1;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = static_cast<size_t>(key.a >> 20) & mask;; i = (i + 1) & mask) {
        Slot& s = m_slots[i];
        if (s.a == 0) {
            // Checked only at an empty slot, so a known board is still reported as Present when
            // the table is full.
            if (m_count >= m_max)
                return Insert::Full;
            s.a = a;
            s.b = key.b;
            // Linear probing stays quick up to three quarters full.
            if (++m_count * 4 > m_slots.size() * 3)
                grow();
            return Insert::Added;
        }
        if (s.a == a && s.b == key.b)
            return Insert::Present;
    }
}

void VisitedSet::clear()
{
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_count = 0;
}

void VisitedSet::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (s.a == 0)
            continue;
        size_t i = static_cast<size_t>(s.a >> 20) & mask;
        while (m_slots[i].a != 0)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

} // namespace solver
