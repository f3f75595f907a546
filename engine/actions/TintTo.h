/*
 * Holds the two colours between which update blends.
 */
#pragma once
#include "engine/Geometry.h"
#include "engine/actions/ActionInterval.h"

namespace engine {

// Changes the target's colour to a fixed value.
class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float duration, Color3B color);
    static RefPtr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b)
    {
        return create(duration, Color3B(r, g, b));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float duration, Color3B color) : ActionInterval(duration), m_end(color) {}
    // m_start is read from the target in each startWithTarget, so a second run begins at the
    // colour the target has by then.
    Color3B m_start, m_end;
};

} // namespace engine
