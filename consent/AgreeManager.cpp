/*
 * Decides at launch whether the agreement screen is due and keeps the agreed version up to date in
 * the settings store. The launch decision reads the stored values and, when a check is due, asks
 * for the policy document; the answer arrives in a callback and goes through json_proc. A changed
 * version does not interrupt the running game: it clears the stored one, so that the next launch
 * shows the screen. m_nCdnState settles whether the server's answer or the OK button came first,
 * and so which values get stored.
 */
#include "consent/AgreeManager.h"

#include "engine/HttpClient.h"
#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "engine/ServerSettings.h"
#include "engine/SettingsStore.h"
#include "host/Host.h"

#include <json/json.h>

#include <cctype>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// These names are the link to what earlier runs stored; under a changed name an agreement already
// given would not be found.
constexpr const char* kSaveTime = "AGREE_SAVETIME";
constexpr const char* kPolicyVer = "POLICY_VER";
constexpr const char* kChkDay = "CDN_CHKDAY";
// The document is a few bytes; anything much larger is not it.
constexpr size_t kMaxPolicyBytes = 64 * 1024;

AgreeManager* s_instance = nullptr;

engine::SettingsStore& store() { return engine::SettingsStore::getInstance(); }

// The time is kept as decimal text, which is_AgreeSceneView parses back into 64 bits.
void storeSaveTime(int64_t seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(seconds));
    store().setStringForKey(kSaveTime, text);
}

// A missing or null member takes the fallback silently, one of another type, such as the text "7",
// with a log line. The root has to be an object, which parseObject sees to.
int memberOr(const Json::Value& root, const char* name, int fallback)
{
    const Json::Value& value = root[name];
    if (value.isNull())
        return fallback;
    if (!value.isInt()) {
        engine::logf("policy document: \"%s\" is not an integer, taken as %d", name, fallback);
        return fallback;
    }
    return value.asInt();
}

