/*
 * Plays moves, deals and run removals on boards written as text, takes them back with
 * UndoRules::undo and compares text dumps from before and after. MoveRules and StockRules put a
 * record on the undo stack, and SettleRules then finishes the action: it turns exposed cards and
 * takes off complete runs, which can add records. Undo takes the newest record first, so the same
 * stack must go through every call in order. Two tests push a hand-made record instead, and the
 * last one repeats the round trip over whole random games.
 */
#include "BoardText.h"

#include "rules/MoveRules.h"
#include "rules/RandomLayout.h"
#include "rules/SettleRules.h"
#include "rules/StockRules.h"
#include "rules/UndoRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace tablerules;

namespace {

// Runs the settle step until the board is still, as the scene does after each animation.
void settleFully(PosInfo& board, BoardLook& look, StackGameDataArray& undo)
{
    // The limit turns a board that keeps changing into a test failure instead of an endless loop.
    for (int guard = 0; guard < 100; ++guard) {
        SettleAction action = SettleRules::settle(board, look, undo).action;
        if (action == SettleAction::LaidOut || action == SettleAction::GameOver)
            return;
    }
    ADD_FAILURE() << "the board never settled";
}

// One press of the undo button, with the chained step after a run removal.
void undoOnce(PosInfo& board, StackGameDataArray& undo)
{
    // A chained result means that the record below belongs to the same press. A deal that
    // completed two runs takes three calls: two removals, then the deal.
    UndoResult r = UndoRules::undo(board, undo);
    while (r.chained)
        r = UndoRules::undo(board, undo);
}

TEST(UndoRulesTest, EmptyStackTakesNothingBack)
{
    BoardText t;
    // In board text a card is its rank followed by its suit, and a leading minus means face down:
    // "50" is an open five of suit 0.
    t.column(0, "50");
    StackGameDataArray undo;
    const std::string before = boardDump(t.board());
    EXPECT_FALSE(UndoRules::undo(t.board(), undo).undone);
    EXPECT_EQ(boardDump(t.board()), before);
}

TEST(UndoRulesTest, MoveThatExposedACardTurnsItBackFirst)
{
    BoardText t;
    // Lifting the five at index 2 leaves the face-down seven as last card of column 0, so settling
    // has to turn it.
    t.column(0, "-90 -70 51").column(1, "62");
    PosInfo& board = t.board();
    const std::string before = boardDump(board);
    StackGameDataArray undo;
    BoardLook look;
    MoveRules::moveRun(board, 0, 2, 1, undo);
    settleFully(board, look, undo);
    ASSERT_EQ(columnText(board, 0), "-90 70");

    UndoResult r = UndoRules::undo(board, undo);
    ASSERT_TRUE(r.undone);
    EXPECT_FALSE(r.chained);
    ASSERT_EQ(r.steps.size(), 2u);
    // A target of kind None means the card stays where it is and is only turned, here the seven
    // going face down again.
    EXPECT_EQ(r.steps[0].target->m_tPosKind, ePosData_None);
    EXPECT_FALSE(r.steps[0].open);
    EXPECT_FLOAT_EQ(r.steps[0].delay, 0);
    EXPECT_FALSE(r.steps[0].settleAfter);
    EXPECT_TRUE(r.steps[1].ontoColumn);
    EXPECT_EQ(r.steps[1].startY, 2);
    EXPECT_EQ(r.steps[1].offset, 0) << "the turn record keeps the run at offset 0";
    // Steps start 0.05 apart: the turn at 0, the returning five at 0.05. Only the last step asks
    // for a settle.
    EXPECT_FLOAT_EQ(r.steps[1].delay, 0.05f);
    EXPECT_TRUE(r.steps[1].settleAfter);
    EXPECT_EQ(boardDump(board), before);
    // One unchained undo empties the stack, so the turn was kept with the move and not as a record
    // of its own.
    EXPECT_TRUE(undo.empty());
}

TEST(UndoRulesTest, DealGoesBackFaceDownIntoItsPile)
{
    BoardText t(1);
    for (int i = 0; i < 10; ++i)
        t.column(i, i < 8 ? "K0" : "J0");
    t.fullPile(0).fullPile(1, "23456789TJ");
    PosInfo& board = t.board();
    const std::string before = boardDump(board);
    StackGameDataArray undo;
    BoardLook look;
    StockRules::deal(board, false, undo);
    settleFully(board, look, undo);

    UndoResult r = UndoRules::undo(board, undo);
    ASSERT_EQ(r.steps.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        // Card i of the deal returns to place i of pile 1. The temporary PosData lives until the
        // end of this statement, long enough for the comparison.
        EXPECT_TRUE(r.steps[i].target->isEqualInfo(PosData::createWithPosData(ePosData_Deck, 1, static_cast<int>(i)).get()));
        EXPECT_FALSE(r.steps[i].open);
        EXPECT_EQ(r.steps[i].settleAfter, i == 9);
    }
    EXPECT_EQ(boardDump(board), before);
    // Comes after the dump comparison because it changes the board again.
    EXPECT_EQ(StockRules::deal(board, false, undo).pile, 1) << "the pile can be dealt again";
}

TEST(UndoRulesTest, RunRemovalChainsToTheMoveThatCompletedIt)
{
    BoardText t(1);
    // Column 0 lacks only the ace. Moving it there from column 1 completes thirteen cards, which
    // settling removes before it turns the three below.
    t.column(0, "-30 K0 Q0 J0 T0 90 80 70 60 50 40 30 20").column(1, "A0");
    PosInfo& board = t.board();
    const std::string before = boardDump(board);
    StackGameDataArray undo;
    BoardLook look;
    MoveRules::moveRun(board, 1, 0, 0, undo);
    settleFully(board, look, undo);
    ASSERT_EQ(columnText(board, 0), "30");
    // One record for the move and one for the removal; the turn of the three is part of the
    // removal, as its 14 steps show.
    ASSERT_EQ(undo.size(), 2u);

    UndoResult removal = UndoRules::undo(board, undo);
    EXPECT_TRUE(removal.runRemoval);
    ASSERT_TRUE(removal.chained);
    // That is 14 * 0.05 + 0.1 = 0.8.
    EXPECT_FLOAT_EQ(removal.chainDelay, 14 * 0.05f + 0.1f); // turn record and 13 cards, then the pause
    ASSERT_EQ(removal.steps.size(), 14u);
    // Step 0 is the turn, so the run starts at step 1 with the king, number 12. It goes back in
    // from index 1, above the three, with offsets 0 to 12.
    EXPECT_EQ(removal.steps[1].card->m_nNumber, 12);
    EXPECT_EQ(removal.steps[1].startY, 1);
    EXPECT_EQ(removal.steps[1].offset, 0);
    EXPECT_EQ(removal.steps[13].offset, 12);
    for (const auto& s : removal.steps)
        EXPECT_FALSE(s.settleAfter) << "a settle here would take the run straight back off";
    // Between the two undo calls the complete run lies on the board, so the chained call has to
    // come before any settle.
    EXPECT_EQ(columnText(board, 0), "-30 K0 Q0 J0 T0 90 80 70 60 50 40 30 20 A0");
    EXPECT_EQ(board.m_aHomeCell[0]->count(), 0);
    ASSERT_EQ(undo.size(), 1u);

    UndoResult move = UndoRules::undo(board, undo);
    EXPECT_FALSE(move.chained);
    EXPECT_FALSE(move.runRemoval);
    EXPECT_EQ(boardDump(board), before);
    EXPECT_TRUE(undo.empty());
}

TEST(UndoRulesTest, DealThatCompletedTwoRunsComesBackInOnePress)
{
    BoardText t(1);
    const std::string kingToTwo = "K0 Q0 J0 T0 90 80 70 60 50 40 30 20";
    // The first two cards of the pile are aces that fall on columns 0 and 1, so a single deal
    // completes both runs.
    t.column(0, kingToTwo).column(1, kingToTwo).pile(0, "-A0 -A0 -30 -40 -50 -60 -70 -80 -90 -T0");
    PosInfo& board = t.board();
    const std::string before = boardDump(board);
    StackGameDataArray undo;
    BoardLook look;
    StockRules::deal(board, true, undo);
    // One settle call removes one run. Calling it twice by hand, instead of settleFully, lets the
    // test see the order of the columns.
    ASSERT_EQ(SettleRules::settle(board, look, undo).column, 0) << "the lower column first";
    ASSERT_EQ(SettleRules::settle(board, look, undo).column, 1);
    // The deal at the bottom, then one record for each removal.
    ASSERT_EQ(undo.size(), 3u);

    int chained = 0;
    UndoResult r = UndoRules::undo(board, undo);
    // The same loop as undoOnce, but counting: both removals are chained, and the result that ends
    // the loop is the deal's.
    while (r.chained) {
        ++chained;
        EXPECT_TRUE(r.runRemoval);
        r = UndoRules::undo(board, undo);
    }
    EXPECT_EQ(chained, 2);
    EXPECT_EQ(boardDump(board), before);
    EXPECT_TRUE(undo.empty());
}

TEST(UndoRulesTest, LastCardBackFromACellIsReported)
{
    BoardText t(1);
    t.home(0, 0);
    PosInfo& board = t.board();
    const CardInfo* king = board.m_aHomeCell[0]->lastCardInfo();
    auto to = PosData::createWithPosData(ePosData_Field, 2, 0);
    CardMoveInfoArray a{CardMoveInfo::createWithCardMoveInfo(king, to.get(), true)};
    StackGameDataArray undo;
    // The same array goes in for both arguments, so undo finds the same king and target in either
    // one.
    UndoRules::push(undo, a, a);
    UndoResult r = UndoRules::undo(board, undo);
    EXPECT_TRUE(r.lastCardLeftHome);
    EXPECT_EQ(columnText(board, 2), "K0");
    // Twelve cards remain, so lastCardLeftHome reports that the cell's last card was taken, not
    // that the cell became empty.
    EXPECT_EQ(board.m_aHomeCell[0]->count(), 12);
}

TEST(UndoRulesTest, RecordOfACardNotOnTheBoardIsSkipped)
{
    BoardText t(1);
    t.column(0, "50");
    PosInfo& board = t.board();
    // The board holds a single five, so no card on it matches this king. Undo must still use up
    // the record and report success, but place nothing.
    auto ghost = CardInfo::createWithCardInfo(77, 0, 12, true);
    auto to = PosData::createWithPosData(ePosData_Field, 3, 0);
    CardMoveInfoArray a{CardMoveInfo::createWithCardMoveInfo(ghost.get(), to.get(), true)};
    StackGameDataArray undo;
    UndoRules::push(undo, a, a);
    const std::string before = boardDump(board);
    EXPECT_TRUE(UndoRules::undo(board, undo).undone);
    EXPECT_EQ(boardDump(board), before);
    EXPECT_TRUE(undo.empty());
}

// Every card exactly once on the board.
void expectWholeDeck(const PosInfo& board)
{
    // One counter for each of the 104 card indexes. at() throws on an index outside the range
    // instead of writing past the vector.
    std::vector<int> seen(104, 0);
    auto count = [&](const CardRowInfo& row) {
        for (auto& c : row.m_aCardInfo)
            ++seen.at(static_cast<size_t>(c->m_nIdxNumber));
    };
    for (auto& r : board.m_CFieldCell)
        count(*r);
    for (auto& r : board.m_aHomeCell)
        count(*r);
    for (auto& r : board.m_aDeckCell)
        count(*r);
    // Counts the slots that are exactly 1, so a duplicate cannot hide a lost card: one card twice
    // and another missing gives 102.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 104);
}

// Random play with every rule, then undo back to the deal: each press must restore the board before the
// action it takes back.
TEST(UndoRulesTest, RandomGamesUndoBackToTheDeal)
{
    int removals = 0;
    for (int level = 1; level <= 3; ++level) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed);
            // Each level and seed has its own repeatable sequence, for example 3 * 7919 + 2 =
            // 23759 for level 2, seed 3. The deal and the play draw from the same generator.
            std::mt19937 rng(seed * 7919u + static_cast<unsigned>(level));
            DealLayout deal = RandomLayout::make(RandomLayout::classicDescription(level), [&] { return rng(); });
            auto board = PosInfo::create();
            for (size_t i = 0; i < 10; ++i)
                board->m_CFieldCell[i]->setCardRowInfo(deal.fieldColumns[i].get());
            for (size_t p = 0; p < deal.deckPiles.size(); ++p)
                board->m_aDeckCell[p]->setCardRowInfo(deal.deckPiles[p].get());
            StackGameDataArray undo;
            BoardLook look;
            // Settled before the first dump, so that the history starts from a board at rest.
            settleFully(*board, look, undo);
            expectWholeDeck(*board);

