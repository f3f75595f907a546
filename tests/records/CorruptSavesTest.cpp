#include "RecordsFixture.h"

#include "records/SavedBoardCodec.h"
#include "rules/StockRules.h"
#include "tests/support/FullBoard.h"

using CorruptSaves = RecordsFixture;

namespace {

// A valid level-2 unfinished game, changed by each case below.
engine::Dictionary smallGame()
{
    engine::Dictionary d;
    SavedBoardCodec::writeBoard(*fullClassicBoard(2), false, d);
    d.insert({ { "score", "480" }, { "time", "95" }, { "move", "20" }, { "lv", "2" } });
    return d;
}

struct Case {
    const char* what;
    const char* key;
    const char* value; // null: erase the key
};

const Case kBadBoards[] = {
    { "identity above 103", "m_CFieldCell[0][1]", "104,0,0,1" },
    { "negative identity", "m_CFieldCell[0][1]", "-1,-1,-1,1" },
    { "suit not of its row at level 2", "m_CFieldCell[0][1]", "14,0,1,1" },
    { "rank not of its identity", "m_CFieldCell[0][1]", "14,1,2,1" },
    { "card twice", "m_aDeckCell[0][1]", "0,0,0,0" },
    { "column past 9", "m_CFieldCell[10][0]", "50,1,11,1" },
    { "card past a gap", "m_CFieldCell[0][3]", "50,1,11,1" },
    { "home cell past 12", "m_aHomeCell[0][13]", "50,1,11,1" },
    { "pile past 10", "m_aDeckCell[11][0]", "50,1,11,1" },
    { "level outside 1..3", "lv", "4" },
};

} // namespace

// Counters are whole decimal numbers a game reaches, nothing read leniently.
const Case kBadCounters[] = {
    { "score in exponent form", "score", "1e9" },
    { "score not a number", "score", "NaN" },
    { "score empty", "score", "" },
    { "score with a tail", "score", "1300x" },
    { "score with a sign", "score", "+480" },
    { "score above the most", "score", "1301" },
    { "time with a fraction", "time", "95.5" },
    { "time negative", "time", "-1" },
    { "moves with a blank", "move", " 20" },
    { "moves past the counter's stop", "move", "100000000" },
    { "level as a fraction", "lv", "2.0" },
};

TEST_F(CorruptSaves, InvalidUnfinishedGameIsNotOffered)
{
    writePlist(hGameControl::kNowClassicFile, smallGame());
    ASSERT_TRUE(control().m_CNowClassicPosInfo) << "the base case must be valid";
    std::vector<Case> cases(std::begin(kBadBoards), std::end(kBadBoards));
    cases.insert(cases.end(), std::begin(kBadCounters), std::end(kBadCounters));
    for (const auto& k : cases) {
        auto d = smallGame();
        d[k.key] = k.value;
        writePlist(hGameControl::kNowClassicFile, d);
        restart();
        m_log.clear();
        EXPECT_EQ(control().m_CNowClassicPosInfo, nullptr) << k.what;
        EXPECT_EQ(control().m_nSaveScore, 500) << k.what; // nothing half-loaded
        EXPECT_TRUE(logged("rejected")) << k.what;
        EXPECT_EQ(plist(std::string(hGameControl::kNowClassicFile) + ".corrupt"), d) << k.what; // kept aside
    }
}

TEST_F(CorruptSaves, InvalidRetryBoardIsNotInstalled)
{
    for (auto* file : { hGameControl::kRetryClassicFile, hGameControl::kRetryStageFile }) {
        for (const auto& k : kBadBoards) {
            if (std::string(k.what).find("level") != std::string::npos)
                continue; // retry files carry no level: "14,0,1" fits one suit
            auto d = smallGame();
            d[k.key] = k.value;
            writePlist(file, d);
            restart();
            auto& c = control();
            EXPECT_EQ(file == std::string(hGameControl::kRetryClassicFile) ? c.m_CRetryClassicPosInfo : c.m_CRetryStagePosInfo,
                nullptr)
                << file << ": " << k.what;
        }
    }
    // Without a level, the suits must still fit one level for the whole board: a one-suit deal fits level 1;
    // card 13 (row 1) in suit 1 fits level 2 only, and both at once fit none.
    engine::Dictionary retry;
    SavedBoardCodec::writeBoard(*fullClassicBoard(1), true, retry);
    writePlist(hGameControl::kRetryClassicFile, retry);
    restart();
    EXPECT_TRUE(control().m_CRetryClassicPosInfo);
    for (auto& [key, value] : retry)
        if (value.rfind("13,", 0) == 0)
            value = "13,1,0" + value.substr(value.size() - 2);
    writePlist(hGameControl::kRetryClassicFile, retry);
    restart();
    EXPECT_FALSE(control().m_CRetryClassicPosInfo);
}

