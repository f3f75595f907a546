#pragma once
#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target to fully transparent.
class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration) { return RefPtr<FadeOut>(new FadeOut(duration)); }

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

} // namespace engine
