/*
 * Exercises FileUtils against real files in a temporary folder, from name lookup to atomic saves
 * and the clearing of leftover temporaries. Files are mostly planted with plain streams, then
 * FileUtils is called and both its answer and the folder's contents are checked, so a half-done
 * write or a forgotten temporary shows up. FileUtils is one shared instance, and the tests that
 * change search paths use a fixture that puts the old ones back. Some tests also change
 * process-wide state, such as the current directory or the file size limit, and restore it before
 * they check results.
 */
#include "engine/FileUtils.h"
#include "tests/engine/services/TempFolder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::FileUtils;
using servicestest::LogCapture;
using servicestest::TempFolder;

namespace {

void writePlain(const std::string& path, const std::string& contents)
{
    // An ofstream does not create folders, so the parents have to exist first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller goes on.
    std::ofstream(path, std::ios::binary) << contents;
}

// Counts direct children only, folders included; the contents of a subfolder do not add to the
// number.
size_t entriesIn(const std::string& folder)
{
    size_t n = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

class SearchPathTest : public ::testing::Test {
protected:
    // The search paths live in the shared instance and would otherwise leak into whichever test
    // runs next.
    void SetUp() override { saved = FileUtils::getInstance().getSearchPaths(); }
    void TearDown() override { FileUtils::getInstance().setSearchPaths(saved); }
    std::vector<std::string> saved;
    TempFolder temp;
};

} // namespace

TEST_F(SearchPathTest, FirstFolderThatHasTheNameWins)
{
    auto& files = FileUtils::getInstance();
    writePlain(temp.file("a/sound/03.ogg"), "from a");
    writePlain(temp.file("b/sound/03.ogg"), "from b");
    writePlain(temp.file("b/only_b.txt"), "b");
    files.setSearchPaths({ temp.file("a"), temp.file("b") });

    EXPECT_EQ(files.fullPathForFilename("sound/03.ogg"), temp.file("a/sound/03.ogg"));
    EXPECT_EQ(files.getStringFromFile("sound/03.ogg").value_or(""), "from a");
    EXPECT_EQ(files.fullPathForFilename("only_b.txt"), temp.file("b/only_b.txt"));
    EXPECT_EQ(files.fullPathForFilename("missing.png"), "");
    EXPECT_FALSE(files.getStringFromFile("missing.png"));

    // The same name now has to resolve to b although it was already looked up in a, so an earlier
    // answer must not outlive a change of the search paths.
    files.addSearchPathFront(temp.file("b"));
    EXPECT_EQ(files.fullPathForFilename("sound/03.ogg"), temp.file("b/sound/03.ogg"));

    // Absolute paths are taken as they are; a folder is not a file.
    EXPECT_TRUE(files.isFileExist(temp.file("b/only_b.txt")));
    EXPECT_TRUE(files.isFileExist("only_b.txt"));
    EXPECT_FALSE(files.isFileExist(temp.file("b")));
}

TEST_F(SearchPathTest, NamesThatClimbOutOfTheirFolderAreRefused)
{
    auto& files = FileUtils::getInstance();
    writePlain(temp.file("secret.txt"), "secret");
    writePlain(temp.file("assets/ok.txt"), "ok");
    files.setSearchPaths({ temp.file("assets") });

    LogCapture log;
    EXPECT_EQ(files.fullPathForFilename("../secret.txt"), "");
    // From assets, "sub/.." leads back to assets and the second ".." up to the folder holding
    // secret.txt, so checking only for a leading ".." would miss this one.
    EXPECT_FALSE(files.getStringFromFile("sub/../../secret.txt"));
    EXPECT_TRUE(log.contains("refused asset name ../secret.txt"));
    // Writes and removals by relative name stay inside the writable directory too.
    EXPECT_FALSE(files.writeStringToFile("x", "../escape.txt"));
    // This name would resolve to secret.txt without ever leaving its starting folder; it is
    // refused all the same, because a ".." part is not accepted anywhere in a name.
    EXPECT_FALSE(files.removeFile("assets/../secret.txt"));
    EXPECT_TRUE(std::filesystem::exists(temp.file("secret.txt")));
    EXPECT_FALSE(std::filesystem::exists(temp.file("../escape.txt")));
}

// The first flag is for a name that may contain folders, the second for a single file name, so
// "card/card_0_0.png" passes only the first. Only a whole part of "." or ".." is refused: "...png"
// merely starts with dots and passes both. Empty names, empty parts as in "a//b", absolute paths
// and the backslash example fail both.
TEST(FileNameTest, SafeNames)
{
    struct Case {
        const char* name;
        bool relative;
        bool fileName;
    };
    const Case cases[] = {
        { "icon.png", true, true },
        { "card/card_0_0.png", true, false },
        { "..", false, false },
        { "a/../b", false, false },
        { "./a", false, false },
        { "/etc/passwd", false, false },
        { "a//b", false, false },
        { "a\\..\\b", false, false },
        { "", false, false },
        { "...png", true, true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileUtils::isSafeRelativeName(c.name), c.relative) << c.name;
        EXPECT_EQ(FileUtils::isSafeFileName(c.name), c.fileName) << c.name;
    }
}

TEST(WritableTest, CreatedOnDemandWithParentsAndEndsInSlash)
{
    TempFolder temp;
    auto& files = FileUtils::getInstance();
    // Given without a trailing slash; the getter must add it, so that callers can append a name
    // directly.
    files.setWritablePath(temp.file("deep/er/data"));
    EXPECT_EQ(files.getWritablePath(), temp.file("deep/er/data/"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.file("deep/er/data")));

    // Relative names land in the writable directory; binary contents survive.
    const std::string binary("\0\x01\xff\r\n", 5);
    // The explicit length of 5 keeps the leading zero byte, at which a plain C string would end
    // and leave nothing to test.
    ASSERT_TRUE(files.writeStringToFile(binary, "picture.bin"));
    EXPECT_EQ(files.getStringFromFile(temp.file("deep/er/data/picture.bin")).value_or(""), binary);
    EXPECT_TRUE(files.removeFile("picture.bin"));
    EXPECT_FALSE(files.removeFile("picture.bin"));
}

TEST(AtomicWriteTest, ReplacesTheWholeFileAndLeavesNoTemporary)
{
    TempFolder temp;
    auto& files = FileUtils::getInstance();
    std::string path = temp.file("etcGameData.txt");
    ASSERT_TRUE(files.writeStringToFile(std::string(10000, 'a'), path));
    // Five bytes over ten thousand: writing in place without truncating would leave 9995 old bytes
    // behind the new ones.
    ASSERT_TRUE(files.writeStringToFile("short", path));
    EXPECT_EQ(files.getStringFromFile(path).value_or(""), "short");
    EXPECT_EQ(entriesIn(temp.path()), 1u);
}

// A folder where a file goes would fail every write there: an empty one is removed, one holding files moved
// aside; one that cannot move fails the write, said once, and leaves nothing behind.
TEST(AtomicWriteTest, AFolderInTheWayIsClearedOrTheWriteFailsSayingSoOnce)
{
    TempFolder temp;
    auto& files = FileUtils::getInstance();
    std::filesystem::create_directories(temp.file("empty"));
    writePlain(temp.file("holding/inside.txt"), "kept");
    for (const char* name : { "empty", "holding" }) {
        EXPECT_TRUE(files.writeStringToFile("new", temp.file(name))) << name;
        EXPECT_EQ(files.getStringFromFile(temp.file(name)).value_or(""), "new") << name;
    }
    // An empty folder has nothing worth keeping, so it is removed and not moved to a .corrupt
    // name.
    EXPECT_FALSE(std::filesystem::exists(temp.file("empty.corrupt")));
    EXPECT_EQ(files.getStringFromFile(temp.file("holding.corrupt/inside.txt")).value_or(""), "kept");
    // The same through a rename into place.
    writePlain(temp.file("renamed/inside.txt"), "kept");
    ASSERT_TRUE(files.writeStringToFile("staged", temp.file("staged")));
    EXPECT_TRUE(files.renameFile(temp.file("staged"), temp.file("renamed")));
    EXPECT_EQ(files.getStringFromFile(temp.file("renamed")).value_or(""), "staged");

    // Every name to keep it aside taken: the folder stays, the write fails, the log says so once.
    writePlain(temp.file("blocked/inside.txt"), "kept");
    // Takes ten names, "blocked.corrupt" for n = 0 and then "blocked.corrupt1" to
    // "blocked.corrupt9".
    for (int n = 0; n < 10; ++n)
        writePlain(temp.file("blocked.corrupt" + (n ? std::to_string(n) : "")), "older");
    // Counted after all the set-up, so that a temporary left by either failed write below would
    // change the number.
    const size_t entries = entriesIn(temp.path());
    LogCapture log;
    EXPECT_FALSE(files.writeStringToFile("new", temp.file("blocked")));
    EXPECT_TRUE(log.contains("stops the saves"));
    // A fresh capture for the second attempt: it must fail as before, but without logging the
    // folder again.
    LogCapture again;
    EXPECT_FALSE(files.writeStringToFile("new", temp.file("blocked")));
    EXPECT_FALSE(again.contains("blocked"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.file("blocked")));
    EXPECT_EQ(entriesIn(temp.path()), entries); // no temporary left

    // No such folder: nothing is created, the call reports failure.
    EXPECT_FALSE(files.writeStringToFile("new", temp.file("nowhere/file.txt")));
    EXPECT_FALSE(std::filesystem::exists(temp.file("nowhere")));
}

TEST(AtomicWriteTest, DiskFullHalfwayKeepsTheOldFileWhole)
{
    TempFolder temp;
    auto& files = FileUtils::getInstance();
    std::string path = temp.file("savedGameData.txt");
    const std::string old = "<plist>old records</plist>";
    ASSERT_TRUE(files.writeStringToFile(old, path));

    // A file size limit makes the write stop part way, as a full disk would.
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write call fail with an error that the code under test can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; with the hard limit untouched, an unprivileged process may
    // raise it again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // At most 4096 of the 100000 bytes fit in the file. The result is kept in a variable and
    // checked once the limit is lifted, since the limit covers every file this process writes,
    // including any test report.
    bool written = files.writeStringToFile(std::string(100000, 'n'), path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(files.getStringFromFile(path).value_or(""), old);
    EXPECT_EQ(entriesIn(temp.path()), 1u);
}

TEST_F(SearchPathTest, AFileFoundInARelativeFolderIsReadFromThere)
{
    auto& files = FileUtils::getInstance();
    writePlain(temp.file("mine/stageinfotxt/stagedata.txt"), "1,0,5\n");
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    // Relative folders are resolved against the current directory at the time they are set, which
    // is the temporary folder here.
    files.setSearchPaths({ "mine" });
    // Comes down to the temporary folder itself, although "other" does not exist. It is searched
    // first but has no stageinfotxt, so the lookup has to go on to "mine".
    files.addSearchPathFront("./other/..");
    std::filesystem::current_path("/"); // the folders stay where they were given
    std::string found = files.fullPathForFilename("stageinfotxt/stagedata.txt");
    auto text = files.getStringFromFile(found);
    std::filesystem::current_path(before);
    EXPECT_EQ(found, temp.file("mine/stageinfotxt/stagedata.txt"));
    EXPECT_EQ(text.value_or(""), "1,0,5\n");
}

TEST(FileSizeCapTest, NothingOverTheCapIsReadOrWritten)
{
    TempFolder temp;
    auto& files = FileUtils::getInstance();
    // Exactly at the cap is still allowed; one byte more is refused, for writing and for reading.
    const std::string atCap(FileUtils::kMaxFileBytes, 'a');
    ASSERT_TRUE(files.writeStringToFile(atCap, temp.file("fits.txt")));
    EXPECT_EQ(files.getStringFromFile(temp.file("fits.txt")).value_or("").size(), atCap.size());

    LogCapture log;
    EXPECT_FALSE(files.writeStringToFile(atCap + "b", temp.file("fits.txt")));
    // The refused write must leave the earlier file as it was, not cut short or emptied.
    EXPECT_EQ(std::filesystem::file_size(temp.file("fits.txt")), atCap.size());
    // Planted with a plain stream, because FileUtils itself would refuse to write a file this
    // large.
    writePlain(temp.file("huge.txt"), atCap + "b");
    EXPECT_FALSE(files.getStringFromFile(temp.file("huge.txt")));
    EXPECT_TRUE(log.contains("larger than"));
}

TEST(StaleTemporaryTest, OnlyTheFilesOfProcessesGoneAreRemoved)
{
    TempFolder temp;
    auto& files = FileUtils::getInstance();
    // Gives a process id that belonged to a real process and no longer does. The child leaves
    // through _exit so that it does not flush buffers or run exit handlers copied from the parent.
    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    // Until it is waited for, an ended child remains as a zombie and its id still counts as in
    // use.
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    const std::string alive = std::to_string(getppid()); // the process that started this test still runs
    const std::string own = std::to_string(getpid());     // an earlier process that had this pid

    // Near misses of name.tmp<pid>.<number>: no ".tmp" part with a pid, a letter within the pid,
    // nothing before ".tmp", no final number, no pid.
    const char* kept[] = { "etcGameData.txt", "notes.tmp.txt", "x.tmp12a.3", ".tmp5.1", "y.tmp5.", "z.tmp.4" };
    for (const char* name : kept)
        writePlain(temp.file(name), "keep");
    writePlain(temp.file("SaveUndo.plist.tmp" + alive + ".0"), "in flight elsewhere");
    writePlain(temp.file("SaveUndo.plist.tmp" + dead + ".7"), "stale");
    writePlain(temp.file("UserDefault.xml.tmp" + dead + ".12"), "stale");
    writePlain(temp.file("etcGameData.txt.tmp" + own + ".0"), "stale");
    std::filesystem::create_directories(temp.file("folder.tmp" + dead + ".1"));

    // Two files of the ended process and one with this process's own id. The folder has a matching
    // name but is not a file, so it stays.
    EXPECT_EQ(files.removeStaleTemporaryFiles(), 3);
    for (const char* name : kept)
        EXPECT_TRUE(std::filesystem::exists(temp.file(name))) << name;
    EXPECT_TRUE(std::filesystem::exists(temp.file("SaveUndo.plist.tmp" + alive + ".0")));
    EXPECT_TRUE(std::filesystem::exists(temp.file("folder.tmp" + dead + ".1")));
    // The six near misses, the file of the running parent and the folder: eight entries.
    EXPECT_EQ(entriesIn(temp.path()), std::size(kept) + 2);
}
