// From launch to a won Classic game and back: the saved near-won board is continued, the last move is a drag,
// the result counts up and stores the records, and its menu button returns to the main menu.
#include "ShellFixture.h"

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

} // namespace
