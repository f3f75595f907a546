/*
 * Checks how a locale name is split into language and country, and which environment variable
 * supplies it.
 */
#include "host/desktop/LocaleInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(LocaleInfo, LanguageAndCountryFromALocaleName)
{
    struct Case {
        const char* locale;
        const char* language;
        const char* country;
    };
    // The encoding and the @ part are cut off and the country is put in capitals. A country that
    // is not all letters is dropped alone, so en_U1 keeps en, but a bad language such as ../etc
    // loses both.
    const Case cases[] = {
        {"ko_KR.UTF-8", "ko", "KR"},
        {"de_DE@euro", "de", "DE"},
        {"en_gb", "en", "GB"},
        {"fr", "fr", ""},
        {"pt_BR.utf8@x", "pt", "BR"},
        {"ast_ES", "ast", "ES"},
        {"C", "", ""},
        {"C.UTF-8", "", ""},
        {"POSIX", "", ""},
        {"", "", ""},
        {"../etc_XX", "", ""},
        {"en_U1", "en", ""},
    };
    for (const Case& c : cases) {
        const host::LocaleInfo info = host::LocaleInfo::parse(c.locale);
        EXPECT_EQ(info.language, c.language) << c.locale;
        EXPECT_EQ(info.country, c.country) << c.locale;
    }
}

TEST(LocaleInfo, TheFirstSetVariableDecides)
{
    // An empty variable counts as not set, so LC_ALL gives way to LC_MESSAGES and, once that is
    // removed, to LANG.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "de_AT.UTF-8", 1);
    setenv("LANG", "ko_KR.UTF-8", 1);
    EXPECT_EQ(host::LocaleInfo::fromEnvironment().country, "AT");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(host::LocaleInfo::fromEnvironment().language, "ko");
    unsetenv("LC_ALL");
    unsetenv("LANG");
    EXPECT_EQ(host::LocaleInfo::fromEnvironment().language, "");
}

} // namespace
