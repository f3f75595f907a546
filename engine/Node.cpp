/*
 * Keeps a tree of nodes in which a parent owns its children through RefPtr and a child points back
 * with a raw pointer. Changes to the tree or to what is visible set one global redraw flag, and
 * the sorting of children waits until getChildren is next called. Entering and leaving a running
 * scene travels down the tree through onEnter and onExit, while visit carries the combined
 * transform, opacity and colour from parent to child for drawing. Actions, timers and listeners
 * live in the Director's services, which the node contacts only after a flag records that it has
 * used them.
 */
#include "engine/Node.h"

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// One counter for all nodes, so no two attachments share a number and siblings with equal z have a
// definite order. It starts at 1, which leaves 0 for a node that was never attached or reordered.
uint64_t g_nextArrival = 1;
constexpr const char* kUpdateKey = "engine.update";
} // namespace

RefPtr<Node> Node::create() { return createNode<Node>(); }

Node::Node() = default;

Node::~Node()
{
    // A child held elsewhere can outlive its parent, and its raw back pointer would then dangle.
    for (auto& child : m_children)
        child->m_parent = nullptr;
    // Raw back references in the services must not outlive the node.
    if (m_usedActions || m_usedTimers || m_usedListeners) {
        auto& director = Director::getInstance();
        if (m_usedActions)
            director.getActionManager().removeAllActionsFromTarget(this);
        if (m_usedTimers)
            director.getScheduler().unscheduleAllForTarget(this);
        if (m_usedListeners)
            director.getEventDispatcher().removeEventListenersForTarget(this);
    }
}

void Node::setPosition(Vec2 position)
{
    if (position == m_position)
        return;
    m_position = position;
    markDirty();
}

void Node::setAnchorPoint(Vec2 anchor)
{
    if (anchor == m_anchor)
        return;
    m_anchor = anchor;
    markDirty();
}

void Node::setContentSize(Size size)
{
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    markDirty();
}

void Node::setScale(float scale)
{
    m_scaleX = m_scaleY = scale;
    markDirty();
}

void Node::setScaleX(float scale)
{
    m_scaleX = scale;
    markDirty();
}

void Node::setScaleY(float scale)
{
    m_scaleY = scale;
    markDirty();
}

void Node::setRotation(float degrees)
{
    m_rotation = degrees;
    markDirty();
}

void Node::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    markDirty();
}

void Node::setOpacity(uint8_t opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    markDirty();
}

void Node::setColor(Color3B color)
{
    if (color == m_color)
        return;
    m_color = color;
    markDirty();
}

void Node::addChild(RefPtr<Node> child)
{
    // The z is read before the move empties the pointer. A null child passes on with z 0 and the
    // next overload reports it.
    int z = child ? child->m_localZOrder : 0;
    addChild(std::move(child), z);
}

void Node::addChild(RefPtr<Node> child, int localZOrder)
{
    if (!child) {
        logf("addChild: null child");
        return;
    }
    // The child is copied rather than moved because its tag is read in the same argument list,
    // where the order of evaluation is not fixed.
    addChild(child, localZOrder, child->m_tag);
}

void Node::addChild(RefPtr<Node> child, int localZOrder, int tag)
{
    if (!child) {
        logf("addChild: null child");
        return;
    }
    if (child->m_parent) {
        logf("addChild: child already has a parent");
        return;
    }
    // Starting at this node also rejects adding a node to itself. A cycle would make the walks up
    // to the root endless and leave the nodes owning each other.
    for (Node* up = this; up; up = up->m_parent) {
        if (up == child.get()) {
            logf("addChild: a node cannot be its own descendant");
            return;
        }
    }
    child->m_localZOrder = localZOrder;
    child->m_tag = tag;
    child->m_orderOfArrival = g_nextArrival++;
    child->m_parent = this;
    m_children.push_back(child);
    m_childrenDirty = true;
    markDirty();
    // Entering comes last, so the hook already finds its parent and its place in the list. The
    // parameter still holds a reference if the hook removes the child again.
    if (m_running)
        child->onEnter();
}

Node* Node::getChildByTag(int tag) const
{
    // The search follows draw order, so among equal tags the lowest z wins, then the earliest
    // arrival. Untagged nodes carry -1, so asking for -1 finds the first of them.
    for (auto& child : getChildren())
        if (child->m_tag == tag)
            return child.get();
    return nullptr;
}

