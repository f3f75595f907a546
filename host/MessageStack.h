#pragma once
// One message from the host waiting for the multiplayer table.
#include "engine/Ref.h"

enum _messageKind {
    eMessageKind_Start = 200,        // a match (or a rematch) starts
    eMessageKind_EnemyInfo = 201,    // the opponent's name and nation are known
    eMessageKind_EnemyScore = 202,   // the opponent's score, in the value
    eMessageKind_EnemyExitPlay = 204, // the opponent left during play
    eMessageKind_Disconnect = 207,   // the opponent left or the match broke off
    eMessageKind_Hold = 209,         // never consumed: holds the queue until it is emptied
};

class MessageStack : public engine::Ref {
public:
    static engine::RefPtr<MessageStack> createWithStack(int kind, int value);
    static engine::RefPtr<MessageStack> createWithStackPostion(int kind, int value, int pos);
    bool initWithMessageStack(int kind, int value, int pos);

    int m_nMessageKind = 0;
    int m_nMessageValue = 0;
    int m_nMessagePos = 0;

private:
    MessageStack() = default;
};
