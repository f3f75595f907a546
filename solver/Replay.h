#pragma once
// Plays a move list on a board through the game's own rules (the table's move, stock and settle rules),
// settling after every step as the table does, and says whether every step was allowed and the game won.
#include "rules/PosInfo.h"
#include "rules/StackGameData.h"
#include "solver/Move.h"

#include <string>

namespace solver {

struct ReplayResult {
    bool legal = true; // every step was allowed by the game
    int failedStep = -1;
    std::string reason;
    bool won = false;  // every completed-run cell filled at the end
};

class Replay {
public:
    // Settles the board first (a board just laid on the table settles too), then plays the moves.
    static ReplayResult play(PosInfo& board, bool emptyDeal, const MoveList& moves);
    // The table's settle step until the board is still: completed runs leave, face-down tops turn; their
    // records join the undo history as at the table.
    static void settle(PosInfo& board, StackGameDataArray& undo);
};

} // namespace solver
