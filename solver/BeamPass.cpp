/*
 * Searches forward level by level: run expands the kept boards, scores the new ones with disorder
 * and keeps the best few of each stock group. Steps are stored as parent links, so a win is turned
 * into a move list by walking back to the root. Boards are carried as snapshots, while one shared
 * SearchBoard is restored, moved and undone to reach them. The node count lives in the caller's
 * result and is not reset here.
 */
#include "solver/BeamPass.h"

#include "solver/VisitedSet.h"

#include <algorithm>

namespace solver {

namespace {

// Past this many levels a line is wandering, not winning.
constexpr int kMaxLevels = 1500;

} // namespace

// All four arguments are held by reference and must outlive the pass. That includes the clock: a
// lambda converted to std::function in the call itself would be gone before run uses it.
BeamPass::BeamPass(SearchBoard& board, const Budget& budget, Result& result, const std::function<double()>& elapsed)
    : m_board(board), m_budget(budget), m_result(result), m_elapsed(elapsed)
{
}

// The shifts rank the criteria, so a later one normally matters only when the earlier ones tie.
// With 3 breaks, 12 movable cards, 8 runs left and 1 empty column, breaks becomes 2 and the score
// is 131072 - 3072 + 128 - 1 = 128127.
int64_t BeamPass::disorder(const SearchBoard& b)
{
    int breaks = 0;
    int movable = 0;
    int empty = 0;
    for (int c = 0; c < SearchBoard::kColumns; ++c) {
        const int n = b.length(c);
        if (n == 0) {
            ++empty;
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const uint8_t card = b.card(c, i);
            if (!SearchBoard::open(card))
                breaks += 2;
            else if (i > 0 && !SearchBoard::linked(b.card(c, i - 1), card))
                ++breaks;
        }
        movable += b.topRun(c);
    }
    breaks -= empty;
    return (int64_t(breaks) << 16) - (movable << 8) + (b.runsLeft() << 4) - empty;
}

// The node limit is tested on every call, against the running total in the result. Cancellation
// and the clock are polled only when that total is a multiple of 1024, so a stop may come up to
// 1023 nodes late.
bool BeamPass::outOfBudget(uint64_t nodeLimit, double msLimit) const
{
    if (nodeLimit && m_result.nodes >= nodeLimit)
        return true;
    if ((m_result.nodes & 1023) != 0)
        return false;
    return m_budget.cancelled() || (msLimit > 0 && m_elapsed() >= msLimit);
}

// The winning move has no entry in m_steps yet, so it comes in separately and goes first. The walk
// stops at the root, which is its own parent and holds no move. The line is gathered last move
// first, hence the reversed copy.
void BeamPass::writeLine(uint32_t step, const Candidate& last)
{
    MoveList line;
    line.push_back(last.count == 0 ? Move::deal() : Move::run(last.from, last.count, last.to));
    for (uint32_t s = step; m_steps[s].parent != s; s = m_steps[s].parent) {
        const Step& st = m_steps[s];
        line.push_back(st.count == 0 ? Move::deal() : Move::run(st.from, st.count, st.to));
    }
    m_result.moves.assign(line.rbegin(), line.rend());
}

// DeadEnd means that no kept board is left or the level cap was reached; it does not prove the
// deal unwinnable.
BeamPass::End BeamPass::run(int width, uint64_t nodeLimit, double msLimit)
{
    const SearchBoard::Snapshot start = m_board.snapshot();
    VisitedSet seen(m_budget.boards);
    seen.insert(m_board.key());
    m_steps.assign(1, {0, 0, 0, 0});
    m_level.assign(1, {0, start});
    End end = End::DeadEnd;
    for (int level = 0; level < kMaxLevels && !m_level.empty() && end == End::DeadEnd; ++level) {
        m_children.clear();
        for (const Kept& kept : m_level) {
            m_board.restore(kept.board);
            m_moves.clear();
            MoveGenerator::useful(m_board, m_moves);
            for (const Candidate& m : m_moves) {
                if (m.count == 0)
                    m_board.deal();
                else
                    m_board.moveRun(m.from, m.count, m.to);
                ++m_result.nodes;
                // The win is tested before the budget, so a win on the very last permitted node
                // still counts.
                if (m_board.won()) {
                    writeLine(kept.step, m);
                    end = End::Won;
                    break;
                }
                if (outOfBudget(nodeLimit, msLimit)) {
                    end = End::OutOfBudget;
                    break;
                }
                VisitedSet::Insert inserted = seen.insert(m_board.key());
                if (inserted == VisitedSet::Insert::Full) {
                    // Only this pass's pruning relies on the table: start it afresh and go on.
                    seen.clear();
                    // The board that found the table full must be inserted again, or it would be
                    // lost from the next level.
                    inserted = seen.insert(m_board.key());
                }
                if (inserted == VisitedSet::Insert::Added) {
                    m_children.push_back({disorder(m_board), kept.step, static_cast<uint32_t>(m_children.size()),
                                          m.from, m.count, m.to, static_cast<uint8_t>(m_board.dealsLeft()),
                                          m_board.snapshot()});
                }
                m_board.undo();
            }
            if (end != End::DeadEnd)
                break;
        }
        if (end != End::DeadEnd)
            break;
        // The best `width` of each stock group go on to the next level.
        m_order.resize(m_children.size());
        for (uint32_t i = 0; i < m_order.size(); ++i)
            m_order[i] = i;
        // The generation number is unique, so no two children compare equal and the result is
        // repeatable although std::sort is not stable.
        std::sort(m_order.begin(), m_order.end(), [&](uint32_t x, uint32_t y) {
            const Child& a = m_children[x];
            const Child& b = m_children[y];
            if (a.group != b.group)
                return a.group < b.group;
            return a.score != b.score ? a.score < b.score : a.order < b.order;
        });
        m_level.clear();
        int inGroup = 0;
        for (size_t i = 0; i < m_order.size(); ++i) {
            const Child& c = m_children[m_order[i]];
            // Counts the place within the group, from 0. With width 2 and sorted groups 0, 0, 0, 1
            // the places are 0, 1, 2, 0, so only the third child is dropped.
            inGroup = i > 0 && m_children[m_order[i - 1]].group == c.group ? inGroup + 1 : 0;
            if (inGroup >= width)
                continue;
            // The size is read before the push below, so it is the index that this child's step is
            // about to get.
            m_level.push_back({static_cast<uint32_t>(m_steps.size()), c.board});
            m_steps.push_back({c.parent, c.from, c.count, c.to});
        }
    }
    // A win or a spent budget breaks out with the last move still on the board; this puts the
    // starting position back.
    m_board.restore(start);
    return end;
}

} // namespace solver
