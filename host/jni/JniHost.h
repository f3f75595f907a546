#pragma once
// The phone's host: static methods of the host application's Java classes, looked up on every call. A class
// or method that cannot be found makes the call do nothing (a lookup answers an empty string).
#include "host/Host.h"

#include <jni.h>

#include <initializer_list>
#include <optional>
#include <string>

namespace host {

class JniHost : public Host {
public:
    static constexpr const char* kBridgeClass = "com/velmora/Tarnwell/NetworkJNI";
    static constexpr const char* kAgreeClass = "com/velmora/util/AgreeManager";
    static constexpr const char* kGdprClass = "com/velmora/util/GdprManager";
    // The activity's class: it also serves the app package's assets and plays the sounds.
    static constexpr const char* kGameClass = "com/velmora/Tarnwell/Tarnwell";

    static JniHost& shared();

    // Keeps the VM and global references to the four classes. Must run on a thread whose class loader sees
    // the application's classes (JNI_OnLoad): a native thread would only see the system classes.
    void attach(JavaVM* vm, JNIEnv* env);
    void detach(JNIEnv* env);
    bool isAttached() const { return m_vm != nullptr; }

    void doJniMessage(int code, int value, int value2) override;
    void doJniMessageInt(int code, int value, int value2) override;
    void doSaveGamePath(const std::string& resultPath, const std::string& etcPath) override;
    void doSaveGame_SaveInfo(int kind, const std::string& name, const std::string& path) override;
    void doSaveGame_LoadInfo(int kind, const std::string& name, const std::string& path) override;
    void doMsgToast(const std::string& text) override;
    void doAnalytics_ScreenName(const std::string& name) override;
    void doAnalytics_Event(const std::string& category, const std::string& action,
                           const std::string& label) override;
    void doGameCall(const std::string& target) override;
    std::string agm_getLanguage() override;
    std::string agm_getPackage() override;
    void agm_openUrl(const std::string& url) override;
    std::string gdpr_getLanguage() override;
    std::string gdpr_getCountry() override;
    void gdpr_openUrl(const std::string& url) override;

    // The game class's static byte[] readAsset(String name): null when missing, refused (null) when over
    // FileUtils::kMaxFileBytes or when the call fails.
    std::optional<std::string> readAsset(const std::string& name);

    // One argument of a call to the host: an int, a float, a boolean, or a string turned into a host string.
    struct Arg {
        Arg(int number) : kind(Kind::Int), number(number) {}
        Arg(float real) : kind(Kind::Float), real(real) {}
        Arg(bool flag) : kind(Kind::Bool), flag(flag) {}
        Arg(const std::string& text) : kind(Kind::Text), text(&text) {}
        enum class Kind { Int, Float, Bool, Text } kind;
        int number = 0;
        float real = 0;
        bool flag = false;
        const std::string* text = nullptr;
    };
    // Static methods of the game class; a missing method or a thrown exception does nothing (0).
    void callGame(const char* method, const char* signature, std::initializer_list<Arg> args);
    int callGameInt(const char* method, const char* signature, std::initializer_list<Arg> args);

    // What a host may hand in, in UTF-8 bytes: a player's or a nation's name (what the race link carries),
    // and any other text (codes, package names, paths, options).
    static constexpr size_t kNameBytes = 127;
    static constexpr size_t kTextBytes = 4096;

    // Text conversion both ways through UTF-16, so that any byte string is safe to hand over. A host's text
    // longer than maxBytes is cut before a character that would not fit (logged), whatever its length.
    static jstring newString(JNIEnv* env, const std::string& utf8);
    static std::string toUtf8(JNIEnv* env, jstring text, size_t maxBytes = kTextBytes);

private:
    JNIEnv* env();
    void callVoid(jclass target, const char* method, const char* signature, std::initializer_list<Arg> args);
    // The call itself: returnKind 'V' or 'I' (the int result, 0 when the call did not happen).
    int call(jclass target, const char* method, const char* signature, std::initializer_list<Arg> args,
             char returnKind);
    std::string callString(jclass target, const char* method);

    JavaVM* m_vm = nullptr;
    jclass m_bridge = nullptr;
    jclass m_agree = nullptr;
    jclass m_gdpr = nullptr;
    jclass m_game = nullptr;
};

} // namespace host
