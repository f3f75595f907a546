#pragma once
// The search's own board: cards as bytes, moves made and taken back in place, and a hash of the board that
// need not depend on the order of the columns. Once the stock is gone two boards with the same columns in
// another order are one; while it lasts they are not (a deal puts its i-th card on column i), and the key a
// proof relies on keeps them apart.
// Every move settles at once as the game does: completed runs leave, uncovered face-down cards turn.
#include "solver/Position.h"

#include <array>
#include <cstdint>
#include <vector>

namespace solver {

class SearchBoard {
public:
    static constexpr int kColumns = Position::kColumns;
    static constexpr int kCapacity = 104;
    static constexpr uint8_t kDown = 0x40; // face-down bit; rank in bits 0..3, suit in bits 4..5

    struct Key {
        uint64_t a = 0;
        uint64_t b = 0;
    };
    // A board in a few bytes (the stock is the board's own): what the breadth-limited pass keeps of each
    // position between levels.
    struct Snapshot {
        uint8_t cards[kCapacity];
        uint8_t len[kColumns];
        uint8_t dealt;
        int8_t runsLeft;
    };

    explicit SearchBoard(const Position& position);

    static int rank(uint8_t card) { return card & 0x0F; }
    static int suit(uint8_t card) { return (card >> 4) & 0x03; }
    static bool open(uint8_t card) { return !(card & kDown); }
    // `upper` lies on `lower` as part of one movable run: lower face up, same suit, one rank higher.
    static bool linked(uint8_t lower, uint8_t upper) { return open(lower) && lower == upper + 1; }

    int length(int column) const { return m_len[column]; }
    uint8_t card(int column, int index) const { return m_cards[column][index]; }
    uint8_t top(int column) const { return m_cards[column][m_len[column] - 1]; }
    int hidden(int column) const { return m_hidden[column]; }
    int hiddenTotal() const;
    // Cards in the column's movable top run (0 for an empty column or a face-down top).
    int topRun(int column) const;

    bool won() const { return m_runsLeft <= 0; }
    int runsLeft() const { return m_runsLeft; }
    int dealsLeft() const { return static_cast<int>(m_piles.size()) - m_dealt; }
    bool hasEmptyColumn() const;
    bool canDeal() const;
    // `ordered`: boards that differ only in column order have different keys while stock is left.
    Key key(bool ordered = false) const;

    // The top `count` cards of `from` onto `to`; the caller has checked the move is legal.
    void moveRun(int from, int count, int to);
    void deal();
    // Takes back the newest move or deal with everything its settling did.
    void undo();

    Snapshot snapshot() const;
    // The board as snapshotted from this board or one dealt from the same stock; no move to take back after.
    void restore(const Snapshot& snapshot);

private:
    enum class EventKind : uint8_t { Turn, RunRemoved };
    struct Event {
        EventKind kind;
        uint8_t column;
        uint8_t suit;
    };
    struct Step {
        bool deal;
        uint8_t from;
        uint8_t count;
        uint8_t to;
        uint32_t events; // event stack height before the step settled
    };

    void push(int column, uint8_t card);
    void settle(int column);
    bool completedOnTop(int column) const;
    void rehashTop(int column);

    uint8_t m_cards[kColumns][kCapacity] = {};
    uint8_t m_len[kColumns] = {};
    uint8_t m_hidden[kColumns] = {};
    // Hash of each column's first i cards, in two independent lanes (sums of a word per card and height).
    uint64_t m_hashA[kColumns][kCapacity + 1] = {};
    uint64_t m_hashB[kColumns][kCapacity + 1] = {};
    // Each column's hash mixed, for the key; redone for the columns changed since the last key.
    static constexpr uint32_t kAllColumns = (1u << kColumns) - 1;
    mutable uint64_t m_mixedA[kColumns] = {};
    mutable uint64_t m_mixedB[kColumns] = {};
    mutable uint32_t m_dirty = kAllColumns;
    std::vector<std::vector<uint8_t>> m_piles; // in deal order
    int m_dealt = 0;
    int m_runsLeft = 0;
    bool m_emptyDeal = true;
    std::vector<Step> m_steps;
    std::vector<Event> m_events;
};

} // namespace solver