            std::vector<std::string> history;
            for (int action = 0; action < 300; ++action) {
                // Mostly a greedy player (same suit first, then any card, empty columns last), sometimes random,
                // so that runs complete and every kind of step lands on the stack.
                struct Move {
                    int column, index, target, score;
                };
                std::vector<Move> moves;
                for (int c = 0; c < 10; ++c) {
                    const CardRowInfo& row = *board->m_CFieldCell[static_cast<size_t>(c)];
                    for (int i = 0; i < row.count(); ++i) {
                        const CardInfo* card = row.getCardInfo(i);
                        if (!card->m_bOpen || MoveRules::liftCount(row, i) == 0)
                            continue;
                        // For i = 0 this asks for index -1; the test of under below allows for
                        // null.
                        const CardInfo* under = row.getCardInfo(i - 1);
                        for (int h = 0; h < 10; ++h) {
                            // Null stands for an empty column, which takes any card.
                            const CardInfo* top = board->m_CFieldCell[static_cast<size_t>(h)]->lastCardInfo();
                            if (h == c || (top && !top->isNextCard(card)))
                                continue;
                            // An empty column scores 0, the next card of the same suit 4, any
                            // other fitting card 1. Breaking a run takes off 3, so a same-suit
                            // move out of a run scores 1 and a move to an empty column -3.
                            int score = !top ? 0 : top->isNextCard_Color(card) ? 4 : 1;
                            if (under && under->isNextCard_Color(card))
                                score -= 3; // would break a run that already holds
                            moves.push_back({c, i, h, score});
                        }
                    }
                }
                const bool canDeal = StockRules::canDeal(*board, true) == DealCheck::Ok;
                if (moves.empty() && !canDeal)
                    break;
                // Below the lowest possible score of -3; it stays at -100 when there is no move.
                int best = -100;
                for (const Move& m : moves)
                    best = std::max(best, m.score);
                std::vector<Move> picks;
                // Keeps all the best moves and about one in four of the others.
                for (const Move& m : moves)
                    if (m.score == best || rng() % 4 == 0)
                        picks.push_back(m);
                // Taken before the action, so the last entry is the board that the next undo must
                // restore.
                history.push_back(boardDump(*board));
                const size_t before = undo.size();
                // With no move scoring above 0 a possible deal is preferred, and about one time in
                // ten the picked move is passed over anyway.
                if (!picks.empty() && (best > 0 || !canDeal) && rng() % 10 != 0) {
                    const Move& m = picks[rng() % picks.size()];
                    MoveRules::moveRun(*board, m.column, m.index, m.target, undo);
                } else if (canDeal) {
                    StockRules::deal(*board, true, undo);
                } else {
                    // Reached only when no deal is possible, and the break above has ruled out an
                    // empty move list by then, so the modulus is not zero.
                    const Move& m = moves[rng() % moves.size()];
                    MoveRules::moveRun(*board, m.column, m.index, m.target, undo);
                }
                settleFully(*board, look, undo);
                // The action itself adds one record and each removed run another: growth by 2
                // means one removal.
                removals += static_cast<int>(undo.size() - before) - 1;
                expectWholeDeck(*board);
            }

            while (!history.empty()) {
                undoOnce(*board, undo);
                // The restored board must already be at rest; anything left to settle would change
                // it before the comparison.
                EXPECT_EQ(SettleRules::settle(*board, look, undo).action, SettleAction::LaidOut);
                // Stops at the first mismatch, since every earlier board would be compared from a
                // wrong state.
                ASSERT_EQ(boardDump(*board), history.back()) << "after undoing action " << history.size();
                history.pop_back();
            }
            EXPECT_TRUE(undo.empty());
        }
    }
    // Without a removal the chained undo would have gone untested in these games.
    EXPECT_GT(removals, 0) << "the games should complete some runs";
}

} // namespace
