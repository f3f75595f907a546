// The more-games manager's entry points (class com.velmora.util.MoreManager). Safe from any thread: the
// arguments are copied on the caller's thread and the call acts on the game loop's.
#include "engine/GameLoopInbox.h"
#include "host/jni/JniHost.h"
#include "app/jni/MoreExports.h"
#include "promo/MoreManager.h"

#include <jni.h>

#include <optional>
#include <string>

namespace {

// A null string stays missing.
std::optional<std::string> optionalString(JNIEnv* env, jstring text)
{
    if (!text)
        return std::nullopt;
    return host::JniHost::toUtf8(env, text);
}

const char* pointer(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_velmora_util_MoreManager_NativeMoreSet(JNIEnv* env, jclass, jstring platformKey,
                                                                       jstring pictureType, jstring country,
                                                                       jstring ownAppId, jstring extra, jint screen,
                                                                       jint startFlag)
{
    engine::GameLoopInbox::getInstance().post(
        [platform = optionalString(env, platformKey), type = optionalString(env, pictureType),
         where = optionalString(env, country), app = optionalString(env, ownAppId), fifth = optionalString(env, extra),
         screen, startFlag] {
            MoreManager::NativeMoreSet(pointer(platform), pointer(type), pointer(where), pointer(app), pointer(fifth),
                                       screen, startFlag);
        });
}

JNIEXPORT void JNICALL Java_com_velmora_util_MoreManager_NativeInstallPackage(JNIEnv* env, jclass, jstring packageName)
{
    engine::GameLoopInbox::getInstance().post(
        [name = optionalString(env, packageName)] { MoreManager::NativeInstallPackage(pointer(name)); });
}

} // extern "C"
