/*
 * Searches for a line of moves that wins a given board, working on plain copies of the cards so
 * that the real board is never touched. The constructor takes the copy, and solve() runs a
 * recursive search that tries the best-scored moves first and a stock deal last. After each step
 * the board is settled, which removes complete runs and turns uncovered cards. States already seen
 * are skipped, and their number is what the budget limits.
 */
#pragma once
// A small depth-first search over a Spider board (it sees the face-down cards) that picks moves for the
// scenario tests; the tests then make every move through the table's touch handlers.
#include "rules/PosInfo.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

// Ranks run from 0 for the ace to 12 for the king; settle() relies on both ends to recognise a
// complete run.
struct SearchCard {
    int idx;
    int suit;
    int rank;
    bool open;
};

// A deal leaves card and target at -1. Otherwise card is a card's idx, not its place in the
// column.
struct SearchMove {
    bool deal = false;
    int card = -1;   // the bottom card of the lifted run
    int target = -1; // its column
};

class BoardSearch {
public:
    explicit BoardSearch(const PosInfo& board)
    {
        for (size_t c = 0; c < 10; ++c)
            for (const auto& card : board.m_CFieldCell[c]->m_aCardInfo)
                m_start.columns[c].push_back({card->m_nIdxNumber, card->m_nColor, card->m_nNumber, card->m_bOpen});
        for (const auto& pile : board.m_aDeckCell) {
            // Empty piles are left out, so the size of stock is the number of deals still to come.
            if (pile->count() == 0)
                continue;
            std::vector<SearchCard> cards;
            for (const auto& card : pile->m_aCardInfo)
                cards.push_back({card->m_nIdxNumber, card->m_nColor, card->m_nNumber, false});
            m_start.stock.push_back(cards);
        }
        for (const auto& cell : board.m_aHomeCell)
            m_start.done += cell->count() == 13;
    }

    // The moves to a won board, or the longest line found within the node budget.
    std::vector<SearchMove> solve(size_t budget, bool& won)
    {
        m_budget = budget;
        m_seen.clear();
        m_path.clear();
        m_best.clear();
        won = dfs(m_start);
        return won ? m_path : m_best;
    }

private:
    struct State {
        std::array<std::vector<SearchCard>, 10> columns;
        std::vector<std::vector<SearchCard>> stock; // the last pile deals first
        int done = 0;
    };

    // Gives the index where the same-suit run at the column's end begins: for ranks 5, 9, 8 with
    // the last two of one suit it is 1. An empty column would give -1, so callers check for that
    // first.
    static int runStart(const std::vector<SearchCard>& col)
    {
        int s = static_cast<int>(col.size()) - 1;
        while (s > 0 && col[s - 1].open && col[s - 1].suit == col[s].suit && col[s - 1].rank == col[s].rank + 1)
            --s;
        return s;
    }

    static void settle(State& st)
    {
        // Repeats until a pass changes nothing, because removing a run can uncover a closed card
        // that must then be turned.
        for (bool changed = true; changed;) {
            changed = false;
            for (auto& col : st.columns) {
                if (col.size() >= 13 && col.back().rank == 0) {
                    int s = runStart(col);
                    if (static_cast<int>(col.size()) - s >= 13 && col[col.size() - 13].rank == 12) {
                        col.resize(col.size() - 13);
                        ++st.done;
                        changed = true;
                    }
                }
            }
            for (auto& col : st.columns)
                if (!col.empty() && !col.back().open)
                    col.back().open = changed = true;
        }
    }

    static std::string key(const State& st)
    {
        std::string k;
        for (const auto& col : st.columns) {
            // Adding 110 tells a closed card from the same card open: idx 5 gives 5 when open and
            // 115 when closed.
            for (const auto& c : col)
                k += static_cast<char>(c.idx + (c.open ? 0 : 110));
            k += '|';
        }
        k += static_cast<char>('0' + st.stock.size());
        return k;
    }

    struct Candidate {
        SearchMove move;
        int from = -1, start = -1;
        int score = 0;
    };

