#pragma once
#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target to fully opaque.
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration) { return RefPtr<FadeIn>(new FadeIn(duration)); }

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

} // namespace engine
