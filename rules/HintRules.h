#pragma once
// Hints: every move of a column's whole movable top run onto another column's top card, same-suit targets
// first (at two and four suits, then rank-only targets). The scene shows them one after another; with none it
// makes the stock piles glow, or says no hint is left once the stock is used up.
#include "engine/Geometry.h"
#include "rules/BoardLook.h"
#include "rules/PosInfo.h"
#include "rules/StackGameData.h"

#include <vector>

struct HintOutcome {
    StackGameDataArray hints;  // A: the run, top card first; B: its bottom card at the target's top card
    std::vector<int> glowPiles; // no hints, stock left: these piles glow
    bool noMoreHints = false;   // no hints and the stock is used up
};

class HintRules {
public:
    // The movable run of a column as the hint sees it: its face-up white cards from the top down, top first.
    static CardMoveInfoArray topRun(const PosInfo& board, const BoardLook& look, int column);
    static HintOutcome build(const PosInfo& board, const BoardLook& look, int level);
    // Where the k-th card of a shown run (0 = its bottom card) travels, from the target's top card point.
    static engine::Vec2 travelPoint(engine::Vec2 targetTop, int k);
};