    std::vector<Candidate> moves(const State& st) const
    {
        std::vector<Candidate> out;
        for (int c = 0; c < 10; ++c) {
            const auto& col = st.columns[static_cast<size_t>(c)];
            if (col.empty())
                continue;
            const int s = runStart(col);
            for (int t = 0; t < 10; ++t) {
                if (t == c)
                    continue;
                const auto& dst = st.columns[static_cast<size_t>(t)];
                if (!dst.empty()) {
                    // The whole run onto a card one rank higher, when that gains something.
                    if (dst.back().rank != col[s].rank + 1)
                        continue;
                    const bool sameSuit = dst.back().suit == col[s].suit;
                    // Moving the run gains something if it empties the column or uncovers a closed
                    // card.
                    const bool exposes = s == 0 || !col[s - 1].open;
                    const bool joined = s > 0 && col[s - 1].rank == col[s].rank + 1; // other suit below
                    // The run already lies on a card one rank higher, so moving it to another such
                    // card of a different suit changes nothing useful.
                    if (!exposes && !sameSuit && joined)
                        continue;
                    // Refuses to cover a same-suit run of two or more with another suit: a heart 8
                    // may go onto a lone spade 9, but not onto spades 10, 9.
                    if (!exposes && !sameSuit && !joined && dst.size() > 1 && runStart(dst) < static_cast<int>(dst.size()) - 1)
                        continue;
                    Candidate m{{false, col[s].idx, t}, c, s, 0};
                    // Emptying a column also counts as exposing, so it scores at least 40 + 20 =
                    // 60, or 90 when the suits match.
                    m.score = (exposes ? 40 : 0) + (sameSuit ? 30 : 0) + (s == 0 ? 20 : 0);
                    out.push_back(m);
                } else if (s > 0) {
                    // An empty column may take the run or any tail of it. A run that fills its
                    // whole column is not offered, as that would only swap the two columns.
                    for (int j = s; j < static_cast<int>(col.size()); ++j) {
                        Candidate m{{false, col[j].idx, t}, c, j, 0};
                        m.score = (j == s && !col[s - 1].open) ? 10 : -10;
                        out.push_back(m);
                    }
                }
            }
        }
        // The stable sort keeps equal scores in column order, so the same board gives the same
        // search each time.
        std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
        return out;
    }

    // Works on a copy, so dfs() can step back by popping the path alone. The cards are appended
    // before the source is cut, and moves() never offers a column as its own target.
    static State apply(const State& st, const Candidate& m)
    {
        State next = st;
        auto& from = next.columns[static_cast<size_t>(m.from)];
        auto& to = next.columns[static_cast<size_t>(m.move.target)];
        to.insert(to.end(), from.begin() + m.start, from.end());
        from.resize(static_cast<size_t>(m.start));
        settle(next);
        return next;
    }

    // Needs a non-empty stock, which dfs() checks.
    static State deal(const State& st)
    {
        State next = st;
        auto pile = next.stock.back();
        next.stock.pop_back();
        for (size_t i = 0; i < pile.size() && i < 10; ++i) {
            pile[i].open = true;
            next.columns[i].push_back(pile[i]);
        }
        settle(next);
        return next;
    }

    bool dfs(const State& st)
    {
        if (st.done == 8)
            return true;
        // Each level adds one new state, so the budget also bounds the recursion's depth.
        if (m_seen.size() >= m_budget || !m_seen.insert(key(st)).second)
            return false;
        // Either a longer path or more completed runs replaces the best line.
        if (m_path.size() > m_best.size() || (st.done > m_bestDone)) {
            m_best = m_path;
            m_bestDone = st.done;
        }
        for (const Candidate& m : moves(st)) {
            m_path.push_back(m.move);
            if (dfs(apply(st, m)))
                return true;
            m_path.pop_back();
            // Once the budget is spent, unwinds at once without trying further moves or a deal.
            if (m_seen.size() >= m_budget)
                return false;
        }
        if (!st.stock.empty()) {
            m_path.push_back({true, -1, -1});
            if (dfs(deal(st)))
                return true;
            m_path.pop_back();
        }
        return false;
    }

    State m_start;
    size_t m_budget = 0;
    std::unordered_set<std::string> m_seen;
    std::vector<SearchMove> m_path, m_best;
    int m_bestDone = -1;
};
