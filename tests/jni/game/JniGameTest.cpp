// The phone library as a phone host uses it: a Java host of our own loads libspider_jni.so into a real JVM,
// starts the whole game with the headless backend and drives it through the library's entry points. This
// program links no game code: everything it sees comes through the host's static methods.
#include "JvmStart.h"

#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        g_env = startJvm(SPIDER_JNI_GAME_CLASSES, &g_vm);
        ASSERT_NE(g_env, nullptr);
    }
};

const auto* const g_jvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

constexpr const char* kActivity = "com/velmora/Tarnwell/Tarnwell";
constexpr const char* kBridge = "com/velmora/Tarnwell/NetworkJNI";
constexpr const char* kMore = "com/velmora/util/MoreManager";

jstring text(const std::string& s) { return g_env->NewStringUTF(s.c_str()); }

std::string utf8(jstring s)
{
    const char* chars = g_env->GetStringUTFChars(s, nullptr);
    std::string out(chars ? chars : "");
    g_env->ReleaseStringUTFChars(s, chars);
    return out;
}

// Calls a static method of the host's classes; the result as a jvalue (z for booleans, i for ints).
jvalue call(const char* cls, const char* method, const char* signature, std::vector<jvalue> args = {})
{
    jvalue result{};
    jclass c = g_env->FindClass(cls);
    EXPECT_NE(c, nullptr) << cls;
    if (!c)
        return result;
    jmethodID id = g_env->GetStaticMethodID(c, method, signature);
    EXPECT_NE(id, nullptr) << method;
    const std::string sig(signature);
    const char kind = sig.back();
    if (kind == 'Z')
        result.z = g_env->CallStaticBooleanMethodA(c, id, args.data());
    else if (kind == 'I')
        result.i = g_env->CallStaticIntMethodA(c, id, args.data());
    else if (kind == 'V')
        g_env->CallStaticVoidMethodA(c, id, args.data());
    else
        result.l = g_env->CallStaticObjectMethodA(c, id, args.data());
    if (g_env->ExceptionCheck()) {
        g_env->ExceptionDescribe();
        g_env->ExceptionClear();
        ADD_FAILURE() << method << " threw";
    }
    g_env->DeleteLocalRef(c);
    return result;
}

jvalue number(int i)
{
    jvalue v;
    v.i = i;
    return v;
}

jvalue floating(float f)
{
    jvalue v;
    v.f = f;
    return v;
}

// The lines a static String[] method of the host hands back.
std::vector<std::string> lines(const char* cls, const char* method)
{
    auto array = static_cast<jobjectArray>(call(cls, method, "()[Ljava/lang/String;").l);
    std::vector<std::string> out;
    for (jsize i = 0; array && i < g_env->GetArrayLength(array); ++i) {
        auto s = static_cast<jstring>(g_env->GetObjectArrayElement(array, i));
        out.push_back(utf8(s));
        g_env->DeleteLocalRef(s);
    }
    if (array)
        g_env->DeleteLocalRef(array);
    return out;
}

// What the host's bridge class received since the last take, without the start-up's save paths.
std::vector<std::string> takeCalls()
{
    std::vector<std::string> out = lines(kBridge, "takeCalls");
    out.erase(std::remove(out.begin(), out.end(), "doSaveGamePath"), out.end());
    return out;
}

bool contains(const std::vector<std::string>& all, const std::string& one)
{
    return std::find(all.begin(), all.end(), one) != all.end();
}

// The game's state, as the headless dump writes it, through a script run on the running game.
Json::Value dump(const std::filesystem::path& dir)
{
    const std::filesystem::path script = dir / "dump.txt";
    const std::filesystem::path out = dir / "dump.json";
    std::ofstream(script) << "dump " << out.string() << "\n";
    jvalue path;
    path.l = text(script.string());
    EXPECT_EQ(call(kActivity, "nativeRunScript", "(Ljava/lang/String;)I", {path}).i, 0);
    g_env->DeleteLocalRef(path.l);
    Json::Value root;
    std::ifstream in(out);
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, nullptr));
    return root;
}

// Every text node of a dumped node tree, with its box's width.
void texts(const Json::Value& node, std::vector<std::pair<std::string, double>>& out)
{
    if (node.isMember("text"))
        out.emplace_back(node["text"].asString(), node["box"][2].asDouble());
    for (const Json::Value& child : node["children"])
        texts(child, out);
}

