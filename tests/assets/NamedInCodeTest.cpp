// Every asset name written as a literal in the game's code ("game/game_btn_hint.png", "card/card_%d_%d.png",
// "sound/03.ogg") names a shipped file, so a typo shows up here rather than as a blank sprite or a silent effect.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = SPIDER_ASSETS_DIR;
const fs::path kSource = SPIDER_SOURCE_DIR;

std::set<std::string> shippedNames()
{
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets))
        if (entry.is_regular_file())
            out.insert(fs::relative(entry.path(), kAssets).generic_string());
    return out;
}

// A printf-style name becomes a pattern: %d and %02d match digits, %s a lower-case code.
std::regex patternFor(const std::string& name)
{
    std::string re;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '%') {
            size_t j = i + 1;
            while (j < name.size() && (std::isdigit(static_cast<unsigned char>(name[j])) != 0))
                ++j;
            if (j < name.size() && (name[j] == 'd' || name[j] == 's')) {
                re += name[j] == 'd' ? "[0-9]+" : "[a-z]+";
                i = j;
                continue;
            }
        }
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            re += '\\';
        re += c;
    }
    return std::regex(re);
}

TEST(AssetNames, EveryNameInTheGameCodeIsShipped)
{
    const auto shipped = shippedNames();
    // a quoted folder/name with one of the shipped extensions
    const std::regex literal(R"re("([a-z]+(?:/[A-Za-z0-9_%]+)+\.(?:png|webp|ogg|wav|plist|txt))")re");
    int checked = 0;
    for (const char* folder : {"rules", "screens", "records", "host", "consent", "shell", "promo", "app"}) {
        fs::path dir = kSource / folder;
        if (!fs::exists(dir))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator m(source.begin(), source.end(), literal), end; m != end; ++m) {
                const std::string name = (*m)[1];
                ++checked;
                bool found = false;
                if (name.find('%') == std::string::npos) {
                    found = shipped.count(name) != 0;
                } else {
                    std::regex pattern = patternFor(name);
                    for (const auto& s : shipped)
                        if (std::regex_match(s, pattern)) {
                            found = true;
                            break;
                        }
                }
                EXPECT_TRUE(found) << name << " in " << fs::relative(entry.path(), kSource).generic_string()
                                   << " is not under assets/";
            }
        }
    }
    RecordProperty("names_checked", checked);
}

} // namespace
