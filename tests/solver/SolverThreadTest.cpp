// The table's solver searches on their worker thread: a move or an undo drops the knowing hint's search, a
// new game drops the deal's, and the game thread never waits for a search to end.
#include "SolverTestSupport.h"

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

TEST_F(SolverThreadTest, OffTheSearchIsNotStarted)
{
    SolverLink::setForced(false);
    EXPECT_EQ(SolverLink::startClassicLayout(RandomLayout::classicDescription(1), true), nullptr);
    EXPECT_EQ(SolverLink::startLostProof(*PosInfo::create(), true), nullptr);
}

} // namespace
