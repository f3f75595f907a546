#include "CatalogueFixture.h"

#include "engine/ImageDecoder.h"
#include "engine/Log.h"
#include "tests/support/HugePictures.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {

using CatalogueTest = CatalogueFixture;

TEST_F(CatalogueTest, TwelveUsableEntriesMakeItReadyElevenNever)
{
    // An entry without an id or an icon does not count.
    std::vector<Entry> entries = apps(11);
    // The word "empty" as an id counts as no id, like the empty string below. Fourteen entries are
    // served and eleven remain, one short of ready.
    entries.push_back({"empty"});
    entries.push_back({""});
    entries.push_back({kOwnApp}); // the game itself is never promoted
    serve(entries);
    moreset();
    EXPECT_EQ(listedIds().size(), 11u);
    EXPECT_FALSE(more()->m_bReady);
    // Asked twice because the first check after a start follows its own rule (start flag and
    // rate); neither answer may be yes while the catalogue is not ready.
    EXPECT_FALSE(more()->isMoreViewOk());
    EXPECT_FALSE(more()->isMoreViewOk());

    serve(apps(12));
    moreset();
    EXPECT_TRUE(more()->m_bReady);
    EXPECT_TRUE(std::filesystem::exists(data("com.velmora.app12.png")));
    EXPECT_TRUE(std::filesystem::exists(data("bg_col.png")));
    EXPECT_FALSE(std::filesystem::exists(data("bg_row.png"))); // the other screen kind's background
}

TEST_F(CatalogueTest, TwentyEntriesShowTwelveInAFreshOrderEachTime)
{
    const auto entries = apps(20);
    serve(entries);
    moreset();
    ASSERT_TRUE(more()->m_bReady);
    std::set<std::vector<std::string>> orders;
    for (int i = 0; i < 5; ++i) {
        _IconInfo icons[MoreManager::kShownIcons];
        _MoreEtcImgInfo pictures;
        more()->getIconlist(icons, pictures);
        std::vector<std::string> ids;
        for (const auto& icon : icons) {
            EXPECT_TRUE(std::filesystem::exists(icon.location)) << icon.location;
            ids.push_back(icon.appId);
        }
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 12u);
        EXPECT_EQ(pictures.path[MoreManager::ePicture_Start], data("start.png"));
        orders.insert(ids);
    }
    // Five equal draws by chance are practically ruled out: twelve icons alone can be ordered in
    // 12!, about 479 million, ways.
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(CatalogueTest, TheDenyListStopsOnlyTheAppsItNames)
{
    // Ids in the list are separated by | and compared without regard to case. A denied app must
    // not request a single picture.
    serve(apps(12), "com.other|COM.VELMORA.TARNWELL");
    moreset();
    EXPECT_FALSE(more()->m_bReady);
    EXPECT_EQ(pictureHits(apps(12)), 0);

    // The game's own id is only a prefix of tarnwell2, so this list must not stop it: whole ids
    // are compared.
    serve(apps(12), "com.other|com.velmora.tarnwell2");
    moreset();
    EXPECT_TRUE(more()->m_bReady);
}

TEST_F(CatalogueTest, CountriesChooseTheEntries)
{
    const std::vector<Entry> entries = {
        {"open"},
        {"open.too", "EMPTY", ""},
        {"allow.de", "FR|DE"},
        {"allow.deu", "deu"},
        {"deny.de", "all", "de"},
        {"deny.us", "empty", "US|GB"},
        {"allow.us.deny.de", "us", "de"}, // an allow list is not checked against the deny list
    };
    struct Case {
        std::string country;
        std::vector<std::string> taken;
    };
    // Without a country only unrestricted entries pass, so even deny.de is left out. For "de", the
    // deu list matches, deny.us passes, and allow.us.deny.de fails on its allow list. DE-at has to
    // give the same result as de.
    const Case cases[] = {
        {"", {"open", "open.too"}},
        {"de", {"open", "open.too", "allow.de", "allow.deu", "deny.us"}},
        {"DE-at", {"open", "open.too", "allow.de", "allow.deu", "deny.us"}},
        {"us", {"open", "open.too", "deny.de", "allow.us.deny.de"}},
        {"kr", {"open", "open.too", "deny.de", "deny.us"}},
    };
    serve(entries);
    // There is no relaunch between the countries, so each moreset has to rebuild the list; entries
    // left from the country before would break the comparison.
    for (const Case& c : cases) {
        moreset(c.country);
        EXPECT_EQ(listedIds(), c.taken) << c.country;
    }
}

