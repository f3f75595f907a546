// The table's solver searches on their worker thread: a move or an undo drops the knowing hint's search, a
// new game drops the deal's, and the game thread never waits for a search to end.
#include "SolverTestSupport.h"

#include "engine/Director.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using solvertest::EndlessHooks;

class SolverThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EndlessHooks::cancelled = 0;
        EndlessHooks::link();
    }
    void TearDown() override
    {
        SolverLink::link({});
        SolverLink::setForced(false);
    }
};

TEST_F(SolverThreadTest, DroppingASearchStopsItAtOnce)
{
    auto board = PosInfo::create();
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<SolverLink::Search> search =
            round == 0 ? SolverLink::startClassicLayout(RandomLayout::classicDescription(3), true)
                       : SolverLink::startLostProof(*board, true);
        ASSERT_NE(search, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(search->done()) << "the search is still under way";
        search.reset();
        EXPECT_EQ(EndlessHooks::cancelled.load(), round + 1);
    }
}

// The table asks in its frames whether a search is done: the end of one wakes a loop that sleeps on a still
// table, or the deal would wait for the next touch.
TEST_F(SolverThreadTest, AnEndedSearchAsksForAFrame)
{
    SolverLink::link({[](const std::vector<int>&) { return 1; },
                      [](std::vector<DealLayout> layouts, int, bool, const std::atomic<bool>&) {
                          return std::move(layouts.back());
                      },
                      [](const PosInfo&, bool, const std::atomic<bool>&) { return false; },
                      [](const PosInfo&, bool, uint64_t, const std::atomic<bool>&) { return SolverLine(); }});
    engine::Director& director = engine::Director::getInstance();
    director.reset();
    std::unique_ptr<SolverLink::Search> search =
        SolverLink::startClassicLayout(RandomLayout::classicDescription(1), true);
    ASSERT_NE(search, nullptr);
    for (int i = 0; i < 5000 && !search->done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(search->done());
    search->takeLayout(); // the thread has ended
    EXPECT_TRUE(director.isFrameRequested());
    director.reset();
}

TEST_F(SolverThreadTest, OffTheSearchIsNotStarted)
{
    SolverLink::setForced(false);
    EXPECT_EQ(SolverLink::startClassicLayout(RandomLayout::classicDescription(1), true), nullptr);
    EXPECT_EQ(SolverLink::startLostProof(*PosInfo::create(), true), nullptr);
}

} // namespace
