/*
 * Drives a desktop host in two ways, by calling it directly and by pressing the buttons of the
 * running menu, and checks what it leaves behind. The effects are read from the network and game
 * control singletons, the files in the data directory, the toast on the running scene and the
 * addresses caught by a recording opener. Sign-ins and cloud loads are answered a frame or more
 * after the request, so those tests run frames before they look. A second host built during a test
 * stands for the next run of the program and has to find what the first one wrote to disk.
 */
#include "ShellFixture.h"

#include "app/MenuItemFinder.h"
#include "engine/MenuItemSprite.h"

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "host/desktop/DesktopHost.h"
#include "host/hNetworkMessage.h"
#include "records/hSound.h"
#include "shell/GoogleSidebarLayer.h"
#include "shell/MainMenuScene.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

class DesktopHostTest : public ShellFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the host lives entirely inside
        // the game's lifetime.
        ShellFixture::SetUp();
        m_host = makeHost();
    }
    void TearDown() override
    {
        m_host.reset();
        ShellFixture::TearDown();
    }
    // Builds a host and installs it before handing it over. When a test replaces m_host, the new
    // host is already installed by the time the old one is destroyed. The opener captures the
    // fixture, so no host may outlive it.
    std::unique_ptr<host::DesktopHost> makeHost()
    {
        auto made = std::make_unique<host::DesktopHost>(host::DesktopHost::Settings{});
        // Records the address in place of starting a browser. It reports success every time, so a
        // false from openUrl means that the host itself refused the address.
        made->setUrlOpener([this](const std::string& url) {
            m_opened.push_back(url);
            return true;
        });
        made->install();
        return made;
    }
    static std::string readText(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Gives the text of the toast's first child. The result is empty when there is no scene, no
    // toast, a toast without children or a first child that is not a label, so an empty string
    // also serves as the check that the toast has gone.
    static std::string toastText()
    {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        engine::Node* toast = scene ? scene->getChildByTag(host::DesktopHost::kToastTag) : nullptr;
        if (!toast || toast->getChildrenCount() == 0)
            return {};
        auto* label = dynamic_cast<engine::Label*>(toast->getChildren().front().get());
        return label ? label->getString() : std::string();
    }

    std::unique_ptr<host::DesktopHost> m_host;
    // Addresses in the order they were opened, from every host makeHost built in the test. Tests
    // clear it before counting.
    std::vector<std::string> m_opened;
};

TEST_F(DesktopHostTest, SignInFromTheSidebarIsAnsweredNextFrameAndRemembered)
{
    launchToMainMenu();
    // Used again after the host is replaced, so the menu scene has to stay up for the whole test.
    auto* sidebar = static_cast<MainMenuScene*>(mainLayer())->sidebar();
    run({"press menu/mainmenu_sidebar_control.png", "wait 0.2", "press menu/mainmenu_sidebar_signin.png"});
    run({"frames 2"});
    EXPECT_TRUE(hNetworkMessage::SharedInstance()->m_bSignIn);
    EXPECT_NE(sidebar->panel()->getChildByTag(GoogleSidebarLayer::kTagSignOut), nullptr);
    EXPECT_EQ(toastText(), "Signed in as the local player");
    EXPECT_EQ(readText(dataFile(host::DesktopHost::kProfileFile)), "signedIn=1\n");

    // The next run signs the player in again once the game is up.
    hNetworkMessage::destroyInstance();
    // The singleton was dropped above so that the flag checked below is not the one the first
    // sign-in set; the new host has to bring it back.
    m_host = makeHost();
    m_host->doJniMessage(122, 0, 0);
    run({"frames 2"});
    EXPECT_TRUE(hNetworkMessage::SharedInstance()->m_bSignIn);

    run({"press menu/mainmenu_sidebar_signout.png", "frames 2"});
    EXPECT_FALSE(hNetworkMessage::SharedInstance()->m_bSignIn);
    EXPECT_NE(sidebar->panel()->getChildByTag(GoogleSidebarLayer::kTagSignIn), nullptr);
}

