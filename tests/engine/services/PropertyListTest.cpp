/*
 * Checks the property-list reader and writer from both ends: dictionaries are serialized and
 * parsed back, in memory and through a file, and fixed texts pin down what is accepted, skipped or
 * refused. A read that fails gives an empty optional, which differs from a dictionary without
 * entries. The disk tests work inside a TempFolder, and the test that checks log lines creates its
 * LogCapture before it reads.
 */
#include "engine/FileUtils.h"
#include "engine/PropertyList.h"
#include "tests/engine/services/TempFolder.h"

#include <gtest/gtest.h>

using engine::Dictionary;
using engine::PropertyList;
using servicestest::LogCapture;
using servicestest::TempFolder;

TEST(PropertyListTest, RoundTripsThroughTextAndFile)
{
    // Keys carry two indices and values run from negative to positive: i = 45 gives
    // "m_aACardPostionInfo[2][5]" with the value "-185".
    Dictionary many;
    for (int i = 0; i < 2000; ++i)
        many["m_aACardPostionInfo[" + std::to_string(i / 20) + "][" + std::to_string(i % 20) + "]"]
            = std::to_string(i * 7 - 500);

    // The empty dictionary has to come back as an empty one, not as a failed read. The third case
    // holds what XML easily loses: markup characters, whitespace-only text, "]]>", which would end
    // a CDATA section, and carriage returns, which a parser turns into line feeds unless they are
    // escaped.
    const Dictionary cases[] = {
        {},
        { { "m_bSavedGame", "1" }, { "eSaveKind_SoundOption", "0" } },
        {
            { "<key & \"quotes\">", "<value> & 'apostrophes' \"quotes\"" },
            { "lines", "one\ntwo\tthree\r\nfour\r" },
            { "spaces", "  padded  " },
            { "blank", "   " },
            { "empty", "" },
            { "unicode", "\xec\x8a\xa4\xed\x8c\x8c\xec\x9d\xb4\xeb\x8d\x94 \xe4\xb8\xad" },
            { "]]>", "<![CDATA[ not one ]]>" },
        },
        many,
    };
    TempFolder temp;
    for (const auto& dictionary : cases) {
        std::string text = PropertyList::serialize(dictionary);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
        EXPECT_NE(text.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""), std::string::npos);
        EXPECT_NE(text.find("<plist version=\"1.0\">"), std::string::npos);
        // An empty optional equals no dictionary, so a failed parse fails here even for the empty
        // case.
        EXPECT_EQ(PropertyList::parseDictionary(text), dictionary);

        // Each round uses the same name, so a write has to replace the file of the round before.
        std::string path = temp.file("round.plist");
        ASSERT_TRUE(PropertyList::writeDictionary(dictionary, path));
        EXPECT_EQ(PropertyList::readDictionary(path), dictionary);
    }
}

TEST(PropertyListTest, ReadsAHandWrittenFileAndSkipsNestedValues)
{
    LogCapture log;
    auto dictionary = PropertyList::readDictionary(
        std::string(SPIDER_SOURCE_DIR) + "/tests/engine/services/fixtures/handwritten.plist");
    ASSERT_TRUE(dictionary);
    // Numbers stay text and booleans become "1" and "0". "nested" and "list" are absent, and
    // "last" shows that reading goes on after a skipped value.
    const Dictionary expected = {
        { "bestScore", "1234" },
        { "count", "-7" },
        { "ratio", "0.25" },
        { "on", "1" },
        { "off", "0" },
        { "escaped", "<Tom & Jerry> \"\xe4\xb8\xad\"" },
        { "cdata", "<raw & text>" },
        { "blank", "  " },
        { "empty", "" },
        { "last", "after the skipped ones" },
    };
    EXPECT_EQ(*dictionary, expected);
    EXPECT_TRUE(log.contains("value of \"nested\" is <dict>, skipped"));
    EXPECT_TRUE(log.contains("value of \"list\" is <array>, skipped"));
}

TEST(PropertyListTest, UnreadableDocumentsAreNull)
{
    const char* header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // A document is refused as a whole: the truncated one yields nothing, although its pair a = 1
    // was complete. The last three are well-formed XML of the wrong shape.
    const std::string cases[] = {
        "",
        "not xml at all",
        std::string(header) + "<plist version=\"1.0\"><dict><key>a</key><string>1</string>", // truncated
        std::string(header) + "<plist version=\"1.0\"><array><string>1</string></array></plist>",
        std::string(header) + "<plist version=\"1.0\"></plist>",
        std::string(header) + "<dict><key>a</key><string>1</string></dict>",
    };
    for (const auto& text : cases)
        EXPECT_FALSE(PropertyList::parseDictionary(text)) << text;

    TempFolder temp;
    EXPECT_FALSE(PropertyList::readDictionary(temp.file("missing.plist")));
    // The write must be asserted: without the file the read would be null too, and the check below
    // would prove nothing.
    ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(cases[2], temp.file("truncated.plist")));
    EXPECT_FALSE(PropertyList::readDictionary(temp.file("truncated.plist")));
}

TEST(PropertyListTest, AKeyWithoutValueDoesNotTakeTheNextKey)
{
    // "lonely" is followed by another key and "tail" by nothing, so both are dropped and "a" keeps
    // its own value.
    auto dictionary = PropertyList::parseDictionary(
        "<plist version=\"1.0\"><dict><key>lonely</key><key>a</key><string>1</string><key>tail</key></dict></plist>");
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(*dictionary, (Dictionary { { "a", "1" } }));
}

TEST(PropertyListTest, AFileAndTheSameBytesInMemoryReadAlike)
{
    // A NUL byte is no XML: the two readers once disagreed on text that went on after one.
    const std::string plain = "<plist><dict><key>a</key><string>x</string></dict></plist>";
    std::vector<std::string> cases = { plain, plain + std::string(1, '\0') };
    // The NUL lands before the first tag (0), inside "</key>" (20), straight after the value x
    // (34) and before the last '>'. The case above puts it after the whole document.
    for (size_t at : { size_t { 0 }, size_t { 20 }, size_t { 34 }, plain.size() - 1 })
        cases.push_back(plain.substr(0, at) + std::string(1, '\0') + plain.substr(at));

    TempFolder temp;
    for (const auto& bytes : cases) {
        ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(bytes, temp.file("case.plist")));
        auto fromFile = PropertyList::readDictionary(temp.file("case.plist"));
        auto fromMemory = PropertyList::parseDictionary(bytes);
        EXPECT_EQ(fromFile, fromMemory) << bytes.find('\0');
        // Only the plain text may parse; two empty optionals compare equal, so the line above
        // alone would accept a pair of failures.
        EXPECT_EQ(fromMemory.has_value(), bytes.find('\0') == std::string::npos) << bytes.find('\0');
    }
}
