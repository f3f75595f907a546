/*
 * Checks that boards and undo steps come back from their property list files as they were saved,
 * and what loading does when a file is partial, emptied or absent. A test builds a board or a list
 * of steps, hands it to control() and reads the written file with plist(); several then call
 * restart(), so that a fresh control object has to load from disk. Board files take one key for
 * each card, named by area, row and place. Loading happens while the control object is built, so a
 * prepared board file has to be there before the first control() call.
 */
#include "RecordsFixture.h"

#include "tests/support/FullBoard.h"

using BoardFiles = RecordsFixture;

namespace {

engine::RefPtr<PosInfo> classicBoard(int level) { return fullClassicBoard(level); }

// Flattens a board into text, so that two boards can be compared with == although they hold
// different card objects. Columns come first, then home rows, then deck piles, each in its own
// order.
std::vector<std::vector<std::string>> rowsOf(const PosInfo& board)
{
    std::vector<std::vector<std::string>> out;
    auto add = [&](const CardRowInfo& row) {
        std::vector<std::string> cards;
        // The value has the same layout as in the board files: index, colour, number, open. An
        // open card with index 12, colour 0 and number 12 gives "12,0,12,1".
        for (auto& c : row.m_aCardInfo)
            cards.push_back(std::to_string(c->m_nIdxNumber) + "," + std::to_string(c->m_nColor) + ","
                + std::to_string(c->m_nNumber) + "," + (c->m_bOpen ? "1" : "0"));
        out.push_back(cards);
    };
    // Empty columns and home rows go in as empty lists, so a card that moved to another column
    // still shows as a difference.
    for (auto& r : board.m_CFieldCell)
        add(*r);
    for (auto& r : board.m_aHomeCell)
        add(*r);
    // Empty piles are left out: boards that differ just in the number or place of empty piles
    // compare as equal.
    for (auto& r : board.m_aDeckCell)
        if (r->count())
            add(*r);
    return out;
}

size_t keysWithPrefix(const engine::Dictionary& d, const std::string& prefix)
{
    size_t n = 0;
    // rfind with position 0 can match at the start of the key alone, which makes this a
    // starts-with test; the bool adds 1 or 0.
    for (auto& [key, value] : d)
        n += key.rfind(prefix, 0) == 0;
    return n;
}

} // namespace

// A fresh deal has 104 cards: 50 in the deck, none at home, so 54 in the columns. The retry file
// holds one key for each and nothing else. The file of the running game adds score, time, move and
// lv, which makes 108.
TEST_F(BoardFiles, FreshDealSnapshotKeys)
{
    FakeTable table;
    table.level = 3;
    table.seconds = 15;
    table.moves = 2;
    table.points = 498;
    control().setGameTable(&table);
    auto board = classicBoard(3);
    control().savePosInfo(eSaveKind_RetryClassicMode, board.get());
    control().savePosInfo(eSaveKind_NowClassicMode, board.get());
    auto retry = plist(hGameControl::kRetryClassicFile);
    EXPECT_EQ(retry.size(), 104u);
    EXPECT_EQ(keysWithPrefix(retry, "m_aHomeCell"), 0u);
    EXPECT_EQ(keysWithPrefix(retry, "m_aDeckCell"), 50u);
    // Places count from 0. Column 0 has six cards, so [0][5] exists; column 4 has five and ends at
    // [4][4]. Four columns of six and six of five give the 54.
    EXPECT_EQ(retry.count("m_CFieldCell[0][5]"), 1u);
    EXPECT_EQ(retry.count("m_CFieldCell[4][5]"), 0u);
    auto now = plist(hGameControl::kNowClassicFile);
    EXPECT_EQ(now.size(), 108u);
    EXPECT_EQ(now["score"], "498");
    EXPECT_EQ(now["time"], "15");
    EXPECT_EQ(now["move"], "2");
    EXPECT_EQ(now["lv"], "3");
    const CardInfo* top = board->m_CFieldCell[2]->lastCardInfo();
    char expected[64];
    // The last digit is fixed at 1, since the top card of a column has to be face up; the other
    // three numbers come from the live card.
    std::snprintf(expected, sizeof expected, "%d,%d,%d,1", top->m_nIdxNumber, top->m_nColor, top->m_nNumber);
    EXPECT_EQ(now["m_CFieldCell[2][5]"], expected);

    // The slots hold copies: a later change to the live board does not reach them.
    ASSERT_TRUE(control().m_CNowClassicPosInfo);
    EXPECT_NE(control().m_CNowClassicPosInfo.get(), board.get());
    // If the slots shared their rows with the live board, this would empty them too. Both must
    // still count six cards.
    board->m_CFieldCell[0]->removeAllCardInfo();
    EXPECT_EQ(control().m_CNowClassicPosInfo->m_CFieldCell[0]->count(), 6);
    EXPECT_EQ(control().m_CRetryClassicPosInfo->m_CFieldCell[0]->count(), 6);
}

