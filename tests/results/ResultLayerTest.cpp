// The Classic and Stage result screens over a running game table: records, badges, stars, pacing, buttons.
#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "app/HeadlessRunner.h"
#include "app/MenuItemFinder.h"
#include "app/TableCommands.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/hNetworkMessage.h"
#include "host/recording/RecordingHost.h"
#include "records/GameTableState.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "rules/CardInfo.h"
#include "rules/CardRowInfo.h"
#include "rules/PosInfo.h"
#include "screens/MyCommaNumberLayer.h"
#include "screens/MyTimeNumberLayer.h"
#include "screens/ResultLayer.h"
#include "table/SpiderGameScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::RefPtr;

// One step is a sixtieth of a second, and wait(), runUntil() and the frame counts in the tests
// multiply seconds by 60, so this value and those factors must change together.
constexpr float kFrame = 1.0f / 60.0f;
// Badges and buttons are recognised by the picture they show, so these paths must match the ones
// the result screen loads. With a wrong path, a check that something is absent would pass without
// testing anything.
constexpr const char* kNewBadge = "result/result_img_new.png";
constexpr const char* kMenuButton = "result/result_btn_menu.png";
constexpr const char* kNextButton = "result/result_btn_next.png";
constexpr const char* kRetryButton = "result/result_btn_retry.png";
constexpr const char* kNewGameButton = "result/result_btn_newgame.png";
constexpr const char* kShareButton = "result/result_img_share.png";

// The result screens work on the running table and on process-wide objects, so the fixture runs a
// headless application and rebuilds those objects for each test. Tests that loop over cases call
// stop() and start() themselves at the top of the loop, because SetUp() has already started once.
class ResultTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    // A fresh writable directory and fresh process-wide objects; loops over cases start over with these.
    void start()
    {
        // The process id and the test name keep test processes running at the same time out of
        // each other's files.
        m_dir = fs::temp_directory_path() / ("spider-results-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
        engine::Director::getInstance().reset();
        app::AppOptions options;
        options.headless = true;
        options.dataDirectory = (m_dir / "data").string() + "/";
        options.seed = 11;
        m_app = std::make_unique<app::Application>(options, &app::DesktopFrontEnd::shared());
        ASSERT_TRUE(m_app->setUp());
        // Setting up the application may already have created these objects. Destroying them here
        // means the next use builds them anew, with the save files read from this test's empty
        // directory.
        hGameControl::destroyInstance();
        hNetworkMessage::destroyInstance();
        hSound::destroyInstance();
        // Drops what the setup itself sent or played, so that later counts start from zero.
        host::RecordingHost::shared().clearCalls();
        engine::AudioPlayer::getInstance().clearHistory();
        engine::Log::setQuiet(true);
    }

    void stop()
    {
        // The table goes first, while the director and the application still exist, and the
        // directory goes last, once the objects that read and write its files are gone.
        SpiderGameScene::releaseTable();
        engine::Director::getInstance().reset();
        m_app.reset();
        hGameControl::destroyInstance();
        hNetworkMessage::destroyInstance();
        hSound::destroyInstance();
        fs::remove_all(m_dir);
        engine::Log::setQuiet(false);
    }

    // Fetched anew on each call. Several tests destroy the instance halfway to imitate a restart,
    // and a reference kept across that would dangle.
    hGameControl& control() { return *hGameControl::shareInstance(); }

    // The table on screen, as a game of the kind at the level leaves it; nothing dealt unless asked.
    SpiderGameScene* openTable(_gameKind kind, int level, bool deal = false)
    {
        control().m_tNowPlayGameKind = kind;
        engine::Director::getInstance().runWithScene(SpiderGameScene::scene());
        SpiderGameScene* table = SpiderGameScene::existingInstance();
        table->setGameLv(level);
        frames(1);
        if (deal) {
            // Deals without a player choosing a level: the level set above stays, the level
            // buttons are taken off, and resetGameInfo() starts the deal. The loop removes one
            // child at a time until none carries the tag. Dealing takes many frames, so the table
            // is stepped until play begins, for at most 30 seconds.
            table->initGameInfo();
            while (table->getChildByTag(GameUI::kTagLevelButtons))
                table->removeChildByTag(GameUI::kTagLevelButtons);
            table->resetGameInfo();
            runUntil([table] { return table->getGameOrder() == eGameOrder_Play; }, 30);
        }
        return table;
    }

    // Adds the result as the table does when a game ends.
    ResultLayer* showResult(RefPtr<ResultLayer> result)
    {
        // A function that returns a value cannot use ASSERT, so a missing result is recorded here
        // and returned as null for the caller to assert on.
        EXPECT_TRUE(result);
        if (!result)
            return nullptr;
        // The reference held by the parameter ends on return. From then on the table's child list
        // keeps the result alive, and the returned pointer is good only until the result is
        // removed.
        SpiderGameScene::existingInstance()->addChild(result, GameUI::kZResultPopup, GameUI::kTagResultPopup);
        return result.get();
    }

    ResultLayer* shownResult() const
    {
        // Null both when the table shows no result and when the table itself is gone, as after
        // leaving for the main menu.
        SpiderGameScene* table = SpiderGameScene::existingInstance();
        return table ? dynamic_cast<ResultLayer*>(table->getChildByTag(GameUI::kTagResultPopup)) : nullptr;
    }

    static void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine::Director::getInstance().stepFrame(kFrame);
    }
    // Rounds to the nearest whole frame: 0.45 s gives 27.5, cut to 27 frames, and 0.1 s gives 6.
    static void wait(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Steps frames until done() or the limit in seconds; true when done.
    static bool runUntil(const std::function<bool()>& done, float limitSeconds)
    {
        // The condition is tested before each step, so nothing runs if it already holds, and once
        // more after the last step. A limit of 30 s allows 1800 frames.
        for (int i = 0; i < static_cast<int>(limitSeconds * 60); ++i) {
            if (done())
                return true;
            engine::Director::getInstance().stepFrame(kFrame);
        }
        return done();
    }

    // Runs the Classic count to its end; the steps seen on the way.
    static std::vector<int> runCount(ResultLayer* result)
    {
        // The list opens with the step the result starts in and gains an entry whenever a frame
        // ends in a different one, so a step entered and left within one frame would not appear.
        // It stops when the menu button shows, or after 7200 frames (120 s), so a count that hangs
        // fails the test instead of blocking it.
        std::vector<int> steps{result->m_nAniStep};
        for (int i = 0; i < 60 * 120 && !buttonShown(kMenuButton); ++i) {
            engine::Director::getInstance().stepFrame(kFrame);
            if (result->m_nAniStep != steps.back())
                steps.push_back(result->m_nAniStep);
        }
        return steps;
    }

    // Searches by picture and not through a given result, so a second result still on the table
    // would be found too.
    static bool buttonShown(const char* picture) { return !app::MenuItemFinder::itemsShowing(picture).empty(); }

    // Activates the first matching item directly, without a touch. It returns void because ASSERT
    // needs that, and a failure leaves only this function, not the calling test.
    static void press(const char* picture)
    {
        auto items = app::MenuItemFinder::itemsShowing(picture);
        ASSERT_FALSE(items.empty()) << picture;
        items.front()->activate();
    }

    // The y of every "new" badge on the result, top first.
    static std::vector<float> badgeRows(const ResultLayer* result)
    {
        // Looks at direct children only and keeps their order in the child list; nothing is
        // sorted. Heights are given as a fraction of 800, so a badge at y 412 reads 0.515.
        std::vector<float> ys;
        for (const auto& child : result->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite && sprite->getImageName() == kNewBadge)
                ys.push_back(sprite->getPositionY() / 800.0f);
        }
        return ys;
    }

    static std::vector<host::RecordingHost::Call> hostCalls(const std::string& method, int code = -1)
    {
        // Returns copies, so calls recorded or cleared later do not change a list already taken. A
        // negative code accepts any call of the method.
        std::vector<host::RecordingHost::Call> found;
        for (const auto& call : host::RecordingHost::shared().calls()) {
            if (call.method != method)
                continue;
            // The empty test must come before the index: a call without arguments can never match
            // a code.
            if (code >= 0 && (call.arguments.empty() || call.arguments[0] != host::RecordingHost::Argument(code)))
                continue;
            found.push_back(call);
        }
        return found;
    }
    static size_t jniCount(int code) { return hostCalls("doJniMessage", code).size(); }

    fs::path m_dir;
    std::unique_ptr<app::Application> m_app;
};

