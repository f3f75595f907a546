#pragma once
// The phone's host: static methods of the host application's Java classes, looked up on every call. A class
// or method that cannot be found makes the call do nothing (a lookup answers an empty string).
#include "host/Host.h"

#include <jni.h>

#include <initializer_list>
#include <string>

namespace host {

class JniHost : public Host {
public:
    static constexpr const char* kBridgeClass = "com/velmora/Tarnwell/NetworkJNI";
    static constexpr const char* kAgreeClass = "com/velmora/util/AgreeManager";
    static constexpr const char* kGdprClass = "com/velmora/util/GdprManager";

    static JniHost& shared();

    // Keeps the VM and global references to the three classes. Must run on a thread whose class loader sees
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

    // Text conversion both ways through UTF-16, so that any byte string is safe to hand over.
    static jstring newString(JNIEnv* env, const std::string& utf8);
    static std::string toUtf8(JNIEnv* env, jstring text);

private:
    // One argument of a call: an int, or a string turned into a host string for the call.
    struct Arg {
        Arg(int number) : isText(false), number(number) {}
        Arg(const std::string& text) : isText(true), text(&text) {}
        bool isText;
        int number = 0;
        const std::string* text = nullptr;
    };

    JNIEnv* env();
    void callVoid(jclass target, const char* method, const char* signature, std::initializer_list<Arg> args);
    std::string callString(jclass target, const char* method);

    JavaVM* m_vm = nullptr;
    jclass m_bridge = nullptr;
    jclass m_agree = nullptr;
    jclass m_gdpr = nullptr;
};

} // namespace host
