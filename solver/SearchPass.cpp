#include "solver/SearchPass.h"

#include "solver/VisitedSet.h"

namespace solver {

SearchPass::SearchPass(SearchBoard& board, const Budget& budget, Result& result,
                       const std::function<double()>& elapsed)
    : m_board(board), m_budget(budget), m_result(result), m_elapsed(elapsed)
{
}

bool SearchPass::outOfBudget() const
{
    if (m_budget.nodes && m_result.nodes >= m_budget.nodes)
        return true;
    if ((m_result.nodes & 1023) != 0)
        return false;
    return m_budget.cancelled() || (m_budget.milliseconds > 0 && m_elapsed() >= m_budget.milliseconds);
}

PassEnd SearchPass::run(const PassLimits& limits)
{
    m_exact = limits.exact;
    VisitedSet seen(m_budget.boards);
    seen.insert(m_board.key(m_exact));
    m_moves.clear();
    m_frames.clear();
    m_segments.clear();
    bool cut = !m_exact;
    expand(0, m_board.key(m_exact));
    while (!m_frames.empty()) {
        Frame& frame = m_frames.back();
        if (frame.next == frame.end) {
            popFrame();
            continue;
        }
        const Candidate m = m_moves[frame.next++];
        if (!m.progress && limits.maxIdle >= 0 && frame.idle >= limits.maxIdle) {
            cut = true;
            continue;
        }
        const int idle = m.progress ? 0 : frame.idle + 1;
        if (m.count == 0)
            m_board.deal();
        else
            m_board.moveRun(m.from, m.count, m.to);
        ++m_result.nodes;
        if (m_board.won()) {
            for (const Frame& f : m_frames) {
                const Candidate& c = m_moves[f.next - 1];
                m_result.moves.push_back(c.count == 0 ? Move::deal() : Move::run(c.from, c.count, c.to));
            }
            m_board.undo();
            unwind();
            return PassEnd::Won;
        }
        if (outOfBudget()) {
            m_board.undo();
            unwind();
            return PassEnd::OutOfBudget;
        }
        const SearchBoard::Key key = m_board.key(m_exact);
        VisitedSet::Insert inserted = seen.insert(key);
        if (inserted == VisitedSet::Insert::Full) {
            // A full table forgets all but the boards of the current line: the line still never runs in
            // a circle, so the search stays complete (and a loss proved), only slower from here on.
            ++m_resets;
            seen.clear();
            for (const Frame& f : m_frames)
                seen.insert(f.key);
            inserted = seen.insert(key);
            if (inserted == VisitedSet::Insert::Full) {
                // The line alone fills the table: going on could run in a circle.
                m_board.undo();
                unwind();
                return PassEnd::OutOfBudget;
            }
        }
        if (inserted == VisitedSet::Insert::Present) {
            m_board.undo();
            continue;
        }
        expand(idle, key);
        if (m.count == 0 && limits.dealNodes) {
            uint64_t limit = limits.dealNodes;
            for (int d = 0; d < m_board.dealsLeft() && limit < (uint64_t(1) << 50); ++d)
                limit *= limits.growth;
            m_segments.push_back({m_frames.size() - 2, m_result.nodes + limit});
        }
        // The outermost deal whose line has spent its share is given up. Deal points next to it are much
        // the same, so the search goes back a quarter of the way to the deal before it.
        for (size_t k = 0; k < m_segments.size(); ++k) {
            if (m_result.nodes < m_segments[k].endNodes)
                continue;
            cut = true;
            const size_t previous = k > 0 ? m_segments[k - 1].frame : 0;
            const size_t back = previous + (m_segments[k].frame - previous) * 3 / 4;
            while (m_frames.size() > back + 1)
                popFrame();
            break;
        }
    }
    return cut ? PassEnd::Incomplete : PassEnd::Exhausted;
}

void SearchPass::expand(int idle, const SearchBoard::Key& key)
{
    const size_t begin = m_moves.size();
    MoveGenerator::generate(m_board, m_moves, m_exact);
    // Insertion sort: a board has a few dozen moves at most, and equal scores keep their order.
    for (size_t i = begin + 1; i < m_moves.size(); ++i) {
        const Candidate c = m_moves[i];
        size_t j = i;
        for (; j > begin && m_moves[j - 1].score < c.score; --j)
            m_moves[j] = m_moves[j - 1];
        m_moves[j] = c;
    }
    m_frames.push_back({begin, m_moves.size(), begin, idle, key});
}

void SearchPass::popFrame()
{
    m_moves.resize(m_frames.back().begin);
    m_frames.pop_back();
    if (!m_frames.empty())
        m_board.undo();
    while (!m_segments.empty() && m_segments.back().frame + 1 >= m_frames.size())
        m_segments.pop_back();
}

void SearchPass::unwind()
{
    for (size_t i = 1; i < m_frames.size(); ++i)
        m_board.undo();
    m_frames.clear();
    m_segments.clear();
}

} // namespace solver
