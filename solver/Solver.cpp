#include "solver/Solver.h"

#include "solver/BeamPass.h"
#include "solver/LineShortener.h"
#include "solver/SearchBoard.h"
#include "solver/SearchPass.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>

namespace solver {

namespace {

// The breadth-limited pass's widths: each twice the one before. One and two suits need fewer boards a level.
// A wider pass costs more and finds shorter lines; when any line will do, the narrower widths and the
// heavier face-down weight decide sooner (and keep the deals --winnable has always drawn).
constexpr int kFirstWidth = 40;
constexpr int kFirstWidthFewSuits = 20;
constexpr int kFirstWidthAnyLine = 25;
constexpr int kFirstWidthFewSuitsAnyLine = 5;
constexpr int kLastWidth = 25 << 9;
// What the quick depth-first passes may spend together (about 15 ms).
constexpr uint64_t kQuickNodes = 40000;

int suitsIn(const Position& position)
{
    int seen = 0;
    auto add = [&](const std::vector<Card>& cards) {
        for (const Card& c : cards)
            seen |= 1 << c.suit;
    };
    for (const auto& column : position.columns)
        add(column);
    for (const auto& pile : position.stock)
        add(pile);
    return __builtin_popcount(static_cast<unsigned>(seen));
}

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

size_t Solver::tableEntries(const Budget& budget)
{
    if (budget.boards)
        return budget.boards;
    // A board entered takes one entry at most; the search enters a few million a second.
    constexpr double kNodesPerMs = 4000;
    constexpr size_t kBytesPerEntry = 43; // slots of 16 bytes, at most three quarters full after doubling
    size_t entries = SIZE_MAX;
    if (budget.nodes)
        entries = static_cast<size_t>(std::min<uint64_t>(budget.nodes, SIZE_MAX));
    if (budget.milliseconds > 0)
        entries = std::min(entries, static_cast<size_t>(budget.milliseconds * kNodesPerMs));
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    const size_t memory = pages > 0 && pageSize > 0 ? size_t(pages) * size_t(pageSize) : size_t(1) << 30;
    entries = std::min(entries, memory / 4 / kBytesPerEntry);
    return std::max(entries, size_t(1) << 16);
}

Result Solver::solve(const Position& position, const Budget& given)
{
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const std::function<double()> elapsed = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    };

    Result result;
    Budget budget = given;
    budget.boards = tableEntries(given);
    if (playable(position)) {
        SearchBoard board(position);
        if (board.won()) {
            result.outcome = Outcome::Won;
        } else {
            const int suits = suitsIn(position);
            SearchPass pass(board, budget, result, elapsed);
            auto decided = [&](PassEnd end) {
                if (end == PassEnd::Won)
                    result.outcome = Outcome::Won;
                else if (end == PassEnd::Exhausted)
                    result.outcome = Outcome::Lost;
                return end != PassEnd::Incomplete;
            };
            // Quick passes that allow one move without progress at a time and give up on a deal's line after
            // a share of nodes (the second with ten times the share): at one and two suits they decide
            // nearly every deal in milliseconds (or not at all: they stop at kQuickNodes); at four they would
            // spend the budget on one corner.
            bool done = false;
            if (suits <= 2) {
                Budget quickBudget = budget;
                quickBudget.nodes = budget.nodes ? std::min(budget.nodes, kQuickNodes) : kQuickNodes;
                SearchPass quick(board, quickBudget, result, elapsed);
                for (const PassLimits& limits : {PassLimits{1, 20000, 3}, PassLimits{1, 200000, 3}}) {
                    const PassEnd end = quick.run(limits);
                    if (end == PassEnd::OutOfBudget)
                        break;
                    if ((done = decided(end)))
                        break;
                }
                result.tableResets += quick.tableResets();
            }
            const auto spent = [&] { return (budget.nodes && result.nodes >= budget.nodes) || budget.cancelled(); };
            const auto beamLimits = [&](uint64_t& nodeLimit, double& msLimit) {
                const uint64_t nodesLeft = budget.nodes - std::min(budget.nodes, result.nodes);
                nodeLimit = budget.nodes ? result.nodes + nodesLeft * 3 / 4 : 0;
                const double now = elapsed();
                msLimit = budget.milliseconds > 0 ? now + std::max(0.0, budget.milliseconds - now) * 3 / 4 : 0;
            };
            // The quick passes' lines wander: one breadth-limited pass looks for a shorter one.
            if (done && result.outcome == Outcome::Won && !budget.anyLine && !spent()) {
                const MoveList quickLine = result.moves;
                uint64_t nodeLimit = 0;
                double msLimit = 0;
                beamLimits(nodeLimit, msLimit);
                result.moves.clear();
                BeamPass shorter(board, budget, result, elapsed);
                if (shorter.run(kFirstWidthFewSuits, nodeLimit, msLimit) != BeamPass::End::Won ||
                    result.moves.size() >= quickLine.size())
                    result.moves = quickLine;
            }
            // The breadth-limited pass, wider each time, with three quarters of the budget.
            if (!done && !spent()) {
                uint64_t nodeLimit = 0;
                double msLimit = 0;
                beamLimits(nodeLimit, msLimit);
                BeamPass beam(board, budget, result, elapsed, budget.anyLine ? 2 : 1);
                const int first = budget.anyLine ? (suits <= 2 ? kFirstWidthFewSuitsAnyLine : kFirstWidthAnyLine)
                                                 : (suits <= 2 ? kFirstWidthFewSuits : kFirstWidth);
                for (int width = first; width <= kLastWidth && !done; width *= 2) {
                    const BeamPass::End end = beam.run(width, nodeLimit, msLimit);
                    if (end == BeamPass::End::Won) {
                        result.outcome = Outcome::Won;
                        done = true;
                    } else if (end == BeamPass::End::OutOfBudget) {
                        break;
                    }
                }
            }
            if (!done && !spent())
                decided(pass.run(PassLimits{-1, 0, 3, true}));
            result.tableResets += pass.tableResets();
            // Again while it helps: a shorter line brings boards next to each other that were not before.
            for (size_t before = SIZE_MAX; result.outcome == Outcome::Won && result.moves.size() < before;) {
                before = result.moves.size();
                result.moves = LineShortener::shorten(board, result.moves);
            }
        }
    }
    result.milliseconds = elapsed();
    return result;
}

} // namespace solver
