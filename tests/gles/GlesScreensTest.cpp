// The phone's drawing checked against the software screenshots, screen by screen, in an offscreen EGL context.
#include "tests/gles/SharedGlesShot.h"
#include "engine/headless/Screenshot.h"
#include "tests/promo/CatalogueFixture.h"
#include "app/jni/GlesSurface.h"
#include "engine/gles/offscreen/EglOffscreen.h"
#include "engine/gles/offscreen/GlesScreenshot.h"

#include <EGL/egl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The two renderers sample differently: the software one copies the nearest pixel, GL filters linearly, so
// scaled or turned pictures (cards in flight, the pulsing buttons, text edges) differ by a few levels along
// their edges. A picture in the wrong place, a wrong tint, a lost clip or a missing sprite moves the error far
// past these: a single 48 x 66 card missing is 0.8 % of the pixels and several RMSE points.
// Measured here: at most 0.8 RMSE and no pixel that far apart; every picture one pixel off gives 9 and more.
constexpr double kMaxRmse = 3.0;             // per channel, 0..255, over RGB
constexpr double kMaxDifferingShare = 0.002; // pixels with a channel more than kDiffering apart
constexpr int kDiffering = 64;

struct Difference {
    double rmse = 0;
    double differingShare = 0;
};

Difference compare(const engine::Screenshot& software, const engine::Image& gles)
{
    Difference d;
    const int w = gles.width(), h = gles.height();
    double squares = 0;
    long differing = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = gles.row(y);
        for (int x = 0; x < w; ++x) {
            const engine::Color4B s = software.pixel(x, y);
            const int dr = int(s.r) - row[x * 4], dg = int(s.g) - row[x * 4 + 1], db = int(s.b) - row[x * 4 + 2];
            squares += double(dr * dr + dg * dg + db * db);
            differing += std::abs(dr) > kDiffering || std::abs(dg) > kDiffering || std::abs(db) > kDiffering;
        }
    }
    const double pixels = double(w) * h;
    d.rmse = std::sqrt(squares / (pixels * 3));
    d.differingShare = double(differing) / pixels;
    return d;
}

class GlesScreensTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        if (!sharedGlesShot().isValid())
            GTEST_SKIP() << "no OpenGL ES 2 here: " << sharedGlesShot().error();
    }

    engine::Scene* scene() { return engine::Director::getInstance().getRunningScene(); }

    // Draws the running screen both ways; keeps the pictures when SPIDER_GLES_SHOTS names a folder.
    Difference drawBoth(const std::string& name)
    {
        engine::Scene* running = scene();
        EXPECT_NE(running, nullptr);
        if (!running)
            return {1e9, 1};
        engine::Screenshot software;
        software.draw(*running);
        EXPECT_TRUE(sharedGlesShot().draw(*running));
        if (const char* folder = std::getenv("SPIDER_GLES_SHOTS")) {
            software.savePng(std::string(folder) + "/" + name + "-software.png");
            sharedGlesShot().savePng(std::string(folder) + "/" + name + "-gles.png");
        }
        return compare(software, sharedGlesShot().image());
    }
};

struct ScreenCase {
    const char* name;
    std::vector<std::string> script; // from the main menu
    const char* scene;
    bool catalogue = false; // the content server offers twelve apps first
};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string> kClassic{"press menu/mainmenu_btn_classic.png", "wait 1"};
const std::vector<std::string> kMatch{"host w", "frames 2", "enemyname Rival", "menation fr", "enemynation de",
                                      "frames 2", "host s", "wait 2"};

