#pragma once
// The first Classic deal the game makes after `spider --seed S`: the game's own layout generator fed by a
// Mersenne Twister seeded with S, laid on an empty board as the table's opening deal does.
#include "rules/PosInfo.h"
#include "rules/RandomLayout.h"

#include <cstdint>
#include <vector>

namespace solver {

class ClassicDeal {
public:
    static int levelForSuits(int suits); // 1 -> 1, 2 -> 2, 4 -> 3; 0 for anything else
    static int suitsForLevel(int level); // 1 -> 1, 2 -> 2, 3 -> 4

    static engine::RefPtr<PosInfo> board(int level, uint32_t seed);
    // The same for any deal description (a stage row), drawn from `seed`.
    static engine::RefPtr<PosInfo> board(const std::vector<int>& description, uint32_t seed);
    // The first Classic deal of `spider --winnable --seed S`: layouts drawn until one is proved winnable.
    static engine::RefPtr<PosInfo> winnableBoard(int level, uint32_t seed, bool emptyDeal);
    static engine::RefPtr<PosInfo> boardOf(const DealLayout& layout);
};

} // namespace solver