// An invalid history is treated as absent: the board is still offered, with nothing to undo.
TEST_F(CorruptSaves, InvalidUndoHistoryLeavesTheBoardWithoutUndo)
{
    const Case badUndo[] = {
        { "identity above 103", "m_aBCardPostionInfo[0][0]", "110,0,6,1,11,0,2,1" },
        { "rank not of its identity", "m_aACardPostionInfo[0][0]", "27,0,2,0,0,0,0,0" },
        { "unknown area", "m_aBCardPostionInfo[0][0]", "27,0,1,0,5,0,2,1" },
        { "column past 9", "m_aBCardPostionInfo[0][0]", "27,0,1,0,11,10,2,1" },
        { "pile card past 9", "m_aACardPostionInfo[0][0]", "27,0,1,0,0,0,10,0" },
        { "empty card with a rank", "m_aACardPostionInfo[0][0]", "-1,-1,4,0,11,-1,-1,0" },
        { "a step without one whole record", "m_aBCardPostionInfo[0][0]", nullptr },
    };
    // The game one stock deal after its deal, and that deal's step.
    auto board = fullClassicBoard(2);
    StackGameDataArray history;
    ASSERT_EQ(StockRules::deal(*board, true, history).check, DealCheck::Ok);
    engine::Dictionary dealt;
    SavedBoardCodec::writeBoard(*board, false, dealt);
    dealt.insert({ { "score", "499" }, { "time", "5" }, { "move", "1" }, { "lv", "2" } });
    for (const auto& k : badUndo) {
        writePlist(hGameControl::kNowClassicFile, dealt);
        engine::Dictionary undo;
        SavedBoardCodec::writeUndo(history, undo);
        writePlist(hGameControl::kUndoFile, undo);
        restart();
        ASSERT_TRUE(control().loadNowClassicUndo()) << "base case";
        if (k.value)
            undo[k.key] = k.value;
        else
            undo.erase(k.key);
        writePlist(hGameControl::kUndoFile, undo);
        restart();
        m_log.clear();
        EXPECT_FALSE(hGameControl::loadUndoInfo()) << k.what;
        ASSERT_TRUE(control().m_CNowClassicPosInfo) << k.what; // still offered
        EXPECT_FALSE(control().loadNowClassicUndo()) << k.what;
        EXPECT_TRUE(logged("without undo")) << k.what;
    }
    writePlist(hGameControl::kNowClassicFile, smallGame());
    install("not_a_plist.txt", hGameControl::kUndoFile);
    restart();
    EXPECT_TRUE(control().m_CNowClassicPosInfo);
    EXPECT_FALSE(control().loadNowClassicUndo());
    // The history went aside before the next save could overwrite it; the board is still offered.
    EXPECT_EQ(readText(std::string(hGameControl::kUndoFile) + ".corrupt"), "this is not a property list");
    std::filesystem::remove(path(hGameControl::kUndoFile));
    restart();
    EXPECT_TRUE(control().m_CNowClassicPosInfo); // no history at all is a game with nothing to undo
    EXPECT_FALSE(control().loadNowClassicUndo());
}

TEST_F(CorruptSaves, UnreadableOrRejectedBoardAndUndoFilesAreKeptAside)
{
    // Unreadable, or read but rejected: either way the next save would overwrite what is left to inspect.
    const engine::Dictionary badCard { { "m_CFieldCell[0][0]", "104,0,0,1" } };
    install("not_a_plist.txt", hGameControl::kNowClassicFile);
    install("not_a_plist.txt", hGameControl::kRetryClassicFile);
    writePlist(hGameControl::kRetryStageFile, badCard);
    auto& c = control();
    EXPECT_EQ(c.m_CNowClassicPosInfo, nullptr);
    EXPECT_EQ(c.m_CRetryClassicPosInfo, nullptr);
    EXPECT_EQ(c.m_CRetryStagePosInfo, nullptr);
    for (auto* file : { hGameControl::kNowClassicFile, hGameControl::kRetryClassicFile })
        EXPECT_EQ(readText(std::string(file) + ".corrupt"), "this is not a property list") << file;
    EXPECT_EQ(plist(std::string(hGameControl::kRetryStageFile) + ".corrupt"), badCard);
    EXPECT_FALSE(c.isPosInfo(eSaveKind_NowClassicMode));

    // The same for files that turn bad while the game runs: the check before a resume, the clear at the end.
    install("not_a_plist.txt", hGameControl::kNowClassicFile);
    install("not_a_plist.txt", hGameControl::kUndoFile);
    std::filesystem::remove(path(std::string(hGameControl::kNowClassicFile) + ".corrupt"));
    EXPECT_FALSE(c.isPosInfo(eSaveKind_NowClassicMode));
    c.removeDataFile();
    EXPECT_FALSE(exists(hGameControl::kNowClassicFile));
    EXPECT_EQ(readText(std::string(hGameControl::kNowClassicFile) + ".corrupt"), "this is not a property list");
    EXPECT_EQ(readText(std::string(hGameControl::kUndoFile) + ".corrupt"), "this is not a property list");
}

// Every card in a completed-run cell: a won game, whatever its file says, is not one to continue.
TEST_F(CorruptSaves, AWonBoardIsNotOfferedAsUnfinished)
{
    engine::Dictionary won { { "score", "1280" }, { "time", "400" }, { "move", "120" }, { "lv", "2" } };
    for (int cell = 0; cell < 8; ++cell) {
        for (int i = 0; i < 13; ++i) {
            const int idx = cell * 13 + 12 - i;
            won["m_aHomeCell[" + std::to_string(cell) + "][" + std::to_string(i) + "]"] =
                std::to_string(idx) + "," + std::to_string(CardInfo::suitFor(idx, 2)) + "," + std::to_string(idx % 13) + ",1";
        }
    }
    writePlist(hGameControl::kNowClassicFile, won);
    EXPECT_EQ(control().m_CNowClassicPosInfo, nullptr);
    EXPECT_EQ(control().m_nSaveScore, 500);
    EXPECT_TRUE(logged("not unfinished"));
    EXPECT_EQ(plist(std::string(hGameControl::kNowClassicFile) + ".corrupt"), won);

    // Nor is one saved: the unfinished game before it stays.
    writePlist(hGameControl::kNowClassicFile, smallGame());
    restart();
    ASSERT_TRUE(control().m_CNowClassicPosInfo);
    auto board = SavedBoardCodec::readBoard(won, 2);
    ASSERT_TRUE(board);
    StackGameDataArray none;
    control().saveNowClassicGame(&none, board.get());
    EXPECT_EQ(plist(hGameControl::kNowClassicFile), smallGame());
}
