// The phone library as a phone host uses it: a Java host of our own loads libspider_jni.so into a real JVM,
// starts the whole game with the headless backend and drives it through the library's entry points. This
// program links no game code: everything it sees comes through the host's static methods.
#include "JvmStart.h"

#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <algorithm>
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

// What the host's bridge class received since the last take, without the start-up's save paths.
std::vector<std::string> takeCalls()
{
    auto array = static_cast<jobjectArray>(call(kBridge, "takeCalls", "()[Ljava/lang/String;").l);
    std::vector<std::string> out;
    for (jsize i = 0; array && i < g_env->GetArrayLength(array); ++i) {
        auto s = static_cast<jstring>(g_env->GetObjectArrayElement(array, i));
        std::string line = utf8(s);
        g_env->DeleteLocalRef(s);
        if (line != "doSaveGamePath")
            out.push_back(line);
    }
    if (array)
        g_env->DeleteLocalRef(array);
    return out;
}

bool frames(int n) { return call(kActivity, "frames", "(I)Z", {number(n)}).z; }
void tap(float x, float y) { call(kActivity, "tapDesign", "(FF)V", {floating(x), floating(y)}); }

TEST(JniGame, AJavaHostStartsTheWholeGameAndPlaysItThroughTheEntryPoints)
{
    ASSERT_NE(g_env, nullptr);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("spider-jni-game-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    // Started headless with a script that runs past the one-second intro to the main menu.
    const std::filesystem::path script = dir / "launch.txt";
    std::ofstream(script) << "wait 2\n";
    jvalue start[3];
    start[0].l = text(SPIDER_JNI_LIBRARY);
    start[1].l = text(dir.string());
    start[2].l = text(script.string());
    ASSERT_TRUE(call(kActivity, "start", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z",
                     {start[0], start[1], start[2]}).z);
    for (jvalue& v : start)
        g_env->DeleteLocalRef(v.l);
    // The intro is built (122) and ticks (82, 81); the main menu reports its screen name, then is built (82).
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"doJniMessage 122 0 0", "doJniMessage 82 0 0",
                                                     "doJniMessage 81 0 0", "doAnalytics_ScreenName MAINMENU",
                                                     "doJniMessage 82 0 0"}));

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

    // An invitation from the host shows the popup; its OK, touched in surface pixels, accepts it.
    jvalue says[2];
    says[0].c = static_cast<jchar>('i');
    says[1].i = 0;
    call(kActivity, "hostSays", "(CI)V", {says[0], says[1]});
    ASSERT_TRUE(frames(60));
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"doJniMessage 80 0 0"}));
    tap(240, 0.26f * 800 - 45);
    std::vector<std::string> accepted = takeCalls();
    EXPECT_NE(std::find(accepted.begin(), accepted.end(), "doJniMessage 64 0 0"), accepted.end());

    // Background and foreground on the menu, and the back key's exit dialog, whose Yes ends the game: the
    // frame loop says so, and the activity stops it.
    call(kActivity, "nativePause", "()V");
    call(kActivity, "nativeResume", "()V");
    ASSERT_TRUE(frames(30));
    takeCalls();
    call(kActivity, "backKey", "()V");
    std::vector<std::string> exit = takeCalls();
    EXPECT_NE(std::find(exit.begin(), exit.end(), "doJniMessage 80 0 0"), exit.end());
    tap(95, 0.21f * 800 - 45); // Yes, first of the three buttons
    EXPECT_FALSE(frames(1));
    call(kActivity, "stop", "()V");
    std::filesystem::remove_all(dir);
}

} // namespace
