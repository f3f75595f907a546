#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

class PercentageTarget;

// Runs a progress bar's percentage from one value to another; the target must be a PercentageTarget.
class ProgressFromTo : public ActionInterval {
public:
    static RefPtr<ProgressFromTo> create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ProgressFromTo(float duration, float from, float to) : ActionInterval(duration), m_from(from), m_to(to) {}
    float m_from, m_to;
    PercentageTarget* m_bar = nullptr;
};

} // namespace engine
