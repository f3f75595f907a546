#pragma once
#include "engine/actions/Action.h"

namespace engine {

class FiniteTimeAction;

// Runs an action again and again until it is stopped; never done.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<FiniteTimeAction> action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    explicit RepeatForever(RefPtr<FiniteTimeAction> action) : m_inner(std::move(action)) {}
    RefPtr<FiniteTimeAction> m_inner;
    double m_elapsed = 0;
};

} // namespace engine
