/*
 * Checks how the game control object loads, refuses, repairs and writes its settings, saved-game
 * flag, stage table and stage results. A test puts files or search paths in place first, because
 * the first control() after the start or after restart() is what reads them. It then changes
 * values through the save methods and compares three views: the members in memory, the plist on
 * disk and the lines caught in the log. A restart() followed by control() proves that a value came
 * from disk and not from memory. The sound switch and the settings store are separate singletons,
 * so tests that depend on them reset them too.
 */
#include "RecordsFixture.h"

#include "engine/SettingsStore.h"
#include "tests/support/FullBoard.h"

#include <functional>

#include <climits>
#include <fstream>

using ControlFiles = RecordsFixture;

TEST_F(ControlFiles, FirstStartHoldsStartValues)
{
    auto& c = control();
    EXPECT_EQ(c.m_tNowPlayGameKind, eGameKind_None);
    EXPECT_EQ(c.m_nHomeCellPos, 1);
    EXPECT_TRUE(c.m_bEmptyDeal);
    EXPECT_TRUE(c.m_bYoutubeTurn);
    EXPECT_EQ(c.m_nSaveScore, 500);
    EXPECT_EQ(c.m_nSaveLv, 1);
    EXPECT_EQ(c.m_nSaveTime, 0);
    EXPECT_EQ(c.m_nBestScore, (std::array<int, 3>{}));
    EXPECT_EQ(c.m_nBestTime, (std::array<int, 3>{}));
    EXPECT_EQ(c.m_nMultiPoint, 0);
    EXPECT_FALSE(c.m_bAgree);
    EXPECT_FALSE(c.m_bSavedGame);
    // Null stands for "no deal kept": both pointers stay null until a Classic deal has been saved
    // or loaded, so code that uses them has to test them first.
    EXPECT_EQ(c.m_CRetryClassicPosInfo, nullptr);
    EXPECT_EQ(c.m_CNowClassicPosInfo, nullptr);
    EXPECT_TRUE(c.m_aStageClearResult.empty());
    EXPECT_TRUE(hSound::sharedInstand()->m_bSoundOn);
    EXPECT_FALSE(exists(hGameControl::kEtcFile)); // loading writes nothing
}

TEST_F(ControlFiles, OlderSettingsFileLoadsPresentKeysOnly)
{
    install("etc_older_build.plist", hGameControl::kEtcFile);
    auto& c = control();
    // Keys end in the level, counted from 1, while the arrays count from 0:
    // eSaveKind_ClassicBestScore1 = 612 lands at index 0, the time of level 2 (431) at index 1,
    // the moves of level 3 (150) at index 2. The other slots have no key in the fixture and stay
    // 0.
    EXPECT_EQ(c.m_nBestScore, (std::array<int, 3>{ 612, 0, 0 }));
    EXPECT_EQ(c.m_nBestTime, (std::array<int, 3>{ 0, 431, 0 }));
    EXPECT_EQ(c.m_nBestMove, (std::array<int, 3>{ 0, 0, 150 }));
    EXPECT_FALSE(c.m_bEmptyDeal);
    EXPECT_FALSE(hSound::sharedInstand()->m_bSoundOn);
    EXPECT_EQ(c.m_nReview, 3);
    EXPECT_EQ(c.m_nMultiWinCount, 4);
    EXPECT_EQ(c.m_nMultiPoint, 9);
    EXPECT_EQ(c.m_nHomeCellPos, 1); // absent: start value
    EXPECT_FALSE(c.m_bAgree);
}

