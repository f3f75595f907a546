#pragma once
// Putting a new, replayed or restored layout on an empty table: completed-run cells and stock piles
// interleaved card by card, then the columns depth by depth, each card 0.02 s after the one before. The scene
// animates the steps (column cards land 26 points apart) and runs the settle step and the clock settleDelay
// seconds after the deal began (a multiplayer deal waits for its start check instead).
#include "rules/CardStep.h"
#include "rules/PosInfo.h"

#include <array>
#include <vector>

struct OpeningDealResult {
    CardSteps steps;
    float settleDelay = 0;
};

class OpeningDeal {
public:
    static constexpr float kCardDelay = 0.02f;
    static constexpr float kSettlePause = 0.25f; // the last card's 0.2 s travel and a little more

    using Rows = std::vector<engine::RefPtr<CardRowInfo>>;
    using Columns = std::array<engine::RefPtr<CardRowInfo>, PosInfo::kFieldCount>;

    static OpeningDealResult deal(PosInfo& board, const Rows& cells, const Rows& piles, const Columns& columns);
};
