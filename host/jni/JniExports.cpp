// The entry points the host application's Java side calls, from any thread: the arguments are converted here,
// on the caller's thread (a JNIEnv belongs to its thread), and the call acts on the game loop's thread.
#include "engine/GameLoopInbox.h"
#include "engine/Log.h"
#include "host/HostEntryPoints.h"
#include "host/jni/JniExports.h"
#include "host/jni/JniHost.h"

#include <jni.h>

#include <string>

namespace {

// Names and nations: what the race link carries, before the game sees them.
std::string nameArgument(JNIEnv* env, jstring text)
{
    return host::JniHost::toUtf8(env, text, host::JniHost::kNameBytes);
}

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK)
        return JNI_ERR;
    // The host may call in before the game starts: such calls wait for its loop instead of racing its set-up.
    engine::GameLoopInbox::getInstance().setHoldUntilBound(true);
    host::JniHost::shared().attach(vm, static_cast<JNIEnv*>(env));
    host::Host::setCurrent(&host::JniHost::shared());
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayMessage(JNIEnv* env, jobject,
                                                                             jbyteArray message)
{
    if (!message) {
        engine::logf("doneGooPlayMessage: no message");
        return;
    }
    jbyte bytes[2] = {0, 0};
    const jsize length = env->GetArrayLength(message);
    env->GetByteArrayRegion(message, 0, length < 2 ? length : 2, bytes);
    host::HostEntryPoints::message(reinterpret_cast<const signed char*>(bytes), static_cast<size_t>(length));
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_doneLangageCode(JNIEnv*, jobject, jint index)
{
    host::HostEntryPoints::languageCode(index);
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_doneCountryCode(JNIEnv*, jobject, jint code)
{
    host::HostEntryPoints::countryCode(code);
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_doneVerCode(JNIEnv*, jobject, jint code)
{
    host::HostEntryPoints::versionCode(code);
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayNation(JNIEnv* env, jobject, jstring nation)
{
    host::HostEntryPoints::meNation(nameArgument(env, nation));
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayEnemyName(JNIEnv* env, jobject, jstring name)
{
    host::HostEntryPoints::enemyName(nameArgument(env, name));
}

JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayEnemyNation(JNIEnv* env, jobject,
                                                                                 jstring nation)
{
    host::HostEntryPoints::enemyNation(nameArgument(env, nation));
}

} // extern "C"
