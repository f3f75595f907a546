#pragma once
// The host application as the game sees it: fire-and-forget requests and a few lookups. The game reaches it
// only through hNetworkMessage and the consent and more-games managers.
#include <string>

namespace host {

class Host {
public:
    virtual ~Host() = default;

    // Numbered messages; doJniMessageInt carries scores.
    virtual void doJniMessage(int code, int value, int value2) = 0;
    virtual void doJniMessageInt(int code, int value, int value2) = 0;
    // Full paths of the results file, then of the settings file.
    virtual void doSaveGamePath(const std::string& resultPath, const std::string& etcPath) = 0;
    // Cloud snapshots: store the file under the name / restore the snapshot into the file.
    virtual void doSaveGame_SaveInfo(int kind, const std::string& name, const std::string& path) = 0;
    virtual void doSaveGame_LoadInfo(int kind, const std::string& name, const std::string& path) = 0;
    virtual void doMsgToast(const std::string& text) = 0;
    virtual void doAnalytics_ScreenName(const std::string& name) = 0;
    virtual void doAnalytics_Event(const std::string& category, const std::string& action,
                                   const std::string& label) = 0;
    virtual void doGameCall(const std::string& target) = 0;

    // Lookups of the agreement and consent helpers; a lookup that fails answers an empty string.
    virtual std::string agm_getLanguage() = 0;
    virtual std::string agm_getPackage() = 0;
    virtual void agm_openUrl(const std::string& url) = 0;
    virtual std::string gdpr_getLanguage() = 0;
    virtual std::string gdpr_getCountry() = 0;
    virtual void gdpr_openUrl(const std::string& url) = 0;

    // The host the game talks to. The front end installs one at start-up; until then (and in tests that
    // install none) a process-wide RecordingHost answers.
    static Host& current();
    static void setCurrent(Host* host); // null goes back to the process-wide RecordingHost
};

} // namespace host
