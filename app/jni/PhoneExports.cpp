// The entry points through which a phone host's activity runs the whole game (class
// com.velmora.Tarnwell.Tarnwell): start, the frame loop, touches, the back key, background and foreground,
// the surface size, and the end. All of them on the one thread that runs the loop (the host's render thread).
#include "app/PhoneApp.h"
#include "engine/Log.h"
#include "host/jni/JniHost.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<app::PhoneApp> s_phone;

app::PhoneApp* running(const char* entry)
{
    if (!s_phone)
        engine::logf("%s: the game has not been started", entry);
    return s_phone.get();
}

} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeStart(JNIEnv* env, jobject, jobjectArray args)
{
    if (s_phone) {
        engine::logf("nativeStart: the game is already running");
        return JNI_TRUE;
    }
    std::vector<std::string> options;
    const jsize count = args ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(args, i));
        options.push_back(host::JniHost::toUtf8(env, text));
        if (text)
            env->DeleteLocalRef(text);
    }
    s_phone = app::PhoneApp::start(options, &host::JniHost::shared());
    return s_phone ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeRunScript(JNIEnv* env, jobject, jstring path)
{
    app::PhoneApp* phone = running("nativeRunScript");
    return phone ? phone->runScript(host::JniHost::toUtf8(env, path)) : 1;
}

JNIEXPORT jboolean JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeFrame(JNIEnv*, jobject, jfloat seconds)
{
    app::PhoneApp* phone = running("nativeFrame");
    return phone && phone->frame(seconds) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeTouch(JNIEnv*, jobject, jint phase, jfloat x, jfloat y)
{
    if (app::PhoneApp* phone = running("nativeTouch"))
        phone->touch(phase, x, y);
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeBackKey(JNIEnv*, jobject)
{
    if (app::PhoneApp* phone = running("nativeBackKey"))
        phone->backKey();
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativePause(JNIEnv*, jobject)
{
    if (app::PhoneApp* phone = running("nativePause"))
        phone->pause();
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeResume(JNIEnv*, jobject)
{
    if (app::PhoneApp* phone = running("nativeResume"))
        phone->resume();
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeSurfaceChanged(JNIEnv*, jobject, jint width,
                                                                              jint height)
{
    if (app::PhoneApp* phone = running("nativeSurfaceChanged"))
        phone->surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_nativeStop(JNIEnv*, jobject)
{
    s_phone.reset();
}

} // extern "C"
