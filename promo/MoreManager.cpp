/*
 * Loads a catalogue of other games and keeps it ready for a promotion screen. The host's call
 * starts a chain: a main document names the category for this app, the category document lists the
 * screen's pictures and the promoted games, and whatever is not yet in the writable folder is
 * downloaded there. When all the files are present they are decoded on a worker, and only a
 * complete, decodable set makes the catalogue ready. Each callback compares its load number with
 * the instance's current one, so a restarted load ignores late answers. Screen code should ask
 * isMoreViewOk before getIconlist, which fills in nothing until the catalogue is ready.
 */
#include "promo/MoreManager.h"

#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "engine/DesignSize.h"
#include "engine/Texture.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <ctime>

namespace {

// Created on the first getInstance and dropped by destroyInstance. Callbacks fetch the instance
// again through getInstance instead of capturing a pointer, which could dangle by the time they
// run.
MoreManager* s_instance = nullptr;
// Load numbers run across instances, so an answer to a dropped instance's load is never taken for a new one.
uint64_t s_lastLoad = 0;

// Document keys in picture order. The null slot is the background's, whose key depends on the
// screen's orientation and is picked in parseCategory.
constexpr const char* kPictureKeys[MoreManager::kPictureCount] = {
    nullptr, "GOTIT_IMG_URL", "ICONBACK_IMG_URL", "MORE_IMG_URL", "START_IMG_URL", "X_IMG_URL"};

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has. The casts matter too: std::tolower is undefined for a negative char, which bytes above
// 0x7F can be.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<Json::Value> readJson(std::string_view text) { return engine::JsonDocument::parseObject(text, true); }

// A member as text; a missing or non-text member reads as the fallback.
std::string textOf(const Json::Value& object, const char* key, const char* fallback)
{
    // JsonCpp's lookup by key is only valid on an object or null value, so an array or a number
    // has to be turned away before it.
    if (!object.isObject())
        return fallback;
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : fallback;
}

// Applies to a whole country list, not to one code in it: "ALL" lifts the restriction, while
// "all|US" is read as two codes.
bool isUnrestricted(const std::string& list)
{
    return list.empty() || equalsIgnoringCase(list, "empty") || equalsIgnoringCase(list, "all");
}

// Only the first two characters count, so "USA" matches "us". A shorter code matches only a
// country equally short, since the sizes are compared as well.
bool codeMatches(const std::string& code, const std::string& country)
{
    return equalsIgnoringCase(std::string_view(code).substr(0, 2), std::string_view(country).substr(0, 2));
}

// With the list "US|KR" and the country "kr", the second code matches and the answer is true.
bool anyCodeMatches(const std::string& list, const std::string& country)
{
    std::vector<std::string> codes;
    MoreManager::parse(codes, list, '|');
    return std::any_of(codes.begin(), codes.end(), [&](const std::string& code) { return codeMatches(code, country); });
}

// The documents write "empty" for a value that is not given, so it is treated like a blank string.
bool isMissing(const std::string& text) { return text.empty() || equalsIgnoringCase(text, "empty"); }

} // namespace

// Seeds the generator behind both the start popup's roll and the shuffle of the icons. The time is
// mixed in so that the seed still varies where random_device gives a fixed sequence.
MoreManager::MoreManager() : m_random(static_cast<std::mt19937::result_type>(std::random_device{}() ^ std::time(nullptr))) {}

MoreManager* MoreManager::getInstance()
{
    if (!s_instance)
        s_instance = new MoreManager();
    return s_instance;
}

// Cancels pending requests and tells a running picture check to stop.
MoreManager::~MoreManager() { stopLoad(); }

// Clearing the pointer lets the next getInstance build a new manager. The installed-package
// reports go with the old one and have to be sent again.
void MoreManager::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

