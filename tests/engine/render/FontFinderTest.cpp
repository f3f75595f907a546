// Which file draws a text: the game's own families in their order, found in named folders (the phone) or by
// the desktop's fontconfig, and never whatever a machine answers for an alias.
#include "RenderFixture.h"

#include "engine/FontCache.h"
#include "engine/FontFinder.h"
#include "engine/Label.h"
#include "engine/sdl/FontconfigLookup.h"

#include <filesystem>
#include <fstream>

using namespace engine;
using render_test::RenderTest;

namespace {

const std::string kFonts = "/usr/share/fonts/truetype/";

class FontFinderTest : public RenderTest {
protected:
    void TearDown() override
    {
        FontFinder::setFolders({});
        FontconfigLookup::install();
        FontCache::getInstance().clear();
        RenderTest::TearDown();
    }

    // A font folder as a phone has one: the files under the names the game looks for.
    std::string folder(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files)
    {
        const std::string dir = m_folder + "/" + name;
        std::filesystem::create_directories(dir);
        for (const auto& [file, target] : files) {
            if (target.empty())
                std::ofstream(dir + "/" + file) << "not a font";
            else
                std::filesystem::create_symlink(kFonts + target, dir + "/" + file);
        }
        return dir;
    }
};

TEST_F(FontFinderTest, FoldersAreSearchedByFileNameInTheGamesOrder)
{
    const std::string phone = folder("system", {{"Roboto-Regular.ttf", "liberation2/LiberationSans-Regular.ttf"},
                                                {"NanumGothic.ttf", "nanum/NanumGothic.ttf"},
                                                {"Loma.ttf", ""}, // damaged: skipped
                                                {"NotoSansThai-Regular.ttf", "tlwg/Loma.ttf"}});
    const std::string extra = folder("extra", {{"LiberationSans-Regular.ttf", "liberation2/LiberationSans-Regular.ttf"}});
    FontFinder::setLookup(nullptr);
    FontFinder::setFolders({phone});
    struct Case {
        const char* text;
        std::string file;
    };
    const Case cases[] = {
        {"Score 1,234", phone + "/Roboto-Regular.ttf"},
        {"게임을 종료하시겠습니까?", phone + "/NanumGothic.ttf"},
        {"ออกจากเกม", phone + "/NotoSansThai-Regular.ttf"},
        // Nothing there covers it: the first preferred file there is (the text's own script has none).
        {"खेल", phone + "/Roboto-Regular.ttf"},
    };
    for (const Case& c : cases) {
        auto found = FontFinder::getInstance().fileFor(c.text);
        ASSERT_TRUE(found) << c.text;
        EXPECT_EQ(found->path, c.file) << c.text;
        auto label = Label::createWithSystemFont(c.text, "Helvetica", 16);
        EXPECT_EQ(label->getFontFile(), c.file) << c.text;
        EXPECT_GT(label->getContentSize().width, 10) << c.text;
    }
    // The family order decides, not the folders' order: Liberation Sans comes before Roboto.
    FontFinder::setFolders({phone, extra});
    EXPECT_EQ(FontCache::getInstance().fileFor("Helvetica", "Score"), extra + "/LiberationSans-Regular.ttf");
    // What no folder has, the lookup may still find.
    FontFinder::setLookup([](const std::string& family) -> std::optional<FontFinder::FontFile> {
        if (family == "Lohit Devanagari")
            return FontFinder::FontFile{kFonts + "lohit-devanagari/Lohit-Devanagari.ttf", 0};
        return std::nullopt;
    });
    EXPECT_EQ(FontCache::getInstance().fileFor("Helvetica", "खेल"), kFonts + "lohit-devanagari/Lohit-Devanagari.ttf");
    // No folder and no lookup: no font, and a label that is only empty.
    FontFinder::setLookup(nullptr);
    FontFinder::setFolders({});
    EXPECT_FALSE(FontFinder::getInstance().fileFor("Score"));
    EXPECT_EQ(Label::createWithSystemFont("Score", "Helvetica", 16)->getContentSize(), Size());
}

TEST_F(FontFinderTest, EachScriptHasItsOwnFamiliesFirstAndNoAlias)
{
    struct Case {
        const char* text;
        const char* first;
    };
    const Case cases[] = {
        {"Score", "Liberation Sans"},           {"Привет, Tiếng Việt", "Liberation Sans"},
        {"게임 日本", "NanumGothic"},            {"ゲーム終了", "WenQuanYi Micro Hei"},
        {"退出游戏", "WenQuanYi Micro Hei"},     {"ออกจากเกม", "Loma"},
        {"खेल", "Lohit Devanagari"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> families = FontFinder::familiesFor(c.text);
        ASSERT_FALSE(families.empty());
        EXPECT_EQ(families.front(), c.first) << c.text;
        EXPECT_EQ(std::count(families.begin(), families.end(), "Helvetica"), 0);
        EXPECT_EQ(std::count(families.begin(), families.end(), "Liberation Sans"), 1);
    }
    // fontconfig answers a family only with that family: "Helvetica" is an alias on every desktop.
    EXPECT_FALSE(FontconfigLookup::find("Helvetica"));
    auto liberation = FontconfigLookup::find("Liberation Sans");
    ASSERT_TRUE(liberation);
    EXPECT_NE(liberation->path.find("LiberationSans-Regular"), std::string::npos) << liberation->path;
}

} // namespace
