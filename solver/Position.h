#pragma once
// What the solver decides: the ten columns with their face-down and face-up cards, the stock piles, the runs
// already completed and the empty-column deal option. It sees every card, face down or not.
#include "rules/PosInfo.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace solver {

struct Card {
    int suit = 0; // 0..3; suits are only compared
    int rank = 0; // 0 = Ace .. 12 = King
    bool open = false;

    bool operator==(const Card&) const = default;
};

struct Position {
    static constexpr int kColumns = 10;
    static constexpr int kRunLength = 13;

    std::array<std::vector<Card>, kColumns> columns; // index 0 = bottom card
    std::vector<std::vector<Card>> stock;            // the game's pile order: the last non-empty pile deals first
    int completedRuns = 0;                           // cells already filled
    int cells = 8;                                   // the game is won when every cell is filled
    bool emptyDeal = true;                           // a deal is allowed while a column is empty

    // The board of the game's own records. Null with `error` set when the board cannot be played as it
    // stands: a card with a rank or suit out of range, a stock pile of more than ten cards.
    static std::optional<Position> fromBoard(const PosInfo& board, bool emptyDeal, std::string* error = nullptr);

    int stockDeals() const; // non-empty piles
};

} // namespace solver
