#pragma once
// Something a node does over time: the action manager steps it every frame while its node runs.
#include "engine/Ref.h"

#include <cstdint>

namespace engine {

class Node;

class Action : public Ref {
public:
    // Tolerance for "has the time been reached": frame times are summed in floating point.
    static constexpr double kTimeEpsilon = 1e-5;

    virtual void startWithTarget(Node* target) { m_target = target; }
    // Ends the action where it is; afterwards it has no target.
    virtual void stop() { m_target = nullptr; }
    // Advance by dt seconds of this action's own time.
    virtual void step(float dt) = 0;
    // Apply progress t in 0..1.
    virtual void update(float t) { (void)t; }
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;
    int m_tag = -1;

private:
    friend class ActionManager;
    uint64_t m_startFrame = 0;
    bool m_stepped = false;
    bool m_scheduled = false;
};

// An action with a known length; the parts of a Sequence, Spawn or Repeat.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }

protected:
    explicit FiniteTimeAction(float duration) : m_duration(duration < 0 ? 0 : duration) {}

    float m_duration;
};

} // namespace engine