// A package name goes into a query string: anything but its own plain characters is escaped.
std::string queryEscaped(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            out.push_back(static_cast<char>(c));
        } else {
            // Room for the percent sign, two hex digits and the terminator: a space becomes %20.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace

AgreeManager* AgreeManager::getInstance()
{
    if (!s_instance)
        s_instance = new AgreeManager();
    return s_instance;
}

// Pointers from getInstance are invalid after this; the next call there makes a new manager with
// default values.
void AgreeManager::closeInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

bool AgreeManager::isKoreanLanguage(const std::string& code)
{
    return code.size() >= 2 && std::tolower(static_cast<unsigned char>(code[0])) == 'k' &&
           std::tolower(static_cast<unsigned char>(code[1])) == 'o';
}

// On devices in another language it returns before touching any member or sending a request.
// Otherwise it resets the state for this launch, and the time taken here is the one stored later
// as the time of the check.
bool AgreeManager::is_AgreeSceneView()
{
    host::Host& device = host::Host::current();
    if (!isKoreanLanguage(device.agm_getLanguage()))
        return false;
    m_sPackageName = device.agm_getPackage();
    m_sOsName = "aos";
    m_bAgreeView = false;
    m_nCdnState = 0;
    m_tNowTime = static_cast<int64_t>(std::time(nullptr));

    const std::string saved = store().getStringForKey(kSaveTime);
    m_nPolicyVer = store().getIntegerForKey(kPolicyVer);
    m_nChkDay = store().getIntegerForKey(kChkDay);
    // A version of 0 counts as no agreement. json_proc writes that 0 when the published version
    // has changed, which brings the screen back through this branch.
    if (saved.empty() || m_nChkDay == 0 || m_nPolicyVer == 0) {
        m_bAgreeView = true;
        cdn_connect();
        return m_bAgreeView;
    }
    int64_t savedSeconds = 0;
    auto [end, error] = std::from_chars(saved.data(), saved.data() + saved.size(), savedSeconds);
    // The whole text must be a number: "12x" parses as 12 but leaves a rest, so it is refused too.
    if (error != std::errc() || end != saved.data() + saved.size()) {
        // A save time that is not a number cannot say when the check was: treat it as never.
        engine::logf("AGREE_SAVETIME is not a number: %s", saved.c_str());
        savedSeconds = 0;
    }
    if (savedSeconds == 0) {
        // Set before the request, because json_proc reads it to tell a first agreement from a
        // periodic check.
        m_bAgreeView = true;
        cdn_connect();
        return m_bAgreeView;
    }
    // Whole days only. With a period of 7, a check 604799 seconds old counts as 6 days and is not
    // due; one second later it is.
    const double days = std::floor(static_cast<double>(m_tNowTime - savedSeconds) / 86400.0);
    // A check "in the future" means the clock was set back since: it cannot say how long ago it was.
    if (savedSeconds > m_tNowTime)
        engine::logf("AGREE_SAVETIME %s lies ahead of the clock: the check is due", saved.c_str());
    // A due check runs in the background and does not bring up the screen; m_bAgreeView is still
    // false here.
    if (days >= m_nChkDay || savedSeconds > m_tNowTime)
        cdn_connect();
    return m_bAgreeView;
}

// A failed request leaves the stored time alone, so a check that was due stays due at the next
// launch. The callback asks for the instance again instead of holding this one, which may have
// been closed by then.
void AgreeManager::cdn_connect()
{
    engine::HttpClient::getInstance().get(
        kPolicyPath,
        [](const engine::HttpResponse& response) {
            if (!response.succeeded || response.statusCode != 200)
                return;
            AgreeManager::getInstance()->json_proc(response.body);
        },
        15, kMaxPolicyBytes);
}

std::optional<AgreeManager::PolicyDocument> AgreeManager::parsePolicyDocument(std::string_view text)
{
    std::optional<Json::Value> root = engine::JsonDocument::parseObject(text);
    if (!root)
        return std::nullopt;
    PolicyDocument document;
    document.version = memberOr(*root, "version", 0);
    document.chkday = memberOr(*root, "chkday", kBuiltInChkDay);
    return document;
}

void AgreeManager::json_proc(const std::string& body)
{
    std::optional<PolicyDocument> document = parsePolicyDocument(body);
    if (!document) {
        engine::logf("policy document unreadable");
        return;
    }
    m_nCdnPolicyVer = document->version;
    m_nCdnChkDay = document->chkday;
    // Only the first answer before OK gets in here. After OK has saved the built-in values the
    // state is 2, and a late answer no longer alters the stored version or period.
    if (m_nCdnState == 0) {
        m_nCdnState = 1;
        // A periodic check of an agreement already given.
        if (!m_bAgreeView) {
            // With 20220101 agreed and another number published, the stored version becomes 0. A
            // new period is stored only when the version is unchanged; otherwise it comes with the
            // next agreement.
            if (m_nCdnPolicyVer != m_nPolicyVer) {
                store().setIntegerForKey(kPolicyVer, 0);
                store().flush();
            } else if (m_nCdnChkDay != m_nChkDay) {
                store().setIntegerForKey(kChkDay, m_nCdnChkDay);
                store().flush();
            }
        }
    }
    // This may run before OK is pressed. The time alone does not count as an agreement, since the
    // version and the period must be non-zero as well.
    storeSaveTime(m_tNowTime);
    store().flush();
}

void AgreeManager::cdn_data_save()
{
    // The server's answer has already stored the time in json_proc, so only its two numbers are
    // left to save.
    if (m_nCdnState == 1) {
        store().setIntegerForKey(kPolicyVer, m_nCdnPolicyVer);
        store().setIntegerForKey(kChkDay, m_nCdnChkDay);
        store().flush();
        return;
    }
    storeSaveTime(m_tNowTime);
    store().setIntegerForKey(kPolicyVer, kBuiltInPolicyVer);
    store().setIntegerForKey(kChkDay, kBuiltInChkDay);
    store().flush();
    m_nCdnState = 2;
}

// Trailing slashes are dropped so that exactly one separates the address from the page. The
// package name is the one read by is_AgreeSceneView and is empty before that.
std::string AgreeManager::pageUrl(const char* page) const
{
    std::string base = engine::ServerSettings::address(engine::ServerSettings::Server::Policy);
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/" + page + "?game=" + queryEscaped(m_sPackageName) + "&lang=ko&os=" + queryEscaped(m_sOsName);
}

std::string AgreeManager::servicePolicyUrl() const { return pageUrl("terms"); }

std::string AgreeManager::personalPolicyUrl() const { return pageUrl("personal"); }

void AgreeManager::click_service_policy() { host::Host::current().agm_openUrl(servicePolicyUrl()); }

void AgreeManager::click_personal_policy() { host::Host::current().agm_openUrl(personalPolicyUrl()); }
