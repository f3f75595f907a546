/*
 * Exercises both directions of the JNI layer inside one real JVM: C++ calls that must arrive in
 * the host's static Java methods, and Java calls that must arrive in the game's native entry
 * points. A global environment starts the JVM, binds the entry points linked into this binary and
 * runs JNI_OnLoad before the first test. The fixture then gives a test its own writable folder and
 * fresh game singletons. Outgoing calls are read back as text lines that the Java bridge class
 * records, while incoming ones are started through a static Java method and checked in the
 * bridge's or catalogue's fields. The JVM, its static Java fields and the recorded calls outlive a
 * test, so they have to be emptied or set again between tests. The last test instead loads the
 * built library and looks up its exported symbols.
 */
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GameLoopInbox.h"
#include "engine/HttpClient.h"
#include "host/Host.h"
#include "host/MatchTable.h"
#include "host/hNetworkMessage.h"
#include "host/jni/JniExports.h"
#include "host/jni/JniHost.h"
#include "app/jni/MoreExports.h"
#include "promo/MoreManager.h"
#include "records/hGameControl.h"
#include "JvmStart.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

namespace {

JavaVM* g_vm = nullptr;

// A match in play, where the rival's scores count.
struct MatchInPlay : MatchTable {
    // Registers a pointer to this object, which lives on the test's stack, and the destructor
    // withdraws it, so the bridge is not left with a dangling table. Both settings are
    // process-wide, so two of these must not overlap.
    MatchInPlay()
    {
        hGameControl::shareInstance()->m_tNowPlayGameKind = eGameKind_Multi;
        hNetworkMessage::SharedInstance()->setMatchTable(this);
    }
    ~MatchInPlay() override
    {
        hNetworkMessage::SharedInstance()->setMatchTable(nullptr);
        // The earlier game kind is not saved. Leaving a match goes to the main menu kind, whatever
        // was set before.
        hGameControl::shareInstance()->m_tNowPlayGameKind = eGameKind_MainMenu;
    }
    int currentGameOrder() const override { return 5; }
    void setGameOnStop() override {}
};
// A JNIEnv belongs to the thread that created or attached it, so this one may be used just on the
// test's main thread. That thread never returns into Java, so local references made directly
// through it are not freed by themselves, which is why the helpers below delete theirs.
JNIEnv* g_env = nullptr;

// One JVM for the whole process, as on a phone.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Has to come first: it yields both g_env, needed for the registrations, and g_vm, which
        // JNI_OnLoad is given at the end.
        g_env = startJvm(SPIDER_JNI_TEST_CLASSES, &g_vm);
        ASSERT_NE(g_env, nullptr);

