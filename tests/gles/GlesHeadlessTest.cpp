// `--renderer gles` on the command line, and the headless runner's screenshots drawn through it.
#include "app/AppOptions.h"
#include "tests/gles/SharedGlesShot.h"
#include "tests/shell/ShellFixture.h"

#include <SDL_image.h>

namespace {

TEST(GlesOptionTest, GlesIsAHeadlessRenderer)
{
    struct Case {
        std::vector<std::string> args;
        bool accepted;
        std::string error;
    };
    const Case cases[] = {
        {{"--headless", "--script", "s.txt", "--renderer", "gles"}, true, ""},
        {{"--renderer", "gles"}, false, "--renderer gles draws headless screenshots only (with --headless)"},
        {{"--headless", "--script", "s.txt", "--renderer", "gl"}, false,
         "--renderer takes software, gpu, auto or gles, not 'gl'"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto options = app::AppOptions::parse(c.args, error);
        EXPECT_EQ(options.has_value(), c.accepted) << c.args.back();
        EXPECT_EQ(error, c.error);
        if (options) {
            EXPECT_EQ(options->renderer, "gles");
        }
    }
}

class GlesHeadlessTest : public ShellFixture {};

TEST_F(GlesHeadlessTest, TheScreenshotCommandDrawsThroughGles)
{
    if (!sharedGlesShot().isValid())
        GTEST_SKIP() << "no OpenGL ES 2 here: " << sharedGlesShot().error();
    // The runner reads the choice from the application's options.
    m_runner.reset();
    m_app.reset();
    app::AppOptions options;
    options.headless = true;
    options.dataDirectory = (m_dir / "data").string();
    options.renderer = "gles";
    m_app = std::make_unique<app::Application>(options);
    ASSERT_TRUE(m_app->setUp());
    m_runner = std::make_unique<app::HeadlessRunner>(*m_app);
    launchToMainMenu();
    const std::string path = (m_dir / "menu.png").string();
    run({"screenshot " + path});
    SDL_Surface* picture = IMG_Load(path.c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 480);
    EXPECT_EQ(picture->h, 800);
    SDL_FreeSurface(picture);
}

} // namespace