TEST_F(BoardFiles, RetrySnapshotTurnsColumnTopsFaceUp)
{
    for (auto kind : { eSaveKind_RetryClassicMode, eSaveKind_RetryStageMode, eSaveKind_NowClassicMode }) {
        // Each round needs a new board, because a retry save changes the faces on the board it is
        // given.
        auto board = classicBoard(1);
        for (auto& column : board->m_CFieldCell)
            column->lastCardInfo()->m_bOpen = false;
        control().savePosInfo(kind, board.get());
        const char* file = kind == eSaveKind_RetryClassicMode ? hGameControl::kRetryClassicFile
            : kind == eSaveKind_RetryStageMode                ? hGameControl::kRetryStageFile
                                                              : hGameControl::kNowClassicFile;
        bool up = kind != eSaveKind_NowClassicMode;
        auto d = plist(file);
        // Column 9 has five cards, so [9][4] is its top and [9][3] the card beneath. back() takes
        // the last character of the value, the open flag. The card beneath stays 0 for each kind:
        // a retry save turns the top and no more.
        EXPECT_EQ(d["m_CFieldCell[9][4]"].back(), up ? '1' : '0') << file;
        EXPECT_EQ(d["m_CFieldCell[9][3]"].back(), '0') << file;
        // The live board is turned along with the file for the retry kinds, and left as it was for
        // the running game.
        EXPECT_EQ(board->m_CFieldCell[9]->lastCardInfo()->m_bOpen, up) << file;
    }
}

// Saves three boards, restarts and compares the loaded ones with the live ones card by card. The
// four table numbers differ from each other, so two of them read into each other's member would
// fail the test.
TEST_F(BoardFiles, SnapshotsSurviveARestart)
{
    FakeTable table;
    table.level = 2;
    table.seconds = 321;
    table.moves = 45;
    table.points = 355;
    control().setGameTable(&table);
    auto classic = classicBoard(2);
    auto stage = classicBoard(3);
    control().savePosInfo(eSaveKind_RetryClassicMode, classic.get());
    control().savePosInfo(eSaveKind_RetryStageMode, stage.get());
    control().savePosInfo(eSaveKind_NowClassicMode, classic.get());
    restart();
    auto& c = control();
    ASSERT_TRUE(c.m_CRetryClassicPosInfo && c.m_CRetryStagePosInfo && c.m_CNowClassicPosInfo);
    EXPECT_EQ(rowsOf(*c.m_CRetryClassicPosInfo), rowsOf(*classic));
    EXPECT_EQ(rowsOf(*c.m_CRetryStagePosInfo), rowsOf(*stage));
    EXPECT_EQ(rowsOf(*c.m_CNowClassicPosInfo), rowsOf(*classic));
    EXPECT_EQ(c.m_nSaveTime, 321);
    EXPECT_EQ(c.m_nSaveMove, 45);
    EXPECT_EQ(c.m_nSaveScore, 355);
    EXPECT_EQ(c.m_nSaveLv, 2);
    EXPECT_TRUE(c.isPosInfo(eSaveKind_NowClassicMode));
    // eSaveKind_Review belongs to a setting, not to a board, so the answer for it is false.
    EXPECT_FALSE(c.isPosInfo(eSaveKind_Review));
}

