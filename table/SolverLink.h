#pragma once
// The table's link to the solver, made by the app at start-up: the solver is built over the rules, so the
// table cannot depend on it. Winnable deals and the knowing hint are on with --winnable (for the run) or the
// settings key; off, or with nothing linked, deals and hints are exactly as without a solver.
#include "rules/PosInfo.h"
#include "rules/RandomLayout.h"

#include <functional>
#include <vector>

class SolverLink {
public:
    // In the engine's settings store; off unless set.
    static constexpr const char* kSettingsKey = "solverWinnableDeals";

    struct Hooks {
        // A Classic layout drawn from the shared random generator until one is proved winnable (or, when
        // none is within the budget, the last one drawn).
        std::function<DealLayout(const std::vector<int>& description, bool emptyDeal)> winnableLayout;
        // True only when no line of play from the board wins.
        std::function<bool(const PosInfo& board, bool emptyDeal)> provedLost;
    };

    static void link(Hooks hooks);
    static void setForced(bool on);
    static bool enabled();

    // The layout of a new Classic deal: proved winnable when enabled, else the game's own layout.
    static DealLayout classicLayout(const std::vector<int>& description, bool emptyDeal);
    // False when not enabled.
    static bool provedLost(const PosInfo& board, bool emptyDeal);
};
