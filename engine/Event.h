#pragma once
// What a listener is told along with a touch or key: which node it is bound to, and a way to stop the delivery.

namespace engine {

class Node;

class Event {
public:
    Node* getCurrentTarget() const { return m_currentTarget; }
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

private:
    friend class EventDispatcher;
    Node* m_currentTarget = nullptr;
    bool m_stopped = false;
};

} // namespace engine
