// The more-games manager's entry points (class com.velmora.util.MoreManager). The host calls them on the game
// loop's thread.
#include "host/jni/JniHost.h"
#include "host/jni/MoreExports.h"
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
    // The default cap applies: text over JniHost::kTextBytes (4096 bytes) arrives cut, not
    // refused.
    return host::JniHost::toUtf8(env, text);
}

// The result points into the optional's own buffer, so the optional must outlive its use. Null
// stands for a null jstring, while an empty jstring still gives a real pointer to "".
const char* pointer(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_velmora_util_MoreManager_NativeMoreSet(JNIEnv* env, jclass, jstring platformKey,
                                                                       jstring pictureType, jstring country,
                                                                       jstring ownAppId, jstring extra, jint screen,
                                                                       jint startFlag)
{
    // Held in locals so that the raw pointers below stay valid through the whole call.
    const auto platform = optionalString(env, platformKey);
    const auto type = optionalString(env, pictureType);
    const auto where = optionalString(env, country);
    const auto app = optionalString(env, ownAppId);
    const auto fifth = optionalString(env, extra);
    // Null and empty differ here: the manager refuses a null extra but takes an empty one.
    MoreManager::NativeMoreSet(pointer(platform), pointer(type), pointer(where), pointer(app), pointer(fifth), screen,
                               startFlag);
}

JNIEXPORT void JNICALL Java_com_velmora_util_MoreManager_NativeInstallPackage(JNIEnv* env, jclass, jstring packageName)
{
    const auto name = optionalString(env, packageName);
    // A null name goes through as a null pointer, which the manager ignores.
    MoreManager::NativeInstallPackage(pointer(name));
}

} // extern "C"