// Entry point for the host, whose strings may be null. Platform and picture type must match
// exactly, case included; an unknown value is logged and leaves the current load untouched,
// because connect_cdn is reached only after all the checks. A null country becomes an empty one,
// which later leaves out every game that has a country restriction. Any non-zero screen means the
// Col layout, but only a startFlag of exactly 1 suppresses the start popup.
void MoreManager::NativeMoreSet(const char* platformKey, const char* pictureType, const char* country,
                                const char* ownAppId, const char* extra, int screen, int startFlag)
{
    const std::string platform = platformKey ? platformKey : "";
    const std::string type = pictureType ? pictureType : "";
    VELM_OS os;
    if (platform == "AOS_PACKAGE")
        os = eVELM_OS_Android;
    else if (platform == "iOS_APPID")
        os = eVELM_OS_iOS;
    else {
        engine::logf("NativeMoreSet: unknown platform %s", platform.c_str());
        return;
    }
    VELM_IMGTYPE imageType;
    if (type == "webp")
        imageType = eVELM_IMGTYPE_Webp;
    else if (type == "png")
        imageType = eVELM_IMGTYPE_Png;
    else {
        engine::logf("NativeMoreSet: unknown picture type %s", type.c_str());
        return;
    }
    if (!ownAppId || !*ownAppId || !extra) {
        engine::logf("NativeMoreSet: no app id");
        return;
    }
    getInstance()->connect_cdn(os, imageType, screen != 0 ? eVELM_SCREEN_Col : eVELM_SCREEN_Row, ownAppId,
                               country ? country : "", extra, startFlag == 1);
}

// Collects installed packages one report at a time, in any order relative to the load. The list
// survives connect_cdn, so reports made before or during a load are applied when checked finishes
// the catalogue.
void MoreManager::NativeInstallPackage(const char* packageName)
{
    if (!packageName)
        return;
    MoreManager* manager = getInstance();
    std::vector<std::string>& installed = manager->m_aInstalled;
    // Repeated reports end here, so they take no room under the cap.
    if (std::find(installed.begin(), installed.end(), packageName) != installed.end())
        return;
    // A phone holds a few hundred apps; past the cap reports are dropped (said once).
    if (installed.size() >= kMaxInstalledPackages) {
        static bool said = false;
        if (!said)
            engine::logf("installed packages past %zu are not kept", kMaxInstalledPackages);
        said = true;
        return;
    }
    installed.emplace_back(packageName);
    // Reported after the check: marked at once, as the check would have.
    if (manager->m_bReady) {
        // Only once the catalogue is ready does state 1 mean "installed". Before that it means
        // "the file is local", and setting it here would make a missing icon look downloaded.
        for (_IconInfo& icon : manager->m_aIconList) {
            if (icon.appId == packageName)
                icon.state = 1;
        }
    }
}

// Appends to out without clearing it. Empty parts are kept: "US||KR" gives "US", "" and "KR", and
// an empty text gives one empty string, so there is always at least one part.
void MoreManager::parse(std::vector<std::string>& out, const std::string& text, char separator)
{
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Takes what follows the last slash as the local file name and answers an empty string when it
// cannot be used. "a/b/icon.webp" gives "icon.webp"; "a/b/.webp" is refused for its leading dot,
// and "icon.webp?v=2" for the question mark. The result is joined to the writable folder, so
// separators and ".." must not get through.
std::string MoreManager::downloadFileName(const std::string& address)
{
    const size_t slash = address.rfind('/');
    std::string name = slash == std::string::npos ? address : address.substr(slash + 1);
    if (name.empty() || name.size() > kMaxFileNameBytes || name[0] == '.' || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return {};
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '?' || c == '#')
            return {};
    }
    return engine::FileUtils::isSafeFileName(name) ? name : std::string();
}

