/*
 * Checks how the desktop program settles on a language and a country from its options and the
 * locale variables. A table test calls the resolver directly with a made-up environment, so the
 * process's own variables play no part. The fixture then builds real applications under a changed
 * LANG and reads back the exit question, along with the language and country left in process-wide
 * objects. Because those objects and the environment outlive a test, the fixture saves the
 * variables first and puts everything back afterwards.
 */
#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "engine/Director.h"
#include "host/Host.h"
#include "host/desktop/DesktopLocale.h"
#include "host/hNetworkMessage.h"
#include "records/hGameControl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

using host::DesktopLocale;

// The lambda owns the map, and the pointers it hands out point into that map, so they last only as
// long as the callable does. An absent name gives null, as getenv does, which keeps unset distinct
// from set but empty.
DesktopLocale::Environment fakeEnvironment(std::map<std::string, std::string> values)
{
    return [values = std::move(values)](const char* name) -> const char* {
        auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    };
}

TEST(DesktopLocale, OptionsThenTheLocaleGiveTheLanguageIndexAndCountry)
{
    struct Case {
        std::string language, country;
        std::map<std::string, std::string> environment;
        int index;
        std::string code, region;
        int countryCode;
    };
    // Language and country are settled separately: "klingon" ends at index 0 although LANG is
    // Japanese, yet the country still comes from LANG as jp, 81. A region can also decide the
    // index: zh-TW gives 3 and zh_CN gives 9, both with code "zh". An unknown country "xx" gives
    // us, 1 and does not fall back to the GB in LANG.
    const Case cases[] = {
        {"ko", "", {}, 1, "ko", "us", 1},
        {"pt-BR", "", {}, 6, "pt", "br", 55},
        {"2", "", {}, 2, "ja", "us", 1},
        {"zh-TW", "", {}, 3, "zh", "tw", 886},
        {"zh_CN", "", {}, 9, "zh", "cn", 86},
        {"zh-Hant", "", {}, 3, "zh-hant", "us", 1},
        {"", "", {{"LANG", "ja_JP.UTF-8"}}, 2, "ja", "jp", 81},
        // LC_ALL wins over LC_MESSAGES over LANG, as for every other program.
        {"", "", {{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, 7, "de", "de", 49},
        {"", "", {{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "tr_TR.UTF-8"}}, 15, "tr", "tr", 90},
        {"", "", {{"LANG", "ko_KR.UTF-8"}, {"LC_ALL", "C"}}, 0, "en", "us", 1},
        {"", "", {{"LANG", "sr_RS@latin"}}, 0, "en", "us", 1},   // a language the game does not speak
        {"", "", {}, 0, "en", "us", 1},
        {"klingon", "", {{"LANG", "ja_JP.UTF-8"}}, 0, "en", "jp", 81},
        {"99", "", {}, 0, "en", "us", 1},
        {"ko", "fr", {{"LANG", "ja_JP.UTF-8"}}, 1, "ko", "fr", 33},
        {"", "82", {{"LANG", "en_GB.UTF-8"}}, 0, "en", "82", 82},
        {"", "xx", {{"LANG", "en_GB.UTF-8"}}, 0, "en", "us", 1},
    };
    for (const Case& c : cases) {
        const auto choice = DesktopLocale::resolve(c.language, c.country, fakeEnvironment(c.environment));
        // Names the failing row by its two options; rows that differ only in their environment
        // print the same trace.
        SCOPED_TRACE("'" + c.language + "' '" + c.country + "'");
        EXPECT_EQ(choice.languageIndex, c.index);
        EXPECT_EQ(choice.language, c.code);
        EXPECT_EQ(choice.country, c.region);
        EXPECT_EQ(choice.countryCode, c.countryCode);
    }
}

// The desktop program's own start-up (no headless runner): what it reports before the first screen.
class DesktopStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() / ("spider-locale-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        // Saving must come before the unsetting below. LC_ALL and LC_MESSAGES are then cleared
        // because either would outrank the LANG a test sets.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
            if (const char* value = std::getenv(name))
                m_saved[name] = value;
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
    }
    void TearDown() override
    {
        engine::Director::getInstance().reset();
        host::Host::setCurrent(nullptr);
        hNetworkMessage::SharedInstance()->setLanguageIdx(0);
        // A name missing from the saved map was unset before the test, so it is unset again rather
        // than set to an empty string.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            auto it = m_saved.find(name);
            if (it == m_saved.end())
                ::unsetenv(name);
            else
                ::setenv(name, it->second.c_str(), 1);
        }
        std::filesystem::remove_all(m_dir);
    }
    // Each call is a start of its own, taken as far as setUp and never launched. The text is
    // copied into the returned string before the local application is destroyed.
    std::string exitQuestion(const std::vector<std::string>& args)
    {
        std::string error;
        auto options = app::AppOptions::parse(args, error);
        EXPECT_TRUE(options) << error;
        options->dataDirectory = m_dir.string();
        app::Application application(*options, &app::DesktopFrontEnd::shared());
        EXPECT_TRUE(application.setUp());
        const char* text = hGameControl::getNationWord(eNationWord_exit);
        return text ? text : "";
    }

    std::filesystem::path m_dir;
    std::map<std::string, std::string> m_saved;
};

TEST_F(DesktopStartTest, TheExitQuestionIsInTheLanguageOfTheOptionOrTheLocale)
{
    const std::string english = "Would you like to\nquit the game?";
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    // The option wins over the Japanese LANG, giving index 1; the next call has no option, so LANG
    // decides and the index moves to 2.
    EXPECT_EQ(exitQuestion({"--host-language", "ko"}), "게임을 종료 하시겠습니까?");
    EXPECT_EQ(hNetworkMessage::SharedInstance()->m_nLanguageIdx, 1);
    EXPECT_EQ(exitQuestion({}), "ゲームを終了しますか。");
    EXPECT_EQ(hNetworkMessage::SharedInstance()->m_nLanguageIdx, 2);
    EXPECT_EQ(hNetworkMessage::SharedInstance()->m_nCountryCode, 81);
    EXPECT_EQ(host::Host::current().agm_getLanguage(), "ja");
    EXPECT_EQ(host::Host::current().gdpr_getCountry(), "jp");
    ::setenv("LANG", "C.UTF-8", 1);
    EXPECT_EQ(exitQuestion({}), english);
    // A headless run hears only its command line, wherever it is started.
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(exitQuestion({"--headless", "--script", "x"}), english);
    EXPECT_EQ(exitQuestion({"--headless", "--script", "x", "--host-language", "ko"}), "게임을 종료 하시겠습니까?");
}

} // namespace
