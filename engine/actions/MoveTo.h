#pragma once
#include "engine/Geometry.h"
#include "engine/actions/ActionInterval.h"

namespace engine {

// Moves the target's position to a fixed point.
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo(float duration, Vec2 position) : ActionInterval(duration), m_end(position) {}
    Vec2 m_start, m_end;
};

} // namespace engine
