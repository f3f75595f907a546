/*
 * Takes the first non-empty locale variable and splits it into a lower-case language and an
 * upper-case country, checking both parts before either field is filled.
 */
#include "host/desktop/LocaleInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace host {

namespace {

bool allLetters(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
    });
}

} // namespace

LocaleInfo LocaleInfo::fromEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return parse(value);
    }
    return {};
}

LocaleInfo LocaleInfo::parse(const std::string& locale)
{
    // With no dot or at sign the whole text is kept. "ko_KR.UTF-8" is cut to "ko_KR", then split
    // into "ko" and "KR".
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    const size_t underscore = name.find('_');
    LocaleInfo info;
    std::string language = name.substr(0, underscore);
    std::string country = underscore == std::string::npos ? std::string() : name.substr(underscore + 1);
    if (!allLetters(language) || language.size() > 3 || (language.size() == 1) || language == "C" ||
        name == "POSIX")
        return info;
    // A bad country costs only itself: "en_USA" still gives "en", with an empty country.
    if (!country.empty() && (!allLetters(country) || country.size() != 2))
        country.clear();
    std::transform(language.begin(), language.end(), language.begin(), [](unsigned char c) { return std::tolower(c); });
    std::transform(country.begin(), country.end(), country.begin(), [](unsigned char c) { return std::toupper(c); });
    info.language = language;
    info.country = country;
    return info;
}

} // namespace host
