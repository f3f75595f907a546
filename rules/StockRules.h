#pragma once
// Dealing from the stock: one pile, highest non-empty first, one card onto each column, face up. The scene
// shows "You must fill in the blanks" on EmptyColumn and otherwise animates the ten steps (0.05 s apart,
// each turning over on the way); the last one settles.
#include "rules/CardStep.h"
#include "rules/PosInfo.h"
#include "rules/StackGameData.h"

#include <vector>

enum class DealCheck {
    Ok,
    NoStock,     // every pile is empty
    EmptyColumn, // a column is empty and dealing onto empty columns is off
    BadPile,     // a pile holding more cards than there are columns (a damaged board)
};

struct DealResult {
    DealCheck check = DealCheck::NoStock;
    int pile = -1;
    CardSteps steps;
};

class StockRules {
public:
    static constexpr float kCardDelay = 0.05f;

    // The pile a deal takes: the highest index holding a card; -1 when the stock is used up.
    static int pileToDeal(const PosInfo& board);
    static bool hasEmptyColumn(const PosInfo& board);
    static DealCheck canDeal(const PosInfo& board, bool emptyDealAllowed);
    // Deals one pile and pushes its undo step; nothing changes unless the check is Ok.
    static DealResult deal(PosInfo& board, bool emptyDealAllowed, StackGameDataArray& undo);

    // Stock piles that glow when no hint is left: piles 0, 1, … up to the first empty one.
    static std::vector<int> glowPiles(const PosInfo& board);
    // The stock is used up once pile 0 is empty.
    static bool isUsedUp(const PosInfo& board);
};
