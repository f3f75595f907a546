#pragma once
// The moves the search tries from a board, each with its place in the order and whether it makes progress.
// Completing a run, turning a card, emptying a column and building a same-suit run are progress; a move onto
// an empty column spends one; moving a run off a card it already lies on only shuffles.
#include "solver/SearchBoard.h"

#include <cstdint>
#include <vector>

namespace solver {

struct Candidate {
    int8_t from;
    int8_t count;  // 0: a stock deal
    int8_t to;
    bool progress; // a turned card, a same-suit link, an empty column, a completed run (and every deal)
    int score;     // higher is tried first
};

class MoveGenerator {
public:
    // Every legal move but those that change nothing once the stock is gone: all empty columns are one
    // place, and a whole column moved onto an empty one leaves the board as it was. `exact` keeps them
    // while stock is left, where the order of the columns decides which cards the deals cover.
    static void generate(const SearchBoard& board, std::vector<Candidate>& out, bool exact = false);
    // The breadth-limited pass's narrower set (unscored): a tail of a top run onto the next rank or an empty
    // column, a run split only where it lengthens the run it joins or, while the stock lasts, into an empty
    // column; and the deal.
    static void useful(const SearchBoard& board, std::vector<Candidate>& out);

private:
    // runs[c]: the top run of column c, counted once per board.
    static Candidate scoreRun(const SearchBoard& board, const int* runs, int from, int count, int to);
};

} // namespace solver