        // On a phone the JVM binds these by name from the loaded library; here they live in the test binary.
        jclass activity = g_env->FindClass("com/velmora/Tarnwell/Tarnwell");
        ASSERT_NE(activity, nullptr);
        // Name and signature must match a native method declared in the Java class, or
        // RegisterNatives throws NoSuchMethodError. For example, "([B)V" takes a byte array and
        // returns nothing. The casts are there because JNINativeMethod holds non-const char
        // pointers, although the texts are not written to.
        const JNINativeMethod natives[] = {
            {const_cast<char*>("doneGooPlayMessage"), const_cast<char*>("([B)V"),
             reinterpret_cast<void*>(&Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayMessage)},
            {const_cast<char*>("doneLangageCode"), const_cast<char*>("(I)V"),
             reinterpret_cast<void*>(&Java_com_velmora_Tarnwell_Tarnwell_doneLangageCode)},
            {const_cast<char*>("doneCountryCode"), const_cast<char*>("(I)V"),
             reinterpret_cast<void*>(&Java_com_velmora_Tarnwell_Tarnwell_doneCountryCode)},
            {const_cast<char*>("doneVerCode"), const_cast<char*>("(I)V"),
             reinterpret_cast<void*>(&Java_com_velmora_Tarnwell_Tarnwell_doneVerCode)},
            {const_cast<char*>("doneGooPlayNation"), const_cast<char*>("(Ljava/lang/String;)V"),
             reinterpret_cast<void*>(&Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayNation)},
            {const_cast<char*>("doneGooPlayEnemyName"), const_cast<char*>("(Ljava/lang/String;)V"),
             reinterpret_cast<void*>(&Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayEnemyName)},
            {const_cast<char*>("doneGooPlayEnemyNation"), const_cast<char*>("(Ljava/lang/String;)V"),
             reinterpret_cast<void*>(&Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayEnemyNation)},
        };
        // The count must equal the number of table rows. A smaller one leaves a method unbound,
        // which shows as UnsatisfiedLinkError when Java calls it, and a larger one reads past the
        // array.
        ASSERT_EQ(g_env->RegisterNatives(activity, natives, 7), JNI_OK);
        g_env->DeleteLocalRef(activity);
        jclass more = g_env->FindClass("com/velmora/util/MoreManager");
        ASSERT_NE(more, nullptr);
        const JNINativeMethod moreNatives[] = {
            {const_cast<char*>("NativeMoreSet"),
             const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                               "Ljava/lang/String;II)V"),
             reinterpret_cast<void*>(&Java_com_velmora_util_MoreManager_NativeMoreSet)},
            {const_cast<char*>("NativeInstallPackage"), const_cast<char*>("(Ljava/lang/String;)V"),
             reinterpret_cast<void*>(&Java_com_velmora_util_MoreManager_NativeInstallPackage)},
        };
        ASSERT_EQ(g_env->RegisterNatives(more, moreNatives, 2), JNI_OK);
        g_env->DeleteLocalRef(more);
        // The JVM calls this itself when it loads a library. Here the code is linked into the test
        // binary, so the call is made by hand, after the natives are bound. The first test expects
        // JniHost::shared() to be the current host from then on.
        ASSERT_EQ(JNI_OnLoad(g_vm, nullptr), JNI_VERSION_1_6);
    }

    void TearDown() override
    {
        // The JVM is not destroyed: it cannot be created again in this process, and exit takes it down.
        host::Host::setCurrent(nullptr);
    }
};

// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment, so nothing here deletes it.
const auto* const g_jvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(g_env, nullptr);
        // The process id keeps parallel runs apart and the test name keeps the tests of one run
        // apart, as in "spider-jni-4711-HostTextIsCutOnACharacterBoundary".
        m_dir = std::filesystem::temp_directory_path() /
                ("spider-jni-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by a run that ended early could bear the same
        // name.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        engine::FileUtils::getInstance().setWritablePath(m_dir.string());
        // A new bridge reports its save path to the host when it is created, so the old one goes
        // and the writable path is set before a test asks for the next. The first test sees that
        // report as its first recorded line.
        hNetworkMessage::destroyInstance();
        hGameControl::destroyInstance();
        // The library's load holds host calls until a loop runs; this thread is the game's.
        engine::GameLoopInbox::getInstance().bindCurrentThread();
        // Throws away what was recorded before this test, since the Java list is static and lives
        // as long as the JVM.
        takeCalls();
    }

    void TearDown() override
    {
        hNetworkMessage::destroyInstance();
        hGameControl::destroyInstance();
        engine::Director::getInstance().reset();
        std::filesystem::remove_all(m_dir);
        // With an exception pending, most JNI functions must not be called, so one left behind
        // would upset the next test. Checking here pins it on the test that caused it.
        ASSERT_FALSE(g_env->ExceptionCheck());
    }

    // Returns a local reference that the caller must delete. Names are in the JNI form, with
    // slashes instead of dots.
    jclass findClass(const char* name)
    {
        jclass cls = g_env->FindClass(name);
        EXPECT_NE(cls, nullptr) << name;
        return cls;
    }

    // The calls the Java bridge class has received since the last take.
    std::vector<std::string> takeCalls()
    {
        jclass bridge = findClass(host::JniHost::kBridgeClass);
        jmethodID take = g_env->GetStaticMethodID(bridge, "takeCalls", "()[Ljava/lang/String;");
        auto array = static_cast<jobjectArray>(g_env->CallStaticObjectMethod(bridge, take));
        EXPECT_FALSE(g_env->ExceptionCheck());
        std::vector<std::string> out;
        for (jsize i = 0; i < g_env->GetArrayLength(array); ++i) {
            auto text = static_cast<jstring>(g_env->GetObjectArrayElement(array, i));
            EXPECT_FALSE(g_env->ExceptionCheck());
            // GetStringUTFChars would give modified UTF-8, in which 🂡 is two surrogates of three
            // bytes each. The expected texts hold the standard four bytes, so the conversion goes
            // through the host's own function.
            out.push_back(host::JniHost::toUtf8(g_env, text));
            // Freed inside the loop, so that a long list does not pile up local references.
            g_env->DeleteLocalRef(text);
        }
        g_env->DeleteLocalRef(array);
        g_env->DeleteLocalRef(bridge);
        return out;
    }

    // Runs a static void Java method with its arguments in a jvalue array. A jvalue is a union
    // without a type tag, so the member set by the caller must agree with the signature: i for I,
    // c for C, l for an object. A failed ASSERT leaves just this helper, and the calling test goes
    // on.
    void callActivity(const char* method, const char* signature, std::vector<jvalue> args,
                      const char* className = "com/velmora/Tarnwell/Tarnwell")
    {
        jclass activity = findClass(className);
        jmethodID id = g_env->GetStaticMethodID(activity, method, signature);
        ASSERT_NE(id, nullptr) << method;
        g_env->CallStaticVoidMethodA(activity, id, args.data());
        ASSERT_FALSE(g_env->ExceptionCheck());
        g_env->DeleteLocalRef(activity);
    }

    // The letter picks the event and the parameter goes with it. In the tests below, 'p' with 5
    // during a match adds a message of value 5, 'g' with 1 signs in, and 'w' sets m_bMultiReady.
    // It is widened to jchar because a Java char has 16 bits.
    void hostSays(char letter, int parameter)
    {
        jvalue args[2];
        args[0].c = static_cast<jchar>(letter);
        args[1].i = parameter;
        callActivity("hostSays", "(CI)V", {args[0], args[1]});
    }

    // The static field keeps the value after the test ends, so a test that changes one should set
    // it again before it returns.
    void setStaticString(const char* className, const char* field, const std::string& value)
    {
        jclass cls = findClass(className);
        jfieldID id = g_env->GetStaticFieldID(cls, field, "Ljava/lang/String;");
        jstring text = host::JniHost::newString(g_env, value);
        g_env->SetStaticObjectField(cls, id, text);
        g_env->DeleteLocalRef(text);
        g_env->DeleteLocalRef(cls);
    }

    std::string staticString(const char* className, const char* field)
    {
        jclass cls = findClass(className);
        jfieldID id = g_env->GetStaticFieldID(cls, field, "Ljava/lang/String;");
        auto text = static_cast<jstring>(g_env->GetStaticObjectField(cls, id));
        std::string out = host::JniHost::toUtf8(g_env, text);
        // The Java field may hold null, and then there is no reference to delete.
        if (text)
            g_env->DeleteLocalRef(text);
        g_env->DeleteLocalRef(cls);
        return out;
    }

    std::string path(const char* file) const { return (m_dir / file).string(); }

    std::filesystem::path m_dir;
};

TEST_F(JniBridgeTest, NativeCallsReachTheHostsStaticMethods)
{
    ASSERT_EQ(&host::Host::current(), &host::JniHost::shared());
    hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
    bridge->JniMessage(40, 0);
    bridge->JniGooglePlayMsg(73, 100);
    bridge->setToastMsg("Défi ♠ 🂡");
    bridge->analytics_Event("MAINMENU", "SELECT", "MAIN_MOREGAME");
    bridge->m_bSignIn = true;
    bridge->savedGame_SaveInfo(eSavedGameKind_Etc, "Tarnwell_Etc", path("etcGameData.txt"));
    // The whole list is compared, so an extra, missing or reordered call fails as well. The first
    // line comes from creating the bridge, not from the calls above.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{
                               "doSaveGamePath " + path("GameResultSave.txt") + " " + path("etcGameData.txt"),
                               "doJniMessage 40 0 0",
                               "doJniMessageInt 73 100 0",
                               "doMsgToast Défi ♠ 🂡",
                               "doAnalytics_Event MAINMENU SELECT MAIN_MOREGAME",
                               "doSaveGame_SaveInfo 1 Tarnwell_Etc " + path("etcGameData.txt"),
                           }));
}

