#pragma once
// The desktop's language and country, read from its locale ("ko_KR.UTF-8" is "ko" and "KR").
#include <string>

namespace host {

class LocaleInfo {
public:
    // LC_ALL, else LC_MESSAGES, else LANG; the first one set decides.
    static LocaleInfo fromEnvironment();
    // A POSIX locale name language[_COUNTRY][.codeset][@modifier]; "C", "POSIX" or anything that is not one
    // gives empty fields.
    static LocaleInfo parse(const std::string& locale);

    std::string language;
    std::string country;
};

} // namespace host
