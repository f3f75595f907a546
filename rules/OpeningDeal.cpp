/*
 * Puts a prepared layout onto the board and returns the animation steps that go with it.
 * Completed-run cells, stock piles and columns are handled in that order, and within a group the
 * cards go round the rows one layer at a time. The board's rows should start empty, because the
 * positions given to the steps are the indexes in the prepared rows. The prepared rows are only
 * read.
 */
#include "rules/OpeningDeal.h"

#include "rules/BoardEdit.h"

#include <algorithm>

namespace {

// Card i of every row in turn, for i = 0, 1, … while some row still has one.
float interleave(PosInfo& board, const OpeningDeal::Rows& rows, _posData kind, bool open, CardSteps& steps)
{
    float delay = 0;
    // The longest row sets the number of rounds; a null row counts as empty. Rows of 3 and 1 cards
    // are dealt as row 0, row 1, row 0, row 0.
    size_t depth = 0;
    for (const auto& row : rows)
        depth = std::max(depth, row ? row->m_aCardInfo.size() : 0);
    for (size_t i = 0; i < depth; ++i) {
        for (size_t j = 0; j < rows.size(); ++j) {
            const CardInfo* c = rows[j] ? rows[j]->getCardInfo(static_cast<int>(i)) : nullptr;
            if (!c)
                continue;
            CardStep s;
            // The face comes from the caller's argument, not from the prepared card: cells are
            // dealt face up and piles face down.
            s.card = CardInfo::createWithCardInfo(c->m_nIdxNumber, c->m_nColor, c->m_nNumber, open);
            s.target = PosData::createWithPosData(kind, static_cast<int>(j), static_cast<int>(i));
            s.open = open;
            s.delay = delay;
            // In a cell or pile the board stores this very object, so the step and the board share
            // the card.
            if (BoardEdit::moveCard(board, s.card.get(), nullptr, s.target.get()))
                steps.push_back(s);
            delay += OpeningDeal::kCardDelay;
        }
    }
    return delay;
}

} // namespace

OpeningDealResult OpeningDeal::deal(PosInfo& board, const Rows& cells, const Rows& piles, const Columns& columns)
{
    OpeningDealResult result;
    // Both calls, and the column loop below, count their delays from 0, so the three groups are
    // dealt at the same time.
    float cellDelay = interleave(board, cells, ePosData_Home, true, result.steps);
    float pileDelay = interleave(board, piles, ePosData_Deck, false, result.steps);

    float delay = 0;
    size_t depth = 0;
    for (const auto& column : columns)
        depth = std::max(depth, column ? column->m_aCardInfo.size() : 0);
    for (size_t k = 0; k < depth; ++k) {
        for (size_t i = 0; i < columns.size(); ++i) {
            const CardInfo* c = columns[i] ? columns[i]->getCardInfo(static_cast<int>(k)) : nullptr;
            if (!c)
                continue;
            CardStep s;
            // Column cards keep their prepared face. The board takes a copy here, so the step's
            // card is a separate object.
            s.card = CardInfo::createWithCardInfo(c->m_nIdxNumber, c->m_nColor, c->m_nNumber, c->m_bOpen);
            s.target = PosData::createWithPosData(ePosData_Field, static_cast<int>(i), static_cast<int>(k));
            s.open = c->m_bOpen;
            s.delay = delay;
            s.ontoColumn = true;
            // Columns are filled from the bottom, so the offset equals the card's index.
            s.startY = 0;
            s.offset = static_cast<int>(k);
            BoardEdit::moveCard(board, s.card.get(), nullptr, s.target.get());
            result.steps.push_back(s);
            delay += kCardDelay;
        }
    }
    // Each delay has already moved one card interval past its group's last start. The longest
    // group decides: with 40 cards it gives 40 intervals plus 0.25 s.
    result.settleDelay = std::max({cellDelay, pileDelay, delay}) + 0.2f + 0.05f;
    return result;
}