// ---- Classic ----

TEST_F(ResultTest, ClassicSavesOnlyBetterRecordsAndMarksThem)
{
    struct Case {
        const char* name;
        std::array<int, 3> best;  // score, time, moves before
        std::array<int, 3> game;  // score, time, moves of the game
        std::vector<int> steps;
        std::vector<float> badges; // rows marked "new"
        std::array<int, 3> after;  // the records as a restart reads them
    };
    // Steps 101, 103 and 105 appear only when the score, the time or the moves set a record. In
    // the first case 480 points equal the old best and 120 moves equal the old count, so only 250
    // s against 300 s counts: step 103 and the badge at 0.515. In the second, a stored 0 means no
    // record yet, so even a game time of 0 is taken as one.
    const Case cases[] = {
        {"equal score, better time, equal moves", {480, 300, 120}, {480, 250, 120}, {100, 102, 103, 104, 106},
         {0.515f}, {480, 250, 120}},
        {"no earlier records, time 0", {0, 0, 0}, {620, 0, 98}, {100, 101, 102, 103, 104, 105, 106},
         {0.662f, 0.515f, 0.41f}, {620, 0, 98}},
        {"all worse", {700, 200, 90}, {600, 201, 91}, {100, 102, 104, 106}, {}, {700, 200, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stop();
        start();
        SpiderGameScene* table = openTable(eGameKind_Classic, 2);
        // The cast relies on the first three save kinds being score, time and moves, in the order
        // of the arrays. The table is opened first because these records are filed under its
        // level: level 2 is index 1 in the arrays read below.
        for (int kind = 0; kind < 3; ++kind)
            control().etcGameData_Save(static_cast<_saveGameDataKind>(kind), c.best[static_cast<size_t>(kind)]);
        // At 5 no review request opens over the result. An advertisement comes first and the
        // buttons half a second later, which runCount() steps through.
        control().etcGameData_Save(eSaveKind_Review, 5);

        ResultLayer* result = showResult(ResultLayer::createWithClassicMode(c.game[0], c.game[1], c.game[2]));
        ASSERT_TRUE(result);
        EXPECT_EQ(table->getGameOrder(), eGameOrder_End);
        EXPECT_FALSE(buttonShown(kMenuButton));
        EXPECT_EQ(runCount(result), c.steps);
        ASSERT_TRUE(buttonShown(kMenuButton));

        std::vector<float> badges = badgeRows(result);
        // Asserted, not just expected, because the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(badges.size(), c.badges.size());
        for (size_t i = 0; i < badges.size(); ++i)
            EXPECT_NEAR(badges[i], c.badges[i], 1e-4);

        // The rows show the game and the best after the count.
        auto* score = dynamic_cast<MyCommaNumberLayer*>(result->getChildByTag(ResultLayer::kTagScore));
        auto* bestScore = dynamic_cast<MyCommaNumberLayer*>(result->getChildByTag(ResultLayer::kTagBestScore));
        auto* bestTime = dynamic_cast<MyTimeNumberLayer*>(result->getChildByTag(ResultLayer::kTagBestTime));
        auto* bestMoves = dynamic_cast<MyCommaNumberLayer*>(result->getChildByTag(ResultLayer::kTagBestMoves));
        ASSERT_TRUE(score && bestScore && bestTime && bestMoves);
        EXPECT_EQ(score->m_nNowNum, c.game[0]);
        EXPECT_EQ(bestScore->m_nNowNum, c.after[0]);
        EXPECT_EQ(bestTime->getIntValue(), c.after[1]);
        EXPECT_EQ(bestMoves->m_nNowNum, c.after[2]);

        // Memory would show the new values even if nothing had been written. A fresh instance has
        // to read them from the file.
        hGameControl::destroyInstance(); // a restart reads the file
        EXPECT_EQ(control().m_nBestScore[1], c.after[0]);
        EXPECT_EQ(control().m_nBestTime[1], c.after[1]);
        EXPECT_EQ(control().m_nBestMove[1], c.after[2]);
        EXPECT_EQ(control().m_nBestScore[0], 0) << "another level's record changed";
    }
}

TEST_F(ResultTest, ClassicReportsTheWinAndPushesTheRecordFilesWhenTheButtonsAppear)
{
    openTable(eGameKind_Classic, 1);
    // Pushing the record files needs both the saved-game switch and a signed-in player, so both
    // are set before the result is made.
    control().m_bSavedGame = true;
    hNetworkMessage::SharedInstance()->m_bSignIn = true;
    ResultLayer* result = showResult(ResultLayer::createWithClassicMode(700, 100, 80));
    ASSERT_TRUE(result);

    // Level 1 in 100 s: both time achievements and the level's leaderboard.
    EXPECT_EQ(hostCalls("doJniMessage", 78).size(), 2u);
    // The win is reported while the result is being created, before a single frame of the count;
    // the pushes asserted empty below must wait until the count is over.
    ASSERT_EQ(hostCalls("doJniMessageInt").size(), 1u);
    EXPECT_EQ(hostCalls("doJniMessageInt")[0].arguments[1], host::RecordingHost::Argument(100));
    ASSERT_EQ(hostCalls("doAnalytics_Event").size(), 1u);
    EXPECT_TRUE(hostCalls("doSaveGame_SaveInfo").empty()) << "pushed before the records were counted";

    runCount(result);
    auto pushes = hostCalls("doSaveGame_SaveInfo");
    // The result snapshot comes first and the settings file second, and the path sent must be the
    // file hGameControl really writes.
    ASSERT_EQ(pushes.size(), 2u);
    using Arg = host::RecordingHost::Argument;
    EXPECT_EQ(pushes[0].arguments[1], Arg(std::string(hNetworkMessage::kResultSnapshot)));
    EXPECT_EQ(pushes[1].arguments[1], Arg(std::string(hNetworkMessage::kEtcSnapshot)));
    EXPECT_EQ(pushes[1].arguments[2], Arg(hGameControl::writablePath(hGameControl::kEtcFile)));
    const auto& effects = engine::AudioPlayer::getInstance().effectsPlayed();
    EXPECT_EQ(effects.front(), "sound/07.ogg");
}

TEST_F(ResultTest, ClassicReviewCounterStepsAndPacesTheAdvertisement)
{
    // Creating the result lifts a counter of 0 or 2 straight to 3, and a counter of 3 opens the
    // request with the buttons and moves on to 4. So 0, 2 and 3 all end with the request open and
    // the counter at 4. From 4 or 5 an advertisement is shown instead, and the counter ends at 4.
    struct Case {
        int before;
        bool request; // the review request opens with the buttons
        bool ad;      // host message 84, buttons 0.5 s later
        int after;
    };
    // The request, once open, leaves the counter at 4.
    const Case cases[] = {{0, true, false, 4}, {2, true, false, 4}, {3, true, false, 4}, {4, false, true, 4},
                          {5, false, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        stop();
        start();
        openTable(eGameKind_Classic, 1);
        control().etcGameData_Save(eSaveKind_Review, c.before);
        ResultLayer* result = showResult(ResultLayer::createWithClassicMode(500, 600, 300));
        ASSERT_TRUE(result);
        if (c.before <= 2) {
            EXPECT_EQ(control().m_nReview, 3);
        }
        // Waits for the last step rather than using runCount(), which would run on until the
        // buttons are up and miss the gap between the advertisement and the buttons.
        runUntil([result] { return result->m_nAniStep == ResultLayer::kStepDone; }, 120);
        frames(2);
        EXPECT_EQ(jniCount(84), c.ad ? 1u : 0u);
        EXPECT_EQ(buttonShown(kMenuButton), !c.ad);
        if (c.ad) {
            // The two frames above and these 27 make 29, one short of half a second; the 6 that
            // follow pass it.
            wait(0.45f);
            EXPECT_FALSE(buttonShown(kMenuButton));
            wait(0.1f);
            EXPECT_TRUE(buttonShown(kMenuButton));
        }
        EXPECT_EQ(result->isReviewOpen(), c.request);
        EXPECT_EQ(control().m_nReview, c.after);
    }
}

TEST_F(ResultTest, BackKeyClosesOnlyTheReviewRequestThenLeavesForTheMainMenu)
{
    openTable(eGameKind_Classic, 1);
    // A counter of 2 becomes 3 with the result, which is what makes the request open along with
    // the buttons.
    control().etcGameData_Save(eSaveKind_Review, 2);
    ResultLayer* result = showResult(ResultLayer::createWithClassicMode(500, 600, 300));
    ASSERT_TRUE(result);
    runCount(result);
    ASSERT_TRUE(result->isReviewOpen());

    // The key is only queued here and takes effect when frames run. The first one must be used up
    // by the request, leaving the result on the table; the second one reaches the result.
    engine::Director::getInstance().queueKeyReleased(6);
    frames(2);
    EXPECT_FALSE(result->isReviewOpen());
    EXPECT_EQ(shownResult(), result);

    engine::Director::getInstance().queueKeyReleased(6);
    // 24 frames stay under the delay of 30, and 12 more pass it.
    wait(0.4f);
    EXPECT_EQ(shownResult(), result) << "left before the half-second delay";
    wait(0.2f);
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    ASSERT_TRUE(scene);
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_STREQ(scene->getChildren().front()->typeName(), "MainMenuScene");
    EXPECT_EQ(SpiderGameScene::existingInstance(), nullptr);
}

TEST_F(ResultTest, ClassicButtonsRetryStartOverAndShare)
{
    // A real deal is needed here: the board is saved just below, and that saved game is what the
    // new-game button must remove at the end.
    SpiderGameScene* table = openTable(eGameKind_Classic, 1, true);
    ASSERT_EQ(table->getGameOrder(), eGameOrder_Play);
    control().savePosInfo(eSaveKind_NowClassicMode, table->m_CPosInfo.get());
    control().etcGameData_Save(eSaveKind_Review, 4); // no review request to close on the way

    ResultLayer* result = showResult(ResultLayer::createWithClassicMode(500, 60, 40));
    ASSERT_TRUE(result);
    runCount(result);

    // Share is pressed first because it leaves the result in place; the other two buttons take it
    // away.
    press(kShareButton);
    EXPECT_EQ(jniCount(92), 1u);
    EXPECT_EQ(shownResult(), result) << "share keeps the result";

    press(kRetryButton);
    EXPECT_EQ(shownResult(), nullptr);
    EXPECT_EQ(jniCount(81), 1u);
    EXPECT_EQ(table->getGameOrder(), eGameOrder_Deal);
    EXPECT_TRUE(runUntil([table] { return table->getGameOrder() == eGameOrder_Play; }, 30));

    // The retry removed the first result, so the old pointer is no longer valid. The second result
    // is added only after the new deal has reached play.
    result = showResult(ResultLayer::createWithClassicMode(500, 60, 40));
    ASSERT_TRUE(result);
    runCount(result);
    press(kNewGameButton);
    EXPECT_EQ(shownResult(), nullptr);
    // Unlike retry, which goes straight to dealing, a new game returns to the choice of level and
    // drops the saved game.
    EXPECT_EQ(table->getGameOrder(), eGameOrder_LevelSelect);
    EXPECT_TRUE(table->getChildByTag(GameUI::kTagLevelButtons));
    EXPECT_FALSE(control().isPosInfo(eSaveKind_NowClassicMode)) << "the saved game survived a new game";
}

// ---- Stage ----

struct StageTimes {
    int time;
    int stars;
};

TEST_F(ResultTest, StageStarsAtTheBoundaryTimesAndTheButtonsAfterThem)
{
    const StageTimes cases[] = {{180, 3}, {181, 2}, {240, 2}, {241, 1}, {1000, 1}};
    for (const StageTimes& c : cases) {
        SCOPED_TRACE(c.time);
        stop();
        start();
        SpiderGameScene* table = openTable(eGameKind_Stage, 1);
        // The star limits are times left, not times used: three stars need 120 s left of 300, so
        // 180 s still earns three and 181 s two. Two stars need 60 s left, so 240 s earns two and
        // 241 s one. Running far over the stage time, as with 1000 s, still earns one.
        table->m_nStageTime = 300;
        table->m_nStar3Time = 120;
        table->m_nStar2Time = 60;
        control().m_nNowStage = 0;
        // A counter of 3 makes the request open with the buttons, as checked at the end of the
        // loop.
        control().etcGameData_Save(eSaveKind_Review, 3);
        engine::AudioPlayer::getInstance().clearHistory();

        ResultLayer* result = showResult(ResultLayer::createWithStageMode(c.time));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->m_nStars, c.stars);
        EXPECT_EQ(table->getGameOrder(), eGameOrder_End);
        ASSERT_FALSE(control().m_aStageClearResult.empty());
        // The stars and the time are stored when the result is created, before any star has moved.
        EXPECT_EQ(control().m_aStageClearResult[0]->m_nStarCount, c.stars);
        EXPECT_EQ(control().m_aStageClearResult[0]->m_nBestTime, c.time);

        // Each star lands 0.7 s after it starts; the buttons follow the last one by 0.5 s.
        const float buttonsAt = 0.7f * static_cast<float>(c.stars) + 0.5f;
        std::vector<int> landedAt;
        // Steps one frame at a time and looks only at the sounds added in that frame, which dates
        // each landing. For three stars the buttons are due near frame 156: they must still be
        // absent two frames before, and the loop runs three frames past.
        for (int frame = 1; frame <= static_cast<int>(buttonsAt * 60) + 3; ++frame) {
            size_t before = engine::AudioPlayer::getInstance().effectsPlayed().size();
            frames(1);
            const auto& effects = engine::AudioPlayer::getInstance().effectsPlayed();
            for (size_t i = before; i < effects.size(); ++i)
                if (effects[i] == "sound/12.ogg")
                    landedAt.push_back(frame);
            if (frame == static_cast<int>(buttonsAt * 60) - 2) {
                EXPECT_FALSE(buttonShown(kMenuButton)) << "buttons before the stars ended";
            }
        }
        ASSERT_EQ(landedAt.size(), static_cast<size_t>(c.stars));
        // 0.7 s is 42 frames, so the landings are due at frames 42, 84 and 126, give or take one
        // for rounding.
        for (int i = 0; i < c.stars; ++i)
            EXPECT_NEAR(landedAt[static_cast<size_t>(i)], 42 * (i + 1), 1);
        EXPECT_TRUE(buttonShown(kMenuButton));
        EXPECT_TRUE(buttonShown(kRetryButton));
        EXPECT_TRUE(result->isReviewOpen());
    }
}

TEST_F(ResultTest, StageBestRowAgainstThePreviousBest)
{
    struct Case {
        int previousBest; // 0: never played
        int time;
        bool badge;
        int bestShown;
    };
    // Only a shorter time is a new best. An equal time of 200 s gets no badge, and a stage never
    // played takes any time as its best.
    const Case cases[] = {{0, 200, true, 200}, {150, 200, false, 150}, {250, 200, true, 200}, {200, 200, false, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previousBest);
        stop();
        start();
        SpiderGameScene* table = openTable(eGameKind_Stage, 1);
        table->m_nStageTime = 300;
        control().m_nNowStage = 0;
        if (c.previousBest)
            control().saveStageResult(0, 1, c.previousBest);
        ResultLayer* result = showResult(ResultLayer::createWithStageMode(c.time));
        ASSERT_TRUE(result);
        // The badge is there as soon as the result is added; the shown time needs the wait below
        // to finish counting.
        EXPECT_EQ(badgeRows(result).size(), c.badge ? 1u : 0u);
        wait(30);
        MyTimeNumberLayer* best = nullptr;
        // The row for the best time is told apart from other time rows by its font picture.
        for (const auto& child : result->getChildren())
            if (auto* row = dynamic_cast<MyTimeNumberLayer*>(child.get()); row && row->m_sFontFile ==
                                                                           "result/result_text_stageynum.png")
                best = row;
        ASSERT_TRUE(best);
        EXPECT_EQ(best->getIntValue(), c.bestShown);
        // A previous best of 0 stands for no record, so it is replaced by the game's own time;
        // otherwise the minimum would come out as 0.
        EXPECT_EQ(control().m_aStageClearResult[0]->m_nBestTime, std::min(c.time, c.previousBest ? c.previousBest : c.time));
    }
}

TEST_F(ResultTest, StageAdvertisementAndReviewPacing)
{
    struct Case {
        int before;
        int stage; // index
        bool ad;
        int after;
    };
    // Below stage index 30 the counter swings between 4 and 5 and the advertisement comes only at
    // 5: from 5 it is shown and leaves 4, from 4 it is not shown and leaves 5. At index 30 it is
    // shown from both values and the counter stays. Here 1 grows by one to 2, where a Classic
    // result jumps to 3; from 2 it reaches 3, the request opens, and it ends at 4.
    const Case cases[] = {{5, 0, true, 4}, {5, 30, true, 5}, {4, 29, false, 5}, {4, 30, true, 4},
                          {1, 0, false, 2}, {2, 0, false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " at stage " << c.stage);
        stop();
        start();
        SpiderGameScene* table = openTable(eGameKind_Stage, 1);
        table->m_nStageTime = 300; // 1 star for 1000 s: the advertisement is due at 0.7 s
        control().m_nNowStage = c.stage;
        control().etcGameData_Save(eSaveKind_Review, c.before);
        ResultLayer* result = showResult(ResultLayer::createWithStageMode(1000));
        ASSERT_TRUE(result);
        // 39 frames stay short of the 42 at which the only star lands, and the next 6 pass it.
        wait(0.65f);
        EXPECT_EQ(jniCount(84), 0u);
        wait(0.1f);
        EXPECT_EQ(jniCount(84), c.ad ? 1u : 0u);
        // The buttons, and a request that opens with them, are due at 1.2 s, so the counter has
        // its final value only after this wait.
        wait(1.0f);
        EXPECT_EQ(control().m_nReview, c.after);
        hGameControl::destroyInstance();
        EXPECT_EQ(control().m_nReview, c.after) << "not saved";
    }
}

TEST_F(ResultTest, StageNextButtonOnlyBeforeTheLastStage)
{
    SpiderGameScene* table = openTable(eGameKind_Stage, 1);
    const int count = control().m_nStageCount;
    // The second half starts from the stage before the last, index count - 2, which must not be
    // negative.
    ASSERT_GT(count, 1);
    table->m_nStageTime = 300;

    control().m_nNowStage = count - 1;
    ResultLayer* result = showResult(ResultLayer::createWithStageMode(100));
    ASSERT_TRUE(result);
    // Long enough for any number of stars: three need 2.6 s until the buttons.
    wait(3);
    EXPECT_TRUE(buttonShown(kMenuButton));
    EXPECT_FALSE(buttonShown(kNextButton));
    // Taken off by hand, since button searches and shownResult() would otherwise still find this
    // result beside the next one.
    result->removeFromParent();

    control().m_nNowStage = count - 2;
    result = showResult(ResultLayer::createWithStageMode(100));
    ASSERT_TRUE(result);
    wait(3);
    press(kNextButton);
    EXPECT_EQ(control().m_nNowStage, count - 1);
    EXPECT_EQ(shownResult(), nullptr);
    EXPECT_EQ(table->getGameOrder(), eGameOrder_Deal);
}

// ---- A whole Classic win ----

// Stands in for the table while the fixture writes level records before any table exists.
struct LevelOnly : GameTableState {
    LevelOnly() { game.level = 2; }
    const GameState& gameState() const override { return game; }
    bool isAnyCardSpriteMoving() const override { return false; }
    GameState game;
};

// A level-2 game one move from the win: seven runs home, King..2 of the last run on column 0, its Ace on
// column 1. Saved with 381 points, 250 s and 119 moves: the winning move makes them 480, 250+ and 120.
void writeNearWonGame(hGameControl& control)
{
    const int level = 2;
    // Thirteen indices make one run: index % 13 is the rank, from 0 for the Ace to 12 for the
    // King. Index 91 is therefore the Ace of the eighth run and 103 its King.
    auto card = [&](int idx) { return CardInfo::createWithCardInfo(idx, CardInfo::suitFor(idx, level), idx % 13, true); };
    RefPtr<PosInfo> board = PosInfo::create();
    // Seven runs are 91 cards, and with the twelve on column 0 and the Ace on column 1 all 104 are
    // present. A saved board with a card missing is not offered for continuing.
    for (size_t run = 0; run < 7; ++run)
        for (int k = 0; k < 13; ++k)
            board->m_aHomeCell[run]->addCardInfo(card(static_cast<int>(run) * 13 + k).get());
    for (int k = 12; k >= 1; --k)
        board->m_CFieldCell[0]->addCardInfo(card(91 + k).get());
    board->m_CFieldCell[1]->addCardInfo(card(91).get());
    // No table is set when this is called, so the level and the counters that go into the file are
    // taken from these fields. They must be filled in before savePosInfo().
    control.m_nSaveLv = level;
    control.m_nSaveScore = 381;
    control.m_nSaveTime = 250;
    control.m_nSaveMove = 119;
    control.savePosInfo(eSaveKind_NowClassicMode, board.get());
}

TEST_F(ResultTest, ClassicWinFromASavedGameThroughTheResultToTheMainMenu)
{
    LevelOnly level2;
    // Records are filed under the level of the current table, so one at level 2 has to be set
    // before the saves below.
    control().setGameTable(&level2);
    // Chosen so that the win equals the best score (480) and the best moves (120) and beats only
    // the best time of 300 s, which gives a single badge.
    control().etcGameData_Save(eSaveKind_ClassicBestScore, 480);
    control().etcGameData_Save(eSaveKind_ClassicBestTime, 300);
    control().etcGameData_Save(eSaveKind_ClassicBestMove, 120);
    control().etcGameData_Save(eSaveKind_Review, 2);
    // The control keeps only a pointer to the local object, so it is taken back before the game
    // starts on the real table.
    control().setGameTable(nullptr);
    writeNearWonGame(control());
    hGameControl::destroyInstance(); // the game starts from the files

    control().m_tNowPlayGameKind = eGameKind_Classic;
    engine::Director::getInstance().runWithScene(SpiderGameScene::scene());
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    table->initGameInfo();
    app::HeadlessRunner runner(*m_app);
    // This press answers the question about the unfinished game in the way that resumes it, as the
    // score of 381 checked below shows.
    ASSERT_EQ(runner.runLines({"frames 2", "press global/global_btn_smallno.png"}), 0) << runner.error();
    ASSERT_TRUE(runUntil([table] { return table->getGameOrder() == eGameOrder_Play; }, 10));
    ASSERT_EQ(table->m_nPlayScore, 381);

    // Puts the Ace, card 91, on column 0 under the 2. That completes the run, and the two seconds
    // after it leave time for the run to go home and the result to appear.
    ASSERT_TRUE(app::dragTableCard(91, 0));
    wait(2);
    ResultLayer* result = shownResult();
    ASSERT_TRUE(result) << "no result after the winning drag";
    EXPECT_EQ(table->getGameOrder(), eGameOrder_End);
    EXPECT_EQ(result->m_nClassicScore, 480);
    EXPECT_EQ(result->m_nClassicMove, 120);
    // The clock goes on from the saved 250 s while the game is played, so only a range can be
    // checked. Staying under 300 is what makes the time a record.
    EXPECT_GE(result->m_nClassicTime, 250);
    EXPECT_LT(result->m_nClassicTime, 300);
    EXPECT_EQ(control().m_nReview, 3);

    runCount(result);
    std::vector<float> badges = badgeRows(result);
    ASSERT_EQ(badges.size(), 1u) << "only the time beat its record";
    EXPECT_NEAR(badges[0], 0.515f, 1e-4);
    EXPECT_TRUE(result->isReviewOpen());
    EXPECT_EQ(control().m_nReview, 4);

    // The open request has to be closed before the menu button can be used, and one second covers
    // the half-second delay before the scene changes.
    ASSERT_EQ(runner.runLines({"press global/global_btn_cancle.png", "press result/result_btn_menu.png", "wait 1"}), 0)
        << runner.error();
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    ASSERT_TRUE(scene && !scene->getChildren().empty());
    EXPECT_STREQ(scene->getChildren().front()->typeName(), "MainMenuScene");

    hGameControl::destroyInstance();
    EXPECT_EQ(control().m_nBestScore[1], 480);
    EXPECT_LT(control().m_nBestTime[1], 300);
    EXPECT_GE(control().m_nBestTime[1], 250);
    EXPECT_EQ(control().m_nBestMove[1], 120);
    EXPECT_EQ(control().m_nReview, 4);
    EXPECT_FALSE(control().isPosInfo(eSaveKind_NowClassicMode)) << "a won game can still be continued";
}

} // namespace

// ---- Multiplayer ----

namespace {

// The lit gauge sprites (no tag) over the dark segments, by side: x left of the middle is the own gauge.
std::pair<int, int> litSegments(const ResultLayer* result)
{
    // The two gauges share one picture and differ only in their place, so the side is decided by
    // the middle of the screen, x 240.
    int mine = 0, theirs = 0;
    for (const auto& child : result->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (!sprite || sprite->getImageName() != "game/game_img_multigauge.png")
            continue;
        (sprite->getPositionX() < 240 ? mine : theirs) += 1;
    }
    return {mine, theirs};
}

} // namespace

TEST_F(ResultTest, MultiOutcomesSoundRecordAndReport)
{
    struct Case {
        const char* name;
        _gameResult result;
        int mine, theirs;
        const char* sound;
        int wins, points; // after the result, from 9 wins and 20 points
        bool reported;
        bool rematch;
    };
    // A win adds one win and two points, a draw one point, a loss nothing. An opponent who leaves
    // counts as a win, but there is nobody left for a rematch, so the retry button must be
    // missing. Starting from 9 wins, either kind of win reaches 10.
    const Case cases[] = {
        {"win", eGameResult_Win, 8, 5, "sound/08.ogg", 10, 22, true, true},
        {"opponent left", eGameResult_EnemyExit, 2, 3, "sound/08.ogg", 10, 22, true, false},
        {"loss", eGameResult_Lose, 3, 8, "sound/09.ogg", 9, 20, false, true},
        {"draw", eGameResult_Draw, 4, 4, "sound/11.ogg", 9, 21, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stop();
        start();
        control().etcGameData_Save(eSaveKind_MultiWinCount, 9);
        control().etcGameData_Save(eSaveKind_MultiPoint, 20);
        SpiderGameScene* table = openTable(eGameKind_Multi, 1);
        // Opening the table may reach the host as well, so the record is emptied to leave only
        // what the result sends.
        host::RecordingHost::shared().clearCalls();
        ResultLayer* result = showResult(ResultLayer::createWithMultiGameMode(c.result, c.mine, c.theirs));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(table->getGameOrder(), eGameOrder_End);
        EXPECT_EQ(engine::AudioPlayer::getInstance().effectsPlayed().back(), c.sound);
        // Saved at once, in the file.
        hGameControl::destroyInstance();
        EXPECT_EQ(control().m_nMultiWinCount, c.wins);
        EXPECT_EQ(control().m_nMultiPoint, c.points);
        const bool winReported = !hostCalls("doJniMessage", 78).empty(); // 10 wins reaches the first one
        EXPECT_EQ(winReported, c.wins == 10);
        const auto boards = hostCalls("doJniMessageInt", 77);
        EXPECT_EQ(boards.size(), c.reported ? 1u : 0u);
        // After a loss nothing is reported, so there is no entry to index.
        if (!boards.empty()) {
            EXPECT_EQ(boards[0].arguments[1], host::RecordingHost::Argument(c.points));
        }

        // Gauges 0.3 s apart on both sides; the buttons after max(mine, theirs) x 0.3 + 0.5 s.
        const int most = std::max(c.mine, c.theirs);
        const float buttonsAt = static_cast<float>(most) * 0.3f + 0.5f;
        // The first segment on each side lights in the first frame and the second 18 frames later.
        // For the 8 to 5 win the buttons are due at 2.9 s, frame 174: the waits below stop at
        // frame 169 and then at 181. A side with fewer segments stops at its own count.
        frames(1);
        EXPECT_EQ(litSegments(result), std::make_pair(std::min(c.mine, 1), std::min(c.theirs, 1)));
        wait(0.3f);
        EXPECT_EQ(litSegments(result), std::make_pair(std::min(c.mine, 2), std::min(c.theirs, 2)));
        wait(buttonsAt - 0.4f);
        EXPECT_FALSE(buttonShown(kMenuButton));
        wait(0.2f);
        EXPECT_EQ(litSegments(result), std::make_pair(c.mine, c.theirs));
        EXPECT_TRUE(buttonShown(kMenuButton));
        EXPECT_EQ(buttonShown(kRetryButton), c.rematch);
        stop();
        start();
    }
}

TEST_F(ResultTest, MultiWinStepsTheReviewCounterAndTheMenuButtonLeaves)
{
    control().etcGameData_Save(eSaveKind_Review, 2);
    openTable(eGameKind_Multi, 1);
    // With no segments to light, only the half second before the buttons remains, and 0.6 s covers
    // it.
    showResult(ResultLayer::createWithMultiGameMode(eGameResult_Win, 0, 0));
    EXPECT_EQ(control().m_nReview, 3);
    wait(0.6f);
    press(kMenuButton);
    // The message goes out on the press itself; the change to the main menu follows after the
    // second wait.
    EXPECT_EQ(jniCount(57), 1u);
    wait(0.6f);
    EXPECT_EQ(control().m_tNowPlayGameKind, eGameKind_MainMenu);
}

// A cloud that copies the file when asked, as the desktop's does: after a race win the copy holds what the
// file holds at the end, the review step included.
TEST_F(ResultTest, ARaceWinPushesTheSettingsFileAfterItsLastSave)
{
    // Reads the file at the moment of the push instead of noting only its path. A save made after
    // the push would leave the copy older than the file and fail the comparison at the end.
    struct CopyingCloud : host::RecordingHost {
        std::string copied;
        void doSaveGame_SaveInfo(int kind, const std::string& name, const std::string& path) override
        {
            std::ifstream in(path);
            copied.assign(std::istreambuf_iterator<char>(in), {});
            RecordingHost::doSaveGame_SaveInfo(kind, name, path);
        }
    } cloud;
    host::Host::setCurrent(&cloud);
    control().etcGameData_Save(eSaveKind_Review, 2);
    control().m_bSavedGame = true;
    hNetworkMessage::SharedInstance()->m_bSignIn = true;
    openTable(eGameKind_Multi, 1);
    showResult(ResultLayer::createWithMultiGameMode(eGameResult_Win, 8, 3));
    // The cloud is a local object, so the host must stop pointing to it before the test returns.
    host::Host::setCurrent(nullptr);
    std::ifstream in(hGameControl::writablePath(hGameControl::kEtcFile));
    const std::string file(std::istreambuf_iterator<char>(in), {});
    // Makes sure the file was read and holds the review step; two empty strings would also compare
    // equal below.
    EXPECT_NE(file.find("eSaveKind_Review"), std::string::npos);
    EXPECT_EQ(cloud.copied, file);
}
