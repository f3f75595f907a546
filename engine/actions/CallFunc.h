#pragma once
#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

// Calls a function once: plain, with the target as sender, or with the sender and a value.
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> function);
    static RefPtr<CallFunc> createWithSender(std::function<void(Node* sender)> function);
    static RefPtr<CallFunc> createWithSender(std::function<void(Node* sender, int value)> function, int value);
    static RefPtr<CallFunc> createWithValue(std::function<void(Node* sender, int value)> function, int value)
    {
        return createWithSender(std::move(function), value);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    CallFunc() = default;
    std::function<void()> m_plain;
    std::function<void(Node*)> m_withSender;
    std::function<void(Node*, int)> m_withValue;
    int m_value = 0;
    bool m_called = false;
};

} // namespace engine