const std::vector<RefPtr<Node>>& Node::getChildren() const
{
    sortChildrenIfNeeded();
    return m_children;
}

void Node::sortChildrenIfNeeded() const
{
    if (!m_childrenDirty)
        return;
    // Lower z comes first, then earlier arrival: (z 0, arrival 5), (z -1, arrival 9), (z 0,
    // arrival 3) becomes arrivals 9, 3, 5.
    std::stable_sort(m_children.begin(), m_children.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->m_localZOrder != b->m_localZOrder)
            return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child || child->m_parent != this)
        return;
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const RefPtr<Node>& c) { return c.get() == child; });
    if (it == m_children.end())
        return;
    // Keep it alive through its exit hooks, which may touch the tree.
    RefPtr<Node> keep = *it;
    // Exit runs while the parent link is intact, so hooks can still look up the tree. Without
    // cleanup, the actions and timers stay registered for a node that will be attached again.
    if (child->m_running)
        child->onExit();
    if (cleanup)
        child->cleanup();
    // The hooks may have removed it already.
    it = std::find_if(m_children.begin(), m_children.end(),
                      [child](const RefPtr<Node>& c) { return c.get() == child; });
    if (it != m_children.end())
        m_children.erase(it);
    child->m_parent = nullptr;
    markDirty();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
    else
        logf("removeChildByTag: no child with tag %d", tag);
}

void Node::removeAllChildren(bool cleanup)
{
    std::vector<RefPtr<Node>> old;
    // The hooks see an already empty list, so a child removing itself finds no entry and returns,
    // and a child added by a hook lands in the new list and survives. The local vector keeps the
    // old children alive meanwhile.
    old.swap(m_children);
    m_childrenDirty = false;
    for (auto& child : old) {
        if (child->m_running)
            child->onExit();
        if (cleanup)
            child->cleanup();
        child->m_parent = nullptr;
    }
    markDirty();
}