TEST_F(ControlFiles, BestRecordUsesTableLevelAndKeepsOtherKeys)
{
    install("etc_older_build.plist", hGameControl::kEtcFile);
    FakeTable table;
    table.level = 2;
    auto& c = control();
    // The level is not an argument of the save: it is taken from this table, so the table has to
    // be set before the saves below. With level = 2 the key gets the suffix 2 and the value goes
    // to index 1.
    c.setGameTable(&table);
    c.etcGameData_Save(eSaveKind_ClassicBestScore, 640);
    c.etcGameData_Save(eSaveKind_ClassicBestMove, 88);
    auto d = plist(hGameControl::kEtcFile);
    EXPECT_EQ(d["eSaveKind_ClassicBestScore2"], "640");
    EXPECT_EQ(d["eSaveKind_ClassicBestScore1"], "612");
    // Level 3 had no best score in the fixture. Saving level 2 must not create a key for it, while
    // the keys of levels 1 and 3 that did exist keep their values.
    EXPECT_EQ(d.count("eSaveKind_ClassicBestScore3"), 0u);
    EXPECT_EQ(d["eSaveKind_ClassicBestMove2"], "88");
    EXPECT_EQ(d["eSaveKind_ClassicBestMove3"], "150");
    EXPECT_EQ(d["eSaveKind_MultiPoint"], "9");
    EXPECT_EQ(c.m_nBestScore, (std::array<int, 3>{ 612, 640, 0 }));

    c.setGameTable(nullptr); // without a table the level is unknown: nothing is guessed
    c.etcGameData_Save(eSaveKind_ClassicBestTime, 99);
    EXPECT_EQ(plist(hGameControl::kEtcFile).count("eSaveKind_ClassicBestTime1"), 0u);
    EXPECT_TRUE(logged("level unknown"));
}

TEST_F(ControlFiles, EachSettingKindWritesItsKeyAndReloads)
{
    struct Case {
        // Ties a kind to the key it writes, the value to save and a way to read the member back,
        // so one loop can check both the file and the reload.
        _saveGameDataKind kind;
        const char* key;
        int value;
        std::function<int(hGameControl&)> member;
    };
    // The home cell and the sound are saved as 0 although they start as 1 and on. A load that
    // ignored the file would therefore show up as a wrong value after the restart.
    const Case cases[] = {
        { eSaveKind_MultiWinCount, "eSaveKind_MultiWinCount", 12, [](hGameControl& c) { return c.m_nMultiWinCount; } },
        { eSaveKind_MultiPoint, "eSaveKind_MultiPoint", 25, [](hGameControl& c) { return c.m_nMultiPoint; } },
        { eSaveKind_EmptyDeal, "eSaveKind_EmptyDeal", 1, [](hGameControl& c) { return c.m_bEmptyDeal ? 1 : 0; } },
        { eSaveKind_HomecellPositon, "eSaveKind_HomecellPositon", 0, [](hGameControl& c) { return c.m_nHomeCellPos; } },
        { eSaveKind_SoundOption, "eSaveKind_SoundOption", 0, [](hGameControl&) { return hSound::sharedInstand()->m_bSoundOn ? 1 : 0; } },
        { eSaveKind_Agree, "eSaveKind_Agree", 1, [](hGameControl& c) { return c.m_bAgree ? 1 : 0; } },
        { eSaveKind_Review, "eSaveKind_Review", 4, [](hGameControl& c) { return c.m_nReview; } },
    };
    for (const auto& k : cases)
        control().etcGameData_Save(k.kind, k.value);
    auto d = plist(hGameControl::kEtcFile);
    // As many keys as cases: each save added its own key, kept those written before it and brought
    // in no others.
    EXPECT_EQ(d.size(), std::size(cases));
    restart();
    // The sound switch lives in hSound, which restart() is not relied on to drop. Left alive, it
    // would still hold the 0 saved above, and the check below could pass without the file being
    // read. It has to go before the next control(), which loads the settings.
    hSound::destroyInstance();
    for (const auto& k : cases) {
        EXPECT_EQ(d[k.key], std::to_string(k.value)) << k.key;
        EXPECT_EQ(k.member(control()), k.value) << k.key;
    }
    control().etcGameData_Save(eSaveKind_RetryClassicMode, 5); // not a setting: file rewritten unchanged
    EXPECT_EQ(plist(hGameControl::kEtcFile), d);
}

TEST_F(ControlFiles, SoundSwitchRestartsTheScreensMusic)
{
    struct Case {
        _gameKind screen;
        std::string music;
    };
    // The track expected once the sound is switched on for a screen. The three kinds of game share
    // one track; a screen with an empty name stays silent even with the sound on.
    const Case cases[] = {
        { eGameKind_None, "" }, { eGameKind_MainMenu, "sound/01.ogg" }, { eGameKind_StageSelect, "" },
        { eGameKind_Classic, "sound/02.ogg" }, { eGameKind_Stage, "sound/02.ogg" }, { eGameKind_Multi, "sound/02.ogg" },
    };
    auto& audio = engine::AudioPlayer::getInstance();
    for (const auto& k : cases) {
        control().m_tNowPlayGameKind = k.screen;
        // Switching off first empties the player, so the track seen after switching on belongs to
        // this screen and is not left over from the round before, as sound/02.ogg would be from
        // Classic to Stage.
        control().etcGameData_Save(eSaveKind_SoundOption, 0);
        EXPECT_EQ(audio.currentMusic(), "");
        control().etcGameData_Save(eSaveKind_SoundOption, 1);
        EXPECT_EQ(audio.currentMusic(), k.music) << k.screen;
    }
    // The last round left sound/02.ogg playing on the Multi screen, so this shows that switching
    // off stops a running track and clears the switch itself.
    control().etcGameData_Save(eSaveKind_SoundOption, 0);
    EXPECT_EQ(audio.currentMusic(), "");
    EXPECT_FALSE(hSound::sharedInstand()->m_bSoundOn);
}