// A memory figure of the process's status (VmHWM its peak, VmRSS its resident memory now), in KiB.
long memoryKiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    }
    return -1;
}

bool frames(int n) { return call(kActivity, "frames", "(I)Z", {number(n)}).z; }
int renderWhenAsked(int millis) { return call(kActivity, "renderWhenAsked", "(I)I", {number(millis)}).i; }
void touch(int phase, float x, float y)
{
    call(kActivity, "touchDesign", "(IFF)V", {number(phase), floating(x), floating(y)});
}
void tap(float x, float y) { call(kActivity, "tapDesign", "(FF)V", {floating(x), floating(y)}); }

// The game runs once a process; a second start in the same process is skipped (each test has its ctest run).
bool g_started = false;

// One picture the package answers with no bytes: missing, asked for once until a new GL context.
constexpr const char* kHollow = "menu/mainmenu_img_title.png";

// Packs the assets, starts the game headless with a script that runs past the one-second intro to the main menu.
bool startGame(const std::filesystem::path& dir)
{
    g_started = true;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path script = dir / "launch.txt";
    std::ofstream(script) << "wait 2\n";
    // The assets come from a zip of the assets folder, read by the host with java.util.zip; the fonts from a
    // folder it names.
    const std::filesystem::path zip = dir / "package.zip";
    jvalue hollow;
    hollow.l = text(kHollow);
    call(kActivity, "hollowAsset", "(Ljava/lang/String;)V", {hollow});
    g_env->DeleteLocalRef(hollow.l);
    jvalue pack[2];
    pack[0].l = text(SPIDER_ASSETS_DIR);
    pack[1].l = text(zip.string());
    call(kActivity, "packAssets", "(Ljava/lang/String;Ljava/lang/String;)V", {pack[0], pack[1]});
    jvalue start[5];
    start[0].l = text(SPIDER_JNI_LIBRARY);
    start[1].l = text(dir.string());
    start[2].l = text(script.string());
    start[3].l = text(zip.string());
    // A flat folder of font files, as a phone's system font folder is.
    start[4].l = text("/usr/share/fonts/truetype/liberation2");
    const char* signature =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z";
    const bool started = call(kActivity, "start", signature, {start[0], start[1], start[2], start[3], start[4]}).z;
    for (jvalue& v : pack)
        g_env->DeleteLocalRef(v.l);
    for (jvalue& v : start)
        g_env->DeleteLocalRef(v.l);
    return started;
}

