#pragma once
// Shortens a winning line: wherever one move leads from a board of the line straight to a later board of it
// (the very same board, columns in the same places), the moves between are dropped.
#include "solver/Move.h"
#include "solver/SearchBoard.h"

namespace solver {

class LineShortener {
public:
    // The board is as given afterwards; `line` must be legal from it.
    static MoveList shorten(SearchBoard& board, const MoveList& line);
};

} // namespace solver