TEST_F(JniBridgeTest, MissingOrFailingHostMethodsAreNoOps)
{
    hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
    // Drops the save-path call made while the bridge was created, so the list below holds just
    // this test's calls.
    takeCalls();
    bridge->analytics_ScreenName("MAINMENU"); // not in this host's bridge class
    bridge->moregameCall("market://x");       // throws on the Java side
    bridge->JniMessage(81, 1);                // and the next call still goes through
    // 0xFF never occurs in UTF-8, and 0xC3 starts a two-byte character that does not follow. Each
    // gives one U+FFFD, EF BF BD, hence two of them below.
    bridge->setToastMsg("\xFF\xC3"); // not UTF-8: replaced, never handed to the JVM as is
    // The missing method leaves no line. The throwing one does, because Java records the call
    // before it throws, and the line after it shows that the exception did not block the next
    // call.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"doGameCall market://x", "doJniMessage 81 1 0",
                                                     "doMsgToast \xEF\xBF\xBD\xEF\xBF\xBD"}));
}

TEST_F(JniBridgeTest, LookupsAnswerWhatTheUtilClassesReturn)
{
    auto& host = host::Host::current();
    setStaticString(host::JniHost::kAgreeClass, "packageName", "com.velmora.한국");
    EXPECT_EQ(host.agm_getLanguage(), "ko");
    EXPECT_EQ(host.agm_getPackage(), "com.velmora.한국");
    EXPECT_EQ(host.gdpr_getLanguage(), "de");
    EXPECT_EQ(host.gdpr_getCountry(), ""); // the host answered null
    host.agm_openUrl("https://example.com/terms");
    host.gdpr_openUrl("https://example.com/privacy");
    EXPECT_EQ(staticString(host::JniHost::kAgreeClass, "lastUrl"), "https://example.com/terms");
    EXPECT_EQ(staticString(host::JniHost::kGdprClass, "lastUrl"), "https://example.com/privacy");
    // The field is static and outlives the test, so the Korean name is replaced here for the tests
    // that follow.
    setStaticString(host::JniHost::kAgreeClass, "packageName", "com.velmora.Tarnwell");
}

TEST_F(JniBridgeTest, EntryPointsCalledFromJavaReachTheBridge)
{
    jvalue info[3];
    info[0].i = 2;
    info[1].i = 82;
    info[2].i = 17;
    callActivity("deviceInfo", "(III)V", {info[0], info[1], info[2]});
    hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
    EXPECT_EQ(bridge->m_nLanguageIdx, 2);
    EXPECT_EQ(bridge->m_nCountryCode, 82);
    EXPECT_EQ(bridge->m_nVerCode, 17);

    jvalue names[3];
    names[0].l = host::JniHost::newString(g_env, "fr");
    names[1].l = host::JniHost::newString(g_env, "Zoë 🂡");
    names[2].l = host::JniHost::newString(g_env, "br");
    callActivity("matchFound", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                 {names[0], names[1], names[2]});
    for (auto& name : names)
        g_env->DeleteLocalRef(name.l);
    EXPECT_EQ(bridge->m_CMeInfo->m_CNation, "fr");
    EXPECT_EQ(bridge->m_CEnemyInfo->m_CName, "Zoë 🂡");
    EXPECT_EQ(bridge->m_CEnemyInfo->m_CNation, "br");
    // Three strings arrived but a single message was queued. This is an ASSERT because the next
    // line indexes the stack.
    ASSERT_EQ(bridge->m_aMessageStack.size(), 1u);
    EXPECT_EQ(bridge->m_aMessageStack[0]->m_nMessageKind, 201);

    {
        // The block ends the match as soon as the score is in, so the steps after it run without a
        // match table.
        MatchInPlay match;
        hostSays('p', 5);
    }
    ASSERT_EQ(bridge->m_aMessageStack.size(), 2u);
    EXPECT_EQ(bridge->m_aMessageStack[1]->m_nMessageValue, 5);

    // Java -> native -> Java: the sign-in asks the host for both cloud copies.
    takeCalls();
    hostSays('g', 1);
    EXPECT_TRUE(bridge->m_bSignIn);
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{
                               "doSaveGame_LoadInfo 0 Tarnwell_Result " + path("GameResultSave.txt"),
                               "doSaveGame_LoadInfo 1 Tarnwell_Etc " + path("etcGameData.txt"),
                           }));

    // Too short, or no array at all: ignored.
    jbyteArray one = g_env->NewByteArray(1);
    // 'w' is a letter the bridge knows, so the array is refused for its length and not for its
    // content. The same letter sent with a parameter at the end of the test does set
    // m_bMultiReady.
    const jbyte w = 'w';
    g_env->SetByteArrayRegion(one, 0, 1, &w);
    jvalue raw[1];
    raw[0].l = one;
    callActivity("hostSaysRaw", "([B)V", {raw[0]});
    raw[0].l = nullptr;
    callActivity("hostSaysRaw", "([B)V", {raw[0]});
    g_env->DeleteLocalRef(one);
    EXPECT_FALSE(bridge->m_bMultiReady);
    hostSays('w', 0);
    EXPECT_TRUE(bridge->m_bMultiReady);
}