// Starts a load from nothing: everything the previous catalogue left behind is reset before the
// first request goes out. Only the installed packages are kept.
void MoreManager::connect_cdn(VELM_OS os, VELM_IMGTYPE type, VELM_SCREEN screen, const std::string& ownAppId,
                              const std::string& country, const std::string&, bool noStartPopup)
{
    // One load at a time: a host that calls again and again never piles up transfers.
    stopLoad();
    m_aKept.clear();
    m_tOs = os;
    m_tScreen = screen;
    m_sOwnAppId = ownAppId;
    m_sCountry = country;
    m_bNoStartPopup = noStartPopup;
    m_sExtension = type == eVELM_IMGTYPE_Webp ? ".webp" : ".png";
    m_nRate = 10;
    m_bReady = false;
    // Each load gets its own start popup roll in isMoreViewOk.
    m_bFirstCheck = true;
    m_nIconCount = 0;
    m_nEtcCount = 0;
    m_aIconList.clear();
    for (_EtcInfo& picture : g_etcInfo)
        picture = _EtcInfo{};
    // Taken after stopLoad and before the request, so that callbacks of the previous load see a
    // different number and return.
    m_nLoad = ++s_lastLoad;
    const uint64_t load = m_nLoad;
    // The request's id is known only once get returns, after the callback has been built. The
    // shared cell lets the callback read it later, which requires that the answer is not delivered
    // from inside get.
    auto id = std::make_shared<uint64_t>(0);
    *id = request(engine::HttpClient::getInstance().get(
        kMainPath,
        [load, id](const engine::HttpResponse& response) {
            MoreManager* manager = getInstance();
            if (load != manager->m_nLoad)
                return;
            // Done before the status is looked at, so that a failed request also leaves the list
            // of pending ones.
            manager->finished(*id);
            if (!response.succeeded || response.statusCode != 200)
                return;
            manager->setMoreJson_main(response.body);
        },
        15, kMaxDownloadBytes));
}

// Two lookups: the app id gives a category name under APPS, and that name gives an address under
// CATEGORYS. With APPS {"com.Foo": "puzzle"}, the id "com.foo" leads to the member "puzzle" of
// CATEGORYS. An unreadable document, a missing member or "none" at either step gives an empty
// string.
std::string MoreManager::categoryAddress(std::string_view mainText, const std::string& ownAppId)
{
    std::optional<Json::Value> root = readJson(mainText);
    if (!root)
        return {};
    // App ids compare without case.
    std::string category = "none";
    const Json::Value& apps = (*root)["APPS"];
    if (apps.isObject()) {
        for (const std::string& name : apps.getMemberNames()) {
            if (equalsIgnoringCase(name, ownAppId)) {
                category = textOf(apps, name.c_str(), "none");
                break;
            }
        }
    }
    if (equalsIgnoringCase(category, "none"))
        return {};
    const std::string address = textOf((*root)["CATEGORYS"], category.c_str(), "none");
    return equalsIgnoringCase(address, "none") ? std::string() : address;
}

// Without a category the load ends here and the catalogue stays not ready until connect_cdn is
// called again.
void MoreManager::setMoreJson_main(const std::string& text)
{
    const std::string address = categoryAddress(text, m_sOwnAppId);
    if (address.empty()) {
        engine::logf("more games: no category for %s", m_sOwnAppId.c_str());
        return;
    }
    connect_cdn_new(address);
}

// Second request of the same load: it reuses the current load number, so a new connect_cdn makes
// its answer stale as well.
void MoreManager::connect_cdn_new(const std::string& address)
{
    const uint64_t load = m_nLoad;
    auto id = std::make_shared<uint64_t>(0);
    *id = request(engine::HttpClient::getInstance().get(
        address,
        [load, id](const engine::HttpResponse& response) {
            MoreManager* manager = getInstance();
            if (load != manager->m_nLoad)
                return;
            manager->finished(*id);
            if (!response.succeeded || response.statusCode != 200)
                return;
            manager->setMoreJson(response.body);
        },
        15, kMaxDownloadBytes));
}