const ScreenCase kScreens[] = {
    {"MainMenu", {"wait 2"}, "MainMenuScene"},
    {"Options", {"press menu/mainmenu_btn_option.png", "wait 1"}, "MainMenuScene"},
    {"TableOneSuit", joined(kClassic, {"press game/game_btn_lv0.png", "wait 6"}), "SpiderGameScene"},
    {"TableTwoSuits", joined(kClassic, {"press game/game_btn_lv1.png", "wait 6"}), "SpiderGameScene"},
    {"TableFourSuits", joined(kClassic, {"press game/game_btn_lv2.png", "wait 6"}), "SpiderGameScene"},
    {"StageWithItsClock",
     {"press menu/mainmenu_btn_stage.png", "wait 2", "press stageselect/stageselect_img_stagecardbg.png", "wait 6"},
     "SpiderGameScene"},
    {"Pause", joined(kClassic, {"press game/game_btn_lv0.png", "wait 6", "press game/game_btn_pause.png", "wait 1"}),
     "SpiderGameScene"},
    {"RaceHeadsUp", kMatch, "SpiderGameScene"},
    {"Result", joined(kMatch, {"host p 3", "frames 2", "host p 8", "wait 4"}), "SpiderGameScene"},
    {"MoreGames", {"press menu/mainmenu_btn_moregame.png", "wait 1"}, "MoreScene", true},
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class GlesScreenTest : public GlesScreensTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(GlesScreenTest, LooksAsTheSoftwareOneDrawsIt)
{
    const ScreenCase& c = GetParam();
    if (c.catalogue)
        serve(apps(12));
    launchToMainMenu();
    if (c.catalogue)
        moreset();
    run(c.script);
    EXPECT_EQ(sceneName(), c.scene);
    const Difference d = drawBoth(c.name);
    std::printf("%-18s RMSE %.2f, %.3f %% of pixels differ\n", c.name, d.rmse, d.differingShare * 100);
    EXPECT_LE(d.rmse, kMaxRmse);
    EXPECT_LE(d.differingShare, kMaxDifferingShare);
}

INSTANTIATE_TEST_SUITE_P(Screens, GlesScreenTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// The phone's surface is re-created (going to the background, a rotation): the frame after it is the same.
TEST_F(GlesScreensTest, ANewContextDrawsTheSameFrameAgain)
{
    launchToMainMenu();
    run({"press menu/mainmenu_btn_classic.png", "wait 1", "press game/game_btn_lv1.png", "wait 6"});
    ASSERT_TRUE(sharedGlesShot().draw(*scene()));
    const engine::Image before = sharedGlesShot().image();
    ASSERT_TRUE(sharedGlesShot().loseContext());
    ASSERT_TRUE(sharedGlesShot().draw(*scene()));
    EXPECT_GT(sharedGlesShot().renderer().lastFrame().uploads, 0) << "every picture comes again from its source";
    const engine::Image& after = sharedGlesShot().image();
    ASSERT_EQ(after.width(), before.width());
    ASSERT_EQ(after.height(), before.height());
    EXPECT_EQ(std::memcmp(after.pixels(), before.pixels(), before.stride() * size_t(before.height())), 0);
}

// A tablet held landscape: the phone's renderer draws the wide table, and the cloth beside the menus, as the
// software one does.
TEST_F(GlesScreensTest, ALandscapeSurfaceLooksAsTheSoftwareOneDrawsIt)
{
    launchToMainMenu();
    const struct {
        const char* what;
        std::vector<std::string> steps;
        const char* scene;
    } cases[] = {
        {"the main menu", {"surface 1280x720", "wait 1"}, "MainMenuScene"},
        {"the wide table", {"press menu/mainmenu_btn_classic.png", "wait 1", "press game/game_btn_lv1.png", "wait 6"},
         "SpiderGameScene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(c.steps);
        ASSERT_EQ(sceneName(), c.scene);
        engine::GlesScreenshot gles(1280, 720);
        ASSERT_TRUE(gles.isValid()) << gles.error();
        ASSERT_TRUE(gles.draw(*scene()));
        engine::Screenshot software(1280, 720);
        software.draw(*scene());
        const Difference d = compare(software, gles.image());
        EXPECT_LE(d.rmse, kMaxRmse);
        EXPECT_LE(d.differingShare, kMaxDifferingShare);
        // Cloth at the surface's edges: neither the wide table nor the bars beside a menu are left black.
        EXPECT_GT(gles.pixel(2, 360).g, gles.pixel(2, 360).r + 40);
    }
}

// A dealt table is a few draw calls: the cards and the table's pictures share atlas pages.
TEST_F(GlesScreensTest, ADealtTableDrawsInAFewCalls)
{
    launchToMainMenu();
    run({"press menu/mainmenu_btn_classic.png", "wait 1", "press game/game_btn_lv2.png", "wait 6"});
    ASSERT_TRUE(sharedGlesShot().draw(*scene()));
    ASSERT_TRUE(sharedGlesShot().draw(*scene())); // the second frame: nothing left to upload
    const auto& frame = sharedGlesShot().renderer().lastFrame();
    EXPECT_EQ(frame.uploads, 0);
    EXPECT_LE(frame.drawCalls, 20);
    EXPECT_LE(frame.textureSwitches, frame.drawCalls);
}

} // namespace

// The phone library's own surface draws in the context its GL view makes current, the frame the screenshot
// draws; with no context current it draws nothing and does not fail.
TEST_F(GlesScreensTest, ThePhoneSurfaceDrawsInTheCurrentContext)
{
    launchToMainMenu();
    run({"press menu/mainmenu_btn_classic.png", "wait 1"});
    ASSERT_TRUE(sharedGlesShot().draw(*scene()));
    const engine::Image expected = sharedGlesShot().image();

    app::GlesSurface surface;
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    surface.drawFrame(480, 800); // nothing current: nothing drawn

    engine::EglOffscreen view(480, 800);
    ASSERT_TRUE(view.isValid()) << view.error();
    ASSERT_TRUE(view.makeCurrent());
    surface.contextCreated();
    surface.drawFrame(480, 800);
    const engine::Image drawn = view.readPixels();
    ASSERT_EQ(drawn.width(), expected.width());
    ASSERT_EQ(drawn.height(), expected.height());
    EXPECT_EQ(std::memcmp(drawn.pixels(), expected.pixels(), expected.stride() * size_t(expected.height())), 0);
}
