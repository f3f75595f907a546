#include "records/SavedBoardCodec.h"
#include "records/UndoDictionaryCache.h"

#include "UndoSteps.h"

#include <gtest/gtest.h>

namespace {


engine::Dictionary fresh(const StackGameDataArray& steps)
{
    engine::Dictionary d;
    SavedBoardCodec::writeUndo(steps, d);
    return d;
}

} // namespace

// The cache must give exactly what a full encode gives, through the ways a history changes in play.
TEST(UndoDictionaryCache, MatchesAFullEncodeThroughEdits)
{
    UndoDictionaryCache cache;
    StackGameDataArray steps;
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        { "first moves", [&] { for (int s = 0; s < 12; ++s) steps.push_back(moveStep(s * 3, s % 10, (s + 1) % 10, 1 + s % 3)); } },
        { "one more", [&] { steps.push_back(moveStep(50, 1, 2, 4)); } },
        { "turn record into the newest step", [&] {
             auto card = CardInfo::createWithCardInfo(60, 0, 8, false);
             auto turn = CardMoveInfo::createWithCardMoveInfo(card.get(), nullptr, false);
             auto& last = *steps.back();
             last.m_aACardPostionInfo.insert(last.m_aACardPostionInfo.begin(), turn);
             last.m_aBCardPostionInfo.insert(last.m_aBCardPostionInfo.begin(), turn);
         } },
        { "undo two", [&] { steps.resize(steps.size() - 2); } },
        { "a record changed in place", [&] { steps[3]->m_aBCardPostionInfo[0]->m_CPosData->m_nPosY = 40; } },
        { "a face state changed in place", [&] { steps[5]->m_aACardPostionInfo[0]->m_bOpen = false; } },
        { "step replaced", [&] { steps[7] = moveStep(90, 9, 0, 2); } },
        { "history emptied", [&] { steps.clear(); } },
        { "new game", [&] { for (int s = 0; s < 15; ++s) steps.push_back(moveStep(s, s % 10, (s + 4) % 10, 2)); } },
    };
    for (const auto& [what, edit] : edits) {
        edit();
        EXPECT_EQ(cache.update(steps), fresh(steps)) << what;
        EXPECT_EQ(cache.update(steps), fresh(steps)) << what << " (unchanged)";
    }
}

// A history long enough to be fingerprinted in slices on helper threads: an edit in a late slice is caught.
TEST(UndoDictionaryCache, LongHistoryCatchesAnEditInAnySlice)
{
    UndoDictionaryCache cache;
    StackGameDataArray steps;
    for (int s = 0; s < 9000; ++s)
        steps.push_back(moveStep(s, s % 10, (s + 3) % 10, 1 + s % 2));
    cache.update(steps);
    steps[7777]->m_aBCardPostionInfo[0]->m_CPosData->m_nPosY = 44;
    auto change = cache.diff(steps);
    EXPECT_EQ(change.firstChanged, 7777u);
    ASSERT_EQ(change.steps.size(), steps.size() - 7777);
    EXPECT_NE(change.steps[0].get(), steps[7777].get()); // a private copy
    EXPECT_EQ(change.steps[0]->m_aBCardPostionInfo[0]->m_CPosData->m_nPosY, 44);
    EXPECT_EQ(cache.apply(change), fresh(steps));
}