// Turns the category document into plain data without touching the manager's state. Only
// unreadable text gives nullopt; a denied app or an incomplete picture list returns early with
// what was read so far, and the caller has to look at denied and picturesComplete.
std::optional<MoreManager::Category> MoreManager::parseCategory(std::string_view text, const Device& device)
{
    std::optional<Json::Value> root = readJson(text);
    if (!root)
        return std::nullopt;
    Category category;
    const std::string deny = textOf(*root, "DENY_APPID", "empty");
    if (!isMissing(deny)) {
        std::vector<std::string> denied;
        parse(denied, deny, '|');
        for (const std::string& id : denied) {
            if (equalsIgnoringCase(id, device.ownAppId)) {
                category.denied = true;
                return category;
            }
        }
    }
    const Json::Value& rate = (*root)["RATE"];
    category.rate = rate.isInt() ? rate.asInt() : 10;

    for (int k = 0; k < kPictureCount; ++k) {
        const char* key = k == ePicture_Bg ? (device.screen == eVELM_SCREEN_Col ? "BG_IMG_URL_COL" : "BG_IMG_URL_ROW")
                                           : kPictureKeys[k];
        const std::string address = textOf(*root, key, "empty");
        // Stops at the first picture not given, so pictures is always an unbroken run from index 0
        // and its positions match the picture indexes. A blank address passes here, but
        // setMoreJson refuses it, as the extension alone is no usable file name.
        if (equalsIgnoringCase(address, "empty"))
            return category;
        category.pictures.push_back(address);
    }
    category.picturesComplete = true;

    const bool android = device.os == eVELM_OS_Android;
    const Json::Value& entries = (*root)["PACKAGE"];
    if (!entries.isArray())
        return category;
    for (const Json::Value& entry : entries) {
        const std::string id = textOf(entry, android ? "AOS_PACKAGE" : "iOS_APPID", "empty");
        const std::string allow = textOf(entry, android ? "AOS_ALLOW_CONTRY_CODE" : "IOS_ALLOW_CONTRY_CODE", "empty");
        const std::string denyList = textOf(entry, android ? "AOS_DENY_CONTRY_CODE" : "IOS_DENY_CONTRY_CODE", "empty");
        const std::string icon = textOf(entry, "IMG_URL", "empty");
        if (isMissing(id) || isMissing(icon))
            continue;
        const bool allowAny = isUnrestricted(allow);
        const bool denyNone = isUnrestricted(denyList);
        // With an unknown country no restriction can be tested, so only games open to everyone
        // stay.
        if (device.country.empty() && !(allowAny && denyNone))
            continue;
        // The running app never promotes itself.
        if (equalsIgnoringCase(id, device.ownAppId))
            continue;
        // An allow list decides alone: for the country "KR", allow "US|KR" takes the game even if
        // the deny list names "KR". The deny list counts only when the allow list is open, so
        // allow "all" with deny "KR" leaves the game out.
        bool take;
        if (allowAny && denyNone)
            take = true;
        else if (allowAny)
            take = !anyCodeMatches(denyList, device.country);
        else
            take = anyCodeMatches(allow, device.country);
        if (take)
            category.entries.push_back({id, icon});
    }
    return category;
}

