/*
 * Keeps one process-wide generator in a function-local static, seeded explicitly or on first use.
 */
#include "engine/SharedRandom.h"

namespace engine {

namespace {
struct SharedState {
    std::mt19937 generator;
    bool seeded = false;
};
SharedState& state()
{
    static SharedState s;
    return s;
}
} // namespace

std::mt19937& SharedRandom::generator()
{
    auto& s = state();
    if (!s.seeded) {
        std::random_device device;
        s.generator.seed(device());
        s.seeded = true;
    }
    return s.generator;
}

void SharedRandom::seed(uint32_t value)
{
    auto& s = state();
    s.generator.seed(value);
    // Stops generator() from replacing this sequence with a random one.
    s.seeded = true;
}

} // namespace engine
