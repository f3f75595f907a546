// `--renderer gles` on the command line, and the headless runner's screenshots drawn through it.
#include "app/AppOptions.h"
#include "engine/ImageDecoder.h"
#include "tests/gles/SharedGlesShot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// Only parses argument lists; nothing is started. An accepted line must also leave the error text
// empty.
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
    // The process id keeps runs at the same time apart, and the removal clears what an earlier
    // process with the same id may have left.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("spider-gles-headless-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Each stream is a temporary, closed at the end of its statement, so the scripts are complete
    // before the program starts. The paths go in as string() because streaming a path directly
    // would put quotes around it.
    std::ofstream(dir / "s.txt") << "wait 3\nscreenshot " << (dir / "gles.png").string() << "\n";
    std::ofstream(dir / "t.txt") << "wait 3\nscreenshot " << (dir / "software.png").string() << "\n";
    for (const char* run : {"--renderer gles --script s.txt", "--script t.txt"}) {
        // Changing the folder first makes the relative script, data and log names resolve there.
        // Both runs share the seed, so only the renderer should differ.
        const std::string command = "cd " + dir.string() + " && " SPIDER_PROGRAM " --headless --seed 3 --data data " +
                                    run + " > log.txt 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << run;
    }
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return engine::ImageDecoder::decode(bytes, path.c_str());
    };
    const engine::Image gles = read(dir / "gles.png");
    const engine::Image software = read(dir / "software.png");
    ASSERT_FALSE(gles.empty() || software.empty());
    EXPECT_EQ(gles.width(), 480);
    EXPECT_EQ(gles.height(), 800);
    ASSERT_EQ(software.width(), gles.width());
    ASSERT_EQ(software.height(), gles.height());
    // Not the same bytes (the renderers filter differently), but the same menu: a few levels apart on average.
    double total = 0;
    // The sizes were asserted equal above, so one index means the same channel in both pictures.
    // With packed rows of four bytes a pixel that is 480 * 800 * 4 = 1536000 bytes, and the
    // differences may sum to just under 3072000.
    const size_t bytes = gles.stride() * size_t(gles.height());
    for (size_t i = 0; i < bytes; ++i)
        total += std::abs(int(gles.pixels()[i]) - int(software.pixels()[i]));
    EXPECT_LT(total / double(bytes), 2.0);
    // A failed ASSERT returns before this line, so the pictures and the log then stay on disk.
    std::filesystem::remove_all(dir);
}

} // namespace
