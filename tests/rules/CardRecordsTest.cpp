/*
 * Checks the plain records of the card rules: single cards, rows of cards, positions, whole
 * boards, and the move and undo records built from them. The cases climb from one card up to the
 * undo step, so a broken card rule can also show in the later tests. Much of what they pin down is
 * ownership: whether a call copies the object it is given or shares it. Those tests hand an object
 * over, change one side afterwards and look whether the other side changed too.
 */
#include "rules/CardInfo.h"
#include "rules/CardMoveInfo.h"
#include "rules/CardRowInfo.h"
#include "rules/PosData.h"
#include "rules/PosInfo.h"
#include "rules/StackGameData.h"

#include <gtest/gtest.h>

TEST(CardInfo, NextCardTests)
{
    struct Case {
        int lowerColor, lowerNumber;
        bool lowerOpen;
        int upperColor, upperNumber;
        bool next, nextColor;
    };
    // The card asked is the one lying below and the argument is the one put on it. Ranks run from
    // 0 (Ace) to 12 (King), and a match needs the lower rank to be exactly one higher: 11 takes
    // 10, but 11 does not take 9. In the third case the face-down lower card still passes
    // isNextCard, so only isNextCard_Color looks at the face state.
    const Case cases[] = {
        { 0, 11, true, 0, 10, true, true },    // Queen takes a Jack of its suit
        { 0, 11, true, 1, 10, true, false },   // any suit for isNextCard only
        { 0, 11, false, 0, 10, true, false },  // a face-down lower card never takes a run
        { 0, 11, true, 0, 9, false, false },   // two ranks apart
        { 0, 0, true, 0, 12, false, false },   // nothing takes a King, Ace takes nothing
        { 2, 5, true, 2, 4, true, true },
    };
    for (const auto& c : cases) {
        auto lower = CardInfo::createWithCardInfo(c.lowerNumber, c.lowerColor, c.lowerNumber, c.lowerOpen);
        // The upper card is face down in every case, so its own face state must not block a match.
        // Adding 13 keeps its identity different from the lower card's.
        auto upper = CardInfo::createWithCardInfo(13 + c.upperNumber, c.upperColor, c.upperNumber, false);
        EXPECT_EQ(lower->isNextCard(upper.get()), c.next) << c.lowerNumber << " on " << c.upperNumber;
        EXPECT_EQ(lower->isNextCard_Color(upper.get()), c.nextColor) << c.lowerNumber << " on " << c.upperNumber;
    }
}

TEST(CardInfo, EmptyAndEquality)
{
    auto card = CardInfo::create();
    EXPECT_FALSE(card->isCardInfo());
    card->m_nNumber = 3; // rank alone makes it a card
    EXPECT_TRUE(card->isCardInfo());
    // Same identity, suit and rank, with only the face state different.
    auto a = CardInfo::createWithCardInfo(5, 0, 5, true);
    auto b = CardInfo::createWithCardInfo(5, 0, 5, false);
    EXPECT_TRUE(a->isEqualCardInfo(b.get())); // face state is not part of identity
    // The reset returns a usable pointer, so it can be chained. It also turns the card face down:
    // a was created open and is closed on the next line.
    EXPECT_EQ(a->setCardInfoZero()->m_nIdxNumber, -1);
    EXPECT_FALSE(a->m_bOpen);
}

TEST(CardInfo, SuitByLevel)
{
    // identity 13 * row + rank; rows 0..7
    EXPECT_EQ(CardInfo::suitFor(13 * 5 + 2, 1), 0);
    // The same identity changes suit with the level: row 5 is suit 0 at level 1 but suit 1 at
    // level 2.
    EXPECT_EQ(CardInfo::suitFor(13 * 5 + 2, 2), 1);
    EXPECT_EQ(CardInfo::suitFor(13 * 6 + 2, 3), 2);
    EXPECT_EQ(CardInfo::suitFor(13 * 7, 3), 3);
    // Identities end at 13 * 8 - 1 = 103, so 104 is the first one outside the set. An unknown
    // level gives -1 in the same way, even for a valid identity.
    EXPECT_EQ(CardInfo::suitFor(104, 3), -1);
    EXPECT_EQ(CardInfo::suitFor(0, 4), -1);
}

