#pragma once
// Shortens a winning line: wherever one or two moves lead from a board of the line to a later board of it,
// the moves between are dropped. While stock is left the later board must be the very same (columns in the
// same places, since a deal covers each column with its own card); once the stock is gone the same columns
// in other places will do, and the rest of the line follows the columns to their new places.
#include "solver/Move.h"
#include "solver/SearchBoard.h"

namespace solver {

class LineShortener {
public:
    // The board is as given afterwards; `line` must be legal from it. `twoMoves`: also try pairs of moves.
    static MoveList shorten(SearchBoard& board, const MoveList& line, bool twoMoves = true);
};

} // namespace solver
