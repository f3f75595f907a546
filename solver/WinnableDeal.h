#pragma once
// Winnable deals on request: layouts for a deal description drawn one after another from the game's random
// source until the solver proves one winnable. Node budgets only, so the same source gives the same deal on
// any machine. When no layout is proved within the attempts (it happens at four suits) the last one drawn is
// dealt all the same: best effort.
#include "rules/RandomLayout.h"
#include "solver/Solver.h"

#include <atomic>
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

    // At one and two suits 25,000 nodes for each of up to 10 layouts (at most about 0.1 s here); at four
    // suits, where the breadth-limited pass proves nineteen deals in twenty within about 300,000 nodes,
    // 800,000 for each of up to 4 (about 0.12 s for most deals, 3 s at worst). Searched off the game thread.
    static Limits limitsFor(int level);

    static Drawn draw(const std::vector<int>& description, bool emptyDeal, const std::function<uint32_t()>& next32);
    static Drawn draw(const std::vector<int>& description, bool emptyDeal, const std::function<uint32_t()>& next32,
                      const Limits& limits);
    // The same over layouts drawn beforehand, in their order; stops at once, unproved, when `cancel` is set.
    static Drawn pick(std::vector<DealLayout> layouts, bool emptyDeal, uint64_t nodesPerLayout,
                      const std::atomic<bool>* cancel);

private:
    static void tryLayout(Drawn& drawn, bool emptyDeal, uint64_t nodes, const std::atomic<bool>* cancel);
};

} // namespace solver
