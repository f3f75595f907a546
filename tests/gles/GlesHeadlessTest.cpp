// `--renderer gles` on the command line, and the headless runner's screenshots drawn through it.
#include "app/AppOptions.h"
#include "tests/gles/SharedGlesShot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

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

// The program itself, as scripts run it: its screenshot comes from the GLES renderer, and matches the software one.
TEST(GlesHeadlessTest, TheProgramsScreenshotsDrawThroughGles)
{
    if (!sharedGlesShot().isValid())
        GTEST_SKIP() << "no OpenGL ES 2 here: " << sharedGlesShot().error();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("spider-gles-headless-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "s.txt") << "wait 3\nscreenshot " << (dir / "gles.png").string() << "\n";
    std::ofstream(dir / "t.txt") << "wait 3\nscreenshot " << (dir / "software.png").string() << "\n";
    for (const char* run : {"--renderer gles --script s.txt", "--script t.txt"}) {
        const std::string command = "cd " + dir.string() + " && " SPIDER_PROGRAM " --headless --seed 3 --data data " +
                                    run + " > log.txt 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << run;
    }
    SDL_Surface* gles = IMG_Load((dir / "gles.png").string().c_str());
    SDL_Surface* software = IMG_Load((dir / "software.png").string().c_str());
    ASSERT_TRUE(gles && software);
    EXPECT_EQ(gles->w, 480);
    EXPECT_EQ(gles->h, 800);
    // Not the same bytes (the renderers filter differently), but the same menu: a few levels apart on average.
    SDL_Surface* a = SDL_ConvertSurfaceFormat(gles, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(software, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_TRUE(a && b);
    double total = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; ++x)
            total += std::abs(int(ra[x]) - int(rb[x]));
    }
    EXPECT_LT(total / (double(a->w) * a->h * 4), 2.0);
    for (SDL_Surface* s : {gles, software, a, b})
        SDL_FreeSurface(s);
    std::filesystem::remove_all(dir);
}

} // namespace
