#pragma once
// A host that hands every call to two others: the one that acts (whose lookups answer) and a recorder.
// The headless runner uses it to race over the network and still list each call in its dump.
#include "host/Host.h"

namespace host {

class HostTee : public Host {
public:
    HostTee(Host& acting, Host& recorder) : m_acting(acting), m_recorder(recorder) {}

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

    Host& recorder() const { return m_recorder; }

private:
    Host& m_acting;
    Host& m_recorder;
};

} // namespace host
