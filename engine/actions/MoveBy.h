#pragma once
#include "engine/Geometry.h"
#include "engine/actions/ActionInterval.h"

namespace engine {

// Moves the target's position by an offset from where it starts.
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), m_delta(delta) {}
    Vec2 m_start, m_delta;
};

} // namespace engine
