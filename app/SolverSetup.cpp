/*
 * Adapts the solver to the callbacks the game table calls: how many layouts to draw, which one to
 * deal, whether a board is lost, and a winning line from a board. The install step hands them over
 * after setting the two switches from the options. Every search here gets a node limit and the
 * caller's cancel flag, and an answer counts only when the solver proves it.
 */
#include "app/SolverSetup.h"

#include "engine/Log.h"
#include "engine/SharedRandom.h"
#include "solver/Position.h"
#include "solver/Replay.h"
#include "solver/Solver.h"
#include "solver/WinnableDeal.h"
#include "table/SolverLink.h"

namespace app {

namespace {

// The first number of the description is the level; an empty description counts as level 1.
int layoutsToTry(const std::vector<int>& description)
{
    return solver::WinnableDeal::limitsFor(description.empty() ? 1 : description[0]).layouts;
}

DealLayout pickLayout(std::vector<DealLayout> layouts, int level, bool emptyDeal, const std::atomic<bool>& cancel)
{
    const uint64_t nodes = solver::WinnableDeal::limitsFor(level).nodesPerLayout;
    const solver::WinnableDeal::Drawn drawn = solver::WinnableDeal::pick(std::move(layouts), emptyDeal, nodes, &cancel);
    // After a cancel the layout is returned without a log line, because a search cut short says
    // nothing about the deals.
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

// False means "not proved lost", never "winnable": a board that does not convert and every outcome
// other than Lost end up here alike.
bool provedLost(const PosInfo& board, bool emptyDeal, const std::atomic<bool>& cancel)
{
    std::optional<solver::Position> position = solver::Position::fromBoard(board, emptyDeal);
    if (!position)
        return false;
    solver::Budget budget;
    budget.nodes = SolverSetup::kLostProofNodes;
    budget.cancel = &cancel;
    return solver::Solver::solve(*position, budget).outcome == solver::Outcome::Lost;
}

SolverLine findLine(const PosInfo& board, bool emptyDeal, uint64_t nodes, const std::atomic<bool>& cancel)
{
    SolverLine line;
    // Set before the first early return, so each result carries the key of the board it was
    // computed for.
    line.start = SolverLine::keyOf(board);
    std::optional<solver::Position> position = solver::Position::fromBoard(board, emptyDeal);
    if (!position)
        return line;
    solver::Budget budget;
    budget.nodes = nodes;
    budget.cancel = &cancel;
    const solver::Result result = solver::Solver::solve(*position, budget);
    if (result.outcome == solver::Outcome::Lost) {
        line.verdict = SolverLine::Verdict::Lost;
        return line;
    }
    if (result.outcome != solver::Outcome::Won)
        return line;
    // Played through the game's own rules, noting the board before each step: a line that does not replay
    // is no line.
    auto copy = PosInfo::create();
    copy->setPosInfo(&board);
    for (const solver::Move& m : result.moves) {
        // The key is taken before the step is played, so boards[i] is the position in which
        // steps[i] applies. Three moves give three boards; the final position is not recorded.
        line.boards.push_back(SolverLine::keyOf(*copy));
        if (!solver::Replay::play(*copy, emptyDeal, {m}).legal) {
            engine::logf("solver line: a step does not replay; no line shown");
            // A fresh value drops the boards and steps gathered so far and keeps only the start
            // key.
            return SolverLine{SolverLine::Verdict::Unknown, {}, {}, line.start};
        }
        line.steps.push_back(m.kind == solver::Move::Kind::Deal ? SolverLine::Step{true, -1, 0, -1}
                                                               : SolverLine::Step{false, m.from, m.count, m.to});
    }
    line.verdict = SolverLine::Verdict::Won;
    return line;
}

} // namespace

void SolverSetup::install(const AppOptions& options)
{
    SolverLink::setForced(options.winnable);
    SolverLink::setHintForced(options.solverHint);
    SolverLink::link({layoutsToTry, pickLayout, provedLost, findLine});
}

} // namespace app
