#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action a number of times in a row.
class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Repeat(RefPtr<FiniteTimeAction> action, unsigned times);
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times;
    unsigned m_done = 0;
    bool m_innerRunning = false;
};

} // namespace engine
