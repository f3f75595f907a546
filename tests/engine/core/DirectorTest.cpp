/*
 * Checks what one frame does and in which order: a pending scene change first, then input and
 * timers, then the frame services. Around that it checks the two answers a main loop relies on,
 * how long it may sleep and whether it has to draw. Both are asked between frames, because queued
 * input, a new action or a frame request must change them before the next step.
 */
#include "CoreFixture.h"

#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/actions/MoveBy.h"

#include <atomic>
#include <thread>

using namespace engine;
using coretest::CoreFixture;
using coretest::NullRenderer;

namespace {

// Writes its life into a shared log. Entering is logged after the base class has finished and
// leaving before it starts, so both entries are made while the scene is entered. The log pointer
// must be set before the scene runs, and the log must outlive the scene because the destructor
// writes to it.
class TrackedScene : public Scene {
public:
    ~TrackedScene() override { log->push_back(name + " released"); }
    void onEnter() override
    {
        Scene::onEnter();
        log->push_back(name + " enter");
    }
    void onExit() override
    {
        log->push_back(name + " exit");
        Scene::onExit();
    }
    std::vector<std::string>* log = nullptr;
    std::string name;
};

using DirectorTest = CoreFixture;

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheStartOfTheNextFrame)
{
    std::vector<std::string> log;
    auto make = [&log](const char* name) {
        auto s = createNode<TrackedScene>();
        s->log = &log;
        s->name = name;
        return s;
    };
    director().reset();
    // The first scene is entered at once, without a frame; only a replacement waits.
    director().runWithScene(make("a"));
    EXPECT_EQ(log, (std::vector<std::string>{"a enter"}));
    auto* a = director().getRunningScene();
    int oldTimer = 0;
    // Due on every frame, so a count of 0 at the end shows that the old scene got no timer step in
    // the frame that replaced it.
    a->schedule("t", [&](float) { ++oldTimer; });

    auto b = make("b");
    // Input queued with the replacement reaches the new scene, since the scene changes first.
    bool newSceneGotTouch = false;
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return newSceneGotTouch = true; };
    director().getEventDispatcher().addListenerWithSceneGraphPriority(listener, b.get());
    director().replaceScene(b);
    // Kept for comparison only. With the test's reference dropped, the final reset is what
    // releases the scene.
    Scene* bRaw = b.get();
    b.reset();
    director().queueTouch(TouchPhase::Began, Vec2(1, 1));
    EXPECT_EQ(director().getRunningScene(), a);
    EXPECT_EQ(log.size(), 1u);

    frames(1);
    EXPECT_EQ(director().getRunningScene(), bRaw);
    // The old scene is left and destroyed before the new one is entered, so the two are never
    // active together.
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a exit", "a released", "b enter"}));
    EXPECT_EQ(oldTimer, 0);
    EXPECT_TRUE(newSceneGotTouch);
    director().reset(); // before the log goes away
    EXPECT_EQ(log.back(), "b released");
}

TEST_F(DirectorTest, StoppedAnimationAdvancesNothing)
{
    auto node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule("t", [&](float) { ++ticks; });
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    int keys = 0;
    auto keyListener = EventListenerKeyboard::create();
    keyListener->onKeyReleased = [&keys](int, Event*) { ++keys; };
    director().getEventDispatcher().addListenerWithFixedPriority(keyListener, 1);
    director().stopAnimation();
    director().queueKeyReleased(KEY_BACK); // kept for when the game comes back
    frames(30);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_GE(director().secondsUntilNextWork(), Director::kIdleWait);
    director().startAnimation();
    // The stopped time is not made up: 0.5 s of the one-second move gives 30 of 60 units, and the
    // timer ticks once per new frame. The key queued during the stop arrives exactly once.
    frames(30);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(ticks, 30);
    EXPECT_NEAR(node->getPositionX(), 30, 0.01);
}

