/*
 * Builds queued messages as counted references: the shorter factory passes position 0 to the
 * longer one, which constructs the object and fills it through initWithMessageStack before handing
 * it out.
 */
#include "host/MessageStack.h"

engine::RefPtr<MessageStack> MessageStack::createWithStack(int kind, int value)
{
    return createWithStackPostion(kind, value, 0);
}

engine::RefPtr<MessageStack> MessageStack::createWithStackPostion(int kind, int value, int pos)
{
    engine::RefPtr<MessageStack> stack(new MessageStack());
    if (!stack->initWithMessageStack(kind, value, pos))
        return nullptr;
    return stack;
}

bool MessageStack::initWithMessageStack(int kind, int value, int pos)
{
    m_nMessageKind = kind;
    m_nMessageValue = value;
    m_nMessagePos = pos;
    return true;
}