// Applies the parsed category: pictures first, then icons, each either found on disk or queued for
// download. A picture without a usable name ends the load, since the screen needs the full set,
// while such an icon only costs its own entry.
void MoreManager::setMoreJson(const std::string& text)
{
    std::optional<Category> category = parseCategory(text, Device{m_tOs, m_tScreen, m_sOwnAppId, m_sCountry});
    if (!category) {
        engine::logf("more games: category document unreadable");
        return;
    }
    if (category->denied) {
        engine::logf("more games: %s is on the deny list", m_sOwnAppId.c_str());
        return;
    }
    // Clamped before the narrowing to 16 bits: a rate of 40000 would otherwise wrap to -25536 and
    // the start popup would never show. The clamp gives 1000, which always passes the roll.
    m_nRate = static_cast<int16_t>(std::clamp(category->rate, -1, 1000));
    for (size_t k = 0; k < category->pictures.size(); ++k) {
        g_etcInfo[k].location = category->pictures[k];
        // The name is tested with the extension added, but location is stored without it because
        // setEtcProc appends it.
        if (downloadFileName(g_etcInfo[k].location + m_sExtension).empty()) {
            engine::logf("more games: picture %zu has no usable file name: %s", k, g_etcInfo[k].location.c_str());
            return;
        }
        setEtcProc(static_cast<int>(k));
    }
    if (!category->picturesComplete)
        return;

    auto& files = engine::FileUtils::getInstance();
    const std::string folder = files.getWritablePath();
    for (const Category::Entry& entry : category->entries) {
        if (m_aIconList.size() >= kMaxEntries) {
            engine::logf("more games: %zu entries taken, the rest left out", kMaxEntries);
            break;
        }
        const std::string address = entry.iconAddress + m_sExtension;
        const std::string name = downloadFileName(address);
        if (name.empty()) {
            engine::logf("more games: entry %s skipped, no usable file name in %s", entry.appId.c_str(), address.c_str());
            continue;
        }
        const std::string local = folder + name;
        // A file from an earlier load is reused on its name alone, so a changed picture needs a
        // new name to be fetched again.
        if (files.isFileExist(local))
            m_aIconList.push_back({1, local, entry.appId});
        else
            m_aIconList.push_back({0, address, entry.appId});
    }
    // Counts are completed and addresses copied before any download starts, because iconArrived
    // changes both the count and the locations.
    std::vector<std::string> wanted;
    for (const _IconInfo& icon : m_aIconList) {
        if (icon.state == 1)
            ++m_nIconCount;
        else
            wanted.push_back(icon.location);
    }
    for (const std::string& address : wanted)
        download(address, &MoreManager::iconArrived);
    // When every icon was already on disk no iconArrived will follow, so the check has to be
    // started from here. If pictures are still on their way it returns at once and pictureArrived
    // starts it later.
    if (m_nIconCount >= kShownIcons && m_nIconCount == static_cast<int>(m_aIconList.size()))
        package_install_check();
}

// Must run once per picture and load, as it appends the extension to location. A picture found on
// disk is counted without starting the check; setMoreJson or a later arrival does that.
void MoreManager::setEtcProc(int index)
{
    if (index < 0 || index >= kPictureCount)
        return;
    _EtcInfo& picture = g_etcInfo[index];
    picture.location += m_sExtension;
    const std::string name = downloadFileName(picture.location);
    if (name.empty())
        return;
    auto& files = engine::FileUtils::getInstance();
    const std::string local = files.getWritablePath() + name;
    if (files.isFileExist(local)) {
        ++m_nEtcCount;
        picture.location = local;
        picture.state = 1;
        return;
    }
    download(picture.location, &MoreManager::pictureArrived);
}

// Fetches one file, stores it in the writable folder and then hands the address and the local path
// to the given member. Callers have already made sure that the address has a usable file name. A
// failed transfer or write is not retried: the count stays short and this load never becomes
// ready.
void MoreManager::download(const std::string& address, Arrived arrived)
{
    const uint64_t load = m_nLoad;
    auto id = std::make_shared<uint64_t>(0);
    *id = request(engine::HttpClient::getInstance().get(
        address,
        [load, address, arrived, id](const engine::HttpResponse& response) {
            MoreManager* manager = getInstance();
            if (load != manager->m_nLoad)
                return;
            manager->finished(*id);
            if (!response.succeeded || response.statusCode != 200)
                return;
            auto& files = engine::FileUtils::getInstance();
            const std::string local = files.getWritablePath() + downloadFileName(address);
            if (!files.writeStringToFile(response.body, local)) {
                engine::logf("more games: cannot write %s", local.c_str());
                return;
            }
            (manager->*arrived)(address, local);
        },
        15, kMaxDownloadBytes));
}

// Finds its slot by address, which setEtcProc left in location. Slots sharing an address are all
// filled and counted by the first answer, so the count follows slots, not downloads.
void MoreManager::pictureArrived(const std::string& address, const std::string& local)
{
    for (_EtcInfo& picture : g_etcInfo) {
        if (picture.location == address) {
            picture.location = local;
            picture.state = 1;
            ++m_nEtcCount;
        }
    }
    if (m_nEtcCount == kPictureCount)
        package_install_check();
}