TEST_F(DirectorTest, SecondsUntilNextWorkLetsAnIdleLoopSleep)
{
    EXPECT_EQ(director().secondsUntilNextWork(), Director::kIdleWait);
    auto node = Node::create();
    scene->addChild(node);
    node->schedule("clock", [](float) {}, 1.0f);
    frames(15, 1.0f / 60);
    // 15 frames use up 0.25 s of the one-second interval.
    EXPECT_NEAR(director().secondsUntilNextWork(), 0.75, 1e-4);
    node->runAction(MoveBy::create(0.1f, Vec2(1, 0)));
    // A running action needs every frame, so it overrides the timer's longer wait.
    EXPECT_EQ(director().secondsUntilNextWork(), 0);
    // 6 frames complete the 0.1 s move, after which the timer alone decides again.
    frames(6);
    EXPECT_GT(director().secondsUntilNextWork(), 0);
    node->scheduleUpdate();
    EXPECT_EQ(director().secondsUntilNextWork(), 0);
    node->unscheduleUpdate();
    bool busy = true;
    // The second function is asked anew on each query: changing the flag alters the answer without
    // a frame in between.
    director().addFrameService([] {}, [&] { return busy; });
    EXPECT_EQ(director().secondsUntilNextWork(), 0);
    busy = false;
    EXPECT_GT(director().secondsUntilNextWork(), 0);
    director().queueKeyReleased(KEY_BACK);
    EXPECT_EQ(director().secondsUntilNextWork(), 0);
}


// A poll runs on every frame but lets the loop sleep; a frame request (a host message, from any thread, also
// in the middle of a frame) wakes it for at least one more frame, in which the poll sees the flag.
TEST_F(DirectorTest, PollsSleepUntilAFrameIsRequested)
{
    auto node = Node::create();
    scene->addChild(node);
    std::atomic<bool> flag{false};
    int seen = 0, polls = 0;
    node->schedulePoll("check", [&](float) {
        ++polls;
        // The exchange reads and clears the flag in one step, so a request is counted once and one
        // raised by another thread meanwhile is not lost.
        if (flag.exchange(false))
            ++seen;
    });
    frames(2);
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(director().secondsUntilNextWork(), Director::kIdleWait);

    std::thread host([&] {
        flag = true;
        Director::requestFrame();
    });
    // Joining first makes the request certain to have arrived before the check.
    host.join();
    EXPECT_EQ(director().secondsUntilNextWork(), 0);
    frames(1);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(director().secondsUntilNextWork(), Director::kIdleWait);

    // Raised by a timer that runs after the poll in the same frame: the request carries into the next one.
    node->scheduleOnce("raise", [&](float) {
        flag = true;
        Director::requestFrame();
    }, 0.0f);
    frames(1);
    // The poll had already run when the flag was raised, so this frame cannot have seen it.
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(director().secondsUntilNextWork(), 0);
    frames(1);
    EXPECT_EQ(seen, 2);

    // Scheduled again as an ordinary per-frame timer, it keeps the loop awake.
    node->schedule("check", [](float) {}, 0.0f);
    EXPECT_EQ(director().secondsUntilNextWork(), 0);
}
TEST_F(DirectorTest, RedrawFlagFollowsVisibleChanges)
{
    NullRenderer renderer;
    auto node = Node::create();
    scene->addChild(node);
    // Adding the node asked for a redraw; drawing once clears that, so the checks start from a
    // clean flag.
    director().drawScene(renderer);
    EXPECT_FALSE(director().needsRedraw());
    frames(3); // nothing moves
    EXPECT_FALSE(director().needsRedraw());
    node->setPosition(node->getPosition()); // no change, no redraw
    EXPECT_FALSE(director().needsRedraw());
    // The changes build on each other: the child added here is the one removed next, and after
    // setVisible(false) the node stays hidden, so later changes must raise the flag even on a node
    // that is not shown.
    for (auto change : std::vector<std::function<void()>>{
             [&] { node->setPosition(3, 4); }, [&] { node->setVisible(false); }, [&] { node->setOpacity(7); },
             [&] { node->setColor(Color3B(1, 2, 3)); }, [&] { node->addChild(Node::create()); },
             [&] { node->removeAllChildren(); }, [&] { node->markDirty(); }}) {
        change();
        EXPECT_TRUE(director().needsRedraw());
        director().drawScene(renderer);
        EXPECT_FALSE(director().needsRedraw());
    }
    director().replaceScene(Scene::create());
    // The request comes with the call itself, although the scene only changes in the next frame.
    EXPECT_TRUE(director().needsRedraw());
}

TEST_F(DirectorTest, FrameServicesRunAfterTimers)
{
    std::vector<std::string> order;
    auto node = Node::create();
    scene->addChild(node);
    node->schedule("timer", [&](float) { order.push_back("timer"); });
    int handle = director().addFrameService([&] { order.push_back("service"); });
    frames(1);
    director().removeFrameService(handle);
    frames(1);
    // The second frame lacks the service entry because its handle was removed.
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "service", "timer"}));
    EXPECT_EQ(director().getWinSize(), Size(480, 800));
}

} // namespace