TEST_F(JniBridgeTest, TheMoreGamesEntryPointsReachTheCatalogue)
{
    constexpr const char* kMore = "com/velmora/util/MoreManager";
    // Starts from a new catalogue, so that the fields checked below come from the calls in this
    // test.
    MoreManager::destroyInstance();
    engine::HttpClient::getInstance().setContentServer("http://127.0.0.1:9"); // nothing listens: loading fails quietly

    jvalue args[2];
    args[0].l = host::JniHost::newString(g_env, "DE");
    args[1].l = host::JniHost::newString(g_env, "com.velmora.Tarnwell");
    callActivity("start", "(Ljava/lang/String;Ljava/lang/String;)V", {args[0], args[1]}, kMore);
    for (auto& arg : args)
        g_env->DeleteLocalRef(arg.l);
    MoreManager* more = MoreManager::getInstance();
    EXPECT_EQ(more->m_sCountry, "DE");
    EXPECT_EQ(more->m_sOwnAppId, "com.velmora.Tarnwell");
    EXPECT_EQ(more->m_sExtension, ".webp");
    EXPECT_EQ(more->m_tScreen, eVELM_SCREEN_Col);
    EXPECT_TRUE(more->m_bNoStartPopup);

    // A null country is an empty one; a null app id is refused.
    callActivity("startWithNulls", "()V", {}, kMore);
    // The same manager is read again without being created anew: the second start has to overwrite
    // what the first one set, so ".webp" turns into ".png" and the start popup is allowed again.
    EXPECT_EQ(more->m_sCountry, "");
    EXPECT_EQ(more->m_sExtension, ".png");
    EXPECT_FALSE(more->m_bNoStartPopup);
    callActivity("startWithoutAppId", "()V", {}, kMore);
    EXPECT_EQ(more->m_tOs, eVELM_OS_Android);

    jvalue name[1];
    name[0].l = host::JniHost::newString(g_env, "com.velmora.한국");
    callActivity("installed", "(Ljava/lang/String;)V", {name[0]}, kMore);
    g_env->DeleteLocalRef(name[0].l);
    name[0].l = nullptr;
    callActivity("installed", "(Ljava/lang/String;)V", {name[0]}, kMore);
    // Comparing with a list of exactly one name also shows that the null package name added no
    // entry.
    EXPECT_EQ(more->m_aInstalled, std::vector<std::string>{"com.velmora.한국"});

    // The HTTP client is shared by the whole process, so its requests are cancelled and its server
    // setting is cleared before the manager goes.
    engine::HttpClient::getInstance().cancelAll();
    engine::HttpClient::getInstance().setContentServer("");
    MoreManager::destroyInstance();
}