TEST(JniGame, AJavaHostStartsTheWholeGameAndPlaysItThroughTheEntryPoints)
{
    ASSERT_NE(g_env, nullptr);
    if (g_started)
        GTEST_SKIP() << "the game already ran in this process";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("spider-jni-game-" + std::to_string(::getpid()));

    ASSERT_TRUE(startGame(dir));
    // The intro is built (122) and ticks (82, 81); the main menu reports its screen name, then is built (82).
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"doJniMessage 122 0 0", "doJniMessage 82 0 0",
                                                     "doJniMessage 81 0 0", "doAnalytics_ScreenName MAINMENU",
                                                     "doJniMessage 82 0 0"}));

    // The main menu's pictures came from the package.
    const std::vector<std::string> served = lines(kActivity, "takeAssetsServed");
    EXPECT_TRUE(contains(served, "menu/mainmenu_btn_classic.png"));
    EXPECT_EQ(std::count(served.begin(), served.end(), kHollow), 1);
    Json::Value menu = dump(dir);
    EXPECT_EQ(menu["scene"].asString(), "MainMenuScene");
    std::printf("JVM test process at the main menu: VmHWM %ld KiB\n", memoryKiB("VmHWM"));

    // The sound went to the host's players: the menu's music loops.
    const std::vector<std::string> sounds = lines(kActivity, "takeSounds");
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const std::string& line) {
        return line.rfind("musicPlay sound/", 0) == 0 && line.size() > 5 && line.substr(line.size() - 5) == " true";
    })) << ::testing::PrintToString(sounds);

    // A host's clock gone wrong: each frame returns (a looping animation runs on the menu) and the game runs on.
    for (float step : {std::nanf(""), INFINITY, -INFINITY, 1e30f, -1e30f, 1e6f, 10.0f})
        EXPECT_TRUE(call(kActivity, "nativeFrame", "(F)Z", {floating(step)}).z) << step;
    EXPECT_NEAR(dump(dir)["time"].asDouble(), menu["time"].asDouble() + 0.25, 1e-3);

    // The host's start made a GL context after the launch: the menu built again asks once more for the picture
    // the host could not give, then no more until the next context.
    const std::filesystem::path rebuild = dir / "rebuild.txt";
    std::ofstream(rebuild) << "press menu/mainmenu_btn_stage.png\nwait 1\nkey back\nwait 1\n";
    auto menuAgain = [&] {
        jvalue path;
        path.l = text(rebuild.string());
        EXPECT_EQ(call(kActivity, "nativeRunScript", "(Ljava/lang/String;)I", {path}).i, 0);
        g_env->DeleteLocalRef(path.l);
        EXPECT_EQ(dump(dir)["scene"].asString(), "MainMenuScene");
        const std::vector<std::string> asked = lines(kActivity, "takeAssetsServed");
        return std::count(asked.begin(), asked.end(), kHollow);
    };
    EXPECT_EQ(menuAgain(), 1);
    EXPECT_EQ(menuAgain(), 0);
    EXPECT_EQ(menuAgain(), 0);
    takeCalls();

    // A new GL context and a new surface size: the game draws on.
    call(kActivity, "nativeSurfaceCreated", "()V");
    call(kActivity, "nativeSurfaceChanged", "(II)V", {number(1080), number(1920)});
    call(kActivity, "nativeSurfaceChanged", "(II)V", {number(720), number(1200)});
    ASSERT_TRUE(frames(2));
    EXPECT_EQ(menuAgain(), 1);
    takeCalls();
    lines(kActivity, "takeSounds");

    // Render-thread entry points from another thread are refused: the game neither steps nor stops.
    const double before = dump(dir)["time"].asDouble();
    EXPECT_TRUE(call(kActivity, "callsFromAnotherThread", "()Z").z);
    ASSERT_TRUE(frames(1));
    EXPECT_NEAR(dump(dir)["time"].asDouble(), before + 1.0 / 60, 1e-3);
    EXPECT_FALSE(contains(lines(kActivity, "takeSounds"), "musicPause")) << "not sent to the background";

    // Two million moves delivered on the render thread between two frames wait as one.
    const long resident = memoryKiB("VmRSS");
    call(kActivity, "touchStorm", "(IFF)V", {number(2000000), floating(20), floating(20)});
    EXPECT_LT(memoryKiB("VmRSS") - resident, 16 * 1024);
    ASSERT_TRUE(frames(1));

    // A rival's name of 1 MiB reaches the game cut to what the race link carries, on a character's start.
    jvalue name[2];
    name[0].l = text("\xc3\xa9"); // two bytes a character
    name[1].i = 512 * 1024;
    call(kActivity, "longEnemyName", "(Ljava/lang/String;I)V", {name[0], name[1]});
    g_env->DeleteLocalRef(name[0].l);
    ASSERT_TRUE(frames(2));
    const std::string rival = dump(dir)["bridge"]["enemy"]["name"].asString();
    EXPECT_EQ(rival.size(), 126u);
    EXPECT_EQ(rival.substr(0, 2), "\xc3\xa9");
    takeCalls();

    // A later script runs on the same game; a bad line is reported, not run.
    const std::filesystem::path bad = dir / "bad.txt";
    std::ofstream(bad) << "frames 2\nfly away\n";
    jvalue badPath;
    badPath.l = text(bad.string());
    EXPECT_EQ(call(kActivity, "nativeRunScript", "(Ljava/lang/String;)I", {badPath}).i, 2);
    g_env->DeleteLocalRef(badPath.l);

    // The more-games entry points bind by name; with no catalogue the menu's button asks the host's page (101).
    call(kMore, "report", "()V");
    tap(240, 0.16f * 800);
    std::vector<std::string> more = takeCalls();
    EXPECT_NE(std::find(more.begin(), more.end(), "doJniMessage 101 0 0"), more.end());
    // Its press sounded through the host's effect player.
    const std::vector<std::string> pressed = lines(kActivity, "takeSounds");
    EXPECT_TRUE(std::any_of(pressed.begin(), pressed.end(), [](const std::string& line) {
        return line.rfind("effectPlay sound/", 0) == 0;
    })) << ::testing::PrintToString(pressed);

    // An invitation from the host shows the popup; its OK, touched in surface pixels, accepts it.
    jvalue says[2];
    says[0].c = static_cast<jchar>('i');
    says[1].i = 0;
    call(kActivity, "hostSays", "(CI)V", {says[0], says[1]});
    ASSERT_TRUE(frames(60));
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"doJniMessage 80 0 0"}));
    // Its question is set in a font from the named folder, and measured.
    std::vector<std::pair<std::string, double>> drawn;
    texts(dump(dir)["nodes"], drawn);
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const auto& label) {
        return label.first.find("invited") != std::string::npos && label.second > 0;
    })) << drawn.size();
    tap(240, 0.26f * 800 - 45);
    std::vector<std::string> accepted = takeCalls();
    EXPECT_NE(std::find(accepted.begin(), accepted.end(), "doJniMessage 64 0 0"), accepted.end());

    // Background and foreground on the menu, and the back key's exit dialog, whose Yes ends the game: the
    // frame loop says so, and the activity stops it.
    call(kActivity, "nativePause", "()V");
    call(kActivity, "nativeResume", "()V");
    const std::vector<std::string> paused = lines(kActivity, "takeSounds");
    EXPECT_TRUE(contains(paused, "musicPause")) << ::testing::PrintToString(paused);
    EXPECT_TRUE(contains(paused, "musicResume"));
    ASSERT_TRUE(frames(30));
    takeCalls();
    call(kActivity, "backKey", "()V");
    std::vector<std::string> exit = takeCalls();
    EXPECT_NE(std::find(exit.begin(), exit.end(), "doJniMessage 80 0 0"), exit.end());
    tap(95, 0.21f * 800 - 45); // Yes, first of the three buttons
    EXPECT_FALSE(frames(1));
    // A host may also end its process without a word: the exit must still be clean.
    if (!std::getenv("SPIDER_JNI_NO_STOP"))
        call(kActivity, "stop", "()V");
    std::filesystem::remove_all(dir);
}

