/*
 * Checks that FileUtils takes relative names from a host callback instead of the disk. The fixture
 * installs a source backed by an in-memory Package, which logs each name asked for, so the tests
 * can tell from the log's length whether a call reached the host or was answered without it.
 */
#include "engine/AssetSource.h"
#include "engine/FileUtils.h"
#include "tests/engine/services/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using engine::CallbackAssetSource;
using engine::FileUtils;

namespace {

// A host's package: names to bytes, and every name it was asked for.
struct Package {
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;
};

class HostAssetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callback captures this fixture, so TearDown must remove the source before the
        // fixture is destroyed.
        FileUtils::getInstance().setAssetSource(std::make_unique<CallbackAssetSource>(
            [this](const std::string& name) -> std::optional<std::string> {
                package.asked.push_back(name);
                auto found = package.files.find(name);
                if (found == package.files.end())
                    return std::nullopt;
                return found->second;
            }));
    }
    void TearDown() override { FileUtils::getInstance().setAssetSource(nullptr); }

    Package package;
    servicestest::TempFolder temp;
};

} // namespace

// Asset names go to the host, once for a look-up and the read that follows; absolute paths stay on disk.
TEST_F(HostAssetsTest, NamesAreReadFromTheHostAndAskedOnce)
{
    auto& files = FileUtils::getInstance();
    package.files["card/a.png"] = "picture";
    EXPECT_EQ(files.fullPathForFilename("card/a.png"), "card/a.png");
    EXPECT_EQ(files.getStringFromFile(files.fullPathForFilename("card/a.png")).value_or(""), "picture");
    // One entry for two look-ups and a read: the bytes fetched by the first look-up serve the
    // read.
    EXPECT_EQ(package.asked, std::vector<std::string>{"card/a.png"});
    EXPECT_EQ(files.getStringFromFile("card/a.png").value_or(""), "picture"); // the bytes are not kept
    EXPECT_EQ(package.asked.size(), 2u);

    EXPECT_FALSE(files.isFileExist("card/missing.png"));
    EXPECT_FALSE(files.getStringFromFile("card/missing.png"));
    EXPECT_EQ(package.asked.size(), 3u); // a missing name is remembered too

    EXPECT_EQ(files.fullPathForFilename("../secret"), "");
    // A name that climbs out with .. is refused before the host hears of it, so the count stays at
    // 3.
    EXPECT_EQ(package.asked.size(), 3u);

    std::ofstream(temp.file("plain.txt")) << "disk";
    EXPECT_EQ(files.getStringFromFile(temp.file("plain.txt")).value_or(""), "disk");
    EXPECT_EQ(package.asked.size(), 3u);
}

TEST_F(HostAssetsTest, AnAssetOverTheFileCapIsRefused)
{
    package.files["big.bin"] = std::string(FileUtils::kMaxFileBytes + 1, 'x');
    package.files["cap.bin"] = std::string(FileUtils::kMaxFileBytes, 'x');
    // The cap is inclusive: kMaxFileBytes passes and one byte more is refused, by the read and the
    // existence check alike.
    EXPECT_FALSE(FileUtils::getInstance().getStringFromFile("big.bin"));
    EXPECT_FALSE(FileUtils::getInstance().isFileExist("big.bin"));
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile("cap.bin").value_or("").size(), FileUtils::kMaxFileBytes);
}
