#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Plays an action slowly first and fast at the end (2^(10(t-1))).
class EaseExponentialIn : public ActionInterval {
public:
    static RefPtr<EaseExponentialIn> create(RefPtr<ActionInterval> inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    static float ease(float t);

private:
    explicit EaseExponentialIn(RefPtr<ActionInterval> inner);
    RefPtr<ActionInterval> m_inner;
};

} // namespace engine