TEST_F(ControlFiles, SavedGameFlag)
{
    EXPECT_FALSE(control().m_bSavedGame);
    control().savedGame_Save(true);
    // The flag has a file to itself with a single key. Comparing the whole dictionary also shows
    // that no setting strays into it.
    EXPECT_EQ(plist(hGameControl::kSavedGameFile), (engine::Dictionary{ { "m_bSavedGame", "1" } }));
    restart();
    EXPECT_TRUE(control().m_bSavedGame);
    control().savedGame_Save(false);
    // Clearing the flag writes "0" and leaves the key in place; it does not delete the file.
    EXPECT_EQ(plist(hGameControl::kSavedGameFile)["m_bSavedGame"], "0");
}

// An unreadable settings, flag or results file is kept aside; later saves start afresh instead of failing.
TEST_F(ControlFiles, UnreadableRecordFilesAreSetAsideAndSavingGoesOn)
{
    struct Case {
        const char* file;
        std::function<void(hGameControl&)> save;
        const char* key;
    };
    // Each save goes through the method that owns the file. The results file was unreadable, so no
    // stage is known and the save for stage 0 becomes the first entry, stage[0].
    const Case cases[] = {
        { hGameControl::kEtcFile, [](hGameControl& c) { c.etcGameData_Save(eSaveKind_Review, 2); }, "eSaveKind_Review" },
        { hGameControl::kSavedGameFile, [](hGameControl& c) { c.savedGame_Save(true); }, "m_bSavedGame" },
        { hGameControl::kResultFile, [](hGameControl& c) { c.saveStageResult(0, 2, 100); }, "stage[0]" },
    };
    for (const auto& k : cases) {
        // The object from the round before has already done its loading. Without a restart the bad
        // file installed next would not be read, and nothing would be set aside.
        restart();
        install("not_a_plist.txt", k.file);
        // This call does the loading and with it the move to .corrupt, so it has to come before
        // the checks of the log and of the kept text.
        auto& c = control();
        EXPECT_TRUE(logged(std::string(k.file) + ".corrupt")) << k.file;
        EXPECT_EQ(readText(std::string(k.file) + ".corrupt"), "this is not a property list");
        k.save(c);
        EXPECT_EQ(plist(k.file).count(k.key), 1u) << k.file;
    }
}

TEST_F(ControlFiles, ShareInstanceDuringInitGivesTheObjectUnderConstruction)
{
    hGameControl* seenInside = nullptr;
    // The stage table check logs this line while init is still running, which gives the test a way
    // to call shareInstance() from inside it. If the instance were published only after init, the
    // inner call would start a second construction.
    int handle = engine::Log::addObserver([&](const std::string& line) {
        if (line.find("count = 3 total = 103") != std::string::npos)
            seenInside = hGameControl::shareInstance();
    });
    hGameControl* made = hGameControl::shareInstance();
    // The observer writes to a local of this test through a reference, so it must be gone before
    // the test returns.
    engine::Log::removeObserver(handle);
    EXPECT_NE(seenInside, nullptr);
    EXPECT_EQ(seenInside, made);
    EXPECT_EQ(made->m_nStageCount, 3); // init ran once, to the end
}

// ---- Stage table and results

