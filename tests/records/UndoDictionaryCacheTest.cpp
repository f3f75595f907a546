#include "records/SavedBoardCodec.h"
#include "records/UndoDictionaryCache.h"

#include "UndoSteps.h"

#include <gtest/gtest.h>

#include <random>

namespace {


// The file as a whole encode writes it.
// A whole encode of the steps; a history cut short also says how many of its oldest steps it left out.
std::string fresh(const StackGameDataArray& steps, size_t leftOut = 0)
{
    engine::Dictionary d;
    SavedBoardCodec::writeUndo(steps, d);
    if (leftOut > 0)
        d[SavedBoardCodec::kStepsLeftOutKey] = std::to_string(leftOut);
    return engine::PropertyList::serialize(d);
}

} // namespace

// The cache must give exactly the text a full encode gives, through the ways a history changes in play.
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

// An old step changed in place (the game never does it) is still caught within a few saves, and the save
// that catches it hands over private copies.
TEST(UndoDictionaryCache, LongHistoryCatchesAnOldStepChangedInPlace)
{
    UndoDictionaryCache game;   // the table thread's half
    UndoDictionaryCache writer; // the writer thread's half
    StackGameDataArray steps;
    for (int s = 0; s < 9000; ++s)
        steps.push_back(moveStep(s, s % 10, (s + 3) % 10, 1 + s % 2));
    writer.apply(game.diff(steps));
    steps[7777]->m_aBCardPostionInfo[0]->m_CPosData->m_nPosY = 44;
    UndoDictionaryCache::Change change;
    for (int saves = 0; saves < 10 && change.firstChanged != 7777u; ++saves) {
        change = game.diff(steps);
        writer.apply(change);
    }
    ASSERT_EQ(change.firstChanged, 7777u);
    ASSERT_EQ(change.steps.size(), steps.size() - 7777);
    EXPECT_NE(change.steps[0].get(), steps[7777].get()); // a private copy
    EXPECT_EQ(change.steps[0]->m_aBCardPostionInfo[0]->m_CPosData->m_nPosY, 44);
    EXPECT_EQ(writer.text(), fresh(steps));
}

namespace {

// A step of 1..15 records (past ten, the records' keys sort "10" before "2"), now and then with a B array
// shorter than its A array, whose missing B keys are not written.
engine::RefPtr<StackGameData> randomStep(std::mt19937& random)
{
    const int count = 1 + static_cast<int>(random() % 15);
    const int card = static_cast<int>(random() % 104);
    auto step = moveStep(card, static_cast<int>(random() % 10), static_cast<int>(random() % 10), count);
    if (count > 2 && random() % 8 == 0)
        step->m_aBCardPostionInfo.resize(static_cast<size_t>(count - 1));
    return step;
}

} // namespace

// Random histories through random edits, past the step numbers where the keys' order turns (9/10, 99/100,
// 999/1000) and back below them by undos that shorten the history.
TEST(UndoDictionaryCache, RandomHistoriesGiveTheWholeEncodesText)
{
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        std::mt19937 random(seed);
        UndoDictionaryCache cache;
        StackGameDataArray steps;
        for (int save = 0; save < 60; ++save) {
            const int roll = static_cast<int>(random() % 10);
            if (roll < 5) {
                const int more = 1 + static_cast<int>(random() % (save % 7 == 0 ? 400 : 12));
                for (int i = 0; i < more; ++i)
                    steps.push_back(randomStep(random));
            } else if (roll < 8 && !steps.empty()) {
                steps.resize(steps.size() - 1 - random() % std::min<size_t>(steps.size(), roll == 7 ? 500 : 5));
            } else if (!steps.empty() && steps.back()) {
                // In place, as the game changes its newest step.
                auto& step = *steps.back();
                step.m_aACardPostionInfo[0]->m_CPosData->m_nPosY = static_cast<int>(random() % 20);
            }
            if (save == 30)
                steps.push_back(nullptr); // writes no key, yet takes its number
            ASSERT_EQ(cache.update(steps), fresh(steps)) << "seed " << seed << ", save " << save << ", "
                                                          << steps.size() << " steps";
        }
    }
}

// Past the byte cap the oldest steps are left out: the newest steps that fit, renumbered from 0, as a whole
// encode of them writes them, with the count left out; shorter again, the whole history comes back.
TEST(UndoDictionaryCache, AHistoryPastTheCapKeepsItsNewestStepsThatFit)
{
    StackGameDataArray steps;
    for (int s = 0; s < 1200; ++s)
        steps.push_back(moveStep(s, s % 10, (s + 3) % 10, 1 + s % 3));
    UndoDictionaryCache cache;
    const size_t cap = fresh(steps).size() / 3;
    cache.setByteCap(cap);
    for (size_t length : { 1200u, 1203u, 1500u, 1490u, 300u }) {
        while (steps.size() < length)
            steps.push_back(moveStep(static_cast<int>(steps.size()), 2, 5, 2));
        steps.resize(length);
        const std::string& text = cache.update(steps);
        const size_t kept = steps.size() - cache.stepsLeftOut();
        const StackGameDataArray newest(steps.end() - static_cast<std::ptrdiff_t>(kept), steps.end());
        EXPECT_EQ(text, fresh(newest, cache.stepsLeftOut())) << length;
        EXPECT_LE(text.size(), cap) << length;
        if (kept < steps.size()) {
            const StackGameDataArray oneMore(steps.end() - static_cast<std::ptrdiff_t>(kept + 1), steps.end());
            EXPECT_GT(fresh(oneMore, cache.stepsLeftOut() - 1).size(), cap) << length;
        }
    }
    EXPECT_EQ(cache.stepsLeftOut(), 0u);
}
