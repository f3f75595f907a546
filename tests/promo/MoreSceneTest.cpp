/*
 * Drives the catalogue screen through scripted presses and waits, then checks what it shows and
 * what it asks of the host. A test serves twelve apps and calls moreset() before it tries to open
 * the screen. Results are read in three ways: the scene name, the dumped node tree searched by
 * picture, and the recorded host calls. clearHost() before an action keeps earlier calls out of
 * the exact lists compared after it.
 */
#include "CatalogueFixture.h"

#include "promo/MoreScene.h"

namespace {

class MoreSceneTest : public CatalogueFixture {
protected:
    // Nodes of the running screen showing a picture.
    static std::vector<Json::Value> nodesShowing(const std::string& image)
    {
        // Matches are copies of the dumped nodes, so a result keeps its old values while the game
        // runs on.
        std::vector<Json::Value> out;
        // Held in a named std::function because the lambda calls itself. A node without "image"
        // reads as "", and one without "children" yields nothing to loop over, which ends the
        // recursion.
        std::function<void(const Json::Value&)> walk = [&](const Json::Value& node) {
            if (node.get("image", "").asString() == image)
                out.push_back(node);
            for (const auto& child : node["children"])
                walk(child);
        };
        walk(app::StateDump::build()["nodes"]);
        return out;
    }

    static std::vector<std::string> gameCalls() { return hostCallsNamed("doGameCall"); }
};

TEST_F(MoreSceneTest, TheMenuOpensTwelveIconsWithTheInstalledOneMarked)
{
    serve(apps(12));
    launchToMainMenu();
    run({"installed com.velmora.app3"});
    moreset();
    ASSERT_TRUE(more()->m_bReady);
    clearHost();
    run({"press menu/mainmenu_btn_moregame.png", "frames 2"});
    ASSERT_EQ(sceneName(), "MoreScene");
    EXPECT_EQ(hostCodes(), (std::vector<int>{81, 83}));

    EXPECT_EQ(nodesShowing(data("iconback.png")).size(), 12u);
    int icons = 0;
    for (int i = 1; i <= 12; ++i) {
        const auto shown = nodesShowing(data("com.velmora.app" + std::to_string(i) + ".png"));
        // Adds at most one per app however many nodes show its picture, so 12 means that no app is
        // missing.
        icons += !shown.empty();
    }
    EXPECT_EQ(icons, 12);
    const auto marks = nodesShowing(data("gotit.png"));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(nodesShowing(data("bg_col.png")).size(), 1u);

    // A tap asks the host for that app's store page.
    clearHost();
    run({"press " + data("com.velmora.app5.png")});
    EXPECT_EQ(gameCalls(), std::vector<std::string>{"com.velmora.app5"});
    run({"press " + data("more.png")});
    // Nothing was cleared between the two taps, so this exact list also shows that the icon tap
    // added no code of its own.
    EXPECT_EQ(hostCodes(), (std::vector<int>{101}));
    EXPECT_EQ(sceneName(), "MoreScene");

    // The start button pulses; it and the close button lead back to the menu, as does the back key.
    auto* layer = dynamic_cast<MoreScene*>(mainLayer());
    ASSERT_NE(layer, nullptr);
    // Taken before the wait, as the size to compare the pulsing button with.
    const auto start = nodesShowing(data("start.png"));
    ASSERT_FALSE(start.empty()); // the button's normal picture first
    run({"wait 0.35"});
    EXPECT_GT(nodesShowing(data("start.png"))[0]["box"][2].asFloat(), start[0]["box"][2].asFloat());
    run({"press " + data("start.png"), "frames 2"});
    EXPECT_EQ(sceneName(), "MainMenuScene");
    run({"press menu/mainmenu_btn_moregame.png", "frames 2", "press " + data("x.png"), "frames 2"});
    EXPECT_EQ(sceneName(), "MainMenuScene");
    run({"press more/more_480x800.webp", "frames 2", "key back", "frames 2"});
    EXPECT_EQ(sceneName(), "MainMenuScene");
}

TEST_F(MoreSceneTest, TheInstalledIconIsFadedUnderItsMark)
{
    serve(apps(12));
    launchToMainMenu();
    run({"installed com.velmora.app7"});
    moreset();
    run({"press menu/mainmenu_btn_moregame.png", "frames 2"});
    auto* layer = dynamic_cast<MoreScene*>(mainLayer());
    ASSERT_NE(layer, nullptr);
    int installed = 0;
    for (int i = 0; i < MoreManager::kShownIcons; ++i) {
        if (layer->icon(i).state == 1) {
            ++installed;
            EXPECT_EQ(layer->icon(i).appId, "com.velmora.app7");
        }
    }
    // The check inside the loop runs only for icons in state 1; this count fails the test if there
    // were none.
    EXPECT_EQ(installed, 1);
    std::function<int(const Json::Value&)> fadedItems = [&](const Json::Value& node) {
        // The condition becomes 1 or 0, so the sum counts nodes that are both a MenuItemSprite and
        // at opacity 170.
        int count = node["type"].asString() == "MenuItemSprite" && node["opacity"].asInt() == 170;
        for (const auto& child : node["children"])
            count += fadedItems(child);
        return count;
    };
    EXPECT_EQ(fadedItems(app::StateDump::build()["nodes"]), 1);
}

TEST_F(MoreSceneTest, TheIntroAndTheExitDialogOpenItWhenReady)
{
    serve(apps(12));
    moreset(); // the host tells the catalogue before the game is up
    // Plain launch() rather than launchToMainMenu(): the intro itself has to lead to the
    // catalogue.
    launch();
    run({"wait 1.1", "frames 2"});
    EXPECT_EQ(sceneName(), "MoreScene");
    run({"key back", "frames 2"});
    ASSERT_EQ(sceneName(), "MainMenuScene");

    run({"key back"});
    // Cleared once the back key has been handled, so the list below holds only what the dialog's
    // button causes.
    clearHost();
    run({"press more/ani/moregame.png", "frames 2"});
    EXPECT_EQ(sceneName(), "MoreScene");
    // The dialog left for the catalogue: no 81 when it went.
    EXPECT_EQ(hostCodes(), (std::vector<int>{81, 83}));
}

} // namespace
