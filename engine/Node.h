#pragma once
// The scene graph node: transform, colour, children, actions and timers.
#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static RefPtr<Node> create();
    ~Node() override;

    // Type name shown in the headless dump ("Node", "Sprite", "Menu", ...).
    virtual const char* typeName() const { return "Node"; }

    // Transform. Position is the anchor point's place in the parent's space.
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(x, m_position.y); }
    void setPositionY(float y) { setPosition(m_position.x, y); }
    void setAnchorPoint(Vec2 anchor);           // 0..1 of the content size
    Vec2 getAnchorPoint() const { return m_anchor; }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return m_contentSize; }
    void setScale(float scale);
    void setScaleX(float scale);
    void setScaleY(float scale);
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setRotation(float degrees);             // clockwise, as on screen
    float getRotation() const { return m_rotation; }

    // Looks. Opacity and colour multiply down the tree when drawn.
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(Color3B color);
    Color3B getColor() const { return m_color; }

    // Tree.
    void addChild(RefPtr<Node> child);
    void addChild(RefPtr<Node> child, int localZOrder);
    void addChild(RefPtr<Node> child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;          // first child with the tag, or null
    const std::vector<RefPtr<Node>>& getChildren() const; // sorted by z, then insertion
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);  // cleanup stops actions and timers of the whole subtree
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    Scene* getScene() const;                     // the scene this node is attached to, or null
    bool isRunning() const { return m_running; } // attached to the running scene
    // Stops actions and timers and drops input listeners of this node and its whole subtree.
    virtual void cleanup();

    // Geometry in parent space and world space.
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Rect getBoundingBox() const;                 // content rectangle in parent space
    Rect getWorldBoundingBox() const;
    bool isVisibleInTree() const;                // this and every ancestor visible

    // Actions (run by the director's action manager while the node is running).
    Action* runAction(RefPtr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers, keyed by (this node, key). An interval of 0 fires every frame.
    using TimerCallback = std::function<void(float dt)>;
    void schedule(const std::string& key, TimerCallback callback, float interval = 0.0f);
    // The same, first due after firstDelay seconds rather than a whole interval.
    void schedule(const std::string& key, TimerCallback callback, float interval, float firstDelay);
    void scheduleOnce(const std::string& key, TimerCallback callback, float delay);
    // Every frame, without keeping an idle loop awake (see Scheduler::schedulePoll).
    void schedulePoll(const std::string& key, TimerCallback callback);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    void pause();  // pauses this node's actions and timers
    void resume();
    bool isPaused() const { return m_paused; }
    // Running and not paused: its actions and timers advance.
    bool isActive() const { return m_running && !m_paused; }

    // Anything visible changed: the next frame must be drawn. Subclasses call markDirty on texture or text change.
    void markDirty() { s_redrawNeeded = true; }
    static void setRedrawNeeded(bool needed) { s_redrawNeeded = needed; }
    static bool isRedrawNeeded() { return s_redrawNeeded; }

    // Lifecycle hooks.
    // Overrides call the base: it sets the running flag and enters the children.
    virtual void onEnter();  // attached to a running scene (children after parent)
    virtual void onExit();   // detached from it

    // Drawing: visit draws children below z 0, this node, then the other children.
    virtual void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                       Color3B parentColor);
    virtual void draw(Renderer& renderer, const AffineTransform& world, Color4B color);

    // Anything the headless dump should add about this node (e.g. "image", "text").
    struct DumpField {
        std::string key;
        std::string text;
        bool isNumber = false;
    };
    virtual void dumpFields(std::vector<DumpField>& out) const;

protected:
    Node();
    virtual bool init() { return true; }
    void sortChildrenIfNeeded() const;

    Vec2 m_position;
    Vec2 m_anchor{0, 0};
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3B m_color = Color3B::WHITE;
    int m_tag = -1;
    int m_localZOrder = 0;
    std::string m_name;
    Node* m_parent = nullptr;
    mutable std::vector<RefPtr<Node>> m_children;
    mutable bool m_childrenDirty = false;
    uint64_t m_orderOfArrival = 0;
    bool m_running = false;
    bool m_paused = false;

private:
    friend class ActionManager;
    friend class Scheduler;
    friend class EventDispatcher;
    // Set once the node has used a service, so that destroying plain nodes costs nothing.
    bool m_usedActions = false;
    bool m_usedTimers = false;
    bool m_usedListeners = false;
    static inline bool s_redrawNeeded = true;

protected:

    template <typename T>
    friend RefPtr<T> createNode();
};

// Builds a node with init(); null when init fails. A subclass with a protected constructor lets it in with
// `template <typename T> friend RefPtr<T> createNode();`.
template <typename T>
RefPtr<T> createNode()
{
    RefPtr<T> node(new T());
    if (!node->init())
        return nullptr;
    return node;
}

} // namespace engine
