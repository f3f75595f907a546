/*
 * Letters from the host, each with a small number, are sent to the bridge, and the tests check
 * what comes of them: records in its queue, calls noted by the recorder, saved values, or a popup.
 * A queue row starts with the record's kind and value, so {202, 6, 0} is a score of 6. What a
 * letter does often depends on the game kind in hGameControl and the order of the match table, so
 * both are set before sending. Those objects outlive a single letter, which is why loops reset
 * them at the start of each case.
 */
#include "BridgeFixture.h"

#include "app/StateDump.h"
#include "engine/AudioPlayer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "host/BridgeDump.h"

#include <algorithm>
#include <fstream>

namespace {

// The whole call list is compared, so a second host call made at creation would fail here as well
// as a wrong path.
TEST_F(BridgeTest, CreationSetsStartValuesAndTellsTheHostBothRecordPaths)
{
    hNetworkMessage* b = hNetworkMessage::SharedInstance();
    EXPECT_EQ(b->m_nCountryCode, 1);
    EXPECT_EQ(b->m_nLanguageIdx, 0);
    EXPECT_EQ(b->m_nVerCode, 0);
    EXPECT_FALSE(b->m_bSignIn);
    EXPECT_FALSE(b->m_bMultiReady);
    EXPECT_TRUE(b->m_aMessageStack.empty());
    EXPECT_EQ(b->m_CMeInfo->m_CName, "Me");
    EXPECT_EQ(b->m_CMeInfo->m_CNation, "kr");
    EXPECT_EQ(b->m_CEnemyInfo->m_CName, "Player0000");
    EXPECT_EQ(b->m_CEnemyInfo->m_CNation, "kr");
    EXPECT_EQ(recorder().calls(),
              (std::vector<Call>{{"doSaveGamePath", {path("GameResultSave.txt"), path("etcGameData.txt")}}}));
}

// Letters that only touch the queue, from a queue holding one start record.
TEST_F(BridgeTest, QueueLetters)
{
    // A case sends one letter under the given game kind and table order. The queue listed is what
    // must be left, counting the start record that was there before.
    struct Case {
        const char* name;
        _gameKind kind;
        int order;
        char letter;
        int parameter;
        std::vector<std::vector<int>> queue;
    };
    // Several letters come back under another kind or order because that decides their outcome:
    // 'z' leaves 204 at order 5 of a match, 207 at order 3, and in a Stage game the queue stays as
    // it was.
    const std::vector<Case> cases = {
        {"s appends a start", eGameKind_Multi, 3, 's', 0, {{200, 0, 0}, {200, 0, 0}}},
        {"p appends the score", eGameKind_Multi, 5, 'p', 6, {{200, 0, 0}, {202, 6, 0}}},
        {"p takes no runs", eGameKind_Multi, 5, 'p', 0, {{200, 0, 0}, {202, 0, 0}}},
        {"p takes all eight", eGameKind_Multi, 5, 'p', 8, {{200, 0, 0}, {202, 8, 0}}},
        // No player has more runs than eight or fewer than none.
        {"p refuses a negative score", eGameKind_Multi, 5, 'p', -3, {{200, 0, 0}}},
        {"p refuses nine", eGameKind_Multi, 5, 'p', 9, {{200, 0, 0}}},
        {"p refuses a hundred", eGameKind_Multi, 5, 'p', 100, {{200, 0, 0}}},
        // A score belongs to a match being dealt or played, not to the waiting panel, the result or a Classic game.
        {"p during the deal", eGameKind_Multi, 4, 'p', 1, {{200, 0, 0}, {202, 1, 0}}},
        {"p refused while waiting", eGameKind_Multi, 3, 'p', 8, {{200, 0, 0}}},
        {"p refused at the result", eGameKind_Multi, 7, 'p', 8, {{200, 0, 0}}},
        {"p refused outside a match", eGameKind_Classic, 5, 'p', 8, {{200, 0, 0}}},
        {"b replaces with a hold", eGameKind_Multi, 5, 'b', 0, {{209, 0, 0}}},
        {"x empties", eGameKind_Multi, 5, 'x', 0, {}},
        {"u replaces with a break-off", eGameKind_Classic, 5, 'u', 0, {{207, 0, 0}}},
        {"e in a match", eGameKind_Multi, 5, 'e', 0, {{207, 0, 0}}},
        {"e outside a match", eGameKind_MainMenu, 0, 'e', 0, {{200, 0, 0}}},
        {"z during play", eGameKind_Multi, 5, 'z', 0, {{204, 0, 0}}},
        {"z while waiting", eGameKind_Multi, 3, 'z', 0, {{207, 0, 0}}},
        {"z outside a match", eGameKind_Stage, 5, 'z', 0, {{200, 0, 0}}},
        {"o empties", eGameKind_Multi, 5, 'o', 0, {}},
        {"r while playing", eGameKind_Multi, 5, 'r', 0, {{200, 0, 0}, {200, 0, 0}}},
        {"unknown letter", eGameKind_Multi, 5, 'q', 0, {{200, 0, 0}}},
        {"upper case is unknown", eGameKind_Multi, 5, 'S', 0, {{200, 0, 0}}},
    };
    // Shared by all cases, so its stop count adds up: a zero after the last case means that no
    // letter on the way stopped the table.
    FakeTable table;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hGameControl::shareInstance()->m_tNowPlayGameKind = c.kind;
        table.order = c.order;
        bridge()->setMatchTable(&table);
        // Emptied first, or the last case's records would show up in this one. The start record
        // pushed next tells a letter that empties the queue from one that is refused and leaves it
        // alone.
        bridge()->clearMessages();
        bridge()->pushMessage(eMessageKind_Start);
        send(c.letter, c.parameter);
        EXPECT_EQ(queue(), c.queue);
        EXPECT_EQ(table.stops, 0);
    }
    // The recorder is not cleared between cases, so this covers them all, including 'r' during
    // play, which queues a start without a toast.
    EXPECT_TRUE(recorder().calls().empty());
}

