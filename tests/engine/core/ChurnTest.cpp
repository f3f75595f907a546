// Call-backs that tear the tree apart while actions, timers and touches are being delivered.
#include "CoreFixture.h"

#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

#include <random>

using namespace engine;
using coretest::CoreFixture;

namespace {

// Builds a tree that keeps changing itself: grow plants nodes whose actions, timers and touch
// handlers call mischief, and mischief removes, stops or grows some random node. All choices draw
// on one generator, so the seed and the order of the draws fix the whole run.
class Churn : public CoreFixture {
protected:
    // The scene itself is in the list, so it is never empty and size() - 1 cannot wrap. The
    // pointer is not counted and holds only until the tree next changes.
    Node* pick()
    {
        std::vector<Node*> all;
        collect(scene.get(), all);
        return all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(random)];
    }
    static void collect(Node* node, std::vector<Node*>& out)
    {
        out.push_back(node);
        for (auto& child : node->getChildren())
            collect(child.get(), out);
    }
    // Gives 0 to n - 1; n must be at least 1.
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // Something disruptive, done from inside a call-back.
    void mischief()
    {
        ++calls;
        // The target may be the very node whose call-back is running, or one of its ancestors.
        Node* target = pick();
        // Rolls 5 and 6 both fall through to the default, so two in seven calls grow the tree.
        switch (roll(7)) {
        case 0:
            // The scene is the root the test goes on inspecting, so it is left in place.
            if (target != scene.get())
                target->removeFromParent();
            break;
        case 1:
            target->stopAllActions();
            break;
        case 2:
            target->unscheduleAllCallbacks();
            break;
        case 3:
            if (target != scene.get())
                target->removeFromParent(false); // detached but kept alive only by its actions' snapshot
            break;
        case 4:
            // Rolling the scene here empties the whole tree, which is why the test loop adds nodes
            // again.
            target->removeAllChildren();
            break;
        default:
            grow(target);
            break;
        }
    }
    void grow(Node* parent)
    {
        auto node = Node::create();
        node->setContentSize(Size(50, 50));
        node->setPosition(float(roll(480)), float(roll(800)));
        // Z orders run from -2 to 2, so new nodes land both behind and in front of their siblings.
        parent->addChild(node, roll(5) - 2);
        Node* raw = node.get();
        switch (roll(4)) {
        case 0:
            node->runAction(Sequence::create({DelayTime::create(0.01f * float(roll(10))),
                                              CallFunc::create([this] { mischief(); }),
                                              MoveBy::create(0.05f, Vec2(1, 1))}));
            break;
        case 1:
            node->runAction(RepeatForever::create(Spawn::create(
                {MoveBy::create(0.03f, Vec2(1, 0)), CallFunc::create([this] { mischief(); })})));
            break;
        case 2:
            // Intervals are 0, 0.02, 0.04 or 0.06 s.
            node->schedule("m", [this](float) { mischief(); }, 0.02f * float(roll(4)));
            break;
        default: {
            auto item = MenuItem::create([this](MenuItem*) { mischief(); });
            item->setContentSize(Size(480, 800));
            item->setPosition(240, 400);
            auto menu = Menu::create({item});
            menu->setSwallowTouches(roll(2) == 0);
            raw->addChild(menu);
            auto listener = EventListenerTouchOneByOne::create();
            // The comma runs mischief first and then claims the touch, even if that call has just
            // removed this listener's own node.
            listener->onTouchBegan = [this](Touch*, Event*) { return mischief(), true; };
            listener->onTouchEnded = [this](Touch*, Event*) { mischief(); };
            director().getEventDispatcher().addListenerWithSceneGraphPriority(listener, raw);
            break;
        }
        }
    }

    std::mt19937 random;
    int calls = 0;
};

// Every node of the running tree knows its parent and runs.
bool consistent(Node* node)
{
    for (auto& child : node->getChildren())
        if (child->getParent() != node || !child->isRunning() || !consistent(child.get()))
            return false;
    return true;
}

TEST_F(Churn, TreeChangesInsideCallbacksAreSurvived)
{
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        // Each seed gets a clean director and a new scene, so nothing left over from the previous
        // seed can affect its run.
        director().reset();
        scene = Scene::create();
        director().runWithScene(scene);
        random.seed(seed);
        calls = 0;
        // A node grown earlier can be picked as the parent, so the 40 nodes form a tree of varying
        // depth.
        for (int i = 0; i < 40; ++i)
            grow(pick());
        for (int frame = 0; frame < 600; ++frame) {
            // A touch begins on frames 0, 7, 14 and ends three frames later, so the tree changes
            // while it is held.
            if (frame % 7 == 0)
                director().queueTouch(TouchPhase::Began, Vec2(240, 400));
            if (frame % 7 == 3)
                director().queueTouch(TouchPhase::Ended, Vec2(240, 400));
            if (scene->getChildrenCount() < 5)
                grow(scene.get());
            frames(1);
        }
        // Guards against a run that passes only because its call-backs died out early.
        EXPECT_GT(calls, 100);
        EXPECT_TRUE(consistent(scene.get()));
    }
}

} // namespace