void MoreManager::iconArrived(const std::string& address, const std::string& local)
{
    for (_IconInfo& icon : m_aIconList) {
        if (icon.location == address) {
            icon.location = local;
            icon.state = 1;
            ++m_nIconCount;
        }
    }
    // Waits for the whole list, not just enough icons to fill the screen, because getIconlist
    // draws from all of them.
    if (m_nIconCount == static_cast<int>(m_aIconList.size()) && m_nIconCount > kShownIcons - 1)
        package_install_check();
}

// Hands the id back so that a call can be registered and its id stored in one expression. An id
// not registered here would be missed by stopLoad.
uint64_t MoreManager::request(uint64_t id)
{
    m_aRequests.push_back(id);
    return id;
}

void MoreManager::finished(uint64_t id) { std::erase(m_aRequests, id); }

// Ends everything under way for the current load. The worker holds its own reference to the stop
// flag, so dropping the manager's is fine; it also has to be dropped, since a set m_pCheckStop
// blocks the next check.
void MoreManager::stopLoad()
{
    auto& http = engine::HttpClient::getInstance();
    for (uint64_t id : m_aRequests)
        http.cancel(id);
    m_aRequests.clear();
    if (m_pCheckStop)
        m_pCheckStop->store(true);
    m_pCheckStop.reset();
}

// Looks up a decoded picture by its local path, as given out by getIconlist; null when none was
// kept. The pointer holds only until a new load or a finished check clears the pictures.
const MoreManager::KeptPicture* MoreManager::keptPicture(const std::string& path) const
{
    auto found = m_aKept.find(path);
    return found == m_aKept.end() ? nullptr : &found->second;
}

void MoreManager::package_install_check()
{
    const int icons = static_cast<int>(m_aIconList.size());
    // Pictures and icons finish in either order, and each caller has looked at its own side only,
    // so both counts are tested again here.
    if (m_nEtcCount != kPictureCount || m_nIconCount < kShownIcons || m_nIconCount != icons)
        return;
    if (m_pCheckStop)
        return; // one check at a time; it sees the files as they are when it runs
    // Whether a picture loads is known only once it has decoded whole, which for a large one takes longer than
    // a frame: the pictures are decoded on the network's worker and the rest of the check waits for them.
    std::vector<std::string> paths;
    // Pictures go first and icons after them: checked relies on this layout to find icon i at
    // kPictureCount + i.
    for (const _EtcInfo& picture : g_etcInfo)
        paths.push_back(picture.location);
    for (const _IconInfo& icon : m_aIconList)
        paths.push_back(icon.location);
    // Shared by the worker step, which fills it, and the closing step, which reads it, so it
    // outlives this method.
    auto results = std::make_shared<std::vector<PictureCheck::Result>>();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    m_pCheckStop = stop;
    const uint64_t load = m_nLoad;
    auto id = std::make_shared<uint64_t>(0);
    *id = request(engine::HttpClient::getInstance().process(
        [paths, results, stop] { *results = PictureCheck::run(paths, engine::kDesignSize, stop.get()); },
        [load, paths, results, id] {
            MoreManager* manager = getInstance();
            if (load != manager->m_nLoad)
                return;
            manager->finished(*id);
            manager->m_pCheckStop.reset();
            manager->checked(paths, *results);
        }));
}

