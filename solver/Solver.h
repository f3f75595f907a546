#pragma once
// Decides a board: won (with the moves from the board to the win), lost (every reachable board was tried)
// or unknown (the budget ran out first). Depth-first over boards with a table of the boards already tried;
// the same board and node budget always give the same answer. A time budget makes the answer depend on the
// machine: keep it for tools and figures, and decide anything that must be reproducible by nodes alone.
#include "solver/Move.h"
#include "solver/Position.h"

#include <cstddef>
#include <cstdint>

namespace solver {

enum class Outcome { Won, Lost, Unknown };

const char* outcomeName(Outcome outcome); // "won", "lost", "unknown"

struct Budget {
    uint64_t nodes = 0;           // boards entered; 0: no limit
    double milliseconds = 0;      // 0: no limit
    size_t boards = size_t(1) << 23; // boards remembered at most (16 to 32 bytes each): about 8 million
};

struct Result {
    Outcome outcome = Outcome::Unknown;
    MoveList moves; // for Won
    uint64_t nodes = 0;
    double milliseconds = 0;
};

class Solver {
public:
    static Result solve(const Position& position, const Budget& budget);
};

} // namespace solver
