#include "RecordsFixture.h"

#include "records/SavedBoardCodec.h"

using CorruptSaves = RecordsFixture;

namespace {

// A valid level-2 unfinished game of three cards, changed by each case below.
engine::Dictionary smallGame()
{
    return {
        { "m_CFieldCell[0][0]", "0,0,0,0" }, { "m_CFieldCell[0][1]", "14,1,1,1" }, { "m_aDeckCell[0][0]", "27,0,1,0" },
        { "score", "480" }, { "time", "95" }, { "move", "20" }, { "lv", "2" },
    };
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

TEST_F(CorruptSaves, InvalidUnfinishedGameIsNotOffered)
{
    writePlist(hGameControl::kNowClassicFile, smallGame());
    ASSERT_TRUE(control().m_CNowClassicPosInfo) << "the base case must be valid";
    for (const auto& k : kBadBoards) {
        auto d = smallGame();
        d[k.key] = k.value;
        writePlist(hGameControl::kNowClassicFile, d);
        restart();
        m_log.clear();
        EXPECT_EQ(control().m_CNowClassicPosInfo, nullptr) << k.what;
        EXPECT_EQ(control().m_nSaveScore, 500) << k.what; // nothing half-loaded
        EXPECT_TRUE(logged("rejected")) << k.what;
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
    // Without a level, the suits must still fit one level for the whole board: rows 0 and 1 in suit 0 fit
    // level 1, row 1 in suit 1 fits level 2, both at once fit none.
    writePlist(hGameControl::kRetryClassicFile, { { "m_CFieldCell[0][0]", "13,0,0,1" }, { "m_CFieldCell[1][0]", "27,0,1,1" } });
    restart();
    EXPECT_TRUE(control().m_CRetryClassicPosInfo);
    writePlist(hGameControl::kRetryClassicFile, { { "m_CFieldCell[0][0]", "13,0,0,1" }, { "m_CFieldCell[1][0]", "40,1,1,1" } });
    restart();
    EXPECT_FALSE(control().m_CRetryClassicPosInfo);
}

TEST_F(CorruptSaves, InvalidUndoHistoryIsRejectedWhole)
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
    for (const auto& k : badUndo) {
        writePlist(hGameControl::kNowClassicFile, smallGame());
        engine::Dictionary undo{ { "m_aACardPostionInfo[0][0]", "27,0,1,0,0,0,0,0" },
            { "m_aBCardPostionInfo[0][0]", "27,0,1,0,11,0,2,1" } };
        ASSERT_TRUE(SavedBoardCodec::readUndo(undo)) << "base case";
        if (k.value)
            undo[k.key] = k.value;
        else
            undo.erase(k.key);
        writePlist(hGameControl::kUndoFile, undo);
        restart();
        EXPECT_FALSE(hGameControl::loadUndoInfo()) << k.what;
        EXPECT_EQ(control().m_CNowClassicPosInfo, nullptr) << k.what; // the game goes with its history
    }
    writePlist(hGameControl::kNowClassicFile, smallGame());
    install("not_a_plist.txt", hGameControl::kUndoFile);
    restart();
    EXPECT_EQ(control().m_CNowClassicPosInfo, nullptr);
    // Both went aside, so a later start does not offer the board without its history.
    EXPECT_EQ(readText(std::string(hGameControl::kUndoFile) + ".corrupt"), "this is not a property list");
    EXPECT_EQ(plist(std::string(hGameControl::kNowClassicFile) + ".corrupt"), smallGame());
    restart();
    EXPECT_EQ(control().m_CNowClassicPosInfo, nullptr);

    writePlist(hGameControl::kNowClassicFile, smallGame());
    restart();
    EXPECT_TRUE(control().m_CNowClassicPosInfo); // no history at all is a game with nothing to undo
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