// Closing step of the check. Files that do not decode are deleted and their locations cleared, so
// a later load downloads them again instead of finding them on disk. The catalogue becomes ready
// only if every picture and icon passed.
void MoreManager::checked(const std::vector<std::string>& paths, std::vector<PictureCheck::Result>& results)
{
    const int icons = static_cast<int>(m_aIconList.size());
    // The files may have changed meanwhile (another check's deletions); only what was checked counts.
    if (results.size() != paths.size() || paths.size() != size_t(kPictureCount + icons))
        return;
    // A result counts only if the slot still points to the path that was decoded.
    auto loads = [&](size_t index, const std::string& location) {
        return !location.empty() && location == paths[index] && results[index].loads;
    };
    auto& files = engine::FileUtils::getInstance();
    bool picturesLoad = true;
    // Goes through all the pictures before giving up, so that one pass removes every bad file.
    for (int k = 0; k < kPictureCount; ++k) {
        _EtcInfo& picture = g_etcInfo[k];
        if (loads(size_t(k), picture.location))
            continue;
        engine::logf("more games: picture %s does not load, deleted", picture.location.c_str());
        if (!picture.location.empty())
            files.removeFile(picture.location);
        picture.location.clear();
        picture.state = 0;
        picturesLoad = false;
    }
    if (!picturesLoad)
        return;
    int usable = 0;
    for (int i = 0; i < icons; ++i) {
        _IconInfo& icon = m_aIconList[size_t(i)];
        // From here on state changes its meaning from "file is local" to "package is installed".
        // The old value is read first, then cleared for the marking below.
        const bool present = icon.state == 1;
        icon.state = 0;
        if (loads(size_t(kPictureCount + i), icon.location)) {
            if (present)
                ++usable;
            continue;
        }
        engine::logf("more games: icon %s does not load, deleted", icon.location.c_str());
        if (!icon.location.empty())
            files.removeFile(icon.location);
        icon.location.clear();
    }
    // An icon that does not load leaves the catalogue not ready: the screen never shows a hole.
    if (usable != icons)
        return;
    for (const _EtcInfo& picture : g_etcInfo) {
        if (picture.state != 1)
            return;
    }
    // Applies the reports that came before the catalogue was ready; later ones are marked directly
    // by NativeInstallPackage.
    for (const std::string& package : m_aInstalled) {
        for (_IconInfo& icon : m_aIconList) {
            if (icon.appId == package)
                icon.state = 1;
        }
    }
    // Keeps the images already decoded by the check as textures, under their paths. One that
    // yields no texture is skipped without failing the catalogue, and keptPicture answers null for
    // it.
    m_aKept.clear();
    for (size_t i = 0; i < paths.size(); ++i) {
        PictureCheck::Result& result = results[i];
        engine::RefPtr<engine::Texture> texture = engine::Texture::createWithImage(std::move(result.kept));
        if (!texture)
            continue;
        texture->setName(paths[i]);
        m_aKept[paths[i]] = KeptPicture{texture, result.width, result.height};
    }
    // Set last, since isMoreViewOk and getIconlist take it as proof that every location is a local
    // file.
    m_bReady = true;
    engine::logf("more games: catalogue ready with %d icons", icons);
}

// The first call after a load decides on the start popup and uses up that chance even if the
// catalogue is not ready yet. It rolls 0 to 99 against the rate: 10 passes for 0 to 9, 0 or less
// never passes, and 100 or more always does. Later calls depend on readiness alone.
bool MoreManager::isMoreViewOk()
{
    if (m_bFirstCheck) {
        m_bFirstCheck = false;
        if (m_bNoStartPopup || !m_bReady)
            return false;
        return static_cast<int>(std::uniform_int_distribution<int>(0, 99)(m_random)) < m_nRate;
    }
    return m_bReady;
}

// Fills in the local paths of the pictures and a random choice of distinct entries, whose state
// tells whether the game is installed. Both outputs are left as they were when the catalogue is
// not ready.
void MoreManager::getIconlist(_IconInfo icons[kShownIcons], _MoreEtcImgInfo& pictures)
{
    if (!m_bReady)
        return;
    for (int k = 0; k < kPictureCount; ++k)
        pictures.path[k] = g_etcInfo[k].location;
    // Indexes are shuffled instead of the list itself, whose order has to keep matching the paths
    // of a check under way.
    std::vector<size_t> order(m_aIconList.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), m_random);
    for (int i = 0; i < kShownIcons && i < static_cast<int>(order.size()); ++i)
        icons[i] = m_aIconList[order[i]];
}