// A host whose GL view renders only when the game asks (nativeDrawFrame, requestFrame), on a clock of its own:
// a still screen asks for no frame at all, the table's clock for one a second, a drag for one a move.
TEST(JniGame, AHostThatRendersWhenAskedGetsFramesOnlyWhenSomethingChanges)
{
    ASSERT_NE(g_env, nullptr);
    if (g_started)
        GTEST_SKIP() << "the game already ran in this process";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("spider-jni-frames-" + std::to_string(::getpid()));
    ASSERT_TRUE(startGame(dir));
    auto tapAndSettle = [](float x, float y, int settleMillis) {
        touch(0, x, y);
        renderWhenAsked(20);
        touch(2, x, y);
        renderWhenAsked(settleMillis);
    };
    struct Screen {
        const char* name;
        int frames; // in 5 s
    };
    std::vector<Screen> seen;
    EXPECT_GT(renderWhenAsked(2000), 0) << "the new view's first frame";
    seen.push_back({"main menu", renderWhenAsked(5000)});
    EXPECT_EQ(seen.back().frames, 0) << "the still main menu";

    tapAndSettle(127, 800 - 408, 1500); // Classic
    tapAndSettle(240, 800 - 360, 5000); // one suit; the deal settles
    EXPECT_EQ(dump(dir)["scene"].asString(), "SpiderGameScene");
    seen.push_back({"table", renderWhenAsked(5000)});
    EXPECT_GE(seen.back().frames, 5) << "the table's clock";
    EXPECT_LE(seen.back().frames, 6) << "the table's clock";

    // A card dragged to and fro: each move is drawn in a frame of its own (a clock tick may add one).
    touch(0, 24, 800 - 200);
    renderWhenAsked(20);
    constexpr int kMoves = 30;
    int dragFrames = 0;
    for (int i = 1; i <= kMoves; ++i) {
        touch(1, 24 + float(i * 6), 800 - 200);
        dragFrames += renderWhenAsked(40);
    }
    EXPECT_GE(dragFrames, kMoves);
    EXPECT_LE(dragFrames, kMoves + 2);
    touch(2, 24 + kMoves * 6, 800 - 200);
    renderWhenAsked(2000);

    tapAndSettle(458, 800 - 100, 2000); // pause
    EXPECT_NE(dump(dir)["table"]["popups"].size(), 0u);
    seen.push_back({"pause popup", renderWhenAsked(5000)});
    EXPECT_EQ(seen.back().frames, 0) << "the pause popup";
    for (const Screen& screen : seen)
        std::printf("render when asked, %-12s %.1f frames a second\n", screen.name, screen.frames / 5.0);
    call(kActivity, "stop", "()V");
    std::filesystem::remove_all(dir);
}

} // namespace