TEST_F(ControlFiles, StageTableRowsAndConsistencyLog)
{
    auto& c = control();
    // The short text after the last line feed is no row; row 3 holds 103 cards and is left out.
    ASSERT_EQ(c.m_nStageCount, 3);
    ASSERT_EQ(c.m_aStageInfo.size(), 3u);
    // Values in order: level, complete runs (one digit per run, 0 for none), piles of ten cards,
    // then ten columns. The cards must total 104: here 5 x 10 = 50 in the piles and 4 x 6 + 6 x 5
    // = 54 in the columns.
    EXPECT_EQ(c.m_aStageInfo[0], (std::vector<int>{ 1, 0, 5, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5, 300, 200, 100 }));
    // Index 2 is the fourth row of the text, since the third was left out: indexes close up, while
    // the row numbers in the log still count skipped rows.
    EXPECT_EQ(c.m_aStageInfo[2].back(), 50); // "50\r" reads as 50
    EXPECT_EQ(c.m_aStageInfo[2].size(), 16u);
    EXPECT_TRUE(logged("count = 3 total = 103"));
    EXPECT_TRUE(logged("stage row 3 skipped: 103 cards"));
    // Rows with the right total log no count line. The space after the number ends it, so "count =
    // 1 " cannot match a longer number such as 10.
    EXPECT_FALSE(logged("count = 1 "));
    EXPECT_FALSE(logged("count = 2 "));
    EXPECT_FALSE(logged("count = 4 "));

    m_log.clear();
    // The digits 12 are two runs of 13 cards: 26, plus 3 x 10 in the piles, plus 8 x 5 + 2 x 4 =
    // 48 in the columns, makes 104. The second call raises the last column from 4 to 5, which
    // gives 105.
    EXPECT_TRUE(c.checkStageInfo(9, { 2, 12, 3, 5, 5, 5, 5, 5, 5, 5, 5, 4, 4, 400, 300, 200 }));
    EXPECT_TRUE(m_log.empty());
    EXPECT_FALSE(c.checkStageInfo(9, { 2, 12, 3, 5, 5, 5, 5, 5, 5, 5, 5, 4, 5, 400, 300, 200 }));
    EXPECT_TRUE(logged("count = 9 total = 105"));
}

// Rows that a deal could not lay out (or would exhaust memory on) are left out of the table.
TEST_F(ControlFiles, StageRowsThatCannotBeDealtAreSkipped)
{
    struct Case {
        const char* what;
        std::vector<int> row;
    };
    // A card total alone cannot catch all of these. Twelve piles give 120 and the columns take 16
    // off, which is 104 again; nine runs give 117 and a column of -13 also leads back to 104.
    // Counts, signs, suits, level and length therefore need checks of their own, and adding the
    // columns of the last row in 32 bits would overflow.
    const Case bad[] = {
        { "a huge pile count", { 1, 0, 2000000000, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5, 300, 200, 100 } },
        { "piles past 11 made up by negative columns", { 1, 0, 12, -2, -2, -2, -2, -2, -2, -2, -2, -2, 2, 9, 9, 9 } },
        { "a negative column", { 1, 0, 5, 7, 7, 6, 6, 5, 5, 5, 5, 5, -2, 300, 200, 100 } },
        { "a suit the level lacks", { 1, 2, 4, 6, 6, 6, 6, 5, 5, 5, 5, 5, 1, 300, 200, 100 } },
        { "nine runs of one suit", { 1, 111111111, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -13, 300, 200, 100 } },
        { "three runs of one suit at level 3", { 3, 111, 5, 6, 6, 6, 5, 5, 0, 0, 0, 0, 0, 300, 200, 100 } },
        { "a suit digit 0", { 3, 10, 5, 6, 6, 6, 6, 5, 5, 5, 5, 5, 0, 300, 200, 100 } },
        { "level 4", { 4, 0, 5, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5, 300, 200, 100 } },
        { "17 values", { 1, 0, 5, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5, 300, 200, 100, 1 } },
        { "a sum past 32 bits", { 1, 0, 5, 2147483647, 2147483647, 2147483647, 6, 5, 5, 5, 5, 5, 5, 300, 200, 100 } },
    };
    // A good row comes first and another last, so the table shows that reading goes on past the
    // bad ones. It also makes bad[i] row i + 2 of the text.
    std::string table = "1,0,5,6,6,6,6,5,5,5,5,5,5,300,200,100\n";
    for (const auto& k : bad) {
        for (size_t i = 0; i < k.row.size(); ++i)
            table += (i ? "," : "") + std::to_string(k.row[i]);
        table += "\n";
    }
    // Four runs are 52 cards, one pile is 10 and the columns hold 24 + 15 + 3 = 42, together 104.
    table += "3,1234,1,6,6,6,6,5,5,5,3,0,0,300,200,100\n"; // four runs, one of each suit
    const std::string folder = m_dir + "table/";
    std::filesystem::create_directories(folder + "stageinfotxt");
    std::ofstream(folder + "stageinfotxt/stagedata.txt") << table;
    // The search path has to change before the first control(), because the table is read while
    // the object is set up.
    engine::FileUtils::getInstance().setSearchPaths({ folder });

    auto& c = control();
    ASSERT_EQ(c.m_nStageCount, 2);
    EXPECT_EQ(c.m_aStageInfo[1][1], 1234);
    for (size_t i = 0; i < std::size(bad); ++i)
        EXPECT_TRUE(logged("stage row " + std::to_string(i + 2) + " skipped")) << bad[i].what;
}

