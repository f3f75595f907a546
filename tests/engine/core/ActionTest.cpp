/*
 * Runs actions on nodes of a live scene and steps the clock by hand, so every expected position or
 * call count follows from frames times step. Most tests bracket an end point: one check just
 * before the duration is up, one on the frame that completes it. The others cover what happens
 * when call-backs remove nodes or stop actions in the middle of a step, when a step is far too
 * long or not a number, and when a node is not in the running scene.
 */
#include "CoreFixture.h"

#include "engine/PercentageTarget.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseExponentialIn.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintTo.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace engine;
using coretest::CoreFixture;
using coretest::kFrame;

namespace {

// Supplies nodes that are already in the running scene, because actions on a detached node do not
// advance. The caller gets its own reference, so it can still inspect the node after the scene has
// let it go.
class ActionTest : public CoreFixture {
protected:
    RefPtr<Node> child()
    {
        auto node = Node::create();
        scene->addChild(node);
        return node;
    }
};

TEST_F(ActionTest, IntervalEndsExactlyAfterItsDuration)
{
    auto node = child();
    node->runAction(MoveTo::create(0.2f, Vec2(120, 0)));
    // 11 frames are 11/60 s, or 11/12 of the duration: 120 * 11/12 = 110.
    frames(11);
    EXPECT_LT(node->getPositionX(), 120);
    EXPECT_NEAR(node->getPositionX(), 110, 0.01);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1); // 12 frames = 0.2 s
    // Exact equality is meant: the last step lands on the target itself and not on a rounded
    // interpolation, and the finished action leaves the node in that same frame.
    EXPECT_EQ(node->getPosition(), Vec2(120, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceCarriesLeftOverTimeIntoTheNextPart)
{
    auto node = child();
    double doneAt = -1;
    node->runAction(Sequence::create({MoveBy::create(0.2f, Vec2(100, 0)), MoveBy::create(0.2f, Vec2(0, 100)),
                                      CallFunc::create([&] { doneAt = director().getTotalTime(); })}));
    // Frames of 0.15 s: at 0.3 s the second move has run 0.1 s of its 0.2 s.
    frames(2, 0.15f);
    // The first move ends 0.1 s into the second frame's step of 0.15 s; the remaining 0.1 s goes
    // to the second move, half of its 0.2 s, so y is 50.
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    EXPECT_LT(doneAt, 0);
    frames(1, 0.15f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    // The sequence is due at 0.4 s, but the call-back can only run in the frame that passes that
    // point, which ends at 0.45 s.
    EXPECT_NEAR(doneAt, 0.45, 1e-6);

    // At 60 fps a 0.2 + 0.2 s sequence ends on the frame at 0.4 s.
    auto other = child();
    int frameDone = 0, frame = 0;
    other->runAction(Sequence::create({DelayTime::create(0.2f), DelayTime::create(0.2f),
                                       CallFunc::create([&] { frameDone = frame; })}));
    // The limit of 30 frames keeps a sequence that never finishes from hanging the test.
    while (frame < 30 && !frameDone) {
        ++frame;
        frames(1);
    }
    // 0.4 s * 60 = 24. Rounding errors in the summed steps must not push the end into frame 25.
    EXPECT_EQ(frameDone, 24);
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestPart)
{
    auto node = child();
    int calls = 0;
    // The spawn lasts 0.3 s, or 18 frames, set by the fade. The outer call-back adds 10, so 11 at
    // the end means each call-back ran exactly once and the outer one waited for the fade.
    node->runAction(Sequence::create({Spawn::create({MoveTo::create(0.1f, Vec2(10, 0)), FadeTo::create(0.3f, 0),
                                                     CallFunc::create([&] { ++calls; })}),
                                      CallFunc::create([&] { calls += 10; })}));
    frames(1);
    EXPECT_EQ(calls, 1); // the instant part fires at once
    // After 7 frames, about 0.117 s, the 0.1 s move is complete while the fade still runs.
    frames(6);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_GT(node->getOpacity(), 0);
    frames(11);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, InstantPartsFireInTheFrameTheSequenceReachesThem)
{
    auto node = child();
    std::vector<int> seen;
    int frame = 0;
    node->runAction(Sequence::create({CallFunc::create([&] { seen.push_back(frame); }),
                                      DelayTime::create(0.05f),
                                      CallFunc::createWithSender([&](Node* sender) {
                                          EXPECT_EQ(sender, node.get());
                                          seen.push_back(frame);
                                      }),
                                      CallFunc::createWithSender([&](Node*, int value) { seen.push_back(frame); seen.push_back(value); },
                                                                 77)}));
    // The call-backs read this same variable, so what they record is the number of the frame being
    // stepped. The first one takes no time, so the 0.05 s delay starts in frame 1 and ends in
    // frame 3.
    for (frame = 1; frame <= 5; ++frame)
        frames(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 3, 77})) << "the value variant follows in the same frame";
}

// Reports its own destruction through a flag owned by the test. The pointer must be set before the
// node can die, since the destructor writes through it unchecked, and the flag must outlive the
// node.
class Tracked : public Node {
public:
    ~Tracked() override { *alive = false; }
    bool* alive = nullptr;
};

TEST_F(ActionTest, CallbackRemovingItsOwnNodeMidSequenceIsSafe)
{
    bool doomedAlive = true, victimAlive = true, laterPartRan = false;
    auto doomed = createNode<Tracked>();
    doomed->alive = &doomedAlive;
    scene->addChild(doomed);
    // The call-back drops the last reference: the node dies inside its own action.
    doomed->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::createWithSender([](Node* self) {
                                            self->removeFromParent();
                                        }),
                                        CallFunc::create([&] { laterPartRan = true; }),
                                        MoveBy::create(1, Vec2(5, 5))}));
    // A second action is still running when the node dies, so the step also has to cope with the
    // rest of that node's actions vanishing.
    doomed->runAction(MoveBy::create(0.5f, Vec2(1, 1)));
    doomed.reset();

    // Another node's call-back removes a node whose actions are due in the same frame.
    auto victim = createNode<Tracked>();
    victim->alive = &victimAlive;
    scene->addChild(victim);
    auto bystander = Node::create();
    scene->addChild(bystander);
    // A raw pointer, because a counted reference held by the test would keep the victim alive and
    // hide the destruction.
    Node* victimNode = victim.get();
    bystander->runAction(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { scene->removeChild(victimNode); })}));
    victim->runAction(MoveBy::create(1, Vec2(1, 0)));
    victim.reset();

    // 3 frames reach 0.05 s, when the first node removes itself; the victim goes at 0.1 s, in
    // frame 6, well within the 10 frames that follow.
    frames(3);
    EXPECT_FALSE(doomedAlive);
    EXPECT_TRUE(victimAlive);
    frames(10);
    EXPECT_FALSE(victimAlive);
    EXPECT_FALSE(laterPartRan);
    // Only the bystander is left.
    EXPECT_EQ(scene->getChildrenCount(), 1u);

    // A call-back that stops every action of its node, itself included.
    auto node = child();
    int calls = 0;
    node->runAction(Sequence::create({CallFunc::createWithSender([&](Node* self) {
                                          ++calls;
                                          self->stopAllActions();
                                      }),
                                      CallFunc::create([&] { calls += 100; })}));
    frames(3);
    // A result of 101 would mean that the sequence went on to its next part after being stopped
    // from within.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatAndRepeatForeverKeepTheirRhythm)
{
    auto node = child();
    int repeats = 0, forever = 0;
    node->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++repeats; })}),
                                   3));
    node->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++forever; })})));
    // One second holds ten cycles of 0.1 s. The Repeat is used up after three and leaves the node,
    // so only the endless action still counts as running.
    frames(60);
    EXPECT_EQ(repeats, 3);
    EXPECT_EQ(forever, 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Each 0.25 s step spans two and a half cycles, so the half must be carried over: 60 * 0.25 s
    // = 15 s adds 150 cycles to the 10 already counted.
    frames(60, 0.25f); // long frames still count every cycle
    EXPECT_EQ(forever, 160);
}

