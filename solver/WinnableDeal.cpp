/*
 * Tries layouts one after another on the solver until one is proved won or the attempts end. The
 * Drawn result is carried through the attempts: layouts and nodes add up, while the layout and its
 * proof are those of the latest attempt.
 */
#include "solver/WinnableDeal.h"

#include "solver/ClassicDeal.h"

namespace solver {

WinnableDeal::Limits WinnableDeal::limitsFor(int level)
{
    if (level >= 3)
        return {800000, 4};
    return {25000, 10};
}

WinnableDeal::Drawn WinnableDeal::draw(const std::vector<int>& description, bool emptyDeal,
                                       const std::function<uint32_t()>& next32)
{
    // The first number of the description is the level; an empty description counts as level 1, so
    // 25,000 nodes for each of up to 10 layouts.
    return draw(description, emptyDeal, next32, limitsFor(description.empty() ? 1 : description[0]));
}

WinnableDeal::Drawn WinnableDeal::draw(const std::vector<int>& description, bool emptyDeal,
                                       const std::function<uint32_t()>& next32, const Limits& limits)
{
    Drawn drawn;
    // The test comes last, so one layout is made and tried even with a limit of 0.
    do {
        drawn.layout = RandomLayout::make(description, next32);
        tryLayout(drawn, emptyDeal, limits.nodesPerLayout, nullptr);
    } while (!drawn.proved && drawn.layouts < limits.layouts);
    return drawn;
}

WinnableDeal::Drawn WinnableDeal::pick(std::vector<DealLayout> layouts, bool emptyDeal, uint64_t nodesPerLayout,
                                       const std::atomic<bool>* cancel)
{
    Drawn drawn;
    for (DealLayout& layout : layouts) {
        drawn.layout = std::move(layout);
        tryLayout(drawn, emptyDeal, nodesPerLayout, cancel);
        // A proof found counts even if `cancel` was set meanwhile; otherwise no further layout is
        // started.
        if (drawn.proved || (cancel && cancel->load()))
            break;
    }
    return drawn;
}

void WinnableDeal::tryLayout(Drawn& drawn, bool emptyDeal, uint64_t nodes, const std::atomic<bool>* cancel)
{
    ++drawn.layouts;
    // Cleared before the early return below: a layout that gives no position counts as tried but
    // unproved.
    drawn.proved = false;
    // The layout as the table lays it down, on a board of its own.
    std::optional<Position> position = Position::fromBoard(*ClassicDeal::boardOf(drawn.layout), emptyDeal);
    if (!position)
        return;
    Budget budget;
    budget.nodes = nodes;
    budget.anyLine = true;
    budget.cancel = cancel;
    const Result result = Solver::solve(*position, budget);
    drawn.nodes += result.nodes;
    drawn.proved = result.outcome == Outcome::Won;
}

} // namespace solver
