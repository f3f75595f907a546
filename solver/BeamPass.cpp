/*
 * Searches a card board for a winning line level by level, scoring each board by how broken its
 * columns are. run tries the generated moves on each kept board, skips boards already in the
 * visited table and puts the rest in a bounded heap per number of stock deals left. The sorted
 * heaps become the next level, and each survivor records a step pointing to its parent, which
 * writeLine follows back on a win.
 */
#include "solver/BeamPass.h"

#include "solver/VisitedSet.h"

#include <algorithm>

namespace solver {

namespace {

// Past this many levels a line is wandering, not winning.
constexpr int kMaxLevels = 1500;

} // namespace

// Board, budget, result and clock are held by reference, so they must outlive the pass.
BeamPass::BeamPass(SearchBoard& board, const Budget& budget, Result& result, const std::function<double()>& elapsed,
                   int downWeight)
    : m_board(board), m_budget(budget), m_result(result), m_elapsed(elapsed), m_downWeight(downWeight)
{
}

int64_t BeamPass::columnDisorder(const SearchBoard& b, int c, int downWeight)
{
    const int n = b.length(c);
    // An empty column cancels one whole break (65536); the extra 1 is the weakest tie-break.
    if (n == 0)
        return -(int64_t(1) << 16) - 1;
    int breaks = 0;
    int runStart = 0; // where the movable top run begins
    for (int i = 0; i < n; ++i) {
        const uint8_t card = b.card(c, i);
        if (!SearchBoard::open(card)) {
            breaks += downWeight;
            runStart = i + 1;
        } else if (i > 0 && !SearchBoard::linked(b.card(c, i - 1), card)) {
            ++breaks;
            runStart = i;
        }
    }
    // Three open cards with only the first two linked give one break and one movable card: 65536 -
    // 256 = 65280. All three linked give -768.
    return (int64_t(breaks) << 16) - (int64_t(n - runStart) << 8);
}

int64_t BeamPass::disorder(const SearchBoard& b, int downWeight)
{
    int64_t sum = int64_t(b.runsLeft()) << 4;
    for (int c = 0; c < SearchBoard::kColumns; ++c)
        sum += columnDisorder(b, c, downWeight);
    return sum;
}

bool BeamPass::outOfBudget(uint64_t nodeLimit, double msLimit) const
{
    // Tested at each call, while cancelling and the clock are looked at only when the node count
    // is a multiple of 1024. The count is not reset by run, so nodes already in the result use up
    // the limit too.
    if (nodeLimit && m_result.nodes >= nodeLimit)
        return true;
    if ((m_result.nodes & 1023) != 0)
        return false;
    return m_budget.cancelled() || (msLimit > 0 && m_elapsed() >= msLimit);
}

void BeamPass::writeLine(uint32_t step, const Candidate& last)
{
    MoveList line;
    line.push_back(last.count == 0 ? Move::deal() : Move::run(last.from, last.count, last.to));
    // The root is its own parent, which ends the walk before its dummy step is written. Moves are
    // gathered last to first, hence the reversed copy.
    for (uint32_t s = step; m_steps[s].parent != s; s = m_steps[s].parent) {
        const Step& st = m_steps[s];
        line.push_back(st.count == 0 ? Move::deal() : Move::run(st.from, st.count, st.to));
    }
    m_result.moves.assign(line.rbegin(), line.rend());
}

BeamPass::End BeamPass::run(int width, uint64_t nodeLimit, double msLimit)
{
    const SearchBoard::Snapshot start = m_board.snapshot();
    VisitedSet seen(m_budget.boards);
    seen.insert(m_board.key());
    m_steps.assign(1, {0, 0, 0, 0});
    m_level.assign(1, {0, start});
    // The best `width` children of each stock group, each group a heap with its worst child on top, so only
    // a child that may be kept is copied.
    const auto worse = [](const Child& a, const Child& b) {
        return a.score != b.score ? a.score < b.score : a.order < b.order;
    };
    // Also what is returned when the level cap is reached, so it means no win was found, not that
    // none exists.
    End end = End::DeadEnd;
    for (int level = 0; level < kMaxLevels && !m_level.empty() && end == End::DeadEnd; ++level) {
        for (auto& group : m_groups)
            group.clear();
        uint32_t order = 0;
        for (const Kept& kept : m_level) {
            m_board.restore(kept.board);
            // A move changes two columns: the others' share of the score is the parent's.
            int64_t columns[SearchBoard::kColumns];
            int64_t parent = 0;
            for (int c = 0; c < SearchBoard::kColumns; ++c)
                parent += columns[c] = columnDisorder(m_board, c, m_downWeight);
            m_moves.clear();
            MoveGenerator::useful(m_board, m_moves);
            for (const Candidate& m : m_moves) {
                if (m.count == 0)
                    m_board.deal();
                else
                    m_board.moveRun(m.from, m.count, m.to);
                ++m_result.nodes;
                // Tested before the budget, so a win on the last allowed node still counts.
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
                    inserted = seen.insert(m_board.key());
                }
                if (inserted == VisitedSet::Insert::Added) {
                    std::vector<Child>& group = m_groups[static_cast<size_t>(m_board.dealsLeft())];
                    // A deal is scored afresh. Moving the odd card of a 65280 column to an empty
                    // one changes the sum by -65280 + 65537 - 512 - 256 = -511. Runs left are
                    // added here because the parent sum omits them.
                    const int64_t score =
                        m.count == 0 ? disorder(m_board, m_downWeight)
                                     : parent - columns[m.from] - columns[m.to] + columnDisorder(m_board, m.from, m_downWeight) +
                                           columnDisorder(m_board, m.to, m_downWeight) + (int64_t(m_board.runsLeft()) << 4);
                    const Child child{score, kept.step, order++, m.from, m.count, m.to, {}};
                    if (group.size() < static_cast<size_t>(width)) {
                        group.push_back(child);
                        group.back().board = m_board.snapshot();
                        std::push_heap(group.begin(), group.end(), worse);
                    } else if (worse(child, group.front())) {
                        std::pop_heap(group.begin(), group.end(), worse);
                        group.back() = child;
                        group.back().board = m_board.snapshot();
                        std::push_heap(group.begin(), group.end(), worse);
                    }
                }
                m_board.undo();
            }
            if (end != End::DeadEnd)
                break;
        }
        if (end != End::DeadEnd)
            break;
        m_level.clear();
        for (auto& group : m_groups) {
            std::sort_heap(group.begin(), group.end(), worse);
            for (const Child& c : group) {
                // The size before the push is the index the new step gets; steps are only
                // appended, so parent indices stay valid.
                m_level.push_back({static_cast<uint32_t>(m_steps.size()), c.board});
                m_steps.push_back({c.parent, c.from, c.count, c.to});
            }
        }
    }
    // A win or a spent budget leaves the loops with the last move still applied.
    m_board.restore(start);
    return end;
}

} // namespace solver