// The expected values here do not depend on the saving code. A round trip cannot offer that: a
// mistake made alike in saving and loading would cancel out.
TEST_F(BoardFiles, HandWrittenUnfinishedGameLoads)
{
    install("now_classic_full.plist", hGameControl::kNowClassicFile);
    install("undo_small.plist", hGameControl::kUndoFile);
    auto& c = control();
    ASSERT_TRUE(c.m_CNowClassicPosInfo);
    const PosInfo& b = *c.m_CNowClassicPosInfo;
    EXPECT_EQ(b.m_CFieldCell[0]->count(), 2);
    EXPECT_FALSE(b.m_CFieldCell[0]->getCardInfo(0)->m_bOpen);
    EXPECT_TRUE(b.m_CFieldCell[0]->getCardInfo(1)->m_bOpen);
    EXPECT_EQ(b.m_CFieldCell[4]->lastCardInfo()->m_nIdxNumber, 40);
    EXPECT_EQ(b.m_aHomeCell[0]->count(), 13);
    // Card numbers count from 0, so the thirteenth card of a full home row has number 12.
    EXPECT_EQ(b.m_aHomeCell[0]->getCardInfo(12)->m_nNumber, 12);
    EXPECT_EQ(b.m_aHomeCell[1]->count(), 0);
    EXPECT_EQ(b.m_aDeckCell.size(), 11u);
    EXPECT_EQ(b.m_aDeckCell[0]->lastCardInfo()->m_nIdxNumber, 103);
    EXPECT_EQ(c.m_nSaveScore, 480);
    EXPECT_EQ(c.m_nSaveTime, 95);
    EXPECT_EQ(c.m_nSaveMove, 20);
    EXPECT_EQ(c.m_nSaveLv, 2);

    // The undo file is read at the moment of this call, not when the control object is built.
    auto steps = hGameControl::loadUndoInfo();
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 2u);
    // Step 0 deals a card from the deck to a column. The A record tells where the card was before
    // the step, the B record where it went.
    const StackGameData& deal = *(*steps)[0];
    ASSERT_EQ(deal.m_aBCardPostionInfo.size(), 1u);
    EXPECT_EQ(deal.m_aACardPostionInfo[0]->m_CPosData->m_tPosKind, ePosData_Deck);
    EXPECT_FALSE(deal.m_aACardPostionInfo[0]->m_bOpen);
    EXPECT_EQ(deal.m_aBCardPostionInfo[0]->m_CPosData->m_tPosKind, ePosData_Field);
    EXPECT_EQ(deal.m_aBCardPostionInfo[0]->m_CPosData->m_nPosY, 2);
    EXPECT_FALSE(deal.m_aBCardPostionInfo[0]->m_CCardInfo->m_bOpen); // position 4: the A face state
    EXPECT_TRUE(deal.m_aBCardPostionInfo[0]->m_bOpen);                // position 8: its own
    const StackGameData& turn = *(*steps)[1];
    ASSERT_EQ(turn.m_aACardPostionInfo.size(), 2u);
    // Step 1 turns a card in place. Its first record has no position and so equals a fresh
    // PosData; the second is a marker with card index -1 and the kind Field.
    auto empty = PosData::create();
    EXPECT_TRUE(turn.m_aACardPostionInfo[0]->m_CPosData->isEqualInfo(empty.get()));
    EXPECT_EQ(turn.m_aACardPostionInfo[1]->m_CCardInfo->m_nIdxNumber, -1);
    EXPECT_EQ(turn.m_aACardPostionInfo[1]->m_CPosData->m_tPosKind, ePosData_Field);
}

// The score key decides whether there is a game to resume: without it the slot stays null even
// though the cards are in the file. isPosInfo() still answers true, so a true answer does not
// promise a filled slot.
TEST_F(BoardFiles, UnfinishedGameNeedsScoreKey)
{
    auto& c = control();
    auto board = classicBoard(1);
    c.savePosInfo(eSaveKind_NowClassicMode, board.get());
    auto d = plist(hGameControl::kNowClassicFile);
    d.erase("score");
    writePlist(hGameControl::kNowClassicFile, d);
    restart();
    // Asks control() again because c was fetched before the restart and stands for the earlier
    // object.
    EXPECT_EQ(control().m_CNowClassicPosInfo, nullptr);
    EXPECT_TRUE(control().isPosInfo(eSaveKind_NowClassicMode));

    // "score" alone: the other numbers keep their start values.
    d.erase("time");
    d.erase("move");
    d.erase("lv");
    d["score"] = "430";
    writePlist(hGameControl::kNowClassicFile, d);
    restart();
    ASSERT_TRUE(control().m_CNowClassicPosInfo);
    EXPECT_EQ(control().m_nSaveScore, 430);
    EXPECT_EQ(control().m_nSaveLv, 1);
    EXPECT_EQ(control().m_nSaveTime, 0);
}

