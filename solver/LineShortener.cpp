/*
 * Walks a winning line from its first board and, at each step, takes the one- or two-move try that
 * skips the most of it. The constructor plays the line once, keeping a snapshot and a hash of each
 * board, then takes it all back. run() plays and undoes the tries on the shared SearchBoard, while
 * consider() looks each result up among the snapshots and keeps the best jump. Plays and undos
 * must pair up, because later steps and the caller rely on the board being where it was.
 */
#include "solver/LineShortener.h"

#include "solver/MoveGenerator.h"

#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace solver {

namespace {

using Places = std::array<int, SearchBoard::kColumns>; // a column of the line -> the board's column

bool same(const SearchBoard::Snapshot& x, const SearchBoard::Snapshot& y)
{
    if (x.dealt != y.dealt || x.runsLeft != y.runsLeft || std::memcmp(x.len, y.len, sizeof x.len) != 0)
        return false;
    int cards = 0;
    for (uint8_t n : x.len)
        cards += n;
    // Only the cards in use are compared, since snapshot() leaves the bytes after them unset.
    return std::memcmp(x.cards, y.cards, static_cast<size_t>(cards)) == 0;
}

// The board holds the snapshot's columns in some order: `places` says where each went.
bool sameColumns(const SearchBoard& board, const SearchBoard::Snapshot& s, Places& places)
{
    if (board.runsLeft() != s.runsLeft)
        return false;
    // Each board column is taken once, so two equal columns of the snapshot, such as two empty
    // ones, get two different places.
    bool used[SearchBoard::kColumns] = {};
    int at = 0;
    for (int c = 0; c < SearchBoard::kColumns; ++c) {
        const int n = s.len[c];
        int found = -1;
        for (int b = 0; b < SearchBoard::kColumns && found < 0; ++b) {
            if (used[b] || board.length(b) != n)
                continue;
            bool equal = true;
            for (int i = 0; i < n && equal; ++i)
                equal = board.card(b, i) == s.cards[at + i];
            if (equal)
                found = b;
        }
        if (found < 0)
            return false;
        used[found] = true;
        places[static_cast<size_t>(c)] = found;
        at += n;
    }
    return true;
}

void play(SearchBoard& board, const Move& m)
{
    if (m.kind == Move::Kind::Deal)
        board.deal();
    else
        board.moveRun(m.from, m.count, m.to);
}

Move moveOf(const Candidate& c) { return c.count == 0 ? Move::deal() : Move::run(c.from, c.count, c.to); }

class Shortcuts {
public:
    Shortcuts(SearchBoard& board, const MoveList& line) : m_board(board), m_line(line)
    {
        m_boards.push_back(board.snapshot());
        m_at.emplace(board.key().a, 0);
        for (const Move& m : line) {
            play(board, m);
            m_boards.push_back(board.snapshot());
            // A multimap, as a line may come back to the same columns; index i is the board after
            // i moves.
            m_at.emplace(board.key().a, m_boards.size() - 1);
        }
        for (size_t i = 0; i < line.size(); ++i)
            board.undo();
    }

    MoveList run(bool twoMoves)
    {
        MoveList out;
        Places places;
        for (int c = 0; c < SearchBoard::kColumns; ++c)
            places[static_cast<size_t>(c)] = c;
        size_t i = 0;
        while (i < m_line.size()) {
            const Move& next = m_line[i];
            // The fallback is the line's own next move, renamed to the board's columns. It saves
            // nothing but moves the index on by one, so the loop ends.
            m_best = {i + 1, 1, places, {}};
            m_best.moves.push_back(next.kind == Move::Kind::Deal
                                       ? next
                                       : Move::run(places[static_cast<size_t>(next.from)], next.count,
                                                   places[static_cast<size_t>(next.to)]));
            m_from = i;
            std::vector<Candidate> first;
            MoveGenerator::generate(m_board, first);
            for (const Candidate& c1 : first) {
                play(m_board, moveOf(c1));
                consider({moveOf(c1)});
                if (twoMoves) {
                    std::vector<Candidate> second;
                    MoveGenerator::generate(m_board, second);
                    for (const Candidate& c2 : second) {
                        play(m_board, moveOf(c2));
                        consider({moveOf(c1), moveOf(c2)});
                        m_board.undo();
                    }
                }
                m_board.undo();
            }
            for (const Move& m : m_best.moves) {
                play(m_board, m);
                out.push_back(m);
            }
            i = m_best.index;
            // A jump's places map the line's columns straight to the board's, so they replace the
            // old ones and are not combined with them.
            places = m_best.places;
        }
        for (size_t k = 0; k < out.size(); ++k)
            m_board.undo();
        return out;
    }

private:
    struct Jump {
        size_t index;  // the line's board reached
        size_t length; // moves spent on the way
        Places places;
        MoveList moves;
    };

    void consider(const MoveList& moves)
    {
        auto range = m_at.equal_range(m_board.key().a);
        for (auto it = range.first; it != range.second; ++it) {
            // The first test below also keeps the unsigned subtraction from wrapping. From index
            // 5, two moves reaching board 10 save 3 and beat the fallback's 0; one move reaching
            // board 9 also saves 3 and would not replace them.
            const size_t k = it->second;
            // What the jump saves, against the line's own next move.
            if (k <= m_from + moves.size() ||
                k - m_from - moves.size() <= m_best.index - m_from - m_best.length)
                continue;
            Places places;
            const SearchBoard::Snapshot& target = m_boards[k];
            // The key is only a hint, so the cards are compared too. With no stock left, the
            // target must also have no deal after it in the line, which lets its columns be
            // renamed for the rest.
            if (m_board.dealsLeft() > 0) {
                if (!same(target, m_board.snapshot()))
                    continue;
                for (int c = 0; c < SearchBoard::kColumns; ++c)
                    places[static_cast<size_t>(c)] = c;
            } else if (target.dealt != m_boards.back().dealt || !sameColumns(m_board, target, places)) {
                continue;
            }
            m_best = {k, moves.size(), places, moves};
        }
    }

    SearchBoard& m_board;
    const MoveList& m_line;
    std::vector<SearchBoard::Snapshot> m_boards;
    std::unordered_multimap<uint64_t, size_t> m_at;
    Jump m_best{};
    size_t m_from = 0;
};

} // namespace

MoveList LineShortener::shorten(SearchBoard& board, const MoveList& line, bool twoMoves)
{
    return Shortcuts(board, line).run(twoMoves);
}

} // namespace solver