TEST(CardRowInfo, AddCopiesInsertShares)
{
    auto row = CardRowInfo::create();
    auto added = CardInfo::createWithCardInfo(1, 0, 1, false);
    auto inserted = CardInfo::createWithCardInfo(2, 0, 2, false);
    row->addCardInfo(added.get());
    // Inserting at index 0 pushes the card added before to index 1, which is why the checks below
    // find the two in reverse order.
    row->insertCardInfo(inserted.get(), 0);
    // Both cards are turned after they were handed over. Only the inserted one may show it in the
    // row, because the row holds that very object and merely a copy of the other.
    added->m_bOpen = true;
    inserted->m_bOpen = true;
    ASSERT_EQ(row->count(), 2);
    EXPECT_EQ(row->getCardInfo(0), inserted.get());
    EXPECT_TRUE(row->getCardInfo(0)->m_bOpen);
    EXPECT_NE(row->getCardInfo(1), added.get());
    EXPECT_FALSE(row->getCardInfo(1)->m_bOpen);
    EXPECT_EQ(row->lastCardInfo(), row->getCardInfo(1));
    // An index of -1 or one equal to the count gives null instead of reading outside the row, so
    // callers have to check the result.
    EXPECT_EQ(row->getCardInfo(-1), nullptr);
    EXPECT_EQ(row->getCardInfo(2), nullptr);
}

TEST(CardRowInfo, RemoveIgnoresFaceAndClearResetsLayout)
{
    auto row = CardRowInfo::create();
    for (int i = 0; i < 3; ++i) {
        auto card = CardInfo::createWithCardInfo(i, 0, i, i == 2);
        row->addCardInfo(card.get());
    }
    // The row holds card 2 face up and the probe is face down, so the removal has to match on
    // identity and not on the pointer or the face state.
    auto probe = CardInfo::createWithCardInfo(2, 0, 2, false);
    row->removeCardInfo(probe.get());
    EXPECT_EQ(row->count(), 2);
    // Removing a card the row does not hold leaves the row as it was.
    auto absent = CardInfo::createWithCardInfo(40, 3, 1, false);
    row->removeCardInfo(absent.get());
    EXPECT_EQ(row->count(), 2);

    row->m_nLayoutCount = 7;
    row->m_bUnsortShort = true;
    auto other = CardRowInfo::create();
    other->setCardRowInfo(row.get()); // copies cards, keeps its own layout fields
    EXPECT_EQ(other->count(), 2);
    EXPECT_NE(other->getCardInfo(0), row->getCardInfo(0));
    EXPECT_EQ(other->m_nLayoutCount, 0);
    // Copying back shows the same rule from the other side: row takes the cards but keeps its own
    // 7, although other has 0. Only removeAllCardInfo below resets the layout fields.
    row->setCardRowInfo(other.get());
    EXPECT_EQ(row->m_nLayoutCount, 7);
    row->removeAllCardInfo();
    EXPECT_EQ(row->count(), 0);
    EXPECT_EQ(row->m_nLayoutCount, 0);
    EXPECT_FALSE(row->m_bUnsortShort);
    EXPECT_EQ(row->lastCardInfo(), nullptr);
}

TEST(PosData, EmptyPositionAndCopies)
{
    auto pos = PosData::createWithPosData(ePosData_Field, 3, 4);
    EXPECT_TRUE(pos->isPosData());
    auto copy = PosData::create();
    copy->setPosData(pos.get());
    EXPECT_TRUE(copy->isEqualInfo(pos.get()));
    // A null source is allowed and empties the position, with -1 as its kind, rather than leaving
    // the old values in place.
    copy->setPosData(nullptr);
    EXPECT_EQ(copy->m_tPosKind, -1);
    EXPECT_FALSE(copy->isPosData());
    EXPECT_TRUE(pos->setPosInfoZero()->isEqualInfo(copy.get()));
}