// A clock jump or a broken time step returns, with a bounded number of cycles, and the rhythm goes on.
TEST_F(ActionTest, RepeatForeverReturnsFromAnyStep)
{
    auto node = child();
    int forever = 0;
    node->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++forever; })})));
    for (float step : {1e30f, std::numeric_limits<float>::infinity(), std::nanf(""), -1.0f}) {
        const int before = forever;
        frames(1, step);
        // 1e30 s would hold about 1e31 cycles, so running each one would never return; up to 1000
        // calls per step are accepted.
        EXPECT_LE(forever - before, 1000) << step;
    }
    // Ten steps of exactly one cycle must give ten calls again, which fails if an infinite or NaN
    // remainder stays behind in the action.
    const int before = forever;
    frames(10, 0.1f);
    EXPECT_EQ(forever - before, 10);
}

// A node that simply stores the percentage it is given, so ProgressFromTo can be checked without
// anything that draws.
class Bar : public Node, public PercentageTarget {
public:
    void setPercentage(float p) override { percentage = p; }
    float getPercentage() const override { return percentage; }
    float percentage = 0;
};

TEST_F(ActionTest, PropertyActionsReachTheirEndState)
{
    // The action is built by a function and not stored, so each case creates its own just before
    // running it on a fresh node.
    struct Case {
        const char* name;
        std::function<RefPtr<Action>()> make;
        std::function<bool(Node&)> atEnd;
    };
    std::vector<Case> cases = {
        {"ScaleTo", [] { return ScaleTo::create(0.3f, 2, 3); },
         [](Node& n) { return n.getScaleX() == 2 && n.getScaleY() == 3; }},
        {"ScaleBy", [] { return ScaleBy::create(0.3f, 0.5f, 4); },
         [](Node& n) { return n.getScaleX() == 1 && n.getScaleY() == 8; }},
        {"FadeOut", [] { return FadeOut::create(0.3f); }, [](Node& n) { return n.getOpacity() == 0; }},
        {"FadeIn", [] { return FadeIn::create(0.3f); }, [](Node& n) { return n.getOpacity() == 255; }},
        {"TintTo", [] { return TintTo::create(0.3f, 10, 20, 30); },
         [](Node& n) { return n.getColor() == Color3B(10, 20, 30); }},
        {"RotateBy", [] { return RotateBy::create(0.3f, 90); }, [](Node& n) { return n.getRotation() == 135; }},
        {"EaseExponentialIn", [] { return EaseExponentialIn::create(MoveTo::create(0.3f, Vec2(7, 9))); },
         [](Node& n) { return n.getPosition() == Vec2(7, 9); }},
    };
    // The relative actions depend on the start values set here: scale 2 times (0.5, 4) ends at (1,
    // 8), and rotation 45 plus 90 ends at 135. No start state may already satisfy its end check,
    // or the test for finishing early would fail at once.
    for (auto& c : cases) {
        auto node = child();
        node->setScale(2);
        node->setScaleX(2);
        node->setScaleY(2);
        node->setOpacity(100);
        node->setRotation(45);
        node->runAction(c.make());
        // 0.3 s is 18 frames: after 17 the end state must not be reached, after one more it must
        // match exactly.
        frames(17);
        EXPECT_FALSE(c.atEnd(*node)) << c.name << " finished early";
        frames(1);
        EXPECT_TRUE(c.atEnd(*node)) << c.name;
    }
    // Exponential easing starts slowly.
    EXPECT_LT(EaseExponentialIn::ease(0.5f), 0.05f);

    auto bar = createNode<Bar>();
    scene->addChild(bar);
    bar->runAction(ProgressFromTo::create(0.2f, 40, 90));
    frames(6);
    // Halfway through 0.2 s: 40 + (90 - 40) / 2 = 65.
    EXPECT_NEAR(bar->percentage, 65, 0.01);
    frames(6);
    EXPECT_EQ(bar->percentage, 90);
}

TEST_F(ActionTest, NodesOffTheRunningSceneDoNotAdvance)
{
    auto node = Node::create();
    node->runAction(MoveBy::create(0.2f, Vec2(60, 0)));
    // These 0.5 s are longer than the whole move, yet none of it is used up: once the node is in
    // the scene, 6 frames make half of the 0.2 s and half of the 60 units.
    frames(30);
    EXPECT_EQ(node->getPositionX(), 0);
    scene->addChild(node);
    frames(6);
    EXPECT_NEAR(node->getPositionX(), 30, 0.01);

    // Removing a parent with cleanup stops the actions of the whole subtree.
    auto parent = child();
    auto grandChild = Node::create();
    parent->addChild(grandChild);
    grandChild->runAction(MoveBy::create(1, Vec2(1, 0)));
    parent->runAction(MoveBy::create(1, Vec2(1, 0)));
    parent->removeFromParent();
    // Both nodes are still held by the test, so zero here comes from the cleanup and not from
    // destruction.
    EXPECT_EQ(grandChild->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
}

} // namespace