TEST_F(ControlFiles, StageResultsOnlyImprove)
{
    std::vector<int> reported;
    auto& c = control();
    c.setStageStarReporter([&](int total) { reported.push_back(total); });
    c.saveStageResult(0, 2, 250);
    c.saveStageResult(0, 3, 300);
    ASSERT_EQ(c.m_aStageClearResult.size(), 1u);
    // Stars and time improve separately: 2 stars in 250 and then 3 stars in 300 leave 3 stars with
    // the time of 250. The file stores the pair as "stars,time".
    EXPECT_EQ(c.m_aStageClearResult[0]->m_nStarCount, 3);
    EXPECT_EQ(c.m_aStageClearResult[0]->m_nBestTime, 250);
    EXPECT_EQ(plist(hGameControl::kResultFile),
        (engine::Dictionary{ { "resultGameCount", "1" }, { "stage[0]", "3,250" } }));

    // With the file gone, a write by the next save would bring it back, so its absence afterwards
    // proves that nothing was written.
    std::filesystem::remove(path(hGameControl::kResultFile));
    c.saveStageResult(0, 1, 400); // no better: nothing written, nothing sent
    EXPECT_FALSE(exists(hGameControl::kResultFile));
    EXPECT_EQ(reported, (std::vector<int>{ 2, 3 }));

    c.saveStageResult(7, 1, 90); // first clear lands at the end, whatever the index
    ASSERT_EQ(c.m_aStageClearResult.size(), 2u);
    EXPECT_EQ(plist(hGameControl::kResultFile)["stage[1]"], "1,90");
    // The total is 3 + 1. The reporter is given this sum over the stages, not the stars of the
    // stage just cleared.
    EXPECT_EQ(c.m_nTotalStar, 4);
    EXPECT_EQ(reported.back(), 4);
}

TEST_F(ControlFiles, ResultsFileReadBack)
{
    install("results_three.plist", hGameControl::kResultFile);
    auto& c = control();
    ASSERT_EQ(c.m_aStageClearResult.size(), 3u);
    EXPECT_EQ(c.m_aStageClearResult[1]->m_nStarCount, 1);
    EXPECT_EQ(c.m_aStageClearResult[1]->m_nBestTime, 290);
    EXPECT_EQ(c.m_nTotalStar, 6);

    writePlist(hGameControl::kResultFile, { { "resultGameCount", "0" } }); // the cloud copy has none
    // Loading again on the same object replaces the list and the total; results from the earlier
    // load must not remain.
    c.loadStageResult();
    EXPECT_TRUE(c.m_aStageClearResult.empty());
    EXPECT_EQ(c.m_nTotalStar, 0);

    // A missing entry keeps the later stages at their index; the next clear of it replaces it.
    install("results_gap.plist", hGameControl::kResultFile);
    c.loadStageResult();
    ASSERT_EQ(c.m_aStageClearResult.size(), 3u);
    EXPECT_EQ(c.m_aStageClearResult[2]->m_nStarCount, 2);
    EXPECT_EQ(c.m_nTotalStar, 5);
    // Index 1 lies inside the list of three, so the clear goes into the empty slot and does not
    // append, unlike a first clear with an index past the end.
    c.saveStageResult(1, 1, 300);
    EXPECT_EQ(c.m_aStageClearResult[1]->m_nStarCount, 1);
    EXPECT_EQ(c.m_aStageClearResult[1]->m_nBestTime, 300);

    writePlist(hGameControl::kResultFile, { { "resultGameCount", "2000000000" }, { "stage[0]", "1,50" } });
    c.loadStageResult(); // a wild count reads what is there
    ASSERT_EQ(c.m_aStageClearResult.size(), 1u);
    EXPECT_EQ(c.m_nTotalStar, 1);

    // A count one past the entries: the missing last one is a stage not played, not one to unlock after.
    writePlist(hGameControl::kResultFile, { { "resultGameCount", "3" }, { "stage[0]", "1,50" }, { "stage[1]", "2,60" } });
    // The gap before was in the middle and kept its slot to hold later stages in place. A missing
    // entry at the end has nothing behind it, so the list ends at two and the total is 1 + 2.
    c.loadStageResult();
    ASSERT_EQ(c.m_aStageClearResult.size(), 2u);
    EXPECT_EQ(c.m_aStageClearResult[1]->m_nBestTime, 60);
    EXPECT_EQ(c.m_nTotalStar, 3);
}

