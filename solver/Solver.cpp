#include "solver/Solver.h"

#include "solver/SearchBoard.h"
#include "solver/SearchPass.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace solver {

namespace {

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
    const std::function<double()> elapsed = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    };

    Result result;
    if (playable(position)) {
        SearchBoard board(position);
        if (board.won()) {
            result.outcome = Outcome::Won;
        } else {
            // The iterative budget: quick passes that allow one move without progress at a time and give up
            // on a deal's line after a share of nodes (the second pass with ten times the share), then one
            // pass that tries everything and so can prove a loss.
            const PassLimits passes[] = {{1, 20000, 3}, {1, 200000, 3}, {-1, 0, 3}};
            SearchPass pass(board, budget, result, elapsed);
            for (const PassLimits& limits : passes) {
                const PassEnd end = pass.run(limits);
                if (end == PassEnd::Won)
                    result.outcome = Outcome::Won;
                else if (end == PassEnd::Exhausted)
                    result.outcome = Outcome::Lost;
                if (end != PassEnd::Incomplete)
                    break;
            }
        }
    }
    result.milliseconds = elapsed();
    return result;
}

} // namespace solver
