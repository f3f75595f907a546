// The terms agreement is only shown on Korean devices, so the words the asset generator draws into its pictures
// are Korean: no English sentence or button word on any of them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string generatorSource()
{
    std::ifstream in(std::string(SPIDER_SOURCE_DIR) + "/tools/assetgen/pictures.py");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The part of the generator that draws the agreement screen, and its lines that make the agree/ pictures.
std::string agreementCode(const std::string& source)
{
    std::string code;
    const size_t from = source.find("def agree_board(");
    const size_t to = source.find("def check_mark(");
    if (from != std::string::npos && to != std::string::npos && to > from)
        code = source.substr(from, to - from);
    std::istringstream lines(source);
    std::string line;
    std::string previous;
    while (std::getline(lines, line)) {
        if (previous.find("\"agree/") != std::string::npos || line.find("\"agree/") != std::string::npos)
            code += line + "\n";
        previous = line;
    }
    return code;
}

bool hasHangul(const std::string& text)
{
    // U+AC00..U+D7A3 in UTF-8: EA B0 80 .. ED 9E A3.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xEA && lead <= 0xED)
            return true;
    }
    return false;
}

bool hasLatinLetter(const std::string& text)
{
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
    return false;
}

TEST(AgreementPictures, TheWordsTheyShowAreKorean)
{
    const std::string code = agreementCode(generatorSource());
    ASSERT_NE(code.find("def agree_inboard("), std::string::npos) << "the agreement's drawing code moved";
    // Names the code uses (pictures, colours, font kinds, anchors, styles) are lower-case words; anything
    // else in quotes is drawn for the player.
    const std::regex name("^[a-z0-9_#]*$|^[A-Za-z0-9_/]+\\.(png|webp)$");
    const std::regex literal("\"([^\"]*)\"");
    std::vector<std::string> shown;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), literal); it != std::sregex_iterator(); ++it) {
        const std::string text = (*it)[1];
        if (!std::regex_match(text, name))
            shown.push_back(text);
    }
    EXPECT_GE(shown.size(), 10u);
    for (const std::string& text : shown) {
        EXPECT_TRUE(hasHangul(text)) << text;
        EXPECT_FALSE(hasLatinLetter(text)) << text;
    }
}

} // namespace