void Node::removeFromParent(bool cleanup)
{
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

void Node::setLocalZOrder(int z)
{
    m_localZOrder = z;
    // A fresh number puts the node after siblings of the same z, even when z itself is unchanged:
    // with A and B both at 0, setting A to 0 again draws A over B.
    m_orderOfArrival = g_nextArrival++;
    if (m_parent)
        m_parent->m_childrenDirty = true;
    markDirty();
}

Scene* Node::getScene() const
{
    const Node* root = this;
    while (root->m_parent)
        root = root->m_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::cleanup()
{
    auto& director = Director::getInstance();
    if (m_usedActions)
        director.getActionManager().removeAllActionsFromTarget(this);
    if (m_usedTimers)
        director.getScheduler().unscheduleAllForTarget(this);
    if (m_usedListeners)
        director.getEventDispatcher().removeEventListenersForTarget(this);
    // The copy keeps the loop valid if an overridden cleanup changes the child list.
    auto children = m_children;
    for (auto& child : children)
        child->cleanup();
}

AffineTransform Node::nodeToParentTransform() const
{
    float radians = m_rotation * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(radians), s = std::sin(radians);
    AffineTransform t;
    // Scale, then rotate clockwise (y points up), then place the anchor at the position.
    t.a = c * m_scaleX;
    // At 90 degrees and scale 1, a is 0 and b is -1, so local (1, 0) turns to (0, -1), which is
    // clockwise with y up.
    t.b = -s * m_scaleX;
    t.c = s * m_scaleY;
    t.d = c * m_scaleY;
    // The anchor is turned and scaled first, then subtracted so that it lands on the position.
    // Size 100x50, anchor (0.5, 0.5), scale 2 and position (200, 100) give an anchor offset of
    // (50, 25) and a translation of (100, 50).
    float ax = m_anchor.x * m_contentSize.width, ay = m_anchor.y * m_contentSize.height;
    t.tx = m_position.x - (t.a * ax + t.c * ay);
    t.ty = m_position.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const
{
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the left, so the node's own transform applies first and the root's
    // last.
    for (const Node* up = m_parent; up; up = up->m_parent)
        t = up->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const
{
    return nodeToParentTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

Rect Node::getWorldBoundingBox() const
{
    return nodeToWorldTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

bool Node::isVisibleInTree() const
{
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible)
            return false;
    return true;
}

Action* Node::runAction(RefPtr<Action> action)
{
    if (!action) {
        logf("runAction: null action");
        return nullptr;
    }
    // Taken before the move empties the smart pointer. The caller gets a borrowed pointer and no
    // ownership.
    Action* raw = action.get();
    m_usedActions = true;
    Director::getInstance().getActionManager().addAction(std::move(action), this);
    return raw;
}

void Node::stopAllActions()
{
    if (m_usedActions)
        Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    if (m_usedActions)
        Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    if (m_usedActions)
        Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    if (!m_usedActions)
        return nullptr;
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const
{
    if (!m_usedActions)
        return 0;
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(const std::string& key, TimerCallback callback, float interval)
{
    // Set on every scheduling path, because unscheduling, isScheduled, onEnter and the destructor
    // skip the scheduler while it is false.
    m_usedTimers = true;
    Director::getInstance().getScheduler().schedule(this, key, std::move(callback), interval);
}

void Node::schedule(const std::string& key, TimerCallback callback, float interval, float firstDelay)
{
    m_usedTimers = true;
    Director::getInstance().getScheduler().schedule(this, key, std::move(callback), interval, firstDelay);
}

void Node::schedulePoll(const std::string& key, TimerCallback callback)
{
    m_usedTimers = true;
    Director::getInstance().getScheduler().schedulePoll(this, key, std::move(callback));
}

void Node::scheduleOnce(const std::string& key, TimerCallback callback, float delay)
{
    m_usedTimers = true;
    Director::getInstance().getScheduler().scheduleOnce(this, key, std::move(callback), delay);
}

void Node::unschedule(const std::string& key)
{
    if (m_usedTimers)
        Director::getInstance().getScheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks()
{
    if (m_usedTimers)
        Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const
{
    return m_usedTimers && Director::getInstance().getScheduler().isScheduled(this, key);
}

void Node::scheduleUpdate()
{
    // The callback holds a raw pointer to the node, so it relies on the destructor and cleanup
    // removing the node's timers.
    schedule(kUpdateKey, [this](float dt) { update(dt); }, 0.0f);
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

void Node::update(float) {}

// Affects this node alone; children keep their own flag.
void Node::pause() { m_paused = true; }

void Node::resume() { m_paused = false; }

void Node::onEnter()
{
    // Set before the children enter, so a child added by one of their hooks is entered at once by
    // addChild.
    m_running = true;
    if (m_usedActions)
        Director::getInstance().getActionManager().targetEntered(this);
    if (m_usedTimers)
        Director::getInstance().getScheduler().targetEntered(this);
    auto children = getChildren();
    // Works on a copy, since hooks may change the list. The test skips children that were removed
    // meanwhile or that addChild has already entered.
    for (auto& child : children)
        if (child->m_parent == this && !child->m_running)
            child->onEnter();
}

void Node::onExit()
{
    // Children leave before the parent, so this node still counts as running during their hooks.
    auto children = getChildren();
    for (auto& child : children)
        if (child->m_running)
            child->onExit();
    m_running = false;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                 Color3B parentColor)
{
    if (!m_visible)
        return;
    AffineTransform world = parentWorld.concat(nodeToParentTransform());
    // The product is computed as int, so it cannot overflow a byte, and the division rounds down:
    // 128 under 128 gives 64, while 255 leaves the other value unchanged.
    auto opacity = static_cast<uint8_t>(m_opacity * parentOpacity / 255);
    Color3B color(static_cast<uint8_t>(m_color.r * parentColor.r / 255),
                  static_cast<uint8_t>(m_color.g * parentColor.g / 255),
                  static_cast<uint8_t>(m_color.b * parentColor.b / 255));
    // A reference to the live list, not a copy as in onEnter, so drawing must not add, remove or
    // reorder this node's children.
    const auto& children = getChildren();
    size_t i = 0;
    // Sorting puts negative z in front, so one index splits the list: children at -1, 0 and 2 draw
    // as -1, this node, 0, 2.
    for (; i < children.size() && children[i]->m_localZOrder < 0; ++i)
        children[i]->visit(renderer, world, opacity, color);
    draw(renderer, world, Color4B(color, opacity));
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, world, opacity, color);
}

void Node::draw(Renderer&, const AffineTransform&, Color4B) {}

void Node::dumpFields(std::vector<DumpField>&) const {}

} // namespace engine