// removeDataFile() empties the files of the running game, the classic retry and the undo steps,
// and leaves the stage retry file alone. The emptied files stay on disk as dictionaries without
// keys.
TEST_F(BoardFiles, RemoveDataFileForgetsTheUnfinishedGame)
{
    FakeTable table;
    // Level 3 and 420 points differ from the start values 1 and 500, so a number that was not
    // reset would show below.
    table.level = 3;
    table.points = 420;
    auto& c = control();
    c.setGameTable(&table);
    auto board = classicBoard(3);
    c.savePosInfo(eSaveKind_RetryClassicMode, board.get());
    c.savePosInfo(eSaveKind_RetryStageMode, board.get());
    StackGameDataArray steps{ StackGameData::createWithUndoData(nullptr, nullptr) };
    c.saveUndoInfo(&steps);
    c.savePosInfo(eSaveKind_NowClassicMode, board.get());
    c.removeDataFile();
    EXPECT_EQ(c.m_CNowClassicPosInfo, nullptr);
    EXPECT_EQ(c.m_nSaveScore, 500);
    EXPECT_EQ(c.m_nSaveLv, 1);
    ASSERT_TRUE(c.m_CRetryClassicPosInfo); // the in-memory retry stays
    for (auto* file : { hGameControl::kNowClassicFile, hGameControl::kRetryClassicFile, hGameControl::kUndoFile }) {
        ASSERT_TRUE(exists(file)) << file;
        EXPECT_TRUE(plist(file).empty()) << file;
    }
    EXPECT_EQ(plist(hGameControl::kRetryStageFile).size(), 104u);

    restart();
    EXPECT_FALSE(control().isPosInfo(eSaveKind_NowClassicMode));
    EXPECT_TRUE(logged("count = 0"));
    EXPECT_EQ(control().m_CNowClassicPosInfo, nullptr);
    EXPECT_FALSE(control().m_CRetryClassicPosInfo); // an empty file is no deal to replay
    // An emptied undo file gives an empty list, while a missing one gives null, as UndoEdgeCases
    // checks. Callers have to expect both.
    auto undo = hGameControl::loadUndoInfo();
    ASSERT_TRUE(undo);
    EXPECT_TRUE(undo->empty());
}

// Pins down the text of undo records, then reads it back. A key carries the step, then the record.
// The value is card index, colour, number, the card's own open flag, position kind, x, y and the
// record's open flag. A column has kind 11 and a deck pile 0, so the king leaving column 2, place
// 5 gives "12,0,12,1,11,2,5,1".
TEST_F(BoardFiles, UndoFileValues)
{
    auto king = CardInfo::createWithCardInfo(12, 0, 12, true);
    auto pile = CardInfo::createWithCardInfo(30, 0, 4, false);
    auto turned = CardInfo::createWithCardInfo(7, 0, 7, false);
    auto from = PosData::createWithPosData(ePosData_Field, 2, 5);
    auto to = PosData::createWithPosData(ePosData_Field, 6, 3);
    auto deck = PosData::createWithPosData(ePosData_Deck, 4, 1);
    auto field = PosData::createWithPosData(ePosData_Field, 1, 7);

    CardMoveInfoArray moveA{ CardMoveInfo::createWithCardMoveInfo(king.get(), from.get(), true) };
    CardMoveInfoArray moveB{ CardMoveInfo::createWithCardMoveInfo(king.get(), to.get(), true) };
    CardMoveInfoArray dealA{ CardMoveInfo::createWithCardMoveInfo(pile.get(), deck.get(), false) };
    // The card itself stays closed while the record says open, so the fourth and eighth numbers
    // differ: "30,0,4,0,11,1,7,1".
    CardMoveInfoArray dealB{ CardMoveInfo::createWithCardMoveInfo(pile.get(), field.get(), true) };
    // A null position is written as -1,-1,-1.
    auto turn = CardMoveInfo::createWithCardMoveInfo(turned.get(), nullptr, false);
    auto marker = CardMoveInfo::create();
    // With just the kind set, the record has neither card nor coordinates:
    // "-1,-1,-1,0,11,-1,-1,0".
    marker->m_CPosData->m_tPosKind = ePosData_Field;
    CardMoveInfoArray turnRecords{ turn, marker }; // one record object in both arrays
    StackGameDataArray steps{ StackGameData::createWithUndoData(&moveA, &moveB),
        StackGameData::createWithUndoData(&dealA, &dealB), StackGameData::createWithUndoData(&turnRecords, &turnRecords) };

    control().saveUndoInfo(&steps);
    EXPECT_EQ(plist(hGameControl::kUndoFile),
        (engine::Dictionary{
            { "m_aACardPostionInfo[0][0]", "12,0,12,1,11,2,5,1" },
            { "m_aBCardPostionInfo[0][0]", "12,0,12,1,11,6,3,1" },
            { "m_aACardPostionInfo[1][0]", "30,0,4,0,0,4,1,0" },
            { "m_aBCardPostionInfo[1][0]", "30,0,4,0,11,1,7,1" },
            { "m_aACardPostionInfo[2][0]", "7,0,7,0,-1,-1,-1,0" },
            { "m_aBCardPostionInfo[2][0]", "7,0,7,0,-1,-1,-1,0" },
            { "m_aACardPostionInfo[2][1]", "-1,-1,-1,0,11,-1,-1,0" },
            { "m_aBCardPostionInfo[2][1]", "-1,-1,-1,0,11,-1,-1,0" },
        }));

    auto back = hGameControl::loadUndoInfo();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    for (size_t s = 0; s < 3; ++s) {
        const auto& in = *steps[s];
        const auto& out = *(*back)[s];
        ASSERT_EQ(out.m_aACardPostionInfo.size(), in.m_aACardPostionInfo.size());
        for (size_t g = 0; g < in.m_aACardPostionInfo.size(); ++g) {
            for (auto [a, b] : { std::pair{ in.m_aACardPostionInfo[g], out.m_aACardPostionInfo[g] },
                     std::pair{ in.m_aBCardPostionInfo[g], out.m_aBCardPostionInfo[g] } }) {
                // Loading creates new objects, so cards and positions are compared by value, not
                // by pointer.
                EXPECT_TRUE(a->m_CCardInfo->isEqualCardInfo(b->m_CCardInfo.get()));
                EXPECT_TRUE(a->m_CPosData->isEqualInfo(b->m_CPosData.get()));
                EXPECT_EQ(a->m_bOpen, b->m_bOpen);
            }
        }
    }
}