// Host text is cut to its bound before a character that would not fit, whatever its length or content.
TEST_F(JniBridgeTest, HostTextIsCutOnACharacterBoundary)
{
    // The bound counts UTF-8 bytes, not characters or UTF-16 units.
    struct Case {
        std::string text;
        size_t bound;
        std::string expected;
    };
    const std::string euro = "\xe2\x82\xac";         // three bytes
    const std::string card = "\xf0\x9f\x82\xa1";    // four bytes, two UTF-16 units
    // With a bound of 127, 126 letters and a euro sign make 129 bytes. One byte is left for a
    // character of three, so the result stops at 126. After 124 letters the euro ends exactly at
    // 127 and stays, and just the "b" goes. The card works the same way with four bytes: it is
    // dropped after 125 letters and kept after 123.
    const std::vector<Case> cases = {
        {"short", 127, "short"},
        {std::string(127, 'a'), 127, std::string(127, 'a')},
        {std::string(128, 'a'), 127, std::string(127, 'a')},
        {std::string(126, 'a') + euro, 127, std::string(126, 'a')},
        {std::string(124, 'a') + euro + "b", 127, std::string(124, 'a') + euro},
        {std::string(125, 'a') + card, 127, std::string(125, 'a')},
        {std::string(123, 'a') + card, 127, std::string(123, 'a') + card},
        {std::string(1 << 20, 'x'), host::JniHost::kTextBytes, std::string(host::JniHost::kTextBytes, 'x')},
    };
    for (const Case& c : cases) {
        jstring text = host::JniHost::newString(g_env, c.text);
        EXPECT_EQ(host::JniHost::toUtf8(g_env, text, c.bound), c.expected) << c.text.size() << " / " << c.bound;
        g_env->DeleteLocalRef(text);
    }
}

// A rival of 1 MiB reaches the bridge cut to what the race link carries; installed packages are kept once
// each, up to a cap.
TEST_F(JniBridgeTest, NamesAndPackagesFromTheHostAreBounded)
{
    jvalue args[2];
    args[0].l = host::JniHost::newString(g_env, "\xc3\xa9");
    // The character é takes two bytes, so 524,288 of them make the 1 MiB name.
    args[1].i = 512 * 1024;
    callActivity("longMatch", "(Ljava/lang/String;I)V", {args[0], args[1]});
    g_env->DeleteLocalRef(args[0].l);
    hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
    // 126 bytes are 63 whole characters of two bytes. A cut through the middle of one would leave
    // an odd size.
    EXPECT_EQ(bridge->m_CEnemyInfo->m_CName.size(), 126u);
    EXPECT_EQ(bridge->m_CEnemyInfo->m_CNation.size(), host::JniHost::kNameBytes);

    MoreManager::destroyInstance();
    jvalue count[1];
    // Goes 100 past the cap. The checks below expect the first names to stay, from app0 up to the
    // cap minus one, so late arrivals are dropped and earlier ones are not pushed out.
    count[0].i = static_cast<jint>(MoreManager::kMaxInstalledPackages) + 100;
    callActivity("installedMany", "(I)V", {count[0]}, "com/velmora/util/MoreManager");
    // A reference into the manager, which must not be used after destroyInstance() below.
    const std::vector<std::string>& installed = MoreManager::getInstance()->m_aInstalled;
    // An ASSERT, because front() and back() on an empty vector are undefined.
    ASSERT_EQ(installed.size(), MoreManager::kMaxInstalledPackages);
    EXPECT_EQ(installed.front(), "com.example.app0");
    EXPECT_EQ(installed.back(), "com.example.app" + std::to_string(MoreManager::kMaxInstalledPackages - 1));
    MoreManager::destroyInstance();
}