// A folder where a file of the game goes is cleared by the next save, which lands: the value is there after a
// restart. Settings, records, the retry deal and the consent store alike.
TEST_F(ControlFiles, AFolderInTheWayOfASaveIsClearedAndTheSaveLands)
{
    auto& store = engine::SettingsStore::getInstance();
    // The settings store has its own file and is not touched by restart(), so its case must flush
    // to write and reload to read back.
    const struct {
        const char* file;
        std::function<void()> save;
        std::function<bool()> kept; // after a restart
    } cases[] = {
        { hGameControl::kEtcFile, [&] { control().etcGameData_Save(eSaveKind_Review, 3); },
          [&] { return control().m_nReview == 3; } },
        { hGameControl::kRetryClassicFile, [&] { control().savePosInfo(eSaveKind_RetryClassicMode, fullClassicBoard(1).get()); },
          [&] { return control().m_CRetryClassicPosInfo != nullptr; } },
        { "UserDefault.xml", [&] { store.setIntegerForKey("agreeVersion", 7); store.flush(); },
          [&] { store.reload(); return store.getIntegerForKey("agreeVersion") == 7; } },
    };
    for (const auto& k : cases) {
        for (bool holdsAFile : { false, true }) {
            SCOPED_TRACE(std::string(k.file) + (holdsAFile ? " (a folder holding a file)" : " (an empty folder)"));
            // The round before left a saved file under this name and perhaps a folder under the
            // .corrupt name. Both must go, or the folder could not be created and old content
            // could pass for new.
            std::filesystem::remove_all(path(k.file));
            std::filesystem::remove_all(path(std::string(k.file) + ".corrupt"));
            std::filesystem::create_directory(path(k.file));
            if (holdsAFile)
                writeText(std::string(k.file) + "/left.txt", "kept");
            // Both objects start again with the folder already in place, and values from the round
            // before are dropped from memory, so what is read back later comes from this save.
            restart();
            store.reload();
            k.save();
            restart();
            EXPECT_TRUE(k.kept());
            // The folder is moved aside with its content, not deleted. For the empty folder there
            // is no left.txt, and the read gives an empty text.
            EXPECT_EQ(readText(std::string(k.file) + ".corrupt/left.txt"), holdsAFile ? "kept" : "");
        }
    }
    store.reload(); // nothing of this folder's store reaches the next test
}

// A folder that stays (every name to keep it aside taken): the write fails, said in the log, and memory keeps
// the change.
TEST_F(ControlFiles, FailedWriteIsLoggedAndMemoryKeepsTheChange)
{
    std::filesystem::create_directory(path(hGameControl::kEtcFile));
    writeText(std::string(hGameControl::kEtcFile) + "/inside.txt", "kept");
    // Takes the ten names .corrupt and .corrupt1 to .corrupt9; n = 0 adds no digit. With no name
    // left, the folder cannot be moved out of the way of the save.
    for (int n = 0; n < 10; ++n)
        writeText(std::string(hGameControl::kEtcFile) + ".corrupt" + (n ? std::to_string(n) : ""), "older");
    control().etcGameData_Save(eSaveKind_Review, 3);
    EXPECT_TRUE(logged("write plist file failed"));
    EXPECT_EQ(control().m_nReview, 3);
}

