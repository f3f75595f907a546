/*
 * Gives the game table three functions that wrap the solver: how many layouts to draw, which of
 * them to deal, and whether a board is proved lost. Each search gets a node limit and a cancel
 * flag, so it can be cut short from outside.
 */
#include "app/SolverSetup.h"

#include "engine/Log.h"
#include "engine/SharedRandom.h"
#include "solver/Position.h"
#include "solver/Solver.h"
#include "solver/WinnableDeal.h"
#include "table/SolverLink.h"

namespace app {

namespace {

int layoutsToTry(const std::vector<int>& description)
{
    // The first number of the description is taken as the level, and an empty description counts
    // as level 1.
    return solver::WinnableDeal::limitsFor(description.empty() ? 1 : description[0]).layouts;
}

DealLayout pickLayout(std::vector<DealLayout> layouts, int level, bool emptyDeal, const std::atomic<bool>& cancel)
{
    const uint64_t nodes = solver::WinnableDeal::limitsFor(level).nodesPerLayout;
    const solver::WinnableDeal::Drawn drawn = solver::WinnableDeal::pick(std::move(layouts), emptyDeal, nodes, &cancel);
    // A cancelled search says nothing reliable about the layouts, so it is not logged, but the
    // caller still gets a layout.
    if (cancel.load())
        return drawn.layout;
    if (drawn.proved) {
        engine::logf("winnable deal: proved after %d layouts, %llu nodes", drawn.layouts,
                     static_cast<unsigned long long>(drawn.nodes));
    } else {
        engine::logf("winnable deal: none of %d layouts proved winnable within %llu nodes each; "
                     "dealing the last one (best effort)", drawn.layouts, static_cast<unsigned long long>(nodes));
    }
    return drawn.layout;
}

bool provedLost(const PosInfo& board, bool emptyDeal, const std::atomic<bool>& cancel)
{
    std::optional<solver::Position> position = solver::Position::fromBoard(board, emptyDeal);
    // False means "not proved lost", not "winnable": a board that gives no Position and any
    // outcome other than Lost end up the same.
    if (!position)
        return false;
    solver::Budget budget;
    budget.nodes = SolverSetup::kLostProofNodes;
    budget.cancel = &cancel;
    return solver::Solver::solve(*position, budget).outcome == solver::Outcome::Lost;
}

} // namespace

void SolverSetup::install(const AppOptions& options)
{
    SolverLink::setForced(options.winnable);
    SolverLink::link({layoutsToTry, pickLayout, provedLost});
}

} // namespace app
