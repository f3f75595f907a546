/*
 * Finds cards in the board model and changes where they lie or which face they show. A position is
 * a kind of place, a row within it and an index within that row; row() resolves the first two with
 * bounds checks, and cardAt() and moveCard() build on it. setOpen() goes from an identity to a
 * position and from there to the card object on the board, so its change reaches the live row.
 */
#include "rules/BoardEdit.h"

#include "engine/Log.h"

namespace {

// Compares the identity number alone, so a turned card is still found. A null row ends the inner
// loop at once and is skipped.
engine::RefPtr<PosData> findIn(const std::vector<engine::RefPtr<CardRowInfo>>& rows, _posData kind, int cardIdx)
{
    for (size_t x = 0; x < rows.size(); ++x) {
        const CardRowInfo* r = rows[x].get();
        for (int y = 0; r && y < r->count(); ++y) {
            if (r->getCardInfo(y)->m_nIdxNumber == cardIdx)
                return PosData::createWithPosData(kind, static_cast<int>(x), y);
        }
    }
    return nullptr;
}

} // namespace

engine::RefPtr<PosData> BoardEdit::locate(const PosInfo& board, int cardIdx)
{
    // Copied into a vector because findIn takes one; the rows behind the references are still the
    // board's own.
    std::vector<engine::RefPtr<CardRowInfo>> field(board.m_CFieldCell.begin(), board.m_CFieldCell.end());
    if (auto pos = findIn(field, ePosData_Field, cardIdx))
        return pos;
    if (auto pos = findIn(board.m_aHomeCell, ePosData_Home, cardIdx))
        return pos;
    if (auto pos = findIn(board.m_aDeckCell, ePosData_Deck, cardIdx))
        return pos;
    return PosData::create();
}

CardRowInfo* BoardEdit::row(const PosInfo& board, _posData kind, int x)
{
    if (x < 0)
        return nullptr;
    size_t i = static_cast<size_t>(x);
    switch (kind) {
    case ePosData_Field:
        return i < board.m_CFieldCell.size() ? board.m_CFieldCell[i].get() : nullptr;
    case ePosData_Home:
        return i < board.m_aHomeCell.size() ? board.m_aHomeCell[i].get() : nullptr;
    case ePosData_Deck:
        return i < board.m_aDeckCell.size() ? board.m_aDeckCell[i].get() : nullptr;
    default:
        return nullptr;
    }
}

CardInfo* BoardEdit::cardAt(const PosInfo& board, const PosData* pos)
{
    if (!pos)
        return nullptr;
    CardRowInfo* r = row(board, pos->m_tPosKind, pos->m_nPosX);
    return r ? r->getCardInfo(pos->m_nPosY) : nullptr;
}

bool BoardEdit::moveCard(PosInfo& board, CardInfo* card, const PosData* from, const PosData* target)
{
    if (!target || !card)
        return true;
    engine::RefPtr<CardInfo> keep(card); // the source row may hold the only reference
    // Resolved before the source is touched, so a bad target leaves the card where it was.
    CardRowInfo* to = row(board, target->m_tPosKind, target->m_nPosX);
    if (!to) {
        engine::logf("moveCard: bad target %d %d %d ", target->m_tPosKind, target->m_nPosX, target->m_nPosY);
        return false;
    }
    // A null source means the card is new to the board, as in the opening deal, and nothing is
    // removed.
    if (from) {
        if (CardRowInfo* source = row(board, from->m_tPosKind, from->m_nPosX))
            source->removeCardInfo(card);
    }
    // A column ignores the target's index and gets a copy, so later changes to the passed object
    // do not reach it. A cell or pile shares the object; a negative index becomes 0.
    if (target->m_tPosKind == ePosData_Field)
        to->addCardInfo(card);
    else
        to->insertCardInfo(card, static_cast<unsigned>(target->m_nPosY < 0 ? 0 : target->m_nPosY));
    return true;
}

bool BoardEdit::setOpen(PosInfo& board, int cardIdx, bool open)
{
    auto pos = locate(board, cardIdx);
    CardInfo* card = cardAt(board, pos.get());
    if (!card)
        return false;
    card->m_bOpen = open;
    return true;
}
