/*
 * Turns the command line options and the environment's locale into the language index and country
 * code the game works with. resolve is the way in: it takes each value from its option or else
 * from the locale, lets split cut the text into language and region, and looks the parts up in two
 * tables. The lookups answer -1 for what they do not know, and resolve then keeps the defaults of
 * Choice. Nothing is stored between calls.
 */
#include "host/desktop/DesktopLocale.h"

#include "engine/Log.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace host {

namespace {

std::string lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Accepts only text that is a number from end to end: 12 passes, while 12a and an empty text do
// not. On false, out may still have been changed.
bool parseNumber(const std::string& text, int& out)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

struct LanguageEntry {
    const char* code;
    int index;
};
// The order of the message tables.
constexpr LanguageEntry kLanguages[] = {
    {"en", 0}, {"ko", 1},  {"ja", 2},  {"es", 4},  {"ru", 5},  {"pt", 6},  {"de", 7}, {"fr", 8},
    {"it", 10}, {"th", 11}, {"id", 12}, {"in", 12}, {"vi", 13}, {"hi", 14}, {"tr", 15},
};
// Chinese is left out of kLanguages because its language code alone does not decide between the
// two tables; languageIndex looks at script and region as well.
constexpr int kTraditionalChinese = 3;
constexpr int kSimplifiedChinese = 9;

struct CountryEntry {
    const char* region;
    int code;
};
constexpr CountryEntry kCountries[] = {
    {"us", 1},   {"ca", 1},   {"kr", 82},  {"jp", 81},  {"tw", 886}, {"hk", 852}, {"mo", 853}, {"cn", 86},
    {"sg", 65},  {"es", 34},  {"mx", 52},  {"ar", 54},  {"co", 57},  {"cl", 56},  {"pe", 51},  {"ru", 7},
    {"br", 55},  {"pt", 351}, {"de", 49},  {"at", 43},  {"ch", 41},  {"fr", 33},  {"be", 32},  {"it", 39},
    {"th", 66},  {"id", 62},  {"vn", 84},  {"in", 91},  {"tr", 90},  {"gb", 44},  {"ie", 353}, {"au", 61},
    {"nz", 64},  {"nl", 31},  {"ph", 63},  {"my", 60},
};

// The code of an index given as a number.
std::string codeOf(int index)
{
    if (index == kTraditionalChinese)
        return "zh-tw";
    if (index == kSimplifiedChinese)
        return "zh";
    // Index 12 is listed twice; id stands first and so is the code given back for it.
    for (const LanguageEntry& entry : kLanguages)
        if (entry.index == index)
            return entry.code;
    return "en";
}

} // namespace

std::string DesktopLocale::environmentLocale(const Environment& environment)
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment ? environment(name) : nullptr;
        if (!value || !*value)
            continue;
        // This ends the search rather than moving on to the next variable: LC_ALL=C hides a LANG
        // of ko_KR.UTF-8.
        if (std::strcmp(value, "C") == 0 || std::strcmp(value, "POSIX") == 0 || std::strncmp(value, "C.", 2) == 0)
            return {};
        return value;
    }
    return {};
}

void DesktopLocale::split(const std::string& locale, std::string& language, std::string& country)
{
    // Drop the encoding and modifier: "ko_KR.UTF-8@euro".
    std::string text = locale.substr(0, locale.find_first_of(".@"));
    language.clear();
    country.clear();
    size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        size_t end = text.find_first_of("_-", start);
        std::string part = lower(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (first)
            language = part;
        else if (part.size() == 4) // a script: zh-Hant
            language += "-" + part;
        else if (!part.empty() && country.empty())
            country = part;
        first = false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

int DesktopLocale::languageIndex(const std::string& code)
{
    int number = 0;
    if (parseNumber(code, number))
        return number >= 0 && number < kLanguageCount ? number : -1;
    std::string language, region;
    split(code, language, region);
    const std::string base = language.substr(0, language.find('-'));
    if (base == "zh") {
        // So zh-HK gives 3, while plain zh and zh-SG give 9.
        const bool traditional = language == "zh-hant" || region == "tw" || region == "hk" || region == "mo";
        return traditional ? kTraditionalChinese : kSimplifiedChinese;
    }
    for (const LanguageEntry& entry : kLanguages)
        if (base == entry.code)
            return entry.index;
    return -1;
}

int DesktopLocale::countryCode(const std::string& region)
{
    int number = 0;
    if (parseNumber(region, number))
        return number > 0 ? number : -1;
    const std::string key = lower(region);
    for (const CountryEntry& entry : kCountries)
        if (key == entry.region)
            return entry.code;
    return -1;
}

DesktopLocale::Choice DesktopLocale::resolve(const std::string& languageOption, const std::string& countryOption,
                                             const Environment& environment)
{
    Choice choice;
    std::string localeLanguage, localeCountry;
    // One missing option is enough to read the locale: ko as the language option with LANG=en_GB
    // still yields the country gb.
    if (languageOption.empty() || countryOption.empty())
        split(environmentLocale(environment), localeLanguage, localeCountry);

    const std::string language = languageOption.empty() ? localeLanguage : languageOption;
    if (!language.empty()) {
        const int index = languageIndex(language);
        if (index >= 0) {
            choice.languageIndex = index;
            std::string code, region;
            split(language, code, region);
            // A number carries no language code, so 3 becomes zh-tw. Otherwise the lower-case part
            // from split is kept, with its script but without its region.
            choice.language = std::isdigit(static_cast<unsigned char>(language[0])) ? codeOf(index) : code;
            // With pt-BR and no country option, br replaces the locale's region and gives 55
            // below.
            if (countryOption.empty() && !region.empty())
                localeCountry = region; // "pt-BR" also says where
        } else {
            engine::logf("host: language '%s' is not one the game speaks; using English", language.c_str());
        }
    }
    const std::string country = countryOption.empty() ? localeCountry : countryOption;
    if (!country.empty()) {
        const int code = countryCode(country);
        // An unknown country leaves the defaults, us and 1. A positive number is taken as it
        // stands: 82 sets the code to 82 and the country text to the same digits.
        if (code > 0) {
            choice.countryCode = code;
            choice.country = lower(country);
        } else {
            engine::logf("host: country '%s' is not known; using the default", country.c_str());
        }
    }
    return choice;
}

} // namespace host
