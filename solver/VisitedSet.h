#pragma once
// The boards the search has already entered, by their 128-bit key; it grows by doubling up to a cap.
#include "solver/SearchBoard.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace solver {

class VisitedSet {
public:
    enum class Insert { Added, Present, Full };

    explicit VisitedSet(size_t maxEntries);
    Insert insert(const SearchBoard::Key& key);
    size_t size() const { return m_count; }
    // Forgets every board and keeps the slots.
    void clear();
    size_t bytes() const { return m_slots.size() * sizeof(Slot); }

private:
    struct Slot {
        uint64_t a = 0; // 0: empty; keys are stored with the low bit set
        uint64_t b = 0;
    };
    void grow();

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    size_t m_max;
};

} // namespace solver