TEST_F(ControlFiles, OddStageTableNeitherFailsNorLoops)
{
    // A blank line, a short row and a last row without its line feed.
    engine::FileUtils::getInstance().setSearchPaths({ fixturePath("odd_table/") });
    auto& c = control();
    ASSERT_EQ(c.m_nStageCount, 2);
    // The last row ends at the end of the text, and its last value is still read whole.
    EXPECT_EQ(c.m_aStageInfo[1].back(), 90);
    // The row is refused for its length, and its total is logged as well; both lines carry the row
    // number 2.
    EXPECT_TRUE(logged("stage row 2 skipped: 3 values"));
    EXPECT_TRUE(logged("count = 2 total = 50"));
}

TEST_F(ControlFiles, StartUpClearsStaleTemporariesAndSetsAsideOversizedFiles)
{
    // A kill between writing and renaming left a temporary behind; no pid reaches 4194304 (the kernel's highest pid_max).
    writeText(std::string(hGameControl::kUndoFile) + ".tmp4194304.3", "half a history");
    // A valid settings file padded far past any size the game writes.
    std::string huge = "<plist version=\"1.0\"><dict><key>eSaveKind_Review</key><string>4</string><key>pad</key><string>";
    // The padding alone is as long as the limit, so the tags around it push the file past it. The
    // content stays a valid plist, which leaves size as the reason for setting it aside.
    huge.append(engine::FileUtils::kMaxFileBytes, ' ');
    huge += "</string></dict></plist>";
    writeText(hGameControl::kEtcFile, huge);

    auto& c = control();
    EXPECT_FALSE(exists(std::string(hGameControl::kUndoFile) + ".tmp4194304.3"));
    // The file says 4, so 0 shows that nothing was taken from it.
    EXPECT_EQ(c.m_nReview, 0);
    EXPECT_TRUE(exists(std::string(hGameControl::kEtcFile) + ".corrupt"));
    c.etcGameData_Save(eSaveKind_Review, 2);
    EXPECT_EQ(plist(hGameControl::kEtcFile), (engine::Dictionary { { "eSaveKind_Review", "2" } }));
}