TEST_F(CatalogueTest, ASecondStartWithEverythingCachedFetchesOnlyTheDocuments)
{
    const auto entries = apps(14);
    serve(entries);
    moreset();
    ASSERT_TRUE(more()->m_bReady);
    const int pictures = pictureHits(entries);
    EXPECT_EQ(pictures, 6 + 14);

    relaunch();
    // Readiness lives in memory and is lost with the relaunch, while the pictures stay on disk.
    // The documents are fetched again at the second start.
    EXPECT_FALSE(more()->m_bReady);
    moreset();
    EXPECT_TRUE(more()->m_bReady);
    EXPECT_EQ(pictureHits(entries), pictures);
    EXPECT_EQ(m_server.hits("/moregame/main.json"), 2);
    EXPECT_EQ(m_server.hits("/moregame/cards.json"), 2);
}

TEST_F(CatalogueTest, APictureThatDoesNotDecodeIsDeleted)
{
    const auto entries = apps(12);
    serve(entries, "empty", 100, {"com.velmora.app3"});
    moreset();
    EXPECT_FALSE(more()->m_bReady);
    EXPECT_FALSE(std::filesystem::exists(data("com.velmora.app3.png")));
    EXPECT_TRUE(std::filesystem::exists(data("com.velmora.app4.png")));

    // A picture cut short reads as one from its header, but only a whole decode shows it is not.
    serve(entries);
    m_server.setRoute("/img/com.velmora.app3.png", {200, picture("icon03.png").substr(0, 120)});
    moreset();
    EXPECT_FALSE(more()->m_bReady);
    EXPECT_FALSE(std::filesystem::exists(data("com.velmora.app3.png")));

    // Mended on the server: the next start downloads it again and is ready.
    serve(entries);
    moreset();
    EXPECT_TRUE(more()->m_bReady);
    EXPECT_EQ(m_server.hits("/img/com.velmora.app3.png"), 3);
    EXPECT_EQ(m_server.hits("/img/com.velmora.app4.png"), 1);

    serve(entries, "empty", 100, {"more"});
    std::filesystem::remove(data("more.png"));
    moreset();
    EXPECT_FALSE(more()->m_bReady);
    EXPECT_FALSE(std::filesystem::exists(data("more.png")));
}

// A small download claiming an enormous picture is refused from its header, never decoded, and deleted.
TEST_F(CatalogueTest, APictureClaimingTooManyPixelsIsDeletedUndecoded)
{
    const auto entries = apps(12);
    for (const std::string& claim : {huge_pictures::png(20000, 20000), huge_pictures::webpCanvas(20000, 20000)}) {
        serve(entries);
        m_server.setRoute("/img/com.velmora.app5.png", {200, claim});
        const uint64_t decodes = engine::ImageDecoder::decodesStarted();
        moreset();
        EXPECT_FALSE(more()->m_bReady);
        EXPECT_FALSE(std::filesystem::exists(data("com.velmora.app5.png")));
        EXPECT_TRUE(std::filesystem::exists(data("com.velmora.app6.png")));
        // The check decodes every other picture and icon, this one never.
        EXPECT_EQ(engine::ImageDecoder::decodesStarted() - decodes, uint64_t(MoreManager::kPictureCount + 11));
    }
}

