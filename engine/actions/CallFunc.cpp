/*
 * Wraps one of three kinds of function as an instant action; each factory fills a single slot, and
 * update calls the one that is set.
 */
#include "engine/actions/CallFunc.h"

#include "engine/Node.h"

namespace engine {

RefPtr<CallFunc> CallFunc::create(std::function<void()> function)
{
    RefPtr<CallFunc> action(new CallFunc());
    action->m_plain = std::move(function);
    return action;
}

RefPtr<CallFunc> CallFunc::createWithSender(std::function<void(Node*)> function)
{
    RefPtr<CallFunc> action(new CallFunc());
    action->m_withSender = std::move(function);
    return action;
}

RefPtr<CallFunc> CallFunc::createWithSender(std::function<void(Node*, int)> function, int value)
{
    RefPtr<CallFunc> action(new CallFunc());
    action->m_withValue = std::move(function);
    action->m_value = value;
    return action;
}

void CallFunc::startWithTarget(Node* target)
{
    ActionInstant::startWithTarget(target);
    // Starting again re-arms the call, so a repeated action calls its function once in each cycle.
    m_called = false;
}

void CallFunc::update(float)
{
    if (m_called)
        return;
    // Set before the call, so that an update reached from within the function does not call it a
    // second time.
    m_called = true;
    // The call may remove the sender: keep it alive until the call returns.
    RefPtr<Node> sender(m_target);
    if (m_plain)
        m_plain();
    else if (m_withSender)
        m_withSender(sender.get());
    else if (m_withValue)
        m_withValue(sender.get(), m_value);
}

} // namespace engine
