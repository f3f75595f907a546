#pragma once
// The breadth-limited pass: the board advanced one move a level, keeping at each level only the `width` most
// orderly boards for each number of stock deals left, with one table of the boards seen in the whole pass.
// It misses wins (everything outside the kept boards is dropped), so it ends won or not, never lost; its wins
// come with short lines, since the first level that reaches a win is the one taken.
#include "solver/MoveGenerator.h"
#include "solver/SearchBoard.h"
#include "solver/Solver.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace solver {

class BeamPass {
public:
    enum class End { Won, DeadEnd, OutOfBudget };

    // Counts nodes into result.nodes and, on a win, writes result.moves. The board is as given afterwards.
    // `nodeLimit` (0: none) stops the pass as the budget does.
    // `downWeight`: what a face-down card weighs in the score, in breaks of a run. At 1 the pass finds
    // shorter lines; at 2 it hoards turned cards and decides a little sooner.
    BeamPass(SearchBoard& board, const Budget& budget, Result& result, const std::function<double()>& elapsed,
             int downWeight = 1);

    End run(int width, uint64_t nodeLimit, double msLimit);

    // Lower is more orderly: breaks in same-suit runs (a face-down card counts `downWeight`) less the empty columns;
    // ties go to more movable cards, then more completed runs, then more empty columns.
    static int64_t disorder(const SearchBoard& board, int downWeight = 1);
    // One column's share of it (the completed runs aside).
    static int64_t columnDisorder(const SearchBoard& board, int column, int downWeight);

private:
    struct Step {
        uint32_t parent; // index in m_steps; the root is its own parent
        int8_t from;
        int8_t count;    // 0: a stock deal
        int8_t to;
    };
    struct Child {
        int64_t score;
        uint32_t parent;
        uint32_t order; // generation order, so equal scores stay in a fixed order
        int8_t from;
        int8_t count;
        int8_t to;
        SearchBoard::Snapshot board;
    };
    struct Kept {
        uint32_t step;
        SearchBoard::Snapshot board;
    };

    bool outOfBudget(uint64_t nodeLimit, double msLimit) const;
    void writeLine(uint32_t step, const Candidate& last);

    SearchBoard& m_board;
    const Budget& m_budget;
    Result& m_result;
    const std::function<double()>& m_elapsed;
    std::vector<Step> m_steps;
    std::vector<Kept> m_level;
    std::array<std::vector<Child>, 256> m_groups; // by stock deals left
    int m_downWeight;
    std::vector<Candidate> m_moves;
};

} // namespace solver
