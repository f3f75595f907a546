// From launch to a won Classic game and back: the saved near-won board is continued, the last move is a drag,
// the result counts up and stores the records, and its menu button returns to the main menu.
#include "ShellFixture.h"

#include "app/TableCommands.h"
#include "engine/PropertyList.h"

#include <filesystem>

namespace {

class ClassicWinScenario : public ShellFixture {
protected:
    void installNearWonGame()
    {
        std::filesystem::copy_file(std::string(SPIDER_SOURCE_DIR) + "/tests/shell/fixtures/near_won_classic.plist",
                                   dataFile(hGameControl::kNowClassicFile));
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
        ASSERT_TRUE(app::dragTableCard(91, 0));
        run({"wait 3"});
        ASSERT_EQ(SpiderGameScene::existingInstance()->m_tGameOrder, eGameOrder_End);
        ASSERT_NE(SpiderGameScene::existingInstance()->getChildByTag(GameUI::kTagResultPopup), nullptr);
        run({"wait 8"}); // the count runs to its end
    }
};

TEST_F(ClassicWinScenario, ASavedGameIsWonByADragAndTheResultLeadsBackToTheMenu)
{
    installNearWonGame();
    launchToMainMenu();
    winTheSavedGame();

    hGameControl* control = hGameControl::shareInstance();
    // The first win is a record in every column; the saved game is gone.
    EXPECT_EQ(control->m_nBestScore[0], SpiderGameScene::existingInstance()->score());
    EXPECT_GT(control->m_nBestTime[0], 0);
    EXPECT_EQ(control->m_nBestMove[0], 51);
    auto stored = etc();
    EXPECT_EQ(stored["eSaveKind_ClassicBestMove1"], "51");
    EXPECT_FALSE(std::filesystem::exists(dataFile(hGameControl::kNowClassicFile)));
    const int reviewAfterFirst = control->m_nReview;
    EXPECT_GE(reviewAfterFirst, 1);

    run({"dump /tmp/shell_win_dump.json", "press result/result_btn_menu.png", "wait 1"});
    EXPECT_EQ(sceneName(), "MainMenuScene");
    EXPECT_EQ(control->m_tNowPlayGameKind, eGameKind_MainMenu);

    // The same game won again equals the records: nothing new is stored.
    installNearWonGame();
    const auto before = etc();
    winTheSavedGame();
    EXPECT_EQ(etc()["eSaveKind_ClassicBestMove1"], before.at("eSaveKind_ClassicBestMove1"));
    EXPECT_EQ(etc()["eSaveKind_ClassicBestScore1"], before.at("eSaveKind_ClassicBestScore1"));
    EXPECT_GT(control->m_nReview, reviewAfterFirst);
    run({"press result/result_btn_menu.png", "wait 1"});
    EXPECT_EQ(sceneName(), "MainMenuScene");
}

} // namespace