TEST(PosInfo, SetPosInfoDeepCopiesAndTakesRowCounts)
{
    auto source = PosInfo::create();
    source->m_aDeckCell.resize(5);
    for (int p = 0; p < 5; ++p) {
        // Each slot gets a row of its own before a card is added to it.
        source->m_aDeckCell[static_cast<size_t>(p)] = CardRowInfo::create();
        auto card = CardInfo::createWithCardInfo(p, 0, p, false);
        source->m_aDeckCell[static_cast<size_t>(p)]->addCardInfo(card.get());
    }
    auto top = CardInfo::createWithCardInfo(50, 0, 11, true);
    source->m_CFieldCell[3]->addCardInfo(top.get());

    auto target = PosInfo::create(); // 11 stock rows before
    // The 9 must be gone after the copy. setCardRowInfo alone would keep it, so setPosInfo has to
    // do more than call that on the existing row.
    target->m_CFieldCell[3]->m_nLayoutCount = 9;
    target->setPosInfo(source.get());
    EXPECT_EQ(target->m_aDeckCell.size(), 5u);
    EXPECT_EQ(target->m_aHomeCell.size(), 8u);
    EXPECT_EQ(target->m_CFieldCell[3]->m_nLayoutCount, 0);
    ASSERT_EQ(target->m_CFieldCell[3]->count(), 1);
    EXPECT_NE(target->m_CFieldCell[3]->getCardInfo(0), source->m_CFieldCell[3]->getCardInfo(0));
    EXPECT_NE(target->m_aDeckCell[0].get(), source->m_aDeckCell[0].get());
    // Turning a source card after the copy proves the cards are separate too, not just the rows
    // that hold them.
    source->m_aDeckCell[0]->getCardInfo(0)->m_bOpen = true;
    EXPECT_FALSE(target->m_aDeckCell[0]->getCardInfo(0)->m_bOpen);

    // A reset takes out the cards but keeps the number of stock rows: five stay, they do not go
    // back to 11.
    target->resetPosInfo();
    EXPECT_EQ(target->m_aDeckCell.size(), 5u);
    EXPECT_EQ(target->m_CFieldCell[3]->count(), 0);
}

TEST(CardMoveInfo, CopiesCardAndPosition)
{
    auto card = CardInfo::createWithCardInfo(7, 0, 7, true);
    auto pos = PosData::createWithPosData(ePosData_Deck, 2, 3);
    auto record = CardMoveInfo::createWithCardMoveInfo(card.get(), pos.get(), true);
    // The record must keep what was true when it was made, so later changes to the card or the
    // position may not reach it.
    card->m_nIdxNumber = 8;
    pos->m_nPosX = 9;
    EXPECT_EQ(record->m_CCardInfo->m_nIdxNumber, 7);
    EXPECT_TRUE(record->m_CCardInfo->m_bOpen);
    EXPECT_EQ(record->m_CPosData->m_nPosX, 2);

    // A record may be made without a position. It then holds an empty PosData, not a null pointer,
    // so readers can use m_CPosData directly.
    auto turned = CardMoveInfo::createWithCardMoveInfo(card.get(), nullptr, false);
    auto empty = PosData::create();
    EXPECT_TRUE(turned->m_CPosData->isEqualInfo(empty.get()));

    auto marker = CardMoveInfo::create();
    EXPECT_EQ(marker->m_CCardInfo->m_nIdxNumber, -1);
    EXPECT_FALSE(marker->m_CCardInfo->m_bOpen);
    EXPECT_FALSE(marker->m_bOpen);
    EXPECT_EQ(marker->m_CPosData->m_nPosY, -1);
}

TEST(StackGameData, SharesRecordsAndStopsAtNull)
{
    auto card = CardInfo::createWithCardInfo(1, 0, 1, true);
    auto r0 = CardMoveInfo::createWithCardMoveInfo(card.get(), nullptr, true);
    auto r1 = CardMoveInfo::createWithCardMoveInfo(card.get(), nullptr, false);
    // The null in the middle ends the copy: r1 behind it is dropped, and the first array keeps one
    // record out of three entries.
    CardMoveInfoArray a{ r0, nullptr, r1 };
    CardMoveInfoArray b{ r1, r0 };
    auto step = StackGameData::createWithUndoData(&a, &b);
    ASSERT_EQ(step->m_aACardPostionInfo.size(), 1u);
    EXPECT_EQ(step->m_aACardPostionInfo[0].get(), r0.get());
    ASSERT_EQ(step->m_aBCardPostionInfo.size(), 2u);
    EXPECT_EQ(step->m_aBCardPostionInfo[1].get(), r0.get()); // one record object in both arrays

    // A null array counts as an empty one and does not affect the other side.
    auto none = StackGameData::createWithUndoData(nullptr, &b);
    EXPECT_TRUE(none->m_aACardPostionInfo.empty());
    EXPECT_EQ(none->m_aBCardPostionInfo.size(), 2u);
}