// A null list leaves the file untouched, an empty list writes an empty file, and a list saved
// while cards are moving is dropped.
TEST_F(BoardFiles, UndoEdgeCases)
{
    auto& c = control();
    EXPECT_FALSE(hGameControl::loadUndoInfo()); // no file
    c.saveUndoInfo(nullptr);
    EXPECT_FALSE(exists(hGameControl::kUndoFile));

    StackGameDataArray none;
    c.saveUndoInfo(&none);
    EXPECT_TRUE(plist(hGameControl::kUndoFile).empty());
    auto empty = hGameControl::loadUndoInfo();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    FakeTable table;
    table.moving = true;
    c.setGameTable(&table);
    auto card = CardInfo::createWithCardInfo(3, 0, 3, true);
    CardMoveInfoArray a{ CardMoveInfo::createWithCardMoveInfo(card.get(), nullptr, true) };
    StackGameDataArray one{ StackGameData::createWithUndoData(&a, &a) };
    c.saveUndoInfo(&one); // cards in flight: nothing written
    // The file is still the empty one written for none, so the step with card 3 did not reach it.
    EXPECT_TRUE(plist(hGameControl::kUndoFile).empty());

    // A record whose B value is missing ends its step; the next step still reads.
    writePlist(hGameControl::kUndoFile, {
        { "m_aACardPostionInfo[0][0]", "3,0,3,1,11,0,0,1" }, { "m_aBCardPostionInfo[0][0]", "3,0,3,1,11,1,0,1" },
        { "m_aACardPostionInfo[0][1]", "4,0,4,1,11,0,1,1" },
        { "m_aACardPostionInfo[1][0]", "5,0,5,1,11,2,0,1" }, { "m_aBCardPostionInfo[1][0]", "5,0,5,1,11,3" },
    });
    auto read = hGameControl::loadUndoInfo();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    // Step 0 has two A values but one B value, so one complete pair is left.
    EXPECT_EQ((*read)[0]->m_aACardPostionInfo.size(), 1u);
    // Too few numbers repeat the last one: "5,0,5,1,11,3" reads as 5,0,5,1,11,3,3,3.
    const CardMoveInfo& b = *(*read)[1]->m_aBCardPostionInfo[0];
    EXPECT_EQ(b.m_CPosData->m_nPosX, 3);
    EXPECT_EQ(b.m_CPosData->m_nPosY, 3);
    // The repeated 3 also fills the eighth place, where it counts as open just as a 1 does.
    EXPECT_TRUE(b.m_bOpen);
}
