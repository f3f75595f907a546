/*
 * Lists the moves open to a board, reading it without changing it and adding to the caller's
 * vector without clearing it. Both methods find a column's movable top run and derive from the
 * target's top rank how many cards must go, so a non-empty target gives at most one move per
 * source column. generate() passes each run move through scoreRun() for a score and a progress
 * flag, while useful() leaves its run moves unscored and filters out more of them.
 */
#include "solver/MoveGenerator.h"

namespace solver {

// The score orders the tries, while only a gain above zero marks progress. Moving 3 cards onto
// their own suit and uncovering a face-down card in a column with 3 hidden scores 430 + 880 =
// 1310, with a gain of 110.
Candidate MoveGenerator::scoreRun(const SearchBoard& b, const int* runs, int from, int count, int to)
{
    const int runLength = runs[from];
    const int n = b.length(from);
    const int rest = n - count;
    const uint8_t moved = b.card(from, rest);
    int score = 0;
    int gain = 0; // weighed change in same-suit links, turned cards and empty columns
    if (b.length(to) > 0) {
        if (SearchBoard::suit(b.top(to)) == SearchBoard::suit(moved)) {
            score += 400 + 10 * count;
            gain += 10;
            if (runs[to] + count >= Position::kRunLength)
                score += 10000;
        }
    } else {
        score -= 500 + 20 * (runLength - count);
        // Cancels the 20 gained below when a whole column moves, so swapping one empty column for
        // another is no progress.
        gain -= 20;
    }
    if (rest == 0) {
        score += 700;
        gain += 20;
    } else {
        const uint8_t under = b.card(from, rest - 1);
        if (!SearchBoard::open(under)) {
            score += 1000 - 40 * b.hidden(from); // the column nearest to empty first
            gain += 100;
        } else if (count < runLength) {
            score -= 300; // splits a same-suit run
            // Cancels the same-suit gain above: a split that only extends another run is no
            // progress.
            gain -= 10;
        } else if (SearchBoard::rank(under) == SearchBoard::rank(moved) + 1) {
            score -= 100; // from one card of the next rank to another
        } else {
            score += 150; // frees a card the run was only dealt onto
        }
    }
    return {int8_t(from), int8_t(count), int8_t(to), gain > 0, score};
}

void MoveGenerator::generate(const SearchBoard& b, std::vector<Candidate>& out, bool exact)
{
    int firstEmpty = -1;
    int runs[SearchBoard::kColumns];
    for (int c = 0; c < SearchBoard::kColumns; ++c) {
        runs[c] = b.topRun(c);
        if (firstEmpty < 0 && b.length(c) == 0)
            firstEmpty = c;
    }
    const bool everyPlace = exact && b.dealsLeft() > 0;
    for (int from = 0; from < SearchBoard::kColumns; ++from) {
        const int run = runs[from];
        if (run == 0)
            continue;
        const int topRank = SearchBoard::rank(b.top(from));
        for (int to = 0; to < SearchBoard::kColumns; ++to) {
            if (to == from || b.length(to) == 0)
                continue;
            // The moved tail must start one rank under the target. From a top of rank 3 to a
            // target of rank 7 that takes 4 cards, ranks 3 to 6, and the run must hold at least
            // that many.
            const int count = SearchBoard::rank(b.top(to)) - topRank;
            if (count >= 1 && count <= run)
                out.push_back(scoreRun(b, runs, from, count, to));
        }
        if (everyPlace) {
            for (int to = firstEmpty; to >= 0 && to < SearchBoard::kColumns; ++to) {
                if (b.length(to) != 0)
                    continue;
                for (int count = 1; count <= run; ++count)
                    out.push_back(scoreRun(b, runs, from, count, to));
            }
        } else if (firstEmpty >= 0) {
            for (int count = 1; count <= run && count < b.length(from); ++count)
                out.push_back(scoreRun(b, runs, from, count, firstEmpty));
        }
    }
    if (b.canDeal())
        out.push_back({0, 0, 0, true, 50}); // after the progress moves, before the shuffles
}

void MoveGenerator::useful(const SearchBoard& b, std::vector<Candidate>& out)
{
    int firstEmpty = -1;
    // The columns whose top card has each rank: a run's places come from a few of them.
    uint32_t topsOfRank[16] = {};
    for (int c = 0; c < SearchBoard::kColumns; ++c) {
        if (b.length(c) == 0) {
            if (firstEmpty < 0)
                firstEmpty = c;
        } else {
            topsOfRank[SearchBoard::rank(b.top(c))] |= 1u << c;
        }
    }
    const bool stockLeft = b.dealsLeft() > 0;
    for (int from = 0; from < SearchBoard::kColumns; ++from) {
        const int run = b.topRun(from);
        if (run == 0)
            continue;
        const int n = b.length(from);
        const uint8_t topCard = b.top(from);
        const int topRank = SearchBoard::rank(topCard);
        uint32_t places = 0;
        // A run of 4 with top rank 3 can go onto ranks 4 to 7, so four lookups replace a scan of
        // the columns. The bound of 16 keeps r inside the table.
        for (int r = topRank + 1; r <= topRank + run && r < 16; ++r)
            places |= topsOfRank[r];
        places &= ~(1u << from);
        // Each pass clears the lowest set bit, so targets come in column order and the count of
        // trailing zeros is not asked of zero, for which it is undefined.
        for (; places; places &= places - 1) {
            const int to = __builtin_ctz(places);
            const uint8_t target = b.top(to);
            const int count = SearchBoard::rank(target) - topRank;
            if (count < run && SearchBoard::suit(target) != SearchBoard::suit(topCard))
                continue;
            // From one card of the next rank to another of another suit: only a shuffle.
            if (count == run && n > run && SearchBoard::open(b.card(from, n - run - 1)) &&
                SearchBoard::rank(b.card(from, n - run - 1)) == SearchBoard::rank(target) &&
                SearchBoard::suit(target) != SearchBoard::suit(topCard))
                continue;
            out.push_back({int8_t(from), int8_t(count), int8_t(to), false, 0});
        }
        if (firstEmpty < 0)
            continue;
        // A whole column into an empty one changes nothing.
        for (int count = stockLeft ? 1 : run; count <= run && count < n; ++count)
            out.push_back({int8_t(from), int8_t(count), int8_t(firstEmpty), false, 0});
    }
    if (b.canDeal())
        out.push_back({0, 0, 0, true, 0});
}

} // namespace solver
