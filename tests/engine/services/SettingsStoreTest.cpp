/*
 * Checks a persistent key-value store: typed values are set, flushed to UserDefault.xml in the
 * writable directory, and read again after reload() has dropped what was in memory. The store is a
 * singleton that outlives each test, so the fixture reloads it on both sides and gives each test a
 * folder of its own. Other cases plant a damaged or oversized file, or make the directory
 * unusable, and check what the store returns and which files remain.
 */
#include "engine/FileUtils.h"
#include "engine/SettingsStore.h"
#include "tests/engine/services/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using engine::SettingsStore;
using servicestest::LogCapture;
using servicestest::TempFolder;

namespace {
// The temp member is built before SetUp() and destroyed after TearDown(), so both reloads run
// while the writable directory points at this test's folder. The second one keeps unflushed values
// from leaking into later tests.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store().reload(); }
    void TearDown() override { store().reload(); }
    static SettingsStore& store() { return SettingsStore::getInstance(); }
    TempFolder temp;
};
} // namespace

TEST_F(SettingsStoreTest, ValuesSurviveAReload)
{
    EXPECT_EQ(store().getIntegerForKey("POLICY_VER", -1), -1);
    store().setIntegerForKey("POLICY_VER", 20220101);
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int has no
    // plain literal.
    store().setIntegerForKey("negative", -2147483647 - 1);
    store().setStringForKey("AGREE_SAVETIME", "1700000000");
    store().setStringForKey("odd <key> & \"name\"", "<v>&\r\n  ");
    store().setStringForKey("empty", "");
    store().setBoolForKey("GDPR_AGREE", true);
    store().setBoolForKey("off", false);
    ASSERT_TRUE(store().flush());
    EXPECT_TRUE(std::filesystem::exists(temp.file("UserDefault.xml")));

    store().reload();
    EXPECT_EQ(store().getIntegerForKey("POLICY_VER"), 20220101);
    EXPECT_EQ(store().getIntegerForKey("negative"), -2147483647 - 1);
    EXPECT_EQ(store().getStringForKey("AGREE_SAVETIME"), "1700000000");
    EXPECT_EQ(store().getStringForKey("odd <key> & \"name\""), "<v>&\r\n  ");
    // A stored empty string wins over the default, and so does the stored false below; only an
    // absent key takes the default.
    EXPECT_EQ(store().getStringForKey("empty", "default"), "");
    EXPECT_TRUE(store().getBoolForKey("GDPR_AGREE"));
    EXPECT_FALSE(store().getBoolForKey("off", true));
    EXPECT_EQ(store().getStringForKey("absent", "default"), "default");

    // Until flush() nothing reaches the file.
    store().setIntegerForKey("POLICY_VER", 1);
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("POLICY_VER"), 20220101);
}

TEST_F(SettingsStoreTest, WrongTypesFallBackToTheDefault)
{
    // "12abc" starts with digits but must not be read as 12, and 99999999999 is past the int
    // maximum of 2147483647. Both give the caller's default, while the text itself stays readable
    // as a string.
    store().setStringForKey("text", "12abc");
    store().setStringForKey("huge", "99999999999");
    EXPECT_EQ(store().getIntegerForKey("text", 7), 7);
    EXPECT_EQ(store().getIntegerForKey("huge", 7), 7);
    EXPECT_TRUE(store().getBoolForKey("text", true));
    EXPECT_EQ(store().getStringForKey("text"), "12abc");
}

TEST_F(SettingsStoreTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty)
{
    auto& files = engine::FileUtils::getInstance();
    // The text breaks off inside the entry, after digits that a lenient reader could have returned
    // as 2022.
    const std::string broken = "<?xml version=\"1.0\"?><settings><entry key=\"POLICY_VER\">2022";
    ASSERT_TRUE(files.writeStringToFile(broken, temp.file("UserDefault.xml")));

    LogCapture log;
    // This first access loads the file: the fixture's reload ran before the file was written. The
    // log capture therefore has to be in place already.
    EXPECT_EQ(store().getIntegerForKey("POLICY_VER", -1), -1);
    EXPECT_TRUE(log.contains("UserDefault.xml.corrupt"));
    EXPECT_EQ(files.getStringFromFile(temp.file("UserDefault.xml.corrupt")).value_or(""), broken);
    EXPECT_FALSE(std::filesystem::exists(temp.file("UserDefault.xml")));

    // After the damaged file is set aside the store works as usual and can write a new file under
    // the old name.
    store().setIntegerForKey("POLICY_VER", 5);
    ASSERT_TRUE(store().flush());
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("POLICY_VER"), 5);
}

TEST_F(SettingsStoreTest, AFailedFlushReportsFailureAndKeepsTheOldFile)
{
    store().setIntegerForKey("CDN_CHKDAY", 7);
    ASSERT_TRUE(store().flush());
    std::string before = engine::FileUtils::getInstance().getStringFromFile(temp.file("UserDefault.xml")).value();

    // The writable directory moves to a folder that cannot exist (its parent is a file).
    engine::FileUtils::getInstance().writeStringToFile("x", temp.file("plainfile"));
    engine::FileUtils::getInstance().setWritablePath(temp.file("plainfile/sub"));
    store().setIntegerForKey("CDN_CHKDAY", 8);
    EXPECT_FALSE(store().flush());
    // The writable path is global state, so it goes back before the fixture's last reload.
    engine::FileUtils::getInstance().setWritablePath(temp.path());
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(temp.file("UserDefault.xml")).value(), before);
}

TEST_F(SettingsStoreTest, AFileOverTheSizeCapIsKeptAsideUnread)
{
    // A valid settings document, only far too large.
    std::string huge = "<?xml version=\"1.0\"?><settings><entry key=\"POLICY_VER\">7</entry><entry key=\"pad\">";
    // The padding alone is as long as the cap, so with the markup around it the file exceeds the
    // limit whatever its value. The XML is well formed, which leaves size as the only reason to
    // refuse it.
    huge.append(engine::FileUtils::kMaxFileBytes, 'x');
    huge += "</entry></settings>";
    {
        // The inner scope closes the stream, so all bytes are on disk before the store looks.
        std::ofstream out(temp.file("UserDefault.xml"), std::ios::binary);
        out << huge;
    }
    LogCapture log;
    // Getting -1 and not 7 shows that the entry was never taken from the file.
    EXPECT_EQ(store().getIntegerForKey("POLICY_VER", -1), -1);
    EXPECT_TRUE(log.contains("larger than"));
    EXPECT_TRUE(std::filesystem::exists(temp.file("UserDefault.xml.corrupt")));
    EXPECT_FALSE(std::filesystem::exists(temp.file("UserDefault.xml")));
}
