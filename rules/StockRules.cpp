/*
 * Checks whether a stock deal is possible, carries it out and reports which piles are left.
 * canDeal and deal both take their pile from pileToDeal, and deal runs canDeal first, so the board
 * changes only after the check has passed. Piles are used from the highest index down, which is
 * why pile 0 alone tells whether the stock is used up.
 */
#include "rules/StockRules.h"

#include "engine/Log.h"
#include "rules/BoardEdit.h"
#include "rules/UndoRules.h"

int StockRules::pileToDeal(const PosInfo& board)
{
    for (int p = static_cast<int>(board.m_aDeckCell.size()) - 1; p >= 0; --p) {
        if (board.m_aDeckCell[static_cast<size_t>(p)]->count() > 0)
            return p;
    }
    return -1;
}

bool StockRules::hasEmptyColumn(const PosInfo& board)
{
    for (const auto& column : board.m_CFieldCell) {
        if (column->count() == 0)
            return true;
    }
    return false;
}

DealCheck StockRules::canDeal(const PosInfo& board, bool emptyDealAllowed)
{
    int p = pileToDeal(board);
    // When the stock is empty and a column is too, the empty stock is what gets reported.
    if (p < 0)
        return DealCheck::NoStock;
    if (!emptyDealAllowed && hasEmptyColumn(board))
        return DealCheck::EmptyColumn;
    // Card i goes to column i, so a pile of more than 10 cards would index past the last column.
    if (board.m_aDeckCell[static_cast<size_t>(p)]->count() > PosInfo::kFieldCount) {
        engine::logf("deal: pile %d holds %d cards ", p, board.m_aDeckCell[static_cast<size_t>(p)]->count());
        return DealCheck::BadPile;
    }
    return DealCheck::Ok;
}

DealResult StockRules::deal(PosInfo& board, bool emptyDealAllowed, StackGameDataArray& undo)
{
    DealResult result;
    result.check = canDeal(board, emptyDealAllowed);
    if (result.check != DealCheck::Ok)
        return result;
    result.pile = pileToDeal(board);
    CardRowInfo* pile = board.m_aDeckCell[static_cast<size_t>(result.pile)].get();
    CardMoveInfoArray a, b;
    float delay = 0;
    // Each card leaves the pile as it is dealt.
    const std::vector<engine::RefPtr<CardInfo>> cards = pile->m_aCardInfo;
    // Walking the copied list keeps its size and order fixed while the pile changes, and its
    // references keep the cards alive.
    for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
        const CardInfo* c = cards[static_cast<size_t>(i)].get();
        auto card = CardInfo::createWithCardInfo(c->m_nIdxNumber, c->m_nColor, c->m_nNumber, true);
        auto from = PosData::createWithPosData(ePosData_Deck, result.pile, i);
        // The count before the move is the index the card will get: a column of 5 receives it at
        // index 5.
        auto target = PosData::createWithPosData(ePosData_Field, i, board.m_CFieldCell[static_cast<size_t>(i)]->count());
        // The two lists are paired by index: a[i] holds the card's place in the pile and b[i] its
        // place on the column.
        a.push_back(CardMoveInfo::createWithCardMoveInfo(c, from.get(), false));
        b.push_back(CardMoveInfo::createWithCardMoveInfo(c, target.get(), true));

        CardStep s;
        s.card = card;
        s.target = target;
        s.open = true;
        s.delay = delay;
        s.settleAfter = i + 1 == static_cast<int>(cards.size());
        BoardEdit::moveCard(board, card.get(), from.get(), target.get());
        result.steps.push_back(s);
        delay += kCardDelay;
    }
    // Makes sure the pile ends empty, so that pileToDeal goes on to the next lower one.
    pile->removeAllCardInfo();
    UndoRules::push(undo, a, b);
    return result;
}

std::vector<int> StockRules::glowPiles(const PosInfo& board)
{
    std::vector<int> piles;
    // With piles 0 to 2 filled and pile 3 empty the result is 0, 1, 2, even if a higher pile holds
    // cards.
    for (size_t p = 0; p < board.m_aDeckCell.size() && board.m_aDeckCell[p]->count() > 0; ++p)
        piles.push_back(static_cast<int>(p));
    return piles;
}

bool StockRules::isUsedUp(const PosInfo& board)
{
    return board.m_aDeckCell.empty() || board.m_aDeckCell[0]->count() == 0;
}
