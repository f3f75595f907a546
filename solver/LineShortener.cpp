/*
 * Shortens a line greedily. It records the board after each move, then walks from the start, and
 * at each board tries every generated move to see which lands furthest along the line. All trials
 * run on the caller's board and are undone.
 */
#include "solver/LineShortener.h"

#include "solver/MoveGenerator.h"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace solver {

namespace {

// The column lengths are compared first, so the used part of both card arrays has the same size
// and the same column borders. Bytes beyond it are not compared.
bool same(const SearchBoard::Snapshot& x, const SearchBoard::Snapshot& y)
{
    if (x.dealt != y.dealt || x.runsLeft != y.runsLeft || std::memcmp(x.len, y.len, sizeof x.len) != 0)
        return false;
    int cards = 0;
    for (uint8_t n : x.len)
        cards += n;
    return std::memcmp(x.cards, y.cards, static_cast<size_t>(cards)) == 0;
}

void play(SearchBoard& board, const Move& m)
{
    if (m.kind == Move::Kind::Deal)
        board.deal();
    else
        board.moveRun(m.from, m.count, m.to);
}

} // namespace

MoveList LineShortener::shorten(SearchBoard& board, const MoveList& line)
{
    // The boards along the line, found by key.
    std::vector<SearchBoard::Snapshot> boards;
    // Several boards may share this half of the key, so a hit is only a hint until same confirms
    // it.
    std::unordered_multimap<uint64_t, size_t> at;
    boards.push_back(board.snapshot());
    at.emplace(board.key().a, 0);
    for (const Move& m : line) {
        play(board, m);
        boards.push_back(board.snapshot());
        at.emplace(board.key().a, boards.size() - 1);
    }
    for (size_t i = 0; i < line.size(); ++i)
        board.undo();

    MoveList out;
    std::vector<Candidate> moves;
    size_t i = 0;
    while (i < line.size()) {
        moves.clear();
        MoveGenerator::generate(board, moves);
        // The line's own next move is the fallback. If one move from board 1 reaches board 4, best
        // becomes 4 and one move replaces three.
        size_t best = i + 1;
        Move jump = line[i];
        for (const Candidate& c : moves) {
            const Move m = c.count == 0 ? Move::deal() : Move::run(c.from, c.count, c.to);
            play(board, m);
            auto range = at.equal_range(board.key().a);
            for (auto it = range.first; it != range.second; ++it) {
                if (it->second > best && same(boards[it->second], board.snapshot())) {
                    best = it->second;
                    jump = m;
                }
            }
            board.undo();
        }
        // The board now equals boards[best], so the rest of the line stays legal from here.
        play(board, jump);
        out.push_back(jump);
        i = best;
    }
    for (size_t k = 0; k < out.size(); ++k)
        board.undo();
    return out;
}

} // namespace solver
