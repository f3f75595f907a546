#pragma once
// Winnable deals on request: layouts for a deal description drawn one after another from the game's random
// source until the solver proves one winnable. Node budgets only, so the same source gives the same deal on
// any machine. When no layout is proved within the attempts (it happens at four suits) the last one drawn is
// dealt all the same: best effort.
#include "rules/RandomLayout.h"
#include "solver/Solver.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace solver {

class WinnableDeal {
public:
    struct Limits {
        uint64_t nodesPerLayout = 0;
        int layouts = 0;
    };
    struct Drawn {
        DealLayout layout;
        int layouts = 0;    // drawn, the dealt one included
        bool proved = false; // the dealt layout is proved winnable
        uint64_t nodes = 0;  // spent in all
    };

    // What keeps a new deal instant on this machine (about 2.5 million nodes a second): at one and two
    // suits 25,000 nodes for each of up to 10 layouts (at most about 0.1 s); at four suits, where a proof
    // within 200,000 nodes comes for about one deal in twenty, 200,000 for each of up to 5 (about 0.4 s).
    static Limits limitsFor(int level);

    static Drawn draw(const std::vector<int>& description, bool emptyDeal, const std::function<uint32_t()>& next32);
    static Drawn draw(const std::vector<int>& description, bool emptyDeal, const std::function<uint32_t()>& next32,
                      const Limits& limits);
};

} // namespace solver
