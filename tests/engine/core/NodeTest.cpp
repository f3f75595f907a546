/*
 * Checks the node tree's drawing order, its coordinate transforms and its enter and exit hooks.
 * Probes write into one log owned by the fixture, so an order of events across several nodes can
 * be compared as a list of strings. The geometry test uses plain boxes instead and compares
 * rectangles worked out by hand.
 */
#include "CoreFixture.h"

using namespace engine;
using coretest::CoreFixture;
using coretest::NullRenderer;

namespace {

// Logs its draws and lifecycle hooks.
class Probe : public Node {
public:
    void draw(Renderer&, const AffineTransform&, Color4B color) override
    {
        log->push_back(name + " draw " + std::to_string(color.a));
    }
    void onEnter() override
    {
        // Logged before the base call, which passes the event on to the children; the other way
        // round, kids would appear ahead of their parent.
        log->push_back(name + " enter");
        Node::onEnter();
    }
    void onExit() override
    {
        log->push_back(name + " exit");
        Node::onExit();
    }
    // Not owned, and must be set before the node is drawn or enters a scene; probe() does so.
    std::vector<std::string>* log = nullptr;
    std::string name;
};

class NodeTest : public CoreFixture {
protected:
    RefPtr<Probe> probe(const std::string& name)
    {
        auto p = createNode<Probe>();
        p->log = &log;
        p->name = name;
        return p;
    }
    std::vector<std::string> log;
};

TEST_F(NodeTest, ChildrenDrawByZThenInsertionAroundTheirParent)
{
    auto parent = probe("parent");
    // The children keep their own opacity, so the 128 in their log entries shows that the parent's
    // reaches them.
    parent->setOpacity(128);
    auto late = probe("z1");
    auto first = probe("z0a");
    auto second = probe("z0b");
    auto below = probe("z-1");
    auto hidden = probe("hidden");
    // Added first but with z 1, so insertion order alone would give the wrong result.
    parent->addChild(late, 1);
    parent->addChild(first);
    parent->addChild(second);
    parent->addChild(below, -1, 42);
    parent->addChild(hidden, 2);
    hidden->setVisible(false);
    // Visible itself, yet absent from the log: a hidden node cuts off its whole subtree.
    hidden->addChild(probe("underHidden"));
    EXPECT_EQ(parent->getChildByTag(42), below.get());

    NullRenderer renderer;
    parent->visit(renderer, AffineTransform::identity(), 255, Color3B::WHITE);
    EXPECT_EQ(log, (std::vector<std::string>{"z-1 draw 128", "parent draw 128", "z0a draw 128", "z0b draw 128",
                                             "z1 draw 128"}));
    // Changing z re-sorts; equal z keeps the later change on top.
    log.clear();
    first->setLocalZOrder(1);
    parent->visit(renderer, AffineTransform::identity(), 255, Color3B::WHITE);
    // The order is now z-1, parent, z0b, z1, z0a.
    EXPECT_EQ(log[2], "z0b draw 128");
    EXPECT_EQ(log[4], "z0a draw 128");
}

TEST_F(NodeTest, BoundingBoxesFollowAnchorScaleRotationAndParents)
{
    auto parent = Node::create();
    parent->setPosition(10, 20);
    parent->setScale(0.5f);
    auto node = box(100, 50, Vec2(200, 100));
    node->setScale(2);
    parent->addChild(node);
    // Scaled to 200 x 100 around its centre (200, 100), the box starts at (100, 50). The parent
    // then halves that and adds (10, 20), giving (60, 45) and 100 x 50 in world units.
    EXPECT_EQ(node->getBoundingBox(), Rect(100, 50, 200, 100));
    EXPECT_EQ(node->getWorldBoundingBox(), Rect(60, 45, 100, 50));
    Vec2 local = node->convertToNodeSpace(Vec2(60, 45));
    EXPECT_NEAR(local.x, 0, 1e-4);
    EXPECT_NEAR(local.y, 0, 1e-4);

    // A quarter turn clockwise: the local x axis points down.
    node->setScale(1);
    node->setRotation(90);
    // Turned about (200, 100), the 100 x 50 box is 50 wide and 100 high: 200 - 25 = 175 and 100 -
    // 50 = 50.
    Rect r = node->getBoundingBox();
    EXPECT_NEAR(r.origin.x, 175, 1e-3);
    EXPECT_NEAR(r.origin.y, 50, 1e-3);
    EXPECT_NEAR(r.size.width, 50, 1e-3);
    EXPECT_NEAR(r.size.height, 100, 1e-3);
    // The middle of the right edge ends up 50 below the centre, at y 50 in the parent.
    Vec2 xAxisEnd = node->convertToWorldSpace(Vec2(100, 25));
    EXPECT_NEAR(xAxisEnd.y, 20 + 0.5f * 50, 1e-3);
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene)
{
    auto parent = probe("parent");
    auto kid = probe("kid");
    parent->addChild(kid);
    // Having a parent is not enough; the tree must hang in the running scene.
    EXPECT_FALSE(kid->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(kid->isRunning());
    EXPECT_EQ(kid->getScene(), scene.get());
    parent->removeFromParent();
    EXPECT_FALSE(kid->isRunning());
    EXPECT_EQ(kid->getScene(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"parent enter", "kid enter", "parent exit", "kid exit"}));

    // A node cannot become its own descendant, nor have two parents.
    scene->addChild(parent);
    kid->addChild(parent);
    Node::create()->addChild(kid);
    // Both calls leave the tree as it was instead of moving the node.
    EXPECT_EQ(parent->getParent(), scene.get());
    EXPECT_EQ(kid->getParent(), parent.get());
}

} // namespace
