/*
 * Checks what happens once cards come to rest. Each call to settle does one thing and reports it:
 * it ends the game, removes a completed run, turns a face-down top card or lays out columns. The
 * caller repeats the call with the same board, look and undo list, and the result depends on what
 * earlier calls left there. Removed runs and turned cards are written to the undo list as they
 * happen.
 */
#include "BoardText.h"

#include "rules/SettleRules.h"
#include "rules/UndoRules.h"

#include <gtest/gtest.h>

using namespace tablerules;

namespace {

const std::string kRunOf0 = "K0 Q0 J0 T0 90 80 70 60 50 40 30 20 A0";

TEST(SettleRulesTest, CompletedRunNeedsThirteenFaceUpCardsOfOneSuitOnTop)
{
    struct Case {
        const char* name;
        std::string cards;
        bool completed;
    };
    // Only the last thirteen cards of the column decide. Cards beneath them may be of any suit and
    // face down, but a card on top of the Ace breaks the run.
    const Case cases[] = {
        {"king to ace over face-down cards", "-50 -61 " + kRunOf0, true},
        {"only the run", kRunOf0, true},
        {"face-down card inside the thirteen", "-K0 Q0 J0 T0 90 80 70 60 50 40 30 20 A0", false},
        {"a card of another suit inside", "K0 Q0 J0 T0 90 81 70 60 50 40 30 20 A0", false},
        {"covered by another card", kRunOf0 + " 51", false},
        {"twelve cards", "Q0 J0 T0 90 80 70 60 50 40 30 20 A0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardText t;
        t.column(0, c.cards);
        EXPECT_EQ(RunRules::hasCompletedRun(*t.board().m_CFieldCell[0]), c.completed);
    }
}

TEST(SettleRulesTest, RunGoesToTheFirstEmptyCellLowerColumnFirst)
{
    BoardText t(1);
    // Cell 0 is filled beforehand, so the first free cell is 1. Columns 3 and 7 both hold a
    // finished run, which tests the order of the columns.
    t.home(0, 0).column(3, "-50 " + kRunOf0).column(7, kRunOf0);
    PosInfo& board = t.board();
    StackGameDataArray undo;
    BoardLook look;

    SettleResult first = SettleRules::settle(board, look, undo);
    ASSERT_EQ(first.action, SettleAction::RunRemoved);
    EXPECT_EQ(first.column, 3);
    EXPECT_EQ(first.cell, 1);
    EXPECT_EQ(columnText(board, 3), "-50");
    // The cell holds the run in the reverse of its column order, because cards leave from the top,
    // Ace first.
    EXPECT_EQ(rowText(*board.m_aHomeCell[1]), "A0 20 30 40 50 60 70 80 90 T0 J0 Q0 K0");
    ASSERT_EQ(first.steps.size(), 13u);
    for (size_t k = 0; k < 13; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(first.steps[k].card->m_nNumber, static_cast<int>(k));
        EXPECT_FLOAT_EQ(first.steps[k].delay, 0.05f * static_cast<float>(k));
        // The flag is on the step with delay 0.55, one before the King's step at 0.60.
        EXPECT_EQ(first.steps[k].settleAfter, k == 11) << "the Queen settles";
        EXPECT_TRUE(first.steps[k].target->isEqualInfo(
            PosData::createWithPosData(ePosData_Home, 1, static_cast<int>(k)).get()));
    }

    // The removal step: A King first, B Ace first, the same record objects, then one shared marker.
    ASSERT_EQ(undo.size(), 1u);
    const auto& a = undo[0]->m_aACardPostionInfo;
    const auto& b = undo[0]->m_aBCardPostionInfo;
    ASSERT_EQ(a.size(), 14u);
    ASSERT_EQ(b.size(), 14u);
    for (size_t k = 0; k < 13; ++k) {
        // Both lists point at the same thirteen records, so a change made through one shows in the
        // other. The position in them is the start of the run in column 3, index 1, not the cell.
        EXPECT_EQ(a[k].get(), b[12 - k].get());
        EXPECT_EQ(a[k]->m_CCardInfo->m_nNumber, 12 - static_cast<int>(k));
        EXPECT_TRUE(a[k]->m_CPosData->isEqualInfo(PosData::createWithPosData(ePosData_Field, 3, 1).get()));
        EXPECT_TRUE(a[k]->m_bOpen);
    }
    EXPECT_EQ(a[13].get(), b[13].get());
    EXPECT_TRUE(UndoRules::isMarker(a[13].get()));
    EXPECT_EQ(a[13]->m_CPosData->m_tPosKind, ePosData_Field);
    EXPECT_EQ(a[13]->m_CPosData->m_nPosX, -1);

    // The next settle takes column 7 before turning the card left in column 3.
    SettleResult second = SettleRules::settle(board, look, undo);
    ASSERT_EQ(second.action, SettleAction::RunRemoved);
    EXPECT_EQ(second.column, 7);
    // Cells 0 and 1 are taken by now, so the run goes to cell 2 and three cells are filled.
    EXPECT_EQ(second.cell, 2);
    EXPECT_EQ(RunRules::filledCells(board), 3);
}

TEST(SettleRulesTest, CardLeftFaceDownTurnsAndJoinsTheNewestStep)
{
    BoardText t(1);
    t.column(2, "-30 -50 " + kRunOf0).column(5, "-70");
    PosInfo& board = t.board();
    StackGameDataArray undo;
    BoardLook look;

    ASSERT_EQ(SettleRules::settle(board, look, undo).action, SettleAction::RunRemoved);
    SettleResult turn = SettleRules::settle(board, look, undo);
    ASSERT_EQ(turn.action, SettleAction::CardTurned);
    EXPECT_EQ(turn.column, 2);
    ASSERT_EQ(turn.steps.size(), 1u);
    // The card stays where it is, so its step has no place to move to.
    EXPECT_EQ(turn.steps[0].target->m_tPosKind, ePosData_None);
    EXPECT_TRUE(turn.steps[0].open);
    EXPECT_TRUE(turn.steps[0].settleAfter);
    EXPECT_EQ(columnText(board, 2), "-30 50");

    // A reads: turn record, 13 run records King first, marker; B starts with the same turn record.
    const auto& a = undo.back()->m_aACardPostionInfo;
    // The turn adds its record at the front of the existing step and starts no new one: 1 + 13 + 1
    // = 15. The record keeps the state before the turn, which is why it reads face down.
    ASSERT_EQ(a.size(), 15u);
    EXPECT_EQ(a[0]->m_CPosData->m_tPosKind, ePosData_None);
    EXPECT_FALSE(a[0]->m_bOpen);
    EXPECT_EQ(a[0]->m_CCardInfo->m_nNumber, 4);
    EXPECT_EQ(a[1]->m_CCardInfo->m_nNumber, 12);
    EXPECT_TRUE(UndoRules::isMarker(a[14].get()));
    EXPECT_EQ(undo.back()->m_aBCardPostionInfo.front().get(), a[0].get());

    // One turn per settle: column 5 comes next, then the layout pass.
    EXPECT_EQ(SettleRules::settle(board, look, undo).column, 5);
    // The turn in column 5 joins the same step and makes it 16 records long.
    EXPECT_EQ(undo.back()->m_aACardPostionInfo.size(), 16u);
    SettleResult rest = SettleRules::settle(board, look, undo);
    EXPECT_EQ(rest.action, SettleAction::LaidOut);
    // Columns 2 and 5 are the only ones with cards, and neither has been laid out before.
    EXPECT_EQ(rest.layout.size(), 2u);
}

TEST(SettleRulesTest, TurnWithNoUndoStepStillTurns)
{
    BoardText t;
    t.column(0, "-50");
    StackGameDataArray undo;
    // With no step to join, the turn is not recorded, and no step is made for it.
    ASSERT_EQ(SettleRules::turnTopCard(t.board(), 0, undo).size(), 1u);
    EXPECT_EQ(columnText(t.board(), 0), "50");
    EXPECT_TRUE(undo.empty());
}

TEST(SettleRulesTest, EightFullCellsEndTheGame)
{
    BoardText t(1);
    for (int j = 0; j < 8; ++j)
        t.home(j, 0);
    BoardLook look;
    StackGameDataArray undo;
    // The call is repeated to show that the game stays over and that the first answer does not use
    // up the state.
    EXPECT_EQ(SettleRules::settle(t.board(), look, undo).action, SettleAction::GameOver);
    EXPECT_EQ(SettleRules::settle(t.board(), look, undo).action, SettleAction::GameOver);
}

} // namespace
