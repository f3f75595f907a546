/*
 * Checks node timers and actions by running a known number of frames and comparing when callbacks
 * fired or how far a node moved. Each test hangs a fresh node under the fixture's scene, schedules
 * on it and steps the loop. At the default frame length 60 frames make one second, and the
 * expected counts rest on that.
 */
#include "CoreFixture.h"

#include "engine/actions/MoveBy.h"

using namespace engine;
using coretest::CoreFixture;
using coretest::kFrame;

namespace {

class SchedulerTest : public CoreFixture {
protected:
    // Adds to the scene the fixture holds now, so a test that resets the director must replace
    // scene before calling this.
    RefPtr<Node> child()
    {
        auto node = Node::create();
        scene->addChild(node);
        return node;
    }
};

// A clock started again mid-beat: its first call after the given delay, then every interval; the wait the loop
// may sleep is that delay, not a whole interval.
TEST_F(SchedulerTest, AFirstDelayPlacesTheFirstCallThenTheIntervalFollows)
{
    auto node = child();
    std::vector<int> firedOnFrame;
    int frame = 0;
    node->schedule("clock", [&](float) { firedOnFrame.push_back(frame); }, 1.0f, 0.25f);
    EXPECT_NEAR(director().getScheduler().secondsUntilNextTimer(), 0.25, 1e-6);
    for (frame = 1; frame <= 150; ++frame)
        frames(1);
    // 0.25 s is 15 frames and each interval 60 more: 15, 75, 135. The next call, on frame 195,
    // lies past the 150 frames run.
    EXPECT_EQ(firedOnFrame, (std::vector<int>{15, 75, 135}));
}

// Over 600 frames the 1 s timer is due 10 times and the 0.1 s timer 100 times; rounding in the
// summed frame times must not shift a call to a neighbouring frame.
TEST_F(SchedulerTest, IntervalTimersKeepExactTimeOverManyFrames)
{
    auto node = child();
    std::vector<int> firedOnFrame;
    int frame = 0, tenths = 0;
    node->schedule("clock", [&](float) { firedOnFrame.push_back(frame); }, 1.0f);
    node->schedule("tenth", [&](float) { ++tenths; }, 0.1f);
    for (frame = 1; frame <= 600; ++frame)
        frames(1);
    ASSERT_EQ(firedOnFrame.size(), 10u);
    for (size_t i = 0; i < firedOnFrame.size(); ++i)
        EXPECT_EQ(firedOnFrame[i], 60 * static_cast<int>(i + 1));
    EXPECT_EQ(tenths, 100);

    // Uneven frames: the remainder is kept, so 10 s of 0.35 s frames fire 10 times, not fewer.
    director().reset();
    scene = Scene::create();
    director().runWithScene(scene);
    int uneven = 0;
    child()->schedule("clock", [&](float) { ++uneven; }, 1.0f);
    // If each call dropped its remainder, it would take three frames (1.05 s) and 29 frames would
    // give only 9 calls.
    frames(29, 0.35f); // 10.15 s
    EXPECT_EQ(uneven, 10);
}

TEST_F(SchedulerTest, OneShotAndPerFrameTimers)
{
    auto node = child();
    int once = 0, perFrame = 0;
    float onceDt = 0;
    node->scheduleOnce("once", [&](float dt) { ++once, onceDt = dt; }, 0.5f);
    node->schedule("frame", [&](float) { ++perFrame; });
    // Half a second is 30 frames, so after 29 the one-shot is still waiting and the next frame
    // fires it.
    frames(29);
    EXPECT_EQ(once, 0);
    EXPECT_TRUE(node->isScheduled("once"));
    frames(1);
    EXPECT_EQ(once, 1);
    // The one-shot is handed the whole time it waited, not the length of the last frame.
    EXPECT_NEAR(onceDt, 0.5f, 1e-4);
    EXPECT_FALSE(node->isScheduled("once"));
    frames(60);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(perFrame, 90);
}

TEST_F(SchedulerTest, UnscheduleAndRescheduleFromInsideTheCallback)
{
    auto node = child();
    int calls = 0, chained = 0;
    node->schedule("self", [&](float) {
        if (++calls == 3)
            node->unschedule("self");
    });
    // A one-shot that schedules itself again, as chained undo steps do.
    std::function<void(float)> chain = [&](float) {
        if (++chained < 4)
            node->scheduleOnce("chain", chain, 0.1f);
    };
    // Each link waits six frames, so the fourth call comes by about frame 24 of the 60. The lambda
    // refers to chain itself, which must outlive those frames.
    node->scheduleOnce("chain", chain, 0.1f);
    frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(chained, 4);

    // A timer whose call-back removes its own node.
    auto doomed = child();
    int doomedCalls = 0;
    doomed->schedule("bye", [&](float) {
        ++doomedCalls;
        doomed->removeFromParent();
        // This drops the test's own handle too, so the scheduler has to keep what it is running
        // alive until the callback returns.
        doomed.reset();
    });
    frames(5);
    EXPECT_EQ(doomedCalls, 1);
}

TEST_F(SchedulerTest, PausedNodesKeepTheirTimersAndActionsStill)
{
    auto node = child();
    int ticks = 0;
    node->schedule("tick", [&](float) { ++ticks; }, 0.5f);
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(15);
    node->pause();
    frames(120);
    // The 120 paused frames are 2 s, enough for four ticks if the timer ran on. Instead the 0.25 s
    // from before the pause is kept, and 15 frames after resuming complete the first tick.
    EXPECT_EQ(ticks, 0);
    EXPECT_NEAR(node->getPositionX(), 15, 0.01);
    node->resume();
    frames(15);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(node->getPositionX(), 30, 0.01);

    // Removal with cleanup unschedules the whole subtree.
    auto parent = child();
    auto grandChild = Node::create();
    parent->addChild(grandChild);
    grandChild->schedule("g", [](float) {}, 1);
    parent->removeFromParent();
    // The local handle keeps the grandchild alive after removal, so it can still be asked about
    // its timer.
    EXPECT_FALSE(grandChild->isScheduled("g"));
}

TEST_F(SchedulerTest, ActionsStepBeforeTimersInAFrame)
{
    auto node = child();
    std::vector<float> seen;
    node->runAction(MoveBy::create(0.1f, Vec2(60, 0)));
    node->schedule("look", [&](float) { seen.push_back(node->getPositionX()); });
    frames(2);
    ASSERT_EQ(seen.size(), 2u);
    // The move covers 60 units in six frames, 10 a frame. Timers running first would see 0 and 10
    // instead of 10 and 20.
    EXPECT_NEAR(seen[0], 10, 0.01);
    EXPECT_NEAR(seen[1], 20, 0.01);
}

} // namespace