TEST_F(DesktopHostTest, TheOptionsPopupShowsTheProgramsVersion)
{
    // The version name 1.2.3 is the code 10203.
    int major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(SPIDER_VERSION_NAME, "%d.%d.%d", &major, &minor, &patch), 3);
    // Minor and patch get two decimal digits each, so 2.0.15 becomes 20000 + 0 + 15 = 20015.
    const std::string shown = "Ver : " + std::to_string(major * 10000 + minor * 100 + patch);
    ASSERT_NE(shown, "Ver : 0");
    launchToMainMenu();
    run({"press menu/mainmenu_btn_option.png"});
    // A std::function, because the lambda has to call itself by name. It searches depth first for
    // an exact match, stops at the first one and does not skip hidden nodes. The node passed in
    // must not be null.
    std::function<bool(engine::Node*)> find = [&](engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        if (label && label->getString() == shown)
            return true;
        for (const auto& child : node->getChildren())
            if (find(child.get()))
                return true;
        return false;
    };
    EXPECT_TRUE(find(engine::Director::getInstance().getRunningScene())) << shown;
}

TEST_F(DesktopHostTest, CloudCopiesRoundTripAndAnswerWithTheKind)
{
    launchToMainMenu();
    hGameControl* control = hGameControl::shareInstance();
    // The flag is saved as 0 and that file goes to the cloud, then the local file is saved again
    // with 1. After the load the flag is true until a frame has run and false afterwards, which
    // shows that the cloud copy replaced the newer local state.
    control->etcGameData_Save(eSaveKind_EmptyDeal, 0);
    const std::string etc = hGameControl::writablePath(hGameControl::kEtcFile);
    m_host->doSaveGame_SaveInfo(1, hNetworkMessage::kEtcSnapshot, etc);
    ASSERT_TRUE(std::filesystem::exists(dataFile("desktop_cloud_Tarnwell_Etc.txt")));

    control->etcGameData_Save(eSaveKind_EmptyDeal, 1);
    m_host->doSaveGame_LoadInfo(1, hNetworkMessage::kEtcSnapshot, etc);
    EXPECT_TRUE(control->m_bEmptyDeal); // answered next frame, not inside the request
    run({"frames 1"});
    EXPECT_FALSE(control->m_bEmptyDeal);
    EXPECT_TRUE(control->m_bSavedGame);

    // Nothing stored under that name: answered "none", the file stays.
    const std::string before = readText(hGameControl::writablePath(hGameControl::kResultFile));
    m_host->doSaveGame_LoadInfo(0, hNetworkMessage::kResultSnapshot, hGameControl::writablePath(hGameControl::kResultFile));
    run({"frames 1"});
    EXPECT_EQ(readText(hGameControl::writablePath(hGameControl::kResultFile)), before);
}

TEST_F(DesktopHostTest, CloudRequestsStayInsideTheWritableDirectory)
{
    const std::string folder = engine::FileUtils::getInstance().getWritablePath();
    const std::string outside = (m_dir / "outside.txt").string();
    {
        std::ofstream(outside) << "keep";
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // first request.
    std::ofstream(dataFile("desktop_cloud_Tarnwell_Etc.txt")) << "cloud";
    struct Case {
        std::string name, path;
    };
    // The first two cases have a bad name with a good path. The other three have a good name with
    // a path that is outside, climbs out through the parent, or lies in a subfolder.
    const Case cases[] = {
        {"../escape", folder + "etcGameData.txt"},
        {"a/b", folder + "etcGameData.txt"},
        {"Tarnwell_Etc", outside},
        {"Tarnwell_Etc", folder + "../outside.txt"},
        {"Tarnwell_Etc", folder + "sub/x.txt"},
    };
    for (const auto& c : cases) {
        // Both directions are tried. With the third case, a save that went through would put
        // "keep" into the cloud copy, and a load would put "cloud" into the outside file.
        m_host->doSaveGame_SaveInfo(1, c.name, c.path);
        m_host->doSaveGame_LoadInfo(1, c.name, c.path);
        EXPECT_EQ(readText(outside), "keep") << c.name << " " << c.path;
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "data" / "sub"));
    EXPECT_EQ(readText(dataFile("desktop_cloud_Tarnwell_Etc.txt")), "cloud");
}

