#pragma once
// One depth-first pass of the search over a board, with a table of the boards it has entered. Limits make a
// pass quick but able to miss wins; an exact pass that ends without having cut anything has tried every move
// from every reachable board, so its end is a proof that the board is lost.
#include "solver/MoveGenerator.h"
#include "solver/SearchBoard.h"
#include "solver/Solver.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace solver {

enum class PassEnd { Won, Exhausted, Incomplete, OutOfBudget };

struct PassLimits {
    int maxIdle = -1;       // moves in a row without progress a line may make; -1: any number
    uint64_t dealNodes = 0; // nodes a line may spend after its last deal before another deal point is tried;
                            // an earlier deal gets `growth` times as many per deal still to come; 0: no limit
    uint64_t growth = 3;
    // Tells apart boards that differ only in column order while stock is left, and tries every empty column
    // then: only such a pass can prove a loss (another that tries everything ends incomplete).
    bool exact = false;
};

class SearchPass {
public:
    // Counts nodes into result.nodes and, on a win, writes result.moves. The board is as given afterwards.
    SearchPass(SearchBoard& board, const Budget& budget, Result& result, const std::function<double()>& elapsed);

    PassEnd run(const PassLimits& limits);
    size_t tableResets() const { return m_resets; }

private:
    struct Frame {
        size_t begin; // the board's moves in m_moves
        size_t end;
        size_t next;
        int idle; // moves without progress just before this board
        SearchBoard::Key key;
    };
    struct Segment {
        size_t frame;      // the frame whose move was the deal
        uint64_t endNodes; // the line after the deal is given up at this node count
    };

    void expand(int idle, const SearchBoard::Key& key);
    void popFrame();
    void unwind();
    bool outOfBudget() const;

    SearchBoard& m_board;
    const Budget& m_budget;
    Result& m_result;
    const std::function<double()>& m_elapsed;
    std::vector<Candidate> m_moves;
    std::vector<Frame> m_frames;
    std::vector<Segment> m_segments;
    size_t m_resets = 0;
    bool m_exact = false;
};

} // namespace solver