TEST_F(CatalogueTest, UnsafeFileNamesAreRefused)
{
    struct Case {
        std::string address;
        std::string name;
    };
    // The name is what follows the last slash, and an empty result means refused. A leading dot, a
    // backslash, a control character or a question mark refuses it. The longest accepted name has
    // 128 characters: 124 letters plus ".png"; 125 letters make 129.
    const Case cases[] = {
        {"http://h/img/icon.png", "icon.png"},
        {"icon.webp", "icon.webp"},
        {"http://h/img/", ""},
        {"http://h/img/.png", ""},
        {"http://h/img/.hidden.png", ""},
        {"http://h/img/..png", ""},
        {"http://h/img/a\\..\\b.png", ""},
        {"http://h/img/a\x01.png", ""},
        {"http://h/img/ic?on.png", ""},
        {"http://h/img/" + std::string(124, 'a') + ".png", std::string(124, 'a') + ".png"},
        {"http://h/img/" + std::string(125, 'a') + ".png", ""},
        {"http://h/img/" + std::string(300, 'a') + ".png", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoreManager::downloadFileName(c.address), c.name) << c.address;

    // The entry is skipped and logged; the others are kept and nothing is written outside.
    std::vector<Entry> entries = apps(12);
    entries.push_back({"bad.one", "all", "empty", m_server.url("/img/..")});
    entries.push_back({"bad.two", "all", "empty", m_server.url("/img/%2e%2e%2fescape\\x")});
    // A name no file system takes: its picture would never arrive.
    const std::string longName(300, 'n');
    entries.push_back({"bad.three", "all", "empty", m_server.url("/img/" + longName)});
    serve(entries);
    // A real picture waits at the long address, so the refusal must come from the name and not
    // from a failed download.
    m_server.setRoute("/img/" + longName + ".png", {200, picture("icon01.png")});
    int logged = 0;
    const int watch = engine::Log::addObserver([&logged](const std::string& line) {
        logged += line.find("no usable file name") != std::string::npos;
    });
    moreset();
    // The observer holds a reference to the local counter, so it must be removed before the test
    // returns.
    engine::Log::removeObserver(watch);
    EXPECT_EQ(logged, 3);
    EXPECT_TRUE(more()->m_bReady);
    EXPECT_EQ(listedIds().size(), 12u);
    EXPECT_EQ(m_server.hits("/img/...png"), 0);
    // A name that climbed out of the data folder by one level would leave its file here.
    for (const auto& item : std::filesystem::directory_iterator(m_dir))
        EXPECT_TRUE(item.path().filename() == "data") << item.path();
}

// A catalogue of hundreds: the first 64 entries that suit this device are taken, and only their icons fetched.
TEST_F(CatalogueTest, AtMost64EntriesAreTakenAndOnlyTheirIconsFetched)
{
    // Suitable and unsuitable entries alternate, so app64 is the 127th entry in the document. A
    // limit that counted unsuitable entries too would stop at app32.
    std::vector<Entry> entries;
    for (const Entry& e : apps(200)) {
        entries.push_back(e);
        entries.push_back({"jp." + e.id, "jp"}); // not for this country
    }
    serve(entries);
    // Most icons are there from an earlier start, which keeps the downloads few.
    std::filesystem::create_directories(data(""));
    // Sixty of the 64 icons are already on disk, which leaves exactly app61 to app64 to download.
    for (const Entry& e : apps(60))
        std::ofstream(data(e.id + ".png"), std::ios::binary) << picture("icon01.png");
    moreset();
    ASSERT_TRUE(more()->m_bReady);
    std::vector<std::string> expected;
    for (const Entry& e : apps(64))
        expected.push_back(e.id);
    EXPECT_EQ(listedIds(), expected);
    std::vector<std::string> fetched;
    for (const Entry& e : entries)
        if (m_server.hits("/img/" + e.id + ".png"))
            fetched.push_back(e.id);
    EXPECT_EQ(fetched, (std::vector<std::string>{"com.velmora.app61", "com.velmora.app62", "com.velmora.app63",
                                                 "com.velmora.app64"}));
}

// Entries in a folder of /proc (the process's open files, its threads).
size_t entriesIn(const char* folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

// Connections this process has open to a port of this machine (established or being made), from /proc/net/tcp.
int connectionsTo(int port)
{
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line); // the heading
    int count = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        const size_t colon = remote.find(':');
        if (colon != std::string::npos && std::stoi(remote.substr(colon + 1), nullptr, 16) == port &&
            (state == "01" || state == "02"))
            ++count;
    }
    return count;
}

