#pragma once
// Base of the input listeners the event dispatcher delivers to.
#include "engine/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Kind { TouchOneByOne, Keyboard };

    Kind getKind() const { return m_kind; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // Registered with the dispatcher and not removed since.
    bool isRegistered() const { return m_registered; }
    int getFixedPriority() const { return m_fixedPriority; }
    Node* getSceneGraphNode() const { return m_node; }

protected:
    explicit EventListener(Kind kind) : m_kind(kind) {}

private:
    friend class EventDispatcher;
    Kind m_kind;
    bool m_enabled = true;
    bool m_registered = false;
    int m_fixedPriority = 0;
    Node* m_node = nullptr; // scene-graph listeners only
    unsigned long m_order = 0;
};

} // namespace engine
