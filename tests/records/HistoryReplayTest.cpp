// A saved history is taken back step by step on a copy of its board before the game offers it: real games
// always replay to their deal, damaged ones are dropped (the board still offered, the file kept aside).
#include "RecordsFixture.h"

#include "records/RecordFiles.h"
#include "records/SavedBoardCodec.h"
#include "rules/BoardEdit.h"
#include "tests/support/FullBoard.h"
#include "tests/support/RandomPlay.h"

#include <random>

namespace {

int totalCards(const PosInfo& board)
{
    int n = 0;
    for (const auto& column : board.m_CFieldCell)
        n += column->count();
    for (const auto& rows : { &board.m_aHomeCell, &board.m_aDeckCell })
        for (const auto& row : *rows)
            n += row->count();
    return n;
}

// One level-1 game of a few moves with a stock deal among them, as saved.
GameState playedGame()
{
    GameState game;
    game.board = fullClassicBoard(1, 5);
    std::mt19937 random(3);
    game.dealStock(true);
    settleFully(game);
    for (int i = 0; i < 6; ++i)
        playOneMove(game, random);
    return game;
}

} // namespace

TEST(HistoryReplay, EveryHistoryOfRealPlayReplaysToItsDeal)
{
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const int level = 1 + static_cast<int>(seed % 3);
        GameState game;
        game.board = fullClassicBoard(level, seed);
        game.level = level;
        std::mt19937 random(seed);
        for (int move = 0; move < 150 && playOneMove(game, random); ++move)
            ASSERT_TRUE(SavedBoardCodec::historyReplays(game.history, *game.board)) << "seed " << seed << " move " << move;
    }
}

TEST(HistoryReplay, AStockCardTakenBackMovesOutOfItsPile)
{
    auto board = fullClassicBoard(1);
    const CardInfo* top = board->m_aDeckCell[0]->lastCardInfo();
    auto card = CardInfo::createWithCardInfo(top->m_nIdxNumber, top->m_nColor, top->m_nNumber, false);
    auto from = BoardEdit::locate(*board, card->m_nIdxNumber);
    auto to = PosData::createWithPosData(ePosData_Deck, 1, 0);
    ASSERT_TRUE(BoardEdit::moveCard(*board, card.get(), from.get(), to.get()));
    EXPECT_EQ(totalCards(*board), 104);
    EXPECT_EQ(board->m_aDeckCell[0]->count(), 9);
    EXPECT_TRUE(SavedBoardCodec::holdsEveryCard(*board));
}

using HistoryReplayFiles = RecordsFixture;

// Damaged records in the oldest step: the newest step still fits the board, so only a replay shows them.
TEST_F(HistoryReplayFiles, AHistoryThatDoesNotReplayIsDroppedAndKeptAside)
{
    GameState game = playedGame();
    ASSERT_GE(game.history.size(), 3u);
    ASSERT_TRUE(SavedBoardCodec::historyReplays(game.history, *game.board));
    engine::Dictionary board;
    SavedBoardCodec::writeBoard(*game.board, false, board);
    board.insert({ { "score", "490" }, { "time", "60" }, { "move", "10" }, { "lv", "1" } });
    engine::Dictionary undo;
    SavedBoardCodec::writeUndo(game.history, undo);

    // Each record value is "idx,color,number,open,kind,x,y,open".
    auto withColumn = [&](const char* key, int shift) {
        auto n = RecordFiles::parseNumbers(undo.at(key), 8);
        n[5] = (n[5] + shift) % 10;
        std::string text;
        for (int v : n)
            text += (text.empty() ? "" : ",") + std::to_string(v);
        return text;
    };
    const struct {
        const char* what;
        std::vector<std::pair<const char*, std::string>> edits;
    } cases[] = {
        { "the oldest step's first two cards sent to pile 0", { { "m_aACardPostionInfo[0][0]", "0,0,0,0,0,0,0,0" },
                                                                { "m_aACardPostionInfo[0][1]", "0,0,0,0,0,0,0,0" } } },
        { "a dealt card said to land on another column", { { "m_aBCardPostionInfo[0][2]", withColumn("m_aBCardPostionInfo[0][2]", 1) } } },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        engine::Dictionary bad = undo;
        for (const auto& [key, value] : k.edits)
            bad[key] = value;
        std::filesystem::remove(path(std::string(hGameControl::kUndoFile) + ".corrupt"));
        writePlist(hGameControl::kNowClassicFile, board);
        writePlist(hGameControl::kUndoFile, bad);
        restart();
        ASSERT_TRUE(control().m_CNowClassicPosInfo); // the board is still offered
        EXPECT_FALSE(control().loadNowClassicUndo());
        EXPECT_TRUE(logged("without undo"));
        EXPECT_EQ(plist(std::string(hGameControl::kUndoFile) + ".corrupt"), bad);
    }
    // The undamaged pair is offered with its whole history.
    writePlist(hGameControl::kUndoFile, undo);
    restart();
    auto steps = control().loadNowClassicUndo();
    ASSERT_TRUE(steps);
    EXPECT_EQ(steps->size(), game.history.size());
}
