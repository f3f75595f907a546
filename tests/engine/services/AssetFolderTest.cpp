#include "engine/AssetFolder.h"
#include "tests/engine/services/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using engine::AssetFolder;
namespace fs = std::filesystem;

namespace {

void makeAssets(const fs::path& folder)
{
    fs::create_directories(folder);
    std::ofstream(folder / "manifest.txt") << "# name width height\n";
}

// The layouts a program runs from: installed under a prefix, the build tree, and neither. The folder that
// holds no manifest is never taken, even where an installed layout would put it.
TEST(AssetFolderTest, FindsTheAssetsOfEachLayout)
{
    servicestest::TempFolder temp;
    const fs::path root = temp.path();
    makeAssets(root / "prefix/share/spider");
    fs::create_directories(root / "prefix/games");
    makeAssets(root / "build/assets");
    fs::create_directories(root / "bare/share/spider"); // a folder, but not the game's

    struct Case {
        const char* program;
        fs::path expected;
    } cases[] = {
        {"prefix/games/spider", root / "prefix/share/spider"},
        {"build/spider", root / "build/assets"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AssetFolder::forProgram((root / c.program).string()), c.expected.string()) << c.program;
    EXPECT_NE(AssetFolder::forProgram((root / "bare/games/spider").string()), (root / "bare/share/spider").string());
}

// A prefix moved to another folder takes its assets along: nothing points back where it was installed.
TEST(AssetFolderTest, AMovedPrefixFindsItsAssetsWhereItIsNow)
{
    servicestest::TempFolder temp;
    const fs::path root = temp.path();
    makeAssets(root / "first/share/spider");
    fs::create_directories(root / "first/games");
    ASSERT_EQ(AssetFolder::forProgram((root / "first/games/spider").string()), (root / "first/share/spider").string());
    fs::rename(root / "first", root / "second");
    EXPECT_EQ(AssetFolder::forProgram((root / "second/games/spider").string()), (root / "second/share/spider").string());
}

} // namespace
