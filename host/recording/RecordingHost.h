#pragma once
// A host that keeps every call in order, for tests and the headless runner's dump. Its lookups answer from
// settings (the runner's --host-language, --host-country, --host-package).
#include "host/Host.h"

#include <json/json.h>

#include <string>
#include <variant>
#include <vector>

namespace host {

class RecordingHost : public Host {
public:
    using Argument = std::variant<int, std::string>;
    struct Call {
        std::string method;
        std::vector<Argument> arguments;
        bool operator==(const Call&) const = default;
    };

    // The process-wide instance Host::current() falls back to.
    static RecordingHost& shared();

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

    void setLanguage(std::string code) { m_language = std::move(code); }
    void setCountry(std::string code) { m_country = std::move(code); }
    void setPackage(std::string name) { m_package = std::move(name); }

    const std::vector<Call>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // The calls as the dump shows them: ["doJniMessage", code, v, v2], ["doMsgToast", text], ...
    Json::Value callsJson() const;

private:
    void record(std::string method, std::vector<Argument> arguments);

    std::string m_language = "en";
    std::string m_country = "us";
    std::string m_package = "com.velmora.Tarnwell";
    std::vector<Call> m_calls;
};

} // namespace host
