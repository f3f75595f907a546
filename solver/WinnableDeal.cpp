#include "solver/WinnableDeal.h"

#include "solver/ClassicDeal.h"

namespace solver {

WinnableDeal::Limits WinnableDeal::limitsFor(int level)
{
    if (level >= 3)
        return {200000, 5};
    return {25000, 10};
}

WinnableDeal::Drawn WinnableDeal::draw(const std::vector<int>& description, bool emptyDeal,
                                       const std::function<uint32_t()>& next32)
{
    return draw(description, emptyDeal, next32, limitsFor(description.empty() ? 1 : description[0]));
}

WinnableDeal::Drawn WinnableDeal::draw(const std::vector<int>& description, bool emptyDeal,
                                       const std::function<uint32_t()>& next32, const Limits& limits)
{
    Drawn drawn;
    Budget budget;
    budget.nodes = limits.nodesPerLayout;
    do {
        drawn.layout = RandomLayout::make(description, next32);
        ++drawn.layouts;
        // The layout as the table lays it down, on a board of its own.
        std::optional<Position> position = Position::fromBoard(*ClassicDeal::boardOf(drawn.layout), emptyDeal);
        if (!position)
            continue;
        const Result result = Solver::solve(*position, budget);
        drawn.nodes += result.nodes;
        drawn.proved = result.outcome == Outcome::Won;
    } while (!drawn.proved && drawn.layouts < limits.layouts);
    return drawn;
}

} // namespace solver
