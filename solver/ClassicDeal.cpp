/*
 * Builds a whole board from a level or deal description and a seed. The seed starts a local
 * Mersenne Twister, the layout generator draws its numbers from it, and boardOf lays the result on
 * a new board. No state is kept between calls.
 */
#include "solver/ClassicDeal.h"

#include "rules/OpeningDeal.h"
#include "rules/RandomLayout.h"
#include "solver/WinnableDeal.h"

#include <random>

namespace solver {

int ClassicDeal::levelForSuits(int suits)
{
    switch (suits) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    default: return 0;
    }
}

int ClassicDeal::suitsForLevel(int level)
{
    // Only level 3 differs from its suit count; any other value, 0 included, passes through
    // unchanged.
    return level == 3 ? 4 : level;
}

engine::RefPtr<PosInfo> ClassicDeal::board(int level, uint32_t seed)
{
    return board(RandomLayout::classicDescription(level), seed);
}

engine::RefPtr<PosInfo> ClassicDeal::board(const std::vector<int>& description, uint32_t seed)
{
    std::mt19937 generator(seed);
    return boardOf(RandomLayout::make(description, [&] { return static_cast<uint32_t>(generator()); }));
}

engine::RefPtr<PosInfo> ClassicDeal::winnableBoard(int level, uint32_t seed, bool emptyDeal)
{
    // One generator serves the whole draw, so a further layout continues the number sequence
    // instead of repeating the first.
    std::mt19937 generator(seed);
    return boardOf(WinnableDeal::draw(RandomLayout::classicDescription(level), emptyDeal,
                                      [&] { return static_cast<uint32_t>(generator()); })
                       .layout);
}

engine::RefPtr<PosInfo> ClassicDeal::boardOf(const DealLayout& layout)
{
    auto result = PosInfo::create();
    OpeningDeal::deal(*result, layout.homeCells, layout.deckPiles, layout.fieldColumns);
    return result;
}

} // namespace solver
