/*
 * Builds a pool of 104 face-down cards and hands them out without replacement: whole runs to the
 * completed cells first, then ten cards per stock pile, then the columns, with any remainder going
 * onto the last column. The order matters, because the run search steps through the pool in blocks
 * of 13 and the random draws break these blocks up. The same description and the same sequence of
 * random numbers give the same layout.
 */
#include "rules/RandomLayout.h"

#include "engine/Log.h"
#include "engine/SharedRandom.h"

#include <algorithm>

namespace {

using Pool = std::vector<engine::RefPtr<CardInfo>>;

// Up to 8 attempts to find a rank not yet in this pile or column; the 8th candidate is taken regardless.
engine::RefPtr<CardInfo> drawCard(Pool& pool, std::vector<int>& ranks, const std::function<uint32_t()>& next32)
{
    // The pool must hold at least one card, since the modulo below divides by its size; drawRow
    // checks this before each call.
    size_t pick = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The high 31 bits: a uniform integer over [0, 2^31 - 1] that any standard library reproduces.
        uint32_t r = next32() >> 1;
        pick = r % pool.size();
        if (ranks.empty() || std::find(ranks.begin(), ranks.end(), pool[pick]->m_nNumber) == ranks.end())
            break;
    }
    // This reference keeps the card alive after it is erased from the pool.
    engine::RefPtr<CardInfo> card = pool[pick];
    ranks.push_back(card->m_nNumber);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    return card;
}

// Draws count cards into row; false when the pool ran dry first.
bool drawRow(CardRowInfo& row, int count, Pool& pool, const std::function<uint32_t()>& next32)
{
    // Ranks are remembered for one row only, so equal ranks are kept apart within a pile or column
    // but not between them.
    std::vector<int> ranks;
    for (int i = 0; i < count; ++i) {
        if (pool.empty())
            return false;
        row.addCardInfo(drawCard(pool, ranks, next32).get());
    }
    return true;
}

} // namespace

DealLayout RandomLayout::make(const std::vector<int>& description)
{
    return make(description, [] { return engine::SharedRandom::next(); });
}

DealLayout RandomLayout::make(const std::vector<int>& description, const std::function<uint32_t()>& next32)
{
    // Missing and negative entries both read as 0, so a short description deals fewer cards
    // instead of reading past its end.
    auto value = [&](size_t index) { return index < description.size() ? std::max(0, description[index]) : 0; };
    if (description.size() < 13)
        engine::logf("deal description has %d values, expected 13 or 16", static_cast<int>(description.size()));
    int level = description.empty() ? 1 : description[0];
    if (level < 1 || level > 3) {
        engine::logf("deal description level %d is not 1..3; dealing one suit", level);
        level = 1;
    }

    Pool pool;
    pool.reserve(104);
    for (int j = 0; j < 104; ++j)
        pool.push_back(CardInfo::createWithCardInfo(j, CardInfo::suitFor(j, level), j % 13, false));

    DealLayout layout;
    // Digits are taken from the right and count suits from 1: 21 first takes a run of suit 0, then
    // one of suit 1. A digit that matches no remaining block adds no cell.
    for (int digits = value(1); digits > 0; digits /= 10) {
        int suit = digits % 10 - 1;
        for (size_t k = 0; k + 13 <= pool.size(); k += 13) {
            if (pool[k]->m_nColor != suit)
                continue;
            auto cell = CardRowInfo::create();
            for (size_t i = k; i < k + 13; ++i)
                cell->addCardInfo(pool[i].get());
            // Removing a whole block keeps the rest aligned to multiples of 13 for the next digit.
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k), pool.begin() + static_cast<std::ptrdiff_t>(k + 13));
            layout.homeCells.push_back(cell);
            break;
        }
    }

    bool dry = false;
    for (int p = 0; p < value(2); ++p) {
        auto pile = CardRowInfo::create();
        // The |= does not short-circuit, so drawRow still runs after the pool is dry and later
        // piles are added empty.
        dry |= !drawRow(*pile, 10, pool, next32);
        layout.deckPiles.push_back(pile);
    }
    for (int c = 0; c < 10; ++c) {
        auto column = CardRowInfo::create();
        dry |= !drawRow(*column, value(3 + static_cast<size_t>(c)), pool, next32);
        if (auto* top = column->lastCardInfo())
            top->m_bOpen = true;
        layout.fieldColumns[static_cast<size_t>(c)] = column;
    }
    if (dry)
        engine::logf("deal description asks for more than 104 cards; rows left short");
    for (auto& card : pool)
        layout.fieldColumns[9]->addCardInfo(card.get());
    return layout;
}

std::vector<int> RandomLayout::classicDescription(int level)
{
    // Five piles take 50 cards and the columns 4 x 6 + 6 x 5 = 54, which uses up all 104.
    return {level, 0, 5, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5};
}
