#pragma once
// Steps every running action of every running node, once per frame.
#include "engine/Ref.h"
#include "engine/actions/Action.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

class ActionManager {
public:
    void addAction(RefPtr<Action> action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // Whether any action of an active (running, not paused) node is waiting to be stepped.
    bool hasActiveActions() const;

    // A new frame begins: actions added from now on start in this frame.
    void beginFrame() { ++m_frame; }
    void update(float dt);
    // The node joined the running scene: its actions not stepped yet start now.
    void targetEntered(Node* target);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<RefPtr<Action>> actions;
    };
    Element* find(const Node* target) const;
    void detach(Action& action);
    void dropElement(const Node* target);

    std::unordered_map<const Node*, std::unique_ptr<Element>> m_elements;
    std::vector<Node*> m_order; // targets in the order their first action arrived
    uint64_t m_frame = 0;
    bool m_updating = false;
};

} // namespace engine