TEST_F(DesktopHostTest, OnlyWebAddressesAreOpened)
{
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/page", true},  {"http://example.org", true},
        {"file:///etc/passwd", false},       {"--help", false},
        {"https://example.org/a b", false},  {"javascript:alert(1)", false},
        {"https://example.org/\n--x", false},
    };
    for (const auto& c : cases) {
        m_opened.clear();
        EXPECT_EQ(m_host->openUrl(c.url), c.opened) << c.url;
        // Checked apart from the result, since a refused address must not reach the opener even
        // though false is returned.
        EXPECT_EQ(m_opened.size(), c.opened ? 1u : 0u) << c.url;
    }
    launchToMainMenu();
    m_opened.clear();
    run({"press menu/mainmeu_btn_youtube_480x800.webp", "press menu/mainmenu_btn_moregame.png"});
    EXPECT_EQ(m_opened, (std::vector<std::string>{"https://www.youtube.com/",
                                                  "https://play.google.com/store/apps/details?id=com.velmora.Tarnwell"}));
}

TEST_F(DesktopHostTest, AchievementsAndBestScoresAreKeptAndShown)
{
    // Achievement 7 is reported twice and must be kept once; 99 must not be kept.
    m_host->doJniMessage(78, 7, 0);
    m_host->doJniMessage(78, 7, 0);
    m_host->doJniMessage(78, 99, 0);
    // Board 73 holds times, where lower is better: 150, then 100, then 120 leaves 100. Board 76
    // goes from 3 to 5.
    m_host->doJniMessageInt(73, 150, 0);
    m_host->doJniMessageInt(73, 100, 0);
    m_host->doJniMessageInt(73, 120, 0); // a slower time is no record
    m_host->doJniMessageInt(76, 3, 0);
    m_host->doJniMessageInt(76, 5, 0);

    // The first host is still alive here, so the records must already be on disk without waiting
    // for its destruction.
    auto reloaded = makeHost();
    EXPECT_EQ(reloaded->achievements(), (std::set<int>{7}));
    EXPECT_EQ(reloaded->leaderboards(), (std::map<int, int>{{73, 100}, {76, 5}}));

    m_host = std::move(reloaded);
    launchToMainMenu();
    run({"press menu/mainmenu_btn_achieve.webp"});
    EXPECT_EQ(toastText(), "Achievements: 1 of 13\nOne suit in 5 minutes");
    run({"press menu/mainmenu_btn_leader.webp"});
    // The stored 100 seconds are shown as minutes and seconds, 1:40.
    EXPECT_NE(toastText().find("Classic, one suit (time): 1:40"), std::string::npos) << toastText();
    EXPECT_NE(toastText().find("Total stars: 5"), std::string::npos);
    // The card stands clear of every button of the menu.
    engine::Node* toast = engine::Director::getInstance().getRunningScene()->getChildByTag(host::DesktopHost::kToastTag);
    ASSERT_NE(toast, nullptr);
    const engine::Rect card = toast->getWorldBoundingBox();
    for (const char* button : {"menu/mainmenu_btn_achieve.webp", "menu/mainmenu_btn_leader.webp",
                               "menu/mainmenu_btn_classic.png", "menu/mainmenu_btn_stage.png",
                               "menu/mainmenu_btn_moregame.png"}) {
        auto items = app::MenuItemFinder::itemsShowing(button);
        // Without this check, a button that is not on the menu would make front() read from an
        // empty list.
        ASSERT_FALSE(items.empty()) << button;
        EXPECT_FALSE(card.intersectsRect(items.front()->getWorldBoundingBox()))
            << button << " card " << card.minX() << "," << card.minY() << " " << card.maxX() << "," << card.maxY();
    }
    EXPECT_GE(card.minX(), 0);
    EXPECT_LE(card.maxX(), 480);
    // The toast fades and goes by itself.
    run({"wait 5"});
    EXPECT_EQ(toastText(), "");
}

} // namespace
