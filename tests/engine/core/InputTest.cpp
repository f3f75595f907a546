/*
 * Queues touches and keys, steps a frame and compares the log that the listeners wrote. Touch
 * order is negative fixed priorities, then scene nodes from the top down, then positive
 * priorities. A listener that claims a touch receives its later phases, and one that also swallows
 * it keeps it from the listeners after it. Keys are different in that nothing claims them: each
 * enabled listener is called in turn.
 */
#include "CoreFixture.h"

#include "engine/Event.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"

using namespace engine;
using coretest::CoreFixture;

namespace {

class InputTest : public CoreFixture {
protected:
    // A listener that records its name on every phase and claims when told to.
    RefPtr<EventListenerTouchOneByOne> recorder(const std::string& name, bool claims, bool swallows = false)
    {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // The name and the answer are captured by copy because the call-back runs long after this
        // function has returned; the log is reached through the fixture.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + " began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch* t, Event*) {
            log.push_back(name + " moved");
            // Overwritten by each listener that gets the move, so the last one called is what
            // remains.
            lastDelta = t->getDelta();
        };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        return l;
    }
    EventDispatcher& dispatcher() { return director().getEventDispatcher(); }

    std::vector<std::string> log;
    Vec2 lastDelta;
};

TEST_F(InputTest, BeganGoesByPriorityThenTopMostNodeFirst)
{
    auto below = Node::create();
    auto above = Node::create();
    auto hidden = Node::create();
    // The upper node is added first, so the expected order can only come from the z order and not
    // from the order of adding.
    scene->addChild(above, 2);
    scene->addChild(below, 1);
    scene->addChild(hidden, 3);
    hidden->setVisible(false);
    dispatcher().addListenerWithFixedPriority(recorder("p200", false), 200);
    dispatcher().addListenerWithFixedPriority(recorder("p1", false), 1);
    dispatcher().addListenerWithSceneGraphPriority(recorder("below", false), below.get());
    dispatcher().addListenerWithSceneGraphPriority(recorder("hidden", false), hidden.get());
    dispatcher().addListenerWithFixedPriority(recorder("m5", false), -5);
    dispatcher().addListenerWithSceneGraphPriority(recorder("above", false), above.get());
    auto detached = Node::create();
    // This node never joins the scene, so its listener must stay silent, like that of the hidden
    // node.
    dispatcher().addListenerWithSceneGraphPriority(recorder("detached", false), detached.get());
    tap(Vec2(10, 10));
    // No one claims the touch, so there are no ended entries.
    EXPECT_EQ(log, (std::vector<std::string>{"m5 began", "above began", "below began", "p1 began", "p200 began"}));

    // Cleaning a node up drops its listeners.
    log.clear();
    // The test still holds the node, so it is the cleanup on removal that drops the listener, not
    // the node's destruction.
    above->removeFromParent();
    tap(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"m5 began", "below began", "p1 began", "p200 began"}));
}

TEST_F(InputTest, ClaimedTouchGetsItsMovesAndEndAndSwallowingStopsLaterListeners)
{
    // The first listener declines and hears nothing more, the second claims but lets the touch
    // pass, and the third swallows it, so the fourth is never asked.
    dispatcher().addListenerWithFixedPriority(recorder("first", false), 1);
    dispatcher().addListenerWithFixedPriority(recorder("claimer", true), 2);
    dispatcher().addListenerWithFixedPriority(recorder("alsoClaims", true, true), 3);
    dispatcher().addListenerWithFixedPriority(recorder("last", true), 4);
    director().queueTouch(TouchPhase::Began, Vec2(10, 10));
    director().queueTouch(TouchPhase::Moved, Vec2(14, 13));
    director().queueTouch(TouchPhase::Ended, Vec2(14, 13));
    // One frame delivers all three queued phases in order.
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first began", "claimer began", "alsoClaims began", "claimer moved",
                                             "alsoClaims moved", "claimer ended", "alsoClaims ended"}));
    // (14, 13) minus the previous point (10, 10).
    EXPECT_EQ(lastDelta, Vec2(4, 3));

    // A second began without an end cancels the lost touch first.
    log.clear();
    director().queueTouch(TouchPhase::Began, Vec2(1, 1));
    director().queueTouch(TouchPhase::Began, Vec2(2, 2));
    frames(1);
    // Entries 0 to 2 are the began calls of the first touch, so the cancellations come before the
    // second touch's own began calls.
    EXPECT_EQ(log[3], "claimer cancelled");
    EXPECT_EQ(log[4], "alsoClaims cancelled");
}

TEST_F(InputTest, WindowSizedVeilItemBlocksTheTableListener)
{
    // It would claim anything it is offered, but its positive priority places it after the scene's
    // nodes.
    dispatcher().addListenerWithFixedPriority(recorder("table", true, true), 200);
    auto veilNode = Node::create();
    veilNode->setContentSize(Size(480, 800));
    int veilHits = 0;
    auto veil = MenuItem::create([&](MenuItem*) { ++veilHits; });
    veil->setContentSize(Size(480, 800));
    veil->setPosition(240, 400);
    auto popup = Menu::create({veil});
    // The item covers the whole 480 by 800 window, so a tap anywhere lands on it and the popup
    // keeps the touch from the table.
    scene->addChild(popup, 500);
    tap(Vec2(100, 700));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(veilHits, 1);

    // Once the popup is hidden the table gets the touch again.
    popup->setVisible(false);
    tap(Vec2(100, 700));
    EXPECT_EQ(log, (std::vector<std::string>{"table began", "table ended"}));
}

TEST_F(InputTest, KeysReachEveryEnabledListenerInPriorityOrder)
{
    std::vector<std::string> got;
    auto key = [&got](const std::string& name) {
        auto l = EventListenerKeyboard::create();
        l->onKeyReleased = [&got, name](int code, Event*) { got.push_back(name + std::to_string(code)); };
        return l;
    };
    auto late = key("late");
    auto off = key("off");
    off->setEnabled(false);
    // Added before the listener with priority 1, so that the order of adding and the order of
    // priority disagree.
    dispatcher().addListenerWithFixedPriority(late, 10);
    dispatcher().addListenerWithFixedPriority(off, 2);
    dispatcher().addListenerWithFixedPriority(key("early"), 1);
    director().queueKeyReleased(KEY_BACK);
    EXPECT_TRUE(got.empty()); // delivered in the frame, not at once
    frames(1);
    // The 6 is the value of KEY_BACK, appended to the name by the listener.
    EXPECT_EQ(got, (std::vector<std::string>{"early6", "late6"}));
    dispatcher().removeEventListener(late.get());
    director().queueKeyReleased(3);
    frames(1);
    EXPECT_EQ(got.back(), "early3");
}

TEST_F(InputTest, ListenersRemovedDuringDeliveryAreSkipped)
{
    RefPtr<EventListenerTouchOneByOne> second = recorder("second", true);
    auto first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](Touch*, Event*) {
        dispatcher().removeEventListener(second.get());
        // Declining leaves the touch free to travel on, so the only thing that keeps the second
        // listener quiet is its removal.
        return false;
    };
    dispatcher().addListenerWithFixedPriority(first, 1);
    dispatcher().addListenerWithFixedPriority(second, 2);
    tap(Vec2(5, 5));
    // The first listener does not write to the log, so any entry would come from the removed one.
    EXPECT_TRUE(log.empty());
}

} // namespace
