#pragma once
// The host on a desktop: toasts drawn over the game, a local profile for sign-in, achievements, leaderboards
// and cloud copies kept in files of the writable directory, web pages opened with the desktop's URL opener.
#include "host/Host.h"
#include "host/desktop/DesktopRace.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

namespace host {

class DesktopHost : public Host {
public:
    struct Settings {
        std::string language = "en";
        std::string country = "us";
        std::string package = "com.velmora.Tarnwell";
        // Pages the menu buttons open; a store page is the address plus the package.
        std::string facebookUrl = "https://www.facebook.com/";
        std::string youtubeUrl = "https://www.youtube.com/";
        std::string storeUrl = "https://play.google.com/store/apps/details?id=";
        std::string infoUrl = "https://play.google.com/store/apps/details?id=";
    };

    static constexpr const char* kProfileFile = "desktop_profile.txt";
    static constexpr const char* kAchievementFile = "desktop_achievements.txt";
    static constexpr const char* kLeaderboardFile = "desktop_leaderboards.txt";
    static constexpr const char* kCloudPrefix = "desktop_cloud_";
    static constexpr int kToastTag = 4242;
    static constexpr int kToastZOrder = 5000;
    // The program's version code (the build's project version), reported when the host is installed.
    static constexpr int kVersionCode = SPIDER_VERSION_CODE;

    explicit DesktopHost(Settings settings);
    ~DesktopHost() override;

    // Environment overrides of the pages: SPIDER_FACEBOOK_URL, SPIDER_YOUTUBE_URL, SPIDER_STORE_URL,
    // SPIDER_INFO_URL.
    static Settings settingsFromEnvironment(Settings base);

    // Makes this the current host and hooks the answer delivery into the frame loop. Call again after a
    // Director reset.
    void install();

    void doJniMessage(int code, int value, int value2) override;
    void doJniMessageInt(int code, int value, int value2) override;
    void doSaveGamePath(const std::string& resultPath, const std::string& etcPath) override;
    void doSaveGame_SaveInfo(int kind, const std::string& name, const std::string& path) override;
    void doSaveGame_LoadInfo(int kind, const std::string& name, const std::string& path) override;
    void doMsgToast(const std::string& text) override;
    void doAnalytics_ScreenName(const std::string& name) override;
    void doAnalytics_Event(const std::string& category, const std::string& action, const std::string& label) override;
    void doGameCall(const std::string& target) override;
    std::string agm_getLanguage() override { return m_settings.language; }
    std::string agm_getPackage() override { return m_settings.package; }
    void agm_openUrl(const std::string& url) override { openUrl(url); }
    std::string gdpr_getLanguage() override { return m_settings.language; }
    std::string gdpr_getCountry() override { return m_settings.country; }
    void gdpr_openUrl(const std::string& url) override { openUrl(url); }

    // Only http and https addresses are opened, by argument vector; anything else is logged and refused.
    bool openUrl(const std::string& url);
    // Tests replace the opener (default: xdg-open).
    void setUrlOpener(std::function<bool(const std::string& url)> opener) { m_urlOpener = std::move(opener); }
    // Draws a fading text strip over the running screen.
    void showToast(const std::string& text, float seconds = 2.0f);

    // Answers waiting for the next frame; delivered by deliverAnswers.
    bool hasPendingAnswers() const { return !m_answers.empty(); }
    void deliverAnswers();

    // The race over the network that answers the match codes; without one, multiplayer is not offered.
    // The race opens its link when the host is installed (or at once, if it already is).
    bool setRace(DesktopRace::Settings settings);
    DesktopRace* race() const { return m_race.get(); }
    // Says goodbye to a rival and closes the link (the program is closing).
    void stopRace();
    // Queues a host letter for the next frame.
    void answer(char letter, int parameter);

    bool isSignedIn() const { return m_bSignedIn; }
    const std::set<int>& achievements() const { return m_achievements; }
    const std::map<int, int>& leaderboards() const { return m_leaderboards; }
    std::string achievementsText() const;
    std::string leaderboardsText() const;

private:
    void setSignedIn(bool signedIn);
    void unlockAchievement(int achievement);
    void postScore(int board, int score);
    void load();
    void saveAchievements();
    void saveLeaderboards();
    // A path the game handed over must name a file directly in the writable directory.
    bool isWritableFile(const std::string& path) const;
    std::string cloudFile(const std::string& name) const;
    void reapChildren();

    Settings m_settings;
    std::function<bool(const std::string&)> m_urlOpener;
    std::vector<std::array<signed char, 2>> m_answers;
    std::vector<pid_t> m_children;
    std::set<int> m_achievements;
    std::map<int, int> m_leaderboards;
    bool m_bSignedIn = false;
    bool m_bLoaded = false;
    int m_nFrameService = 0;
    bool m_bInstalled = false;
    std::unique_ptr<DesktopRace> m_race;
};

} // namespace host
