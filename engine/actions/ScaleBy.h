/*
 * Lets ScaleTo do the blending and replaces just its end values at start.
 */
#pragma once
#include "engine/actions/ScaleTo.h"

namespace engine {

// Multiplies the target's scale by x and y factors.
class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float duration, float factor) { return create(duration, factor, factor); }
    static RefPtr<ScaleBy> create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;

private:
    // The factors handed to ScaleTo are placeholders for the end values, overwritten in
    // startWithTarget.
    ScaleBy(float duration, float factorX, float factorY)
        : ScaleTo(duration, factorX, factorY), m_factorX(factorX), m_factorY(factorY)
    {
    }
    float m_factorX, m_factorY;
};

} // namespace engine