// A record no game could give is refused value by value: it keeps its start value, the rest of the file stands,
// and the file as it was is kept aside before it is written again from what was taken.
TEST_F(ControlFiles, RecordsOutOfRangeAreRefusedOneByOne)
{
    // The fixture file with one value changed, for the next start.
    auto restartWith = [&](const char* fixture, const char* file, const char* key, const char* value) {
        restart();
        install(fixture, file);
        auto d = plist(file);
        if (value)
            d[key] = value;
        else
            d.erase(key);
        writePlist(file, d);
        return d;
    };
    // Besides negative and too large numbers, these hold text that is a number only in part or in
    // another notation: "150 moves" and "1e9" are refused whole and not cut to 150 or 1.
    const struct {
        const char* key;
        const char* value;
    } etcCases[] = {
        { "eSaveKind_ClassicBestScore1", "-5" },
        { "eSaveKind_ClassicBestScore1", "1301" },
        { "eSaveKind_ClassicBestTime2", "-1" },
        { "eSaveKind_ClassicBestTime2", "1e9" },
        { "eSaveKind_ClassicBestMove3", "2147483647" },
        { "eSaveKind_ClassicBestMove3", "150 moves" },
        { "eSaveKind_MultiWinCount", "-3" },
    };
    for (const auto& k : etcCases) {
        SCOPED_TRACE(std::string(k.key) + " = " + k.value);
        const auto bad = restartWith("etc_older_build.plist", hGameControl::kEtcFile, k.key, k.value);
        m_log.clear();
        auto& c = control();
        const std::string key = k.key;
        // The member whose key was spoiled falls back to 0 and the others keep the fixture's
        // values, so one bad record does not cost the rest.
        EXPECT_EQ(c.m_nBestScore[0], key == "eSaveKind_ClassicBestScore1" ? 0 : 612);
        EXPECT_EQ(c.m_nBestTime[1], key == "eSaveKind_ClassicBestTime2" ? 0 : 431);
        EXPECT_EQ(c.m_nBestMove[2], key == "eSaveKind_ClassicBestMove3" ? 0 : 150);
        EXPECT_EQ(c.m_nMultiWinCount, key == "eSaveKind_MultiWinCount" ? 0 : 4);
        EXPECT_EQ(c.m_nReview, 3);
        EXPECT_TRUE(logged("refused"));
        EXPECT_EQ(plist(std::string(hGameControl::kEtcFile) + ".corrupt"), bad);
        // Loading has already rewritten the file: the refused record stands there as its start
        // value, while the copy set aside still holds the bad one.
        EXPECT_EQ(plist(hGameControl::kEtcFile)[k.key], "0");
        EXPECT_EQ(plist(hGameControl::kEtcFile)["eSaveKind_Review"], "3");
    }

    // Settings likewise: the flags only 0 or 1, the review progress 0..5; a refused one takes its start value.
    const struct {
        const char* key;
        const char* value;
    } settingCases[] = {
        { "eSaveKind_HomecellPositon", "7" },
        { "eSaveKind_HomecellPositon", "-3" },
        { "eSaveKind_Review", "-1" },
        { "eSaveKind_Review", "6" },
        { "eSaveKind_SoundOption", "yes" },
        { "eSaveKind_EmptyDeal", "2" },
        { "eSaveKind_Agree", "1.0" },
    };
    for (const auto& k : settingCases) {
        SCOPED_TRACE(std::string(k.key) + " = " + k.value);
        const auto bad = restartWith("etc_older_build.plist", hGameControl::kEtcFile, k.key, k.value);
        hSound::destroyInstance();
        m_log.clear();
        auto& c = control();
        const std::string key = k.key;
        // Refused or absent gives the same 1, since the fixture has no key for the home cell.
        EXPECT_EQ(c.m_nHomeCellPos, 1);
        EXPECT_EQ(c.m_nReview, key == "eSaveKind_Review" ? 0 : 3);
        // The fixture has the sound and the empty deal off, while both start on. They are
        // therefore on in exactly the case where their own value was refused.
        EXPECT_EQ(hSound::sharedInstand()->m_bSoundOn, key == "eSaveKind_SoundOption");
        EXPECT_EQ(c.m_bEmptyDeal, key == "eSaveKind_EmptyDeal");
        EXPECT_FALSE(c.m_bAgree);
        EXPECT_EQ(c.m_nBestScore[0], 612);
        EXPECT_TRUE(logged("refused"));
        EXPECT_EQ(plist(std::string(hGameControl::kEtcFile) + ".corrupt"), bad);
    }

    // Spoiling stage[1] takes its one star from the total of 6 but keeps its slot, so three stages
    // remain. A wrong or missing count costs nothing, because the entries are found by their keys.
    const struct {
        const char* key;
        const char* value;
        size_t stages;           // stage results read
        int stars;               // their total
    } resultCases[] = {
        { "stage[1]", "9,290", 3, 5 },
        { "stage[1]", "1,-4", 3, 5 },
        { "stage[1]", "1", 3, 5 },
        { "stage[1]", "-1,290", 3, 5 },
        { "resultGameCount", "-1", 3, 6 },
        { "resultGameCount", "1e9", 3, 6 },
        // A count that disagrees with the entries, or none: every entry is still read by its key.
        { "resultGameCount", nullptr, 3, 6 },
        { "resultGameCount", "0", 3, 6 },
        { "resultGameCount", "2", 3, 6 },
        { "resultGameCount", "5", 3, 6 },
    };
    for (const auto& k : resultCases) {
        SCOPED_TRACE(std::string(k.key) + " = " + (k.value ? k.value : "(none)"));
        const auto bad = restartWith("results_three.plist", hGameControl::kResultFile, k.key, k.value);
        auto& c = control();
        ASSERT_EQ(c.m_aStageClearResult.size(), k.stages);
        EXPECT_EQ(c.m_nTotalStar, k.stars);
        EXPECT_EQ(c.m_aStageClearResult[2]->m_nBestTime, 200);
        if (std::string(k.key) == "stage[1]") {
            // The slot reads as a stage not cleared: with 0 stars and the largest time there is, a
            // later clear improves on both.
            EXPECT_EQ(c.m_aStageClearResult[1]->m_nStarCount, 0);
            EXPECT_EQ(c.m_aStageClearResult[1]->m_nBestTime, INT_MAX);
        }
        EXPECT_EQ(plist(std::string(hGameControl::kResultFile) + ".corrupt"), bad);
        // The count is written anew from the list, so it is 3 again whether the count or an entry
        // was the bad value.
        EXPECT_EQ(plist(hGameControl::kResultFile)["resultGameCount"], "3");
        // What was taken stands at the next start.
        restart();
        EXPECT_EQ(control().m_nTotalStar, k.stars);
    }
}