// A host that announces the catalogue every frame, to a server that is slow to answer: only the last load is
// under way, and the client talks to one host over a few connections whatever the catalogue lists.
TEST_F(CatalogueTest, ANewLoadStopsTheOldOneAndConnectionsStayFew)
{
    m_delay = 1500;
    serve(apps(30));
    const size_t files = entriesIn("/proc/self/fd"), threads = entriesIn("/proc/self/task");
    for (int i = 0; i < 1000; ++i) {
        MoreManager::NativeMoreSet("AOS_PACKAGE", "png", "us", kOwnApp, "x", 1, 0);
        if (i % 100 == 0)
            m_runner->advanceFrames(1);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < until) {
        m_runner->advanceFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const int port = std::stoi(m_server.base().substr(m_server.base().rfind(':') + 1));
    EXPECT_LE(connectionsTo(port), 1) << "only the last load's first document";
    // The server's side of the stopped transfers may still be open in this process while it sleeps over them.
    EXPECT_LE(entriesIn("/proc/self/fd"), files + 100);
    // The in-process server's workers come and go with the stopped transfers (more of them on a slow, emulated
    // machine); a thread per load would be a thousand.
    EXPECT_LE(entriesIn("/proc/self/task"), threads + 16);

    // The stopped answers run out on the server's side before its count starts again: none under way for a
    // while, not only for a moment between two of them (a loaded machine's server takes long to work through).
    const auto drained = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (auto quietSince = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() < drained;) {
        if (m_server.atOnce() > 0)
            quietSince = std::chrono::steady_clock::now();
        else if (std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(300))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_server.resetMostAtOnce();
    m_delay = 300;
    serve(apps(30));
    settleNetwork();
    EXPECT_TRUE(more()->m_bReady);
    EXPECT_LE(m_server.mostAtOnce(), int(engine::HttpClient::kConnectionsPerHost));
    EXPECT_EQ(m_server.hits("/img/com.velmora.app30.png"), 1);
}

TEST_F(CatalogueTest, TheFirstCheckFollowsTheStartFlagAndTheRate)
{
    serve(apps(12));
    moreset("us", 1); // no popup at start
    ASSERT_TRUE(more()->m_bReady);
    EXPECT_FALSE(more()->isMoreViewOk());
    EXPECT_TRUE(more()->isMoreViewOk());

    // Another moreset makes the next check a first one again. Rates of 100 and 0 fix its answer to
    // yes and no, so the test does not depend on chance.
    moreset("us", 0);
    EXPECT_TRUE(more()->isMoreViewOk());

    serve(apps(12), "empty", 0);
    moreset("us", 0);
    EXPECT_FALSE(more()->isMoreViewOk());
    EXPECT_TRUE(more()->isMoreViewOk());
}

TEST_F(CatalogueTest, TheEntryPointTakesOnlyKnownPlatformsAndTypes)
{
    serve(apps(12));
    // Each line has one fault: the platform in the wrong case, an unknown picture type, no app id,
    // or "-" in place of x. None may start a request.
    for (const char* line : {"moreset IOS_APPID png us com.velmora.Tarnwell x 1 0",
                             "moreset AOS_PACKAGE jpg us com.velmora.Tarnwell x 1 0",
                             "moreset AOS_PACKAGE png us - x 1 0", "moreset AOS_PACKAGE png us com.velmora.Tarnwell - 1 0"})
        run({line});
    EXPECT_FALSE(engine::HttpClient::getInstance().hasPending());
    EXPECT_EQ(m_server.hits("/moregame/main.json"), 0);

    // iOS reads its own ids; the screen integer picks the background.
    run({"moreset iOS_APPID webp - com.velmora.Tarnwell x 0 0"});
    settleNetwork();
    EXPECT_EQ(more()->m_tOs, eVELM_OS_iOS);
    EXPECT_EQ(more()->m_tScreen, eVELM_SCREEN_Row);
    EXPECT_EQ(more()->m_sExtension, ".webp");
    // serve() sets up .png routes only, so this counts the request for the .webp address, not a
    // picture that arrived.
    EXPECT_EQ(m_server.hits("/img/bg_row.webp"), 1);
    ASSERT_FALSE(more()->m_aIconList.empty());
    EXPECT_EQ(more()->m_aIconList[0].appId, "idcom.velmora.app1");
}

// libcurl and the TLS libraries under it come with the first transfer: a game settled at its main menu has none of
// them mapped, and the catalogue's first load brings them and works. Run in a fresh process, where nothing fetched
// before; its checks end it with a code and say why on standard error.
TEST_F(CatalogueTest, TheHttpStackIsMappedOnlyOnceTheFirstLoadStarts)
{
    auto httpStackMapped = [] {
        std::ifstream maps("/proc/self/maps");
        for (std::string line; std::getline(maps, line);) {
            if (line.find("/libcurl.so") != std::string::npos || line.find("/libspider-http.so") != std::string::npos)
                return true;
        }
        return false;
    };
    auto fail = [](const char* why) {
        std::fprintf(stderr, "%s\n", why);
        std::exit(1);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            launchToMainMenu();
            run({"wait 3"});
            if (sceneName() != "MainMenuScene")
                fail("not at the main menu");
            if (httpStackMapped())
                fail("the HTTP stack is mapped at the settled main menu");
            serve(apps(12));
            moreset();
            if (!more()->m_bReady)
                fail("the catalogue did not load");
            if (!httpStackMapped())
                fail("the catalogue loaded without the HTTP module");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(CatalogueDocuments, UnreadableOrOddDocumentsAreHarmless)
{
    // Three thousand open brackets must end in an empty address, not in an exception or an
    // exhausted stack.
    EXPECT_EQ(MoreManager::categoryAddress("{\"APPS\": " + std::string(3000, '[') + "}", "a"), "");
    for (const char* text : {"", "[]", "{", "{\"APPS\": 3}", "{\"APPS\": {\"a\": 3}, \"CATEGORYS\": []}",
                             "{\"APPS\": {\"a\": \"c\"}, \"CATEGORYS\": {\"c\": \"NONE\"}}"})
        EXPECT_EQ(MoreManager::categoryAddress(text, "a"), "") << text;
    EXPECT_EQ(MoreManager::categoryAddress("{\"APPS\": {\"A\": \"c\"}, \"CATEGORYS\": {\"c\": \"http://x/c.json\"}}", "a"),
              "http://x/c.json");

    MoreManager::Device device;
    device.ownAppId = "a";
    device.country = "de";
    // Returning no category is as good as returning one without entries. If there is one, a RATE
    // that is absent or not a number becomes 10.
    for (const char* text : {"", "7", "{\"PACKAGE\": 3}", "{\"RATE\": \"x\", \"PACKAGE\": [1, null, {\"IMG_URL\": 2}]}"}) {
        auto category = MoreManager::parseCategory(text, device);
        if (category) {
            EXPECT_TRUE(category->entries.empty()) << text;
            EXPECT_EQ(category->rate, 10) << text;
        }
    }
    std::vector<std::string> pieces;
    // Empty pieces between separators are kept and blanks are not trimmed, so positions in the
    // result match those in the text.
    MoreManager::parse(pieces, "a||b| ", '|');
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "", "b", " "}));
}

} // namespace
