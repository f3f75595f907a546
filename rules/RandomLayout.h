#pragma once
// Turns a deal description into a random layout: completed-run cells, stock piles and the ten columns.
// The piles and columns are drawn card by card from a pool, keeping equal ranks apart where it can.
#include "engine/Ref.h"
#include "rules/CardRowInfo.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct DealLayout {
    std::vector<engine::RefPtr<CardRowInfo>> homeCells; // at most 8, in the order made
    std::vector<engine::RefPtr<CardRowInfo>> deckPiles; // in draw order
    std::array<engine::RefPtr<CardRowInfo>, 10> fieldColumns;
};

class RandomLayout {
public:
    // Description: level, completed suit digits, pile count, ten column counts (13 values or more).
    // Every row of the result exists (maybe empty). A description shorter than 13 values is logged and its
    // missing counts read as 0.
    static DealLayout make(const std::vector<int>& description);
    // Same, with the 32-bit source given (tests); make() uses the engine's shared generator.
    static DealLayout make(const std::vector<int>& description, const std::function<uint32_t()>& next32);

    static std::vector<int> classicDescription(int level); // level, 0, 5, 6,6,6,6,5,5,5,5,5,5
};
