// A saved history is taken back step by step on a copy of its board before the game offers it: real games
// always replay to their deal, damaged ones are dropped (the board still offered, the file kept aside).
#include "RecordsFixture.h"

#include "records/RecordFiles.h"
#include "records/SaveWriter.h"
#include "records/SavedBoardCodec.h"
#include "rules/BoardEdit.h"
#include "rules/HintRules.h"
#include "rules/RandomLayout.h"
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

// A level-1 game as saved: four moves, a stock deal, two more moves (checked below, as the cases need them).
GameState playedGame()
{
    GameState game;
    game.board = fullClassicBoard(1, 5);
    auto move = [&] {
        HintOutcome hints = HintRules::build(*game.board, BoardLook::fromBoard(*game.board), 1);
        ASSERT_FALSE(hints.hints.empty());
        const StackGameData& hint = *hints.hints.front();
        const PosData& from = *hint.m_aACardPostionInfo.back()->m_CPosData;
        ASSERT_FALSE(game.playMove(from.m_nPosX, from.m_nPosY, hint.m_aBCardPostionInfo.front()->m_CPosData->m_nPosX).empty());
        settleFully(game);
    };
    for (int i = 0; i < 4; ++i)
        move();
    game.dealStock(true);
    settleFully(game);
    move();
    move();
    return game;
}

const std::vector<int> kLevel1 = RandomLayout::classicDescription(1);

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
            ASSERT_TRUE(SavedBoardCodec::historyReplays(game.history, *game.board, RandomLayout::classicDescription(level))) << "seed " << seed << " move " << move;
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
    ASSERT_TRUE(SavedBoardCodec::historyReplays(game.history, *game.board, kLevel1));
    engine::Dictionary board;
    SavedBoardCodec::writeBoard(*game.board, false, board);
    board.insert({ { "score", "490" }, { "time", "60" }, { "move", "10" }, { "lv", "1" } });
    engine::Dictionary undo;
    SavedBoardCodec::writeUndo(game.history, undo);

    ASSERT_EQ(game.history.size(), 7u);
    ASSERT_EQ(game.history[4]->m_aACardPostionInfo.size(), 10u); // the deal, no run completed on the way

    // Each record value is "idx,color,number,open,kind,x,y,open": field n of record (s, g) set to value.
    auto withField = [&](const std::string& key, size_t n, int value) {
        auto numbers = RecordFiles::parseNumbers(undo.at(key), 8);
        numbers[n] = value;
        std::string text;
        for (int v : numbers)
            text += (text.empty() ? "" : ",") + std::to_string(v);
        return std::pair{ key, text };
    };
    auto recordKey = [](bool isA, size_t s, size_t g) {
        return std::string(isA ? "m_aACardPostionInfo[" : "m_aBCardPostionInfo[") + std::to_string(s) + "][" + std::to_string(g) + "]";
    };
    auto lastRecord = [&](size_t s) { return game.history[s]->m_aACardPostionInfo.size() - 1; };
    auto targetOf = [&](size_t s) { return game.history[s]->m_aBCardPostionInfo.back()->m_CPosData->m_nPosX; };
    // A step's whole record g gone, both its values.
    const auto gone = std::string();
    auto dropped = [&](size_t s, size_t g) {
        return std::vector<std::pair<std::string, std::string>>{ { recordKey(true, s, g), gone }, { recordKey(false, s, g), gone } };
    };
    std::vector<std::pair<std::string, std::string>> dealtToPile2;
    for (size_t g = 0; g < 10; ++g)
        dealtToPile2.push_back(withField(recordKey(true, 4, g), 5, 2));
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits; // an empty value erases the key
    } cases[] = {
        { "the oldest step's first two cards sent to pile 0", { { recordKey(true, 0, 0), "0,0,0,0,0,0,0,0" },
                                                                { recordKey(true, 0, 1), "0,0,0,0,0,0,0,0" } } },
        { "a dealt card said to land on another column", { withField(recordKey(false, 4, 2), 5, 3) } },
        { "the first move's source set to its target", { withField(recordKey(true, 0, lastRecord(0)), 5, targetOf(0)) } },
        { "the second move's source set to its target", { withField(recordKey(true, 1, lastRecord(1)), 5, targetOf(1)) } },
        { "the first move's last record removed", dropped(0, lastRecord(0)) },
        { "the second move's last record removed", dropped(1, lastRecord(1)) },
        { "a card of the fourth move comes back face down on a face-up one", { withField(recordKey(true, 3, lastRecord(3)), 7, 0) } },
        { "the stock deal said to come from pile 2", dealtToPile2 },
        { "the stock deal's last record dropped", dropped(4, 9) },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        engine::Dictionary bad = undo;
        for (const auto& [key, value] : k.edits) {
            if (value.empty())
                bad.erase(key);
            else
                bad[key] = value;
        }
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

// A game resumed without its refused history saves one that starts mid-game; the next start must take it.
TEST_F(HistoryReplayFiles, AHistoryBegunAfterARefusedOneIsKeptAtTheNextStart)
{
    GameState game = playedGame();
    engine::Dictionary board;
    SavedBoardCodec::writeBoard(*game.board, false, board);
    board.insert({ { "score", "490" }, { "time", "60" }, { "move", "10" }, { "lv", "1" } });
    writePlist(hGameControl::kNowClassicFile, board);
    writePlist(hGameControl::kUndoFile, { { "m_aACardPostionInfo[0][0]", "0,0,0,0,0,0,0,0" } });
    restart();
    ASSERT_TRUE(control().m_CNowClassicPosInfo);
    ASSERT_FALSE(control().loadNowClassicUndo());

    GameState resumed;
    resumed.board = control().m_CNowClassicPosInfo;
    resumed.level = 1;
    std::mt19937 random(3);
    for (int move = 0; move < 3; ++move)
        ASSERT_TRUE(playOneMove(resumed, random));
    control().saveNowClassicGame(resumed);
    SaveWriter::shared().flush();
    restart();
    auto steps = control().loadNowClassicUndo();
    ASSERT_TRUE(steps);
    EXPECT_EQ(steps->size(), resumed.history.size());
}
