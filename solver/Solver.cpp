#include "solver/Solver.h"

#include "solver/SearchBoard.h"
#include "solver/VisitedSet.h"

#include <algorithm>
#include <chrono>

namespace solver {

namespace {

struct Candidate {
    int8_t from;
    int8_t count; // 0: a stock deal
    int8_t to;
    int score;
};

// Move ordering: what strong solitaire players do first. Completing a run, turning a card, emptying a column
// and building a same-suit run are progress; a move onto an empty column spends one; moving a run off a card
// it already lies on in rank only shuffles.
int scoreRun(const SearchBoard& b, int from, int count, int to, int runLength)
{
    const int n = b.length(from);
    const int rest = n - count;
    const uint8_t moved = b.card(from, rest);
    int score = 0;
    const bool ontoEmpty = b.length(to) == 0;
    if (!ontoEmpty && SearchBoard::suit(b.top(to)) == SearchBoard::suit(moved)) {
        score += 400 + 10 * count;
        if (b.topRun(to) + count >= Position::kRunLength)
            score += 10000;
    }
    if (rest == 0) {
        score += 700;
    } else {
        const uint8_t under = b.card(from, rest - 1);
        if (!SearchBoard::open(under))
            score += 1000 - 40 * b.hidden(from);
        else if (count < runLength)
            score -= 300; // splits a same-suit run
        else if (SearchBoard::rank(under) != SearchBoard::rank(moved) + 1)
            score += 150; // frees a card the run was only dealt onto
        else
            score -= 100;
    }
    if (ontoEmpty)
        score -= 500 + 20 * (runLength - count);
    return score;
}

void generate(const SearchBoard& b, std::vector<Candidate>& out)
{
    int firstEmpty = -1;
    for (int c = 0; c < SearchBoard::kColumns; ++c) {
        if (b.length(c) == 0) {
            firstEmpty = c;
            break;
        }
    }
    for (int from = 0; from < SearchBoard::kColumns; ++from) {
        const int run = b.topRun(from);
        if (run == 0)
            continue;
        const int topRank = SearchBoard::rank(b.top(from));
        for (int to = 0; to < SearchBoard::kColumns; ++to) {
            if (to == from || b.length(to) == 0)
                continue;
            const int count = SearchBoard::rank(b.top(to)) - topRank;
            if (count >= 1 && count <= run)
                out.push_back({int8_t(from), int8_t(count), int8_t(to), scoreRun(b, from, count, to, run)});
        }
        if (firstEmpty >= 0) {
            // Every empty column is the same place; a whole column moved onto one changes nothing.
            for (int count = 1; count <= run && count < b.length(from); ++count)
                out.push_back({int8_t(from), int8_t(count), int8_t(firstEmpty), scoreRun(b, from, count, firstEmpty, run)});
        }
    }
    if (b.canDeal())
        out.push_back({0, 0, 0, 50});
}

struct Frame {
    size_t begin;
    size_t end;
    size_t next;
};

bool playable(const Position& position)
{
    size_t cards = 0;
    for (const auto& column : position.columns)
        cards += column.size();
    for (const auto& pile : position.stock) {
        if (pile.size() > static_cast<size_t>(Position::kColumns))
            return false;
        cards += pile.size();
    }
    return cards + static_cast<size_t>(std::max(0, position.completedRuns)) * Position::kRunLength <= 104;
}

} // namespace

const char* outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::Unknown: break;
    }
    return "unknown";
}

Result Solver::solve(const Position& position, const Budget& budget)
{
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - started).count(); };

    Result result;
    if (!playable(position)) {
        result.milliseconds = elapsed();
        return result;
    }
    SearchBoard board(position);
    if (board.won()) {
        result.outcome = Outcome::Won;
        result.milliseconds = elapsed();
        return result;
    }

    VisitedSet seen(budget.boards);
    seen.insert(board.key());
    std::vector<Candidate> moves;
    std::vector<Frame> frames;
    auto expand = [&] {
        const size_t begin = moves.size();
        generate(board, moves);
        std::stable_sort(moves.begin() + static_cast<std::ptrdiff_t>(begin), moves.end(),
                         [](const Candidate& x, const Candidate& y) { return x.score > y.score; });
        frames.push_back({begin, moves.size(), begin});
    };
    expand();

    bool outOfBudget = false;
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next == frame.end) {
            moves.resize(frame.begin);
            frames.pop_back();
            if (!frames.empty())
                board.undo();
            continue;
        }
        const Candidate m = moves[frame.next++];
        if (m.count == 0)
            board.deal();
        else
            board.moveRun(m.from, m.count, m.to);
        ++result.nodes;
        if (board.won()) {
            result.outcome = Outcome::Won;
            for (const Frame& f : frames) {
                const Candidate& c = moves[f.next - 1];
                result.moves.push_back(c.count == 0 ? Move::deal() : Move::run(c.from, c.count, c.to));
            }
            break;
        }
        const VisitedSet::Insert inserted = seen.insert(board.key());
        if (inserted != VisitedSet::Insert::Added) {
            board.undo();
            if (inserted == VisitedSet::Insert::Full) {
                outOfBudget = true;
                break;
            }
            continue;
        }
        if ((budget.nodes && result.nodes >= budget.nodes) ||
            (budget.milliseconds > 0 && (result.nodes & 1023) == 0 && elapsed() >= budget.milliseconds)) {
            outOfBudget = true;
            break;
        }
        expand();
    }
    if (result.outcome != Outcome::Won && !outOfBudget)
        result.outcome = Outcome::Lost;
    result.milliseconds = elapsed();
    return result;
}

} // namespace solver
