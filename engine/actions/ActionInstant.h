#pragma once
// A finite action of no length: it happens on its first step.
#include "engine/actions/Action.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override
    {
        FiniteTimeAction::startWithTarget(target);
        m_done = false;
    }
    void step(float) override
    {
        m_done = true;
        update(1);
    }
    bool isDone() const override { return m_done; }

protected:
    ActionInstant() : FiniteTimeAction(0) {}

    bool m_done = false;
};

} // namespace engine
