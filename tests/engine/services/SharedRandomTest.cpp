/*
 * Checks that the shared generator behaves as a plain std::mt19937: after seeding, its draws match
 * a reference engine one for one, and seeding again restarts the sequence. A distribution fed
 * through generator() therefore deals the same value as one fed by the reference.
 */
#include "engine/SharedRandom.h"

#include <gtest/gtest.h>

TEST(SharedRandomTest, SeedGivesExactlyTheStandardSequence)
{
    for (uint32_t seed : { 0u, 42u, 4294967295u }) {
        engine::SharedRandom::seed(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(engine::SharedRandom::next(), reference()) << "seed " << seed << " draw " << i;
    }
    // Same seed, same deal: the generator's whole state is reset.
    engine::SharedRandom::seed(42);
    std::vector<uint32_t> first;
    for (int i = 0; i < 10; ++i)
        first.push_back(engine::SharedRandom::next());
    engine::SharedRandom::seed(42);
    std::uniform_int_distribution<int> deal(0, 103);
    std::mt19937 reference(42);
    EXPECT_EQ(deal(engine::SharedRandom::generator()), deal(reference));
    EXPECT_EQ(std::mt19937(42)(), first[0]);
}