TEST_F(JniBridgeTest, CallsFromSeveralJavaThreadsActOnTheGameLoop)
{
    hNetworkMessage* bridge = hNetworkMessage::SharedInstance(); // its creation calls the host: not on the loop
    // Set up before the loop thread starts and destroyed after it has been joined, so the table
    // stays valid for every frame the loop runs.
    MatchInPlay match;
    auto& director = engine::Director::getInstance();
    std::atomic<bool> stop {false};
    std::atomic<bool> bound {false};
    // A std::thread destroyed while still joinable ends the process, so no ASSERT may leave the
    // test body between here and the join. A failure inside callActivity returns just from that
    // helper, and the loop is still stopped.
    std::thread loop([&] {
        while (!stop) {
            director.stepFrame(1.0f / 60);
            bound = true;
            std::this_thread::yield();
        }
    });
    // Waits until the loop has finished a frame, so the Java threads do not start sending before
    // the loop is running.
    while (!bound)
        std::this_thread::yield();

    jvalue args[2];
    args[0].i = 8;
    args[1].i = 100;
    callActivity("sendFromThreads", "(II)V", {args[0], args[1]});
    stop = true;
    loop.join();
    // Runs on the test's thread, which is allowed because the loop has been joined and two threads
    // never step the director together. Without this frame, messages posted after the loop's last
    // one would be missing from the count.
    director.stepFrame(1.0f / 60); // what came after the loop's last frame

    // Eight threads with 100 messages each. A lost or doubled message changes the number, and the
    // sum below also catches a wrong value.
    ASSERT_EQ(bridge->m_aMessageStack.size(), 800u);
    int total = 0;
    for (const auto& record : bridge->m_aMessageStack)
        total += record->m_nMessageValue;
    // Below 99 there are 11 full rounds of 0 to 8, each adding up to 36, which makes 396. k = 99
    // adds 0. Eight threads therefore give 3168.
    EXPECT_EQ(total, 8 * 396); // the sum of k % 9 for k below 100
    // The threads overwrite one another, so which value stays is open. It must still be one that a
    // thread could have sent, from 0 to 7.
    EXPECT_GE(bridge->m_nVerCode, 0);
    EXPECT_LT(bridge->m_nVerCode, 8);
    // rfind with position 0 tests for a prefix. Whichever thread wrote last, the name must begin
    // as the senders' names do.
    EXPECT_EQ(bridge->m_CEnemyInfo->m_CName.rfind("Player", 0), 0u);
}

TEST(JniLibrary, ExportsTheEntryPoints)
{
    // RTLD_NOW resolves the library's functions at once, so a missing dependency fails here and
    // not at a later call. RTLD_LOCAL keeps its symbols out of the global scope, and a lookup
    // through this handle does not find the entry points of the same names linked into the test
    // binary.
    void* library = dlopen(SPIDER_JNI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // The JVM finds these by their exact name, so a renamed or hidden one would show up on a phone
    // as UnsatisfiedLinkError at the first call.
    for (const char* name : {"JNI_OnLoad", "Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayMessage",
                             "Java_com_velmora_Tarnwell_Tarnwell_doneLangageCode",
                             "Java_com_velmora_Tarnwell_Tarnwell_doneCountryCode",
                             "Java_com_velmora_Tarnwell_Tarnwell_doneVerCode",
                             "Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayNation",
                             "Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayEnemyName",
                             "Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayEnemyNation",
                             "Java_com_velmora_Tarnwell_Tarnwell_nativeStart",
                             "Java_com_velmora_Tarnwell_Tarnwell_nativeRunScript",
                             "Java_com_velmora_Tarnwell_Tarnwell_nativeFrame",
                             "Java_com_velmora_Tarnwell_Tarnwell_nativeTouch",
                             "Java_com_velmora_Tarnwell_Tarnwell_nativeBackKey",
                             "Java_com_velmora_Tarnwell_Tarnwell_nativePause",
                             "Java_com_velmora_Tarnwell_Tarnwell_nativeResume",
                             "Java_com_velmora_Tarnwell_Tarnwell_nativeSurfaceChanged",
                             "Java_com_velmora_Tarnwell_Tarnwell_nativeStop",
                             "Java_com_velmora_util_MoreManager_NativeMoreSet",
                             "Java_com_velmora_util_MoreManager_NativeInstallPackage"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    // The bridge class and the game it runs stay inside.
    EXPECT_EQ(dlsym(library, "_ZN4host7JniHost6sharedEv"), nullptr);
    // The mangled names stand for host::JniHost::shared() and app::Application::setUp(). They have
    // to follow the C++ declarations: after a rename, the lookup would return null even if the
    // symbol were exported.
    EXPECT_EQ(dlsym(library, "_ZN3app11Application5setUpEv"), nullptr);
    dlclose(library);
}

} // namespace
