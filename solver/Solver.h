#pragma once
// Decides a board: won (with the moves from the board to the win), lost (every reachable board was tried)
// or unknown (the budget ran out first). Quick depth-first passes (one and two suits; a line they find is
// then looked for shorter by one breadth-limited pass), then a breadth-limited pass widening step by step,
// then one depth-first pass over every reachable board (telling column orders apart while stock is left),
// the only one that can prove a loss. The same board and node budget always give the same
// answer. A time budget makes the answer depend on the
// machine: keep it for tools and figures, and decide anything that must be reproducible by nodes alone.
#include "solver/Move.h"
#include "solver/Position.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace solver {

enum class Outcome { Won, Lost, Unknown };

const char* outcomeName(Outcome outcome); // "won", "lost", "unknown"

struct Budget {
    uint64_t nodes = 0;           // boards entered; 0: no limit
    double milliseconds = 0;      // 0: no limit
    // Boards remembered at most (16 to 43 bytes each); 0: as many as the budget can enter, within a quarter
    // of the memory free when the solve starts. A full table is emptied and the search goes on.
    size_t boards = 0;
    // Set from another thread to stop the solve at once (within a thousand boards): the answer is unknown.
    const std::atomic<bool>* cancel = nullptr;
    // Any winning line will do: no time goes on a shorter one (deciding whether a deal can be won).
    bool anyLine = false;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

struct Result {
    Outcome outcome = Outcome::Unknown;
    MoveList moves; // for Won
    uint64_t nodes = 0;
    double milliseconds = 0;
    size_t tableResets = 0; // times a depth-first pass's table filled and was emptied
};

class Solver {
public:
    static Result solve(const Position& position, const Budget& budget);
    // The table size `budget` gets when it leaves it open.
    static size_t tableEntries(const Budget& budget);
};

} // namespace solver
