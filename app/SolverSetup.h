#pragma once
// Links the solver into the game table: winnable Classic deals and the knowing hint, on with --winnable or the
// settings key; the solver's hint (winning lines for the hint, the demo and the verdict), on with
// --solver-hint or its settings key.
#include "app/AppOptions.h"

namespace app {

class SolverSetup {
public:
    // Nodes the knowing hint may spend on proving a position lost (about 40 ms here); only a proof counts.
    static constexpr uint64_t kLostProofNodes = 100000;

    static void install(const AppOptions& options);
};

} // namespace app
