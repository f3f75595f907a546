// The race message format: what goes out decodes to the same, and what a rival may send is checked.
#include "host/desktop/RaceMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using host::RaceMessage;

namespace {

// Unpacks the vector into the pointer and size that the real decoder takes; on refusal the result
// is empty and why holds the reason.
std::optional<RaceMessage> decode(const std::vector<uint8_t>& bytes, std::string& why)
{
    return RaceMessage::decode(bytes.data(), bytes.size(), why);
}

} // namespace

TEST(RaceMessage, EveryTypeRoundTrips)
{
    std::string why;
    // Scores 0 and 8 are the two ends of the accepted range, and the second hello has both texts
    // empty.
    for (const RaceMessage& sent : {RaceMessage::waiting(), RaceMessage::rematch(), RaceMessage::leave(),
                                    RaceMessage::score(0), RaceMessage::score(8),
                                    RaceMessage::hello("Zoë 🂡", "fr"), RaceMessage::hello("", "")}) {
        auto got = decode(sent.encode(), why);
        ASSERT_TRUE(got) << why;
        EXPECT_EQ(got->type(), sent.type());
        EXPECT_EQ(got->runs(), sent.runs());
        EXPECT_EQ(got->name(), sent.name());
        EXPECT_EQ(got->nation(), sent.nation());
    }
    // Pins the bytes themselves: a round trip alone would still pass if encode and decode changed
    // together.
    EXPECT_EQ(RaceMessage::score(8).encode(), (std::vector<uint8_t>{1, 3, 8}));
}

TEST(RaceMessage, WhatARivalMaySendIsChecked)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // A hello is 1, 1, name length, name, nation length, nation. So {1, 1, 5, 'a', 'b'} promises
    // five name bytes and has two, while {1, 1, 1, 'a', 0, 0} is complete one byte before its end.
    const Case refused[] = {
        {"empty", {}},
        {"header only half", {1}},
        {"another version", {2, 2}},
        {"unknown type", {1, 9}},
        {"type zero", {1, 0}},
        {"waiting with a payload", {1, 2, 0}},
        {"score missing", {1, 3}},
        {"score of nine", {1, 3, 9}},
        {"score of 255", {1, 3, 255}},
        {"score too long", {1, 3, 1, 1}},
        {"hello without lengths", {1, 1}},
        {"hello name longer than the packet", {1, 1, 5, 'a', 'b'}},
        {"hello without a nation length", {1, 1, 1, 'a'}},
        {"hello with bytes left over", {1, 1, 1, 'a', 0, 0}},
        {"name not UTF-8", {1, 1, 2, 0xC3, 0x28, 0}},
        {"name overlong UTF-8", {1, 1, 2, 0xC0, 0xAF, 0}},
        {"name cut inside a character", {1, 1, 1, 0xE2, 0}},
        {"nation with upper case", {1, 1, 0, 2, 'F', 'R'}},
        {"nation with a path", {1, 1, 0, 3, '.', '.', '/'}},
        {"nation too long", {1, 1, 0, 4, 'a', 'b', 'c', 'd'}},
    };
    for (const Case& c : refused) {
        // Fresh for each case, so a reason left by an earlier one cannot satisfy the check below.
        std::string why;
        EXPECT_FALSE(decode(c.bytes, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

TEST(RaceMessage, NamesAreCutToTheHostLimitAndCleaned)
{
    // 200 two-byte characters: cut on a character boundary within 127 bytes.
    std::string longName;
    for (int i = 0; i < 200; ++i)
        longName += "é";
    std::vector<uint8_t> bytes{1, 1, 255};
    // 127 two-byte characters and one "a" make 255 bytes, the most a one-byte length can announce.
    std::string sent = longName.substr(0, 254) + "a";
    bytes.insert(bytes.end(), sent.begin(), sent.end());
    bytes.push_back(0);
    std::string why;
    auto got = decode(bytes, why);
    ASSERT_TRUE(got) << why;
    EXPECT_LE(got->name().size(), RaceMessage::kNameLimit);
    EXPECT_TRUE(RaceMessage::isValidUtf8(got->name()));
    // Half a character would leave an odd size: a plain cut at 127 bytes would split the 64th "é",
    // so at most 126 bytes can remain.
    EXPECT_EQ(got->name().size() % 2, 0u);

    // The literal is split because "\x01c" would be read as one hex escape.
    EXPECT_EQ(RaceMessage::hello("a\nb\x01" "c", "FR").name(), "abc");
    EXPECT_EQ(RaceMessage::hello("x", "FR").nation(), "fr");
    EXPECT_EQ(RaceMessage::hello("x", "f-r").nation(), "");
    // Building a message repairs its input where decoding refuses it: 12 becomes 8 here, yet a
    // received score of 9 is rejected, as is an upper-case nation.
    EXPECT_EQ(RaceMessage::score(12).runs(), 8);
}
