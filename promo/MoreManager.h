#pragma once
// The more-games catalogue: two documents from the content server, the entries that suit this device, their
// icons and six decoration pictures downloaded into the writable directory, and whether its screen can show.
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "promo/PictureCheck.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

enum VELM_OS : uint8_t { eVELM_OS_Android = 0, eVELM_OS_iOS = 1 };
enum VELM_IMGTYPE : uint8_t { eVELM_IMGTYPE_Webp = 0, eVELM_IMGTYPE_Png = 1 };
enum VELM_SCREEN : uint8_t { eVELM_SCREEN_Row = 0, eVELM_SCREEN_Col = 1 };

// One catalogue entry. While loading, state 1 means its icon file is present; after the readiness check,
// that the app is installed. location: the download address until the file is present, then its local path.
struct _IconInfo {
    int state = 0;
    std::string location;
    std::string appId;
};

// One decoration picture: state 1 when its file is present.
struct _EtcInfo {
    int state = 0;
    std::string location;
};

// The decoration pictures' local paths, in picture order.
struct _MoreEtcImgInfo {
    std::string path[6];
};

class MoreManager {
public:
    enum Picture { ePicture_Bg = 0, ePicture_Gotit, ePicture_IconBack, ePicture_More, ePicture_Start, ePicture_X };
    static constexpr int kPictureCount = 6;
    static constexpr int kShownIcons = 12;
    static constexpr const char* kMainPath = "/moregame/main.json";
    // Pictures are small; a bigger download is not kept.
    static constexpr size_t kMaxDownloadBytes = 8 * 1024 * 1024;
    // A dozen show at a time: a catalogue of thousands would download thousands of icons for nothing.
    static constexpr size_t kMaxEntries = 64;
    // Longer names cannot be written on every file system.
    static constexpr size_t kMaxFileNameBytes = 128;

    ~MoreManager();
    static MoreManager* getInstance();
    // Tests that start over.
    static void destroyInstance();

    // The host's two entry points. Null strings are missing ones.
    static void NativeMoreSet(const char* platformKey, const char* pictureType, const char* country,
                              const char* ownAppId, const char* extra, int screen, int startFlag);
    static void NativeInstallPackage(const char* packageName);

    void connect_cdn(VELM_OS os, VELM_IMGTYPE type, VELM_SCREEN screen, const std::string& ownAppId,
                     const std::string& country, const std::string& unused, bool noStartPopup);
    void connect_cdn_new(const std::string& address);
    void setMoreJson_main(const std::string& text);
    void setMoreJson(const std::string& text);
    void setEtcProc(int index);
    static void parse(std::vector<std::string>& out, const std::string& text, char separator);
    void package_install_check();
    bool isMoreViewOk();
    void getIconlist(_IconInfo icons[kShownIcons], _MoreEtcImgInfo& pictures);

    // A picture of the ready catalogue as the check kept it (resampled to the size it is drawn at), with its
    // own size, which the screen lays out by; null for a path it did not keep.
    struct KeptPicture {
        engine::RefPtr<engine::Texture> texture;
        int width = 0, height = 0;
    };
    const KeptPicture* keptPicture(const std::string& path) const;

    // ---- The documents as plain functions over their text (any byte string is safe) ----

    // The category document's address for an app, or empty ("none", unknown app, unreadable text).
    static std::string categoryAddress(std::string_view mainText, const std::string& ownAppId);

    struct Device {
        VELM_OS os = eVELM_OS_Android;
        VELM_SCREEN screen = eVELM_SCREEN_Col;
        std::string ownAppId;
        std::string country;
    };
    struct Category {
        bool denied = false;   // this app is on the deny list: no catalogue
        int rate = 10;
        // Picture addresses without extension, in picture order, up to the first missing one.
        std::vector<std::string> pictures;
        bool picturesComplete = false; // all six present: the entries below count
        struct Entry {
            std::string appId;
            std::string iconAddress; // without extension
        };
        std::vector<Entry> entries; // the entries this device takes, in document order
    };
    // Null when the text is not a JSON object.
    static std::optional<Category> parseCategory(std::string_view text, const Device& device);
    // The file name a download address is stored under: its last segment when that is a plain file name of
    // at most kMaxFileNameBytes, else empty.
    static std::string downloadFileName(const std::string& address);

    // ---- State ----
    VELM_OS m_tOs = eVELM_OS_Android;
    VELM_SCREEN m_tScreen = eVELM_SCREEN_Col;
    int16_t m_nRate = 10;
    bool m_bReady = false;
    bool m_bFirstCheck = true;
    bool m_bNoStartPopup = false;
    int16_t m_nIconCount = 0; // icons whose file is present
    int16_t m_nEtcCount = 0;  // decoration pictures whose file is present
    std::string m_sExtension = ".png";
    std::string m_sOwnAppId;
    std::string m_sCountry;
    std::vector<_IconInfo> m_aIconList;
    std::vector<std::string> m_aInstalled; // each package once, at most kMaxInstalledPackages
    static constexpr size_t kMaxInstalledPackages = 2048;
    _EtcInfo g_etcInfo[kPictureCount];

private:
    MoreManager();
    // Fetches a picture into the writable directory, then tells arrived (address, local path).
    using Arrived = void (MoreManager::*)(const std::string& address, const std::string& local);
    void download(const std::string& address, Arrived arrived);
    void pictureArrived(const std::string& address, const std::string& local);
    void iconArrived(const std::string& address, const std::string& local);
    // Ends whatever the current load still has under way: its transfers and its check.
    void stopLoad();
    uint64_t request(uint64_t id);
    void finished(uint64_t id);
    void checked(const std::vector<std::string>& paths, std::vector<PictureCheck::Result>& results);

    // Each connect_cdn starts a new load; answers to an older one are dropped.
    uint64_t m_nLoad = 0;
    std::vector<uint64_t> m_aRequests; // the current load's requests and check not yet answered
    std::shared_ptr<std::atomic<bool>> m_pCheckStop;
    std::map<std::string, KeptPicture> m_aKept;
    std::mt19937 m_random;
};
