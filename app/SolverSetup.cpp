#include "app/SolverSetup.h"

#include "engine/Log.h"
#include "engine/SharedRandom.h"
#include "solver/Position.h"
#include "solver/Solver.h"
#include "solver/WinnableDeal.h"
#include "table/SolverLink.h"

namespace app {

namespace {

DealLayout winnableLayout(const std::vector<int>& description, bool emptyDeal)
{
    const solver::WinnableDeal::Drawn drawn =
        solver::WinnableDeal::draw(description, emptyDeal, [] { return engine::SharedRandom::next(); });
    if (drawn.proved) {
        engine::logf("winnable deal: proved after %d layouts, %llu nodes", drawn.layouts,
                     static_cast<unsigned long long>(drawn.nodes));
    } else {
        engine::logf("winnable deal: none of %d layouts proved winnable within %llu nodes each; "
                     "dealing the last one (best effort)", drawn.layouts,
                     static_cast<unsigned long long>(
                         solver::WinnableDeal::limitsFor(description.empty() ? 1 : description[0]).nodesPerLayout));
    }
    return drawn.layout;
}

bool provedLost(const PosInfo& board, bool emptyDeal)
{
    std::optional<solver::Position> position = solver::Position::fromBoard(board, emptyDeal);
    if (!position)
        return false;
    solver::Budget budget;
    budget.nodes = SolverSetup::kLostProofNodes;
    return solver::Solver::solve(*position, budget).outcome == solver::Outcome::Lost;
}

} // namespace

void SolverSetup::install(const AppOptions& options)
{
    SolverLink::setForced(options.winnable);
    SolverLink::link({winnableLayout, provedLost});
}

} // namespace app
