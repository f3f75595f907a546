/*
 * Decides whether the consent screen is shown, from the device's country and the answers stored so
 * far. The country is read from the host once, when the instance is first created, and later
 * decisions rest on the flags derived then. Two stored switches carry the result between runs:
 * whether consent was given, and whether the question is still open. Each change to them is
 * flushed at once.
 */
#include "consent/GdprManager.h"

#include "engine/ServerSettings.h"
#include "engine/SettingsStore.h"
#include "host/Host.h"

#include <cctype>

namespace {

constexpr const char* kCountry = "GDPR_COUNTRY";
constexpr const char* kAgree = "GDPR_AGREE";
constexpr const char* kCheckOn = "GDPR_CHECK_ON";

constexpr const char* kCountries[] = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR",
                                      "GB", "GR", "HR", "HU", "IE", "IT", "LT", "LU", "LV", "MT", "NL",
                                      "PL", "PT", "RO", "SE", "SI", "SK", "IS", "LI", "NO"};

GdprManager* s_instance = nullptr;

engine::SettingsStore& store() { return engine::SettingsStore::getInstance(); }

void setFlag(const char* key, bool value)
{
    store().setBoolForKey(key, value);
    store().flush();
}

// The length check at the end refuses longer texts: "NULL" matches "null", while "nul" fails
// inside the loop and "nullx" after it.
bool equalsIgnoringCase(const std::string& text, const char* word)
{
    size_t i = 0;
    for (; word[i]; ++i) {
        if (i >= text.size() || std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(word[i])))
            return false;
    }
    return i == text.size();
}

} // namespace

// The country is not read again until purgeGdprManager has dropped the instance.
GdprManager* GdprManager::getInstance()
{
    if (!s_instance) {
        s_instance = new GdprManager();
        s_instance->init();
    }
    return s_instance;
}

void GdprManager::purgeGdprManager()
{
    delete s_instance;
    s_instance = nullptr;
}

// Only the first two characters count, in either case, so "deu" matches DE. A shorter code matches
// nothing.
bool GdprManager::isListedCountry(const std::string& code)
{
    if (code.size() < 2)
        return false;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])));
    const char second = static_cast<char>(std::toupper(static_cast<unsigned char>(code[1])));
    for (const char* listed : kCountries) {
        if (listed[0] == first && listed[1] == second)
            return true;
    }
    return false;
}

void GdprManager::init()
{
    const std::string country = host::Host::current().gdpr_getCountry();
    // Must come before isEuCountry below, which reads the country back from the store.
    store().setStringForKey(kCountry, country);
    store().flush();
    m_bGdprAgree = store().getBoolForKey(kAgree, false);
    m_bEuCountry = isEuCountry();
    // A host without a country may hand over an empty text or the word "null"; both count as
    // unknown.
    m_bNullCountry = country.empty() || equalsIgnoringCase(country, "null");
    m_bGdprView = false;
}

bool GdprManager::isEuCountry() { return isListedCountry(store().getStringForKey(kCountry)); }

// The question is open until something has stored otherwise. For a listed country the agreement is
// preset in memory only, and setAgree or setDisAgree stores the real answer. For any other country
// both switches are stored as false, so later calls stop at the first test, even if the device
// then reports a listed country.
bool GdprManager::checkGdprOn()
{
    if (!store().getBoolForKey(kCheckOn, true))
        return false;
    if (!m_bNullCountry && m_bEuCountry) {
        m_bGdprAgree = true;
        m_bGdprView = true;
        return true;
    }
    setFlag(kAgree, false);
    setFlag(kCheckOn, false);
    m_bGdprAgree = false;
    return false;
}

// Closes the question: from now on checkGdprOn returns false at its first test.
void GdprManager::setAgree()
{
    setFlag(kAgree, true);
    setFlag(kCheckOn, false);
    m_bGdprAgree = true;
}

// Leaves the question open, so in a listed country the next checkGdprOn asks again.
void GdprManager::setDisAgree()
{
    setFlag(kAgree, false);
    setFlag(kCheckOn, true);
    m_bGdprAgree = false;
}

std::string GdprManager::detailUrl() const
{
    std::string base = engine::ServerSettings::address(engine::ServerSettings::Server::GdprInfo);
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + kDetailPath;
}

void GdprManager::goDetailView() { host::Host::current().gdpr_openUrl(detailUrl()); }
