#pragma once
// What a desktop tells the game about the player's language and country, as a phone's host does at start: a
// code given on the command line ("ko", "pt-BR", or the index itself), else the locale (LC_ALL, LC_MESSAGES,
// LANG, the first one set), else English in the United States.
#include <functional>
#include <string>

namespace host {

class DesktopLocale {
public:
    static constexpr int kLanguageCount = 16;
    static constexpr int kEnglish = 0;
    // The country code the game holds until a host reports one (the United States' calling code).
    static constexpr int kDefaultCountry = 1;

    struct Choice {
        std::string language = "en"; // lower-case language code
        std::string country = "us";  // lower-case region code
        int languageIndex = kEnglish;
        int countryCode = kDefaultCountry;
    };

    using Environment = std::function<const char*(const char* name)>;

    // Empty arguments are "not given". The environment is read only for what was not given.
    static Choice resolve(const std::string& languageOption, const std::string& countryOption,
                          const Environment& environment);
    // The locale of the environment ("ko_KR.UTF-8"), or empty for none, "C" and "POSIX".
    static std::string environmentLocale(const Environment& environment);
    // "ko_KR.UTF-8" -> "ko", "kr"; "pt-BR" -> "pt", "br"; "zh_Hant_TW" -> "zh-hant", "tw".
    static void split(const std::string& locale, std::string& language, std::string& country);
    // The index of the game's message tables for a language code (with or without its region, which only
    // matters for Chinese) or a number 0..15; -1 for a language the game does not speak.
    static int languageIndex(const std::string& code);
    // The telephone country code for a two-letter region (or a number as it stands); -1 for unknown.
    static int countryCode(const std::string& region);
};

} // namespace host
