// The entry points through which a phone host's activity runs the whole game (class
// com.velmora.Tarnwell.Tarnwell). The GL view's render thread is the game loop's: nativeStart, nativeFrame,
// nativeDrawFrame, nativeSurfaceCreated, nativeSurfaceChanged, nativePause, nativeResume, nativeRunScript and
// nativeStop are called on it, and refused on any other (a host bug must not run the game on two threads).
// Touches and the back key may come from any thread, the render thread too: they wait in the loop's inbox for
// the next frame, under its cap. The font folders are named before nativeStart.
#include "app/PhoneApp.h"
#include "app/jni/GlesSurface.h"
#include "app/jni/FontFolders.h"
#include "engine/AssetSource.h"
#include "engine/FileUtils.h"
#include "engine/GameLoopInbox.h"
#include "engine/Log.h"
#include "host/jni/JniAudioBackend.h"
#include "host/jni/JniHost.h"

#include <jni.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxOptions = 64;
constexpr int kTouchMoved = 1;
// What nativeDrawFrame answers, as bits.
constexpr jint kFrameDrawn = 1; // a new frame is in the surface: swap it
constexpr jint kFrameEnded = 2; // the game has asked to end: the activity finishes

// Set and cleared on the loop's thread; read there, or by a hand-over that runs before any start.
// Never destroyed with the process's statics: a host that ends without nativeStop leaves it to the system.
std::atomic<app::PhoneApp*> s_phone {nullptr};

app::PhoneApp* running(const char* entry)
{
    app::PhoneApp* phone = s_phone.load();
    if (!phone)
        engine::logf("%s: the game has not been started", entry);
    return phone;
}

// The running game, for an entry point of the render thread called there; null otherwise, the first wrong
// thread of each entry point said once.
app::PhoneApp* onLoopThread(const char* entry, std::atomic<bool>& said)
{
    app::PhoneApp* phone = running(entry);
    if (!phone || engine::GameLoopInbox::getInstance().isGameLoopThread())
        return phone;
    if (!said.exchange(true))
        engine::logf("%s called on a thread that is not the game loop's: refused (said once)", entry);
    return nullptr;
}

// At most maxCount strings, each bounded.
std::vector<std::string> stringList(JNIEnv* env, jobjectArray array, size_t maxCount)
{
    std::vector<std::string> out;
    const jsize count = array ? env->GetArrayLength(array) : 0;
    if (static_cast<size_t>(count) > maxCount)
        engine::logf("host list of %d strings cut to %zu", static_cast<int>(count), maxCount);
    for (jsize i = 0; i < count && out.size() < maxCount; ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        out.push_back(host::JniHost::toUtf8(env, text));
        if (text)
            env->DeleteLocalRef(text);
    }
    return out;
}

// The host's view of the game, set by nativeStart: what the game asks of it, by the game class's static
// requestFrame(int delayMillis), called only on threads the host's VM knows (a native thread that hands the loop
// a call, such as a finished download, is covered by the frames the game asks for while it waits).
JavaVM* s_vm = nullptr;

void askHostForFrame(double seconds)
{
    void* env = nullptr;
    if (!s_vm || s_vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK)
        return;
    const double millis = std::ceil(std::clamp(seconds, 0.0, 24 * 3600.0) * 1000);
    host::JniHost::shared().callGame("requestFrame", "(I)V", {static_cast<int>(millis)});
}

app::PhoneApp::HostServices jniServices()
{
    app::PhoneApp::HostServices services;
    services.host = &host::JniHost::shared();
    services.assets = [] {
        return std::make_unique<engine::CallbackAssetSource>(
            [](const std::string& name) { return host::JniHost::shared().readAsset(name); });
    };
    services.audio = [] { return std::make_unique<host::JniAudioBackend>(); };
    services.renderer = [] { return std::make_unique<app::GlesSurface>(); };
    return services;
}

} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeStart(JNIEnv* env, jobject, jobjectArray args)
{
    if (s_phone.load()) {
        engine::logf("nativeStart: the game is already running");
        return JNI_TRUE;
    }
    env->GetJavaVM(&s_vm);
    std::unique_ptr<app::PhoneApp> phone = app::PhoneApp::start(stringList(env, args, kMaxOptions), jniServices());
    if (phone)
        phone->setFrameWanted([](double seconds) { askHostForFrame(seconds); });
    s_phone.store(phone.release());
    return s_phone.load() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeFontFolders(JNIEnv* env, jobject,
                                                                           jobjectArray folders)
{
    app::FontFolders::set(stringList(env, folders, app::FontFolders::kMaxFolders));
}

JNIEXPORT jint JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeRunScript(JNIEnv* env, jobject, jstring path)
{
    static std::atomic<bool> said{false};
    app::PhoneApp* phone = onLoopThread("nativeRunScript", said);
    return phone ? phone->runScript(host::JniHost::toUtf8(env, path)) : 1;
}

JNIEXPORT jboolean JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeFrame(JNIEnv*, jobject, jfloat seconds)
{
    static std::atomic<bool> said{false};
    app::PhoneApp* phone = onLoopThread("nativeFrame", said);
    if (!phone) // refused: nothing ends for it
        return s_phone.load() ? JNI_TRUE : JNI_FALSE;
    return phone->frame(seconds) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeDrawFrame(JNIEnv*, jobject, jfloat seconds)
{
    static std::atomic<bool> said{false};
    app::PhoneApp* phone = onLoopThread("nativeDrawFrame", said);
    if (!phone) // refused: nothing drawn, and nothing ends for it
        return s_phone.load() ? 0 : kFrameEnded;
    const app::PhoneApp::Outcome outcome = phone->frameWhenChanged(seconds);
    return (outcome.drawn ? kFrameDrawn : 0) | (outcome.ended ? kFrameEnded : 0);
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeTouch(JNIEnv*, jobject, jint phase, jfloat x, jfloat y)
{
    engine::GameLoopInbox::getInstance().postInput(
        [phase, x, y] {
            if (app::PhoneApp* phone = running("nativeTouch"))
                phone->touch(phase, x, y);
        },
        phase == kTouchMoved);
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeBackKey(JNIEnv*, jobject)
{
    engine::GameLoopInbox::getInstance().postInput(
        [] {
            if (app::PhoneApp* phone = running("nativeBackKey"))
                phone->backKey();
        },
        false);
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativePause(JNIEnv*, jobject)
{
    static std::atomic<bool> said{false};
    if (app::PhoneApp* phone = onLoopThread("nativePause", said))
        phone->pause();
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeResume(JNIEnv*, jobject)
{
    static std::atomic<bool> said{false};
    if (app::PhoneApp* phone = onLoopThread("nativeResume", said))
        phone->resume();
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeSurfaceCreated(JNIEnv*, jobject)
{
    static std::atomic<bool> said{false};
    if (app::PhoneApp* phone = onLoopThread("nativeSurfaceCreated", said)) {
        // A new context often follows the app's return, when the package may have changed.
        engine::FileUtils::getInstance().forgetMissingAssets();
        phone->surfaceCreated();
    }
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeSurfaceChanged(JNIEnv*, jobject, jint width,
                                                                              jint height)
{
    static std::atomic<bool> said{false};
    if (app::PhoneApp* phone = onLoopThread("nativeSurfaceChanged", said))
        phone->surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeStop(JNIEnv*, jobject)
{
    static std::atomic<bool> said{false};
    if (onLoopThread("nativeStop", said))
        delete s_phone.exchange(nullptr);
}

} // extern "C"
