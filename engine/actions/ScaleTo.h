/*
 * Keeps the start and end scales between which update blends.
 */
#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Scales the target to fixed x and y factors.
class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale) { return create(duration, scale, scale); }
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY) : ActionInterval(duration), m_endX(scaleX), m_endY(scaleY) {}
    // Protected because ScaleBy sets the end values from the start values; the starts are read
    // anew in each startWithTarget.
    float m_startX = 1, m_startY = 1, m_endX, m_endY;
};

} // namespace engine