TEST_F(BridgeTest, AnOpponentScoreOutOfRangeIsLogged)
{
    std::vector<std::string> lines;
    // The observer writes into a local vector through a reference, so it has to be removed before
    // the test returns.
    const int watch = engine::Log::addObserver([&lines](const std::string& line) { lines.push_back(line); });
    send('p', 100);
    engine::Log::removeObserver(watch);
    EXPECT_TRUE(queue().empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "p: opponent score 100 out of 0..8, refused"), lines.end());
}

// A rematch drops the finished match's scores still waiting in the queue, not the next match's records.
TEST_F(BridgeTest, ARematchDropsOnlyTheFinishedMatchsScores)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int>> before, after;
    };
    // A start record is the border. Scores ahead of it go and those behind it stay: of 8, start, 1
    // only the 8 is dropped. With no start in the queue every score goes, while the opponent's 201
    // record is kept.
    const std::vector<Case> cases = {
        {"a leftover score", {{202, 8, 0}}, {}},
        {"scores around the opponent", {{202, 5, 0}, {201, 0, 0}, {202, 8, 0}}, {{201, 0, 0}}},
        {"the next match's score stays", {{202, 8, 0}, {200, 0, 0}, {202, 1, 0}}, {{200, 0, 0}, {202, 1, 0}}},
        {"nothing to drop", {{200, 0, 0}}, {{200, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bridge()->clearMessages();
        // Just the kind and value of a row are pushed; its third number plays no part here.
        for (const auto& m : c.before)
            bridge()->pushMessage(m[0], m[1]);
        bridge()->dropFinishedMatchScores();
        EXPECT_EQ(queue(), c.after);
    }
}

TEST_F(BridgeTest, RematchAtTheResultToastsInTheHostLanguageThenQueuesAStart)
{
    FakeTable table;
    // At order 7 the match shows its result. At order 5 the same letter queues its start without
    // calling the host, as the queue cases check.
    table.order = 7;
    bridge()->setMatchTable(&table);
    hGameControl::shareInstance()->m_tNowPlayGameKind = eGameKind_Multi;
    bridge()->setLanguageIdx(2);
    send('r');
    EXPECT_EQ(queue(), (std::vector<std::vector<int>>{{200, 0, 0}}));
    // Asserted, not just expected, since the next line reads the first call and must not run on an
    // empty list.
    ASSERT_EQ(recorder().calls().size(), 1u);
    EXPECT_EQ(recorder().calls()[0],
              (Call{"doMsgToast", {std::string(hGameControl::getNationWord(eNationWord_rematch, 2))}}));
}

TEST_F(BridgeTest, PauseLetterStopsOnlyAClassicOrStageGameInPlay)
{
    // A music file the player can find (the recording audio backend never decodes it).
    const auto assets = m_dir / "assets";
    std::filesystem::create_directories(assets / "sound");
    std::ofstream(assets / "sound" / "02.ogg") << "ogg";
    auto& files = engine::FileUtils::getInstance();
    // The search paths belong to the whole process. They are put back at the end so that later
    // tests do not look in this test's folder.
    const auto searchPaths = files.getSearchPaths();
    files.addSearchPathFront(assets.string());
    struct Case {
        _gameKind kind;
        int order;
        int stops;
    };
    // Order 5 stops a Classic or Stage game, order 6 does not, and a match in play goes on even at
    // order 5.
    for (const Case& c : {Case{eGameKind_Classic, 5, 1}, Case{eGameKind_Stage, 5, 1}, Case{eGameKind_Classic, 6, 0},
                          Case{eGameKind_Multi, 5, 0}, Case{eGameKind_MainMenu, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " order " << c.order);
        FakeTable table;
        table.order = c.order;
        // The table lives for one round only, so the bridge needs the new one before the letter is
        // sent, and none at all once the loop is over.
        bridge()->setMatchTable(&table);
        hGameControl::shareInstance()->m_tNowPlayGameKind = c.kind;
        auto& audio = engine::AudioPlayer::getInstance();
        audio.playBackgroundMusic("sound/02.ogg");
        // Without music playing at this point, the later check that a pause silenced it would pass
        // for nothing.
        ASSERT_TRUE(audio.isBackgroundMusicPlaying());
        send('o');
        EXPECT_EQ(table.stops, c.stops);
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.stops == 0);
        // Cases that stop nothing leave the music on; the next round has to begin from silence.
        audio.stopBackgroundMusic();
    }
    // With no table at all nothing is stopped and nothing breaks.
    bridge()->setMatchTable(nullptr);
    hGameControl::shareInstance()->m_tNowPlayGameKind = eGameKind_Classic;
    send('o');
    files.setSearchPaths(searchPaths);
}

TEST_F(BridgeTest, SignInPullsTheCloudCopiesOnceUntilTheFirstPullIsAnswered)
{
    send('g', 1);
    EXPECT_TRUE(bridge()->m_bSignIn);
    // The leading 0 and 1 are the numbers by which the 'c' letter later names the same two files.
    const std::vector<Call> pull = {
        {"doSaveGame_LoadInfo", {0, std::string("Tarnwell_Result"), path("GameResultSave.txt")}},
        {"doSaveGame_LoadInfo", {1, std::string("Tarnwell_Etc"), path("etcGameData.txt")}},
    };
    EXPECT_EQ(recorder().calls(), pull);

    recorder().clearCalls();
    send('g', 1); // already signed in
    EXPECT_TRUE(recorder().calls().empty());

    send('g', 0);
    EXPECT_FALSE(bridge()->m_bSignIn);
    // Five signs in just as one does: what counts is that the number is not zero.
    send('g', 5); // the pull has not been answered yet: asked again
    EXPECT_EQ(recorder().calls(), pull);

    // The host had nothing to restore; from now on no pull is requested on this device.
    send('c', 4);
    EXPECT_TRUE(hGameControl::shareInstance()->m_bSavedGame);
    recorder().clearCalls();
    // Signing out first matters, because a repeated sign-in asks for nothing anyway and would
    // prove nothing about the saved flag.
    send('g', 0);
    send('g', 1);
    EXPECT_TRUE(bridge()->m_bSignIn);
    EXPECT_TRUE(recorder().calls().empty());
}

TEST_F(BridgeTest, CloudFileLetterReloadsTheNamedFileAndMarksThePullDone)
{
    hGameControl* control = hGameControl::shareInstance();
    // Both files get a known value before the loop: 7 wins in one, 3 stars in the other.
    control->etcGameData_Save(eSaveKind_MultiWinCount, 7);
    control->saveStageResult(0, 3, 50);
    struct Case {
        int parameter;
        int winsAfter;
        int starsAfter;
    };
    // Parameter 0 brings back the stars alone and 1 the wins alone. The numbers 4, 7 and -1 name
    // no file and reload nothing, yet they still mark the pull as done.
    for (const Case& c : {Case{4, 0, 0}, Case{7, 0, 0}, Case{-1, 0, 0}, Case{0, 0, 3}, Case{1, 7, 0}}) {
        SCOPED_TRACE(c.parameter);
        // Zeroed in memory without saving, so a value that returns can only have come from its
        // file. The flag is cleared too, so each letter has to set it anew.
        control->m_nMultiWinCount = 0;
        control->m_nTotalStar = 0;
        control->savedGame_Save(false);
        send('c', c.parameter);
        EXPECT_EQ(control->m_nMultiWinCount, c.winsAfter);
        EXPECT_EQ(control->m_nTotalStar, c.starsAfter);
        EXPECT_TRUE(control->m_bSavedGame);
    }
    // The flag is on disk, not only in memory.
    hNetworkMessage::destroyInstance();
    hGameControl::destroyInstance();
    // Asked for again instead of using control, which points to the destroyed object by now.
    EXPECT_TRUE(hGameControl::shareInstance()->m_bSavedGame);
}

TEST_F(BridgeTest, RecordLetters)
{
    hGameControl* control = hGameControl::shareInstance();
    control->etcGameData_Save(eSaveKind_MultiPoint, 9);
    // Only the copy in memory is cleared; the 9 has to come back from disk through the letter.
    control->m_nMultiPoint = 0;
    send('k');
    EXPECT_EQ(control->m_nMultiPoint, 9);

    EXPECT_FALSE(control->m_bAgree);
    send('a');
    EXPECT_TRUE(control->m_bAgree);

    send('v');
    EXPECT_TRUE(control->m_bSavedGame);

    send('w');
    EXPECT_TRUE(bridge()->m_bMultiReady);
    EXPECT_TRUE(recorder().calls().empty());

    // All three survive a restart.
    hNetworkMessage::destroyInstance();
    hGameControl::destroyInstance();
    control = hGameControl::shareInstance();
    EXPECT_TRUE(control->m_bAgree);
    EXPECT_TRUE(control->m_bSavedGame);
    EXPECT_EQ(control->m_nMultiPoint, 9);
}

// A message is a letter and its parameter, two bytes. 'w' makes a good probe, since reading it by
// mistake would set m_bMultiReady.
TEST_F(BridgeTest, ShortMessagesAreIgnored)
{
    const signed char one[1] = {'w'};
    bridge()->RiceiveGooglePlayMsg(one, 1);
    bridge()->RiceiveGooglePlayMsg(nullptr, 2);
    EXPECT_FALSE(bridge()->m_bMultiReady);
}

TEST_F(BridgeTest, InvitationShowsThePopupAfterATenthOfASecondOutsideAMatch)
{
    int shown = 0;
    bridge()->setInvitePopupHook([&] { ++shown; });
    auto& director = engine::Director::getInstance();

    hGameControl::shareInstance()->m_tNowPlayGameKind = eGameKind_Multi;
    send('i');
    // Twelve frames are 0.2 seconds, twice the delay, so a popup wrongly scheduled during the
    // match would show here and not be counted in the next part.
    for (int i = 0; i < 12; ++i)
        director.stepFrame(1.0f / 60);
    EXPECT_EQ(shown, 0);

    hGameControl::shareInstance()->m_tNowPlayGameKind = eGameKind_MainMenu;
    send('i');
    // Three frames are 0.05 seconds, short of the tenth. The nine that follow bring it to 0.2,
    // well past it.
    for (int i = 0; i < 3; ++i)
        director.stepFrame(1.0f / 60);
    EXPECT_EQ(shown, 0);
    for (int i = 0; i < 9; ++i)
        director.stepFrame(1.0f / 60);
    EXPECT_EQ(shown, 1);
    for (int i = 0; i < 30; ++i)
        director.stepFrame(1.0f / 60);
    EXPECT_EQ(shown, 1); // once
}

TEST_F(BridgeTest, WithdrawnInvitationRemovesThePopupAndTellsTheHost)
{
    auto scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    engine::Director::getInstance().stepFrame(1.0f / 60);

    send('d'); // no popup: nothing
    EXPECT_TRUE(recorder().calls().empty());

    // A plain node is enough, because the popup is found by its tag and not by its type.
    scene->addChild(engine::Node::create(), hNetworkMessage::kInvitePopupZOrder, hNetworkMessage::kInvitePopupTag);
    send('d');
    EXPECT_EQ(scene->getChildByTag(hNetworkMessage::kInvitePopupTag), nullptr);
    EXPECT_EQ(recorder().calls(), (std::vector<Call>{{"doJniMessage", {81, 0, 0}}}));
}

// A name alone queues nothing; once both nations are set, exactly one opponent record waits.
TEST_F(BridgeTest, PlayersFromTheHostAndTheOpponentRecord)
{
    bridge()->RiceiveEnemyName("Rival");
    EXPECT_TRUE(queue().empty());
    bridge()->setMeNation("de");
    bridge()->setEnemyNation("jp");
    EXPECT_EQ(bridge()->m_CEnemyInfo->m_CName, "Rival");
    EXPECT_EQ(bridge()->m_CEnemyInfo->m_CNation, "jp");
    EXPECT_EQ(bridge()->m_CMeInfo->m_CNation, "de");
    EXPECT_EQ(queue(), (std::vector<std::vector<int>>{{201, 0, 0}}));
}

TEST_F(BridgeTest, DumpShowsTheBridgeAndEveryHostCall)
{
    // Has to come before the first use of bridge(): with no bridge yet, the dump is null.
    EXPECT_TRUE(host::bridgeDump().isNull());
    bridge()->setVerCode(12);
    bridge()->setLanguageIdx(3);
    send('g', 1);
    FakeTable table;
    // Without a match in play the score sent below would be refused and the dumped queue would be
    // empty.
    table.order = 5;
    bridge()->setMatchTable(&table);
    hGameControl::shareInstance()->m_tNowPlayGameKind = eGameKind_Multi;
    send('p', 4);
    bridge()->setToastMsg("hi");
    Json::Value dump = host::bridgeDump();
    EXPECT_TRUE(dump["signIn"].asBool());
    EXPECT_FALSE(dump["multiReady"].asBool());
    EXPECT_EQ(dump["language"].asInt(), 3);
    EXPECT_EQ(dump["version"].asInt(), 12);
    ASSERT_EQ(dump["queue"].size(), 1u);
    EXPECT_EQ(dump["queue"][0][0].asInt(), 202);
    EXPECT_EQ(dump["queue"][0][1].asInt(), 4);

    Json::Value calls = host::hostCallsDump();
    // Two pulls from the sign-in and one toast. Each entry holds the call's name first and its
    // arguments after it.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0][0].asString(), "doSaveGame_LoadInfo");
    EXPECT_EQ(calls[0][1].asInt(), 0);
    EXPECT_EQ(calls[2][0].asString(), "doMsgToast");
    EXPECT_EQ(calls[2][1].asString(), "hi");

    // The headless dump carries both.
    Json::Value state = app::StateDump::build();
    EXPECT_EQ(state["bridge"], dump);
    EXPECT_EQ(state["host"], calls);
}

} // namespace
