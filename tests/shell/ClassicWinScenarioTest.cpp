// From launch to a won Classic game and back: the saved near-won board is continued, the last move is a drag,
// the result counts up and stores the records, and its menu button returns to the main menu.
#include "ShellFixture.h"

#include "app/desktop/DesktopStatistics.h"
#include "engine/FileUtils.h"
#include "engine/PropertyList.h"
#include "screens/ResultLayer.h"

#include <filesystem>
#include <functional>

namespace {

class ClassicWinScenario : public ShellFixture {
protected:
    void installNearWonGame()
    {
        std::filesystem::copy_file(std::string(SPIDER_SOURCE_DIR) + "/tests/shell/fixtures/near_won_classic.plist",
                                   dataFile(hGameControl::kNowClassicFile));
    }
    static int newBadges()
    {
        std::function<int(const Json::Value&)> count = [&](const Json::Value& node) {
            int n = node["image"].asString() == "result/result_img_new.png" && node["visible"].asBool() ? 1 : 0;
            for (const auto& child : node["children"])
                n += count(child);
            return n;
        };
        return count(app::StateDump::build()["nodes"]);
    }
    engine::Dictionary etc() const
    {
        return engine::PropertyList::readDictionary(dataFile(hGameControl::kEtcFile)).value_or(engine::Dictionary{});
    }
    void winTheSavedGame()
    {
        run({"press menu/mainmenu_btn_classic.png", "frames 2",
             // "Saved data exists. New game?" No: continue it.
             "press global/global_btn_smallno.png", "wait 4"});
        ASSERT_NE(SpiderGameScene::existingInstance(), nullptr);
        ASSERT_EQ(SpiderGameScene::existingInstance()->m_tGameOrder, eGameOrder_Play);
        run({"dragcard 91 0"});
        for (int frame = 0; frame < 180 && !SpiderGameScene::existingInstance()->getChildByTag(GameUI::kTagResultPopup); ++frame)
            run({"frames 1"});
        ASSERT_EQ(SpiderGameScene::existingInstance()->m_tGameOrder, eGameOrder_End);
        auto* result = dynamic_cast<ResultLayer*>(SpiderGameScene::existingInstance()->getChildByTag(GameUI::kTagResultPopup));
        ASSERT_NE(result, nullptr);
        EXPECT_LT(result->m_nAniStep, ResultLayer::kStepDone); // still counting
        run({"wait 8"});
        EXPECT_EQ(result->m_nAniStep, ResultLayer::kStepDone);
    }
};

TEST_F(ClassicWinScenario, ASavedGameIsWonByADragAndTheResultLeadsBackToTheMenu)
{
    installNearWonGame();
    launchToMainMenu();
    winTheSavedGame();
    ASSERT_FALSE(HasFatalFailure());

    hGameControl* control = hGameControl::shareInstance();
    // The first win is a record in every column; the saved game is gone.
    EXPECT_EQ(control->m_nBestScore[0], SpiderGameScene::existingInstance()->score());
    EXPECT_GT(control->m_nBestTime[0], 0);
    EXPECT_EQ(control->m_nBestMove[0], 51);
    auto stored = etc();
    EXPECT_EQ(stored["eSaveKind_ClassicBestMove1"], "51");
    EXPECT_FALSE(control->isPosInfo(eSaveKind_NowClassicMode));
    EXPECT_EQ(newBadges(), 3);
    // The first win asks for a review, once.
    engine::Node* result = SpiderGameScene::existingInstance()->getChildByTag(GameUI::kTagResultPopup);
    ASSERT_NE(result->getChildByTag(ResultLayer::kTagReview), nullptr);
    EXPECT_EQ(control->m_nReview, 4);
    run({"press global/global_btn_cancle.png"});
    EXPECT_EQ(result->getChildByTag(ResultLayer::kTagReview), nullptr);

    run({"press result/result_btn_menu.png", "wait 1"});
    EXPECT_EQ(sceneName(), "MainMenuScene");
    EXPECT_EQ(control->m_tNowPlayGameKind, eGameKind_MainMenu);

    // The same game won again equals the records: nothing new is stored.
    std::filesystem::remove(dataFile(hGameControl::kNowClassicFile));
    installNearWonGame();
    control->loadPosInfo(eSaveKind_NowClassicMode);
    const auto before = etc();
    winTheSavedGame();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(newBadges(), 0);
    EXPECT_EQ(etc()["eSaveKind_ClassicBestMove1"], before.at("eSaveKind_ClassicBestMove1"));
    EXPECT_EQ(etc()["eSaveKind_ClassicBestScore1"], before.at("eSaveKind_ClassicBestScore1"));
    EXPECT_EQ(control->m_nReview, 4);
    EXPECT_EQ(SpiderGameScene::existingInstance()->getChildByTag(GameUI::kTagResultPopup)->getChildByTag(ResultLayer::kTagReview),
              nullptr);
    run({"press result/result_btn_menu.png", "wait 1"});
    EXPECT_EQ(sceneName(), "MainMenuScene");
}

// The desktop's statistics: a win counts with its score, time and moves; a retry of the deal is a new game,
// and one that is played and then replaced unfinished ends the streak.
TEST_F(ClassicWinScenario, TheStatisticsCountTheWinAndTheStreakEndsWithAGameLeftUnfinished)
{
    using Stats = app::DesktopStatistics;
    installNearWonGame();
    launchToMainMenu();
    winTheSavedGame();
    ASSERT_FALSE(HasFatalFailure());
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    Stats::Record oneSuit = Stats::shared().data().rows[Stats::OneSuit];
    EXPECT_EQ(oneSuit.played, 1) << "the saved game had its moves: it was played";
    EXPECT_EQ(oneSuit.won, 1);
    EXPECT_EQ(oneSuit.streak, 1);
    EXPECT_EQ(oneSuit.longestStreak, 1);
    EXPECT_EQ(oneSuit.bestScore, table->score());
    EXPECT_EQ(oneSuit.bestTime, table->playSeconds());
    EXPECT_EQ(oneSuit.fewestMoves, 51);
    // What is on disk is what is counted.
    auto text = engine::FileUtils::getInstance().getStringFromFile(dataFile(Stats::kFileName));
    ASSERT_TRUE(text);
    EXPECT_EQ(Stats::parse(*text), Stats::shared().data());

    run({"press global/global_btn_cancle.png", "press result/result_btn_retry.png", "wait 6"});
    ASSERT_EQ(table->m_tGameOrder, eGameOrder_Play);
    EXPECT_EQ(Stats::shared().data().rows[Stats::OneSuit].played, 1) << "not played before its first move";
    run({"tapcard " + std::to_string(table->m_CPosInfo->m_CFieldCell[0]->lastCardInfo()->m_nIdxNumber), "wait 1"});
    ASSERT_GT(table->m_nPlayMove, 0) << "a move of the retried game";
    EXPECT_EQ(Stats::shared().data().rows[Stats::OneSuit].played, 2);
    table->resetGameInfo(); // a new game in its place
    oneSuit = Stats::shared().data().rows[Stats::OneSuit];
    EXPECT_EQ(oneSuit.played, 2);
    EXPECT_EQ(oneSuit.won, 1);
    EXPECT_EQ(oneSuit.streak, 0) << "the retried game was lost";
    EXPECT_EQ(oneSuit.longestStreak, 1);
}

} // namespace
