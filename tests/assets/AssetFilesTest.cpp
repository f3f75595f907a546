// The shipped assets: every picture of the manifest exists, decodes and has its listed size; the sizes the layout
// is built on hold; every sound decodes; the particle file and the stage table are there and well formed.
#include "engine/ImageDecoder.h"
#include "engine/PropertyList.h"
#include "engine/Texture.h"
#include "engine/sdl/SdlEffectsMixer.h"
#include "engine/sdl/SdlMusicPlayer.h"
#include "engine/sdl/VorbisStream.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kAssets = SPIDER_ASSETS_DIR "/";

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
};

std::vector<Picture> manifest()
{
    std::vector<Picture> out;
    std::istringstream in(readFile(kAssets + "manifest.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        Picture p;
        std::istringstream fields(line);
        fields >> p.name >> p.width >> p.height;
        if (!fields.fail())
            out.push_back(p);
    }
    return out;
}

uint32_t be32(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}
uint32_t le16(const std::string& b, size_t at) { return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8; }
uint32_t le24(const std::string& b, size_t at) { return le16(b, at) | uint32_t(uint8_t(b[at + 2])) << 16; }

// Size from the file header; {0, 0} when the bytes are not the format the extension names.
std::pair<int, int> headerSize(const std::string& name, const std::string& b)
{
    auto endsWith = [&](const char* ext) { return name.size() > 5 && name.compare(name.size() - 5, 5, ext) == 0; };
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
        if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0)
            return {0, 0};
        return {int(be32(b, 16)), int(be32(b, 20))};
    }
    if (endsWith(".webp")) {
        if (b.size() < 30 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WEBP") != 0)
            return {0, 0};
        std::string chunk = b.substr(12, 4);
        if (chunk == "VP8L" && uint8_t(b[20]) == 0x2f) {
            uint32_t bits = uint32_t(uint8_t(b[21])) | uint32_t(uint8_t(b[22])) << 8 | uint32_t(uint8_t(b[23])) << 16 |
                            uint32_t(uint8_t(b[24])) << 24;
            return {int((bits & 0x3fff) + 1), int(((bits >> 14) & 0x3fff) + 1)};
        }
        if (chunk == "VP8X")
            return {int(le24(b, 24) + 1), int(le24(b, 27) + 1)};
        if (chunk == "VP8 ")
            return {int(le16(b, 26) & 0x3fff), int(le16(b, 28) & 0x3fff)};
    }
    return {0, 0};
}

class AssetFiles : public ::testing::Test {};

TEST_F(AssetFiles, EveryPictureExistsDecodesAndHasItsListedSize)
{
    auto pictures = manifest();
    ASSERT_GT(pictures.size(), 150u);
    std::set<std::string> seen;
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(seen.insert(p.name).second) << "listed twice";
        std::string bytes = readFile(kAssets + p.name);
        ASSERT_FALSE(bytes.empty()) << "missing";
        auto [w, h] = headerSize(p.name, bytes);
        EXPECT_EQ(w, p.width);
        EXPECT_EQ(h, p.height);
        // The size the engine lays out with before it decodes anything.
        int engineWidth = 0, engineHeight = 0;
        EXPECT_TRUE(engine::Texture::readImageSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                                   engineWidth, engineHeight));
        EXPECT_EQ(engineWidth, p.width);
        EXPECT_EQ(engineHeight, p.height);
        // Both sets: the plain one the layout is written in, and the same picture at twice the size.
        for (int scale : {1, 2}) {
            const std::string path = kAssets + (scale == 2 ? "2x/" : "") + p.name;
            const engine::Image picture = engine::ImageDecoder::decode(readFile(path), path.c_str());
            ASSERT_FALSE(picture.empty()) << path;
            EXPECT_EQ(picture.width(), p.width * scale) << path;
            EXPECT_EQ(picture.height(), p.height * scale) << path;
        }
    }
    // The quadruple set: four times the plain picture, for what a wide table enlarges (every card among them).
    std::map<std::string, std::pair<int, int>> listed;
    for (const auto& p : pictures)
        listed[p.name] = {p.width, p.height};
    int finest = 0, cards = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets + "4x")) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = std::filesystem::relative(entry.path(), kAssets + "4x").generic_string();
        SCOPED_TRACE(name);
        ASSERT_TRUE(listed.count(name)) << "no plain picture";
        const engine::Image picture = engine::ImageDecoder::decode(readFile(entry.path().string()), name.c_str());
        EXPECT_EQ(picture.width(), listed[name].first * 4);
        EXPECT_EQ(picture.height(), listed[name].second * 4);
        ++finest;
        cards += name.rfind("card/", 0) == 0;
    }
    EXPECT_EQ(cards, 53);
    EXPECT_EQ(finest, 55);
    // Nothing in the sharper set that the plain set does not have.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets + "2x")) {
        if (entry.is_regular_file()) {
            EXPECT_TRUE(seen.count(std::filesystem::relative(entry.path(), kAssets + "2x").generic_string()))
                << entry.path();
        }
    }
}

// The sizes the screens are laid out with: the ten touching columns, the digit grids' cells, the nine-slice.
TEST_F(AssetFiles, LayoutSizesHold)
{
    std::map<std::string, std::pair<int, int>> listed;
    for (const auto& p : manifest())
        listed[p.name] = {p.width, p.height};
    auto expectSize = [&](const std::string& name, int w, int h) {
        auto it = listed.find(name);
        ASSERT_NE(it, listed.end()) << name << " not listed";
        EXPECT_EQ(it->second, std::make_pair(w, h)) << name;
    };
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 0; rank < 13; ++rank)
            expectSize("card/card_" + std::to_string(suit) + "_" + std::to_string(rank) + ".png", 48, 66);
    expectSize("card/card.png", 48, 66);
    expectSize("game/game_img_emptycellbg.png", 48, 66);
    const struct {
        const char* name;
        int cellWidth, cellHeight;
    } grids[] = {
        {"game/game_fnt_topnum.png", 10, 14},
        {"result/result_text_classicwnum.png", 11, 16},
        {"result/result_text_classicynum.png", 11, 16},
        {"result/result_text_stagewnum.png", 32, 41},
        {"result/result_text_stageynum.png", 24, 31},
        {"stageselect/stageselect_text_yellownum.png", 14, 17},
        {"stageselect/stageselect_text_rednum.png", 20, 25},
    };
    for (const auto& g : grids)
        expectSize(g.name, g.cellWidth * 10, g.cellHeight);
    expectSize("global/global_popup_bg.png", 48, 48);
    expectSize("game/game_img_topbarbg.png", 480, 50);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(listed.count("game/game_btn_lv" + std::to_string(i) + ".png"));
        EXPECT_TRUE(listed.count("result/result_text_lv" + std::to_string(i + 1) + ".png"));
    }
    // The gauge and its fill must match, or the bar would not line up with its frame.
    EXPECT_EQ(listed["game/game_img_gauge.png"], listed["game/game_img_gaugebg.png"]);
    EXPECT_EQ(listed["game/game_img_multigauge.png"], listed["game/game_img_multigaugebg.png"]);
    // Flags: the fallback plus many nations, all one size.
    int flags = 0;
    for (const auto& [name, size] : listed)
        if (name.rfind("flag/", 0) == 0) {
            ++flags;
            EXPECT_EQ(size, listed["flag/none.png"]) << name;
        }
    EXPECT_TRUE(listed.count("flag/kr.png"));
    EXPECT_GE(flags, 41);
}

// Effects decode whole to the mixer's layout, and the two loops decode as music to the length their headers give,
// through the decoders the game plays them with.
TEST_F(AssetFiles, SoundsDecode)
{
    for (const char* name : {"sound/03.ogg", "sound/04.ogg", "sound/05.ogg", "sound/06.ogg", "sound/07.ogg",
                             "sound/08.ogg", "sound/09.ogg", "sound/11.ogg", "sound/12.ogg", "sound/13.wav",
                             "sound/14.ogg"}) {
        std::string error;
        auto sound = engine::SdlEffectsMixer::decode(readFile(kAssets + name), error);
        ASSERT_TRUE(sound) << name << ": " << error;
        EXPECT_FALSE(sound->samples.empty()) << name;
    }
    for (const char* name : {"sound/01.ogg", "sound/02.ogg"}) {
        std::string error;
        auto track = engine::SdlMusicPlayer::load(readFile(kAssets + name), error);
        ASSERT_TRUE(track) << name << ": " << error;
        ASSERT_FALSE(track->encoded.empty()) << name << " is not Ogg Vorbis";
        auto stream = engine::VorbisStream::open(track->encoded);
        ASSERT_TRUE(stream) << name;
        std::vector<int16_t> block(8192);
        size_t samples = 0;
        for (long got; (got = stream->read(block.data(), block.size())) != 0; samples += size_t(got))
            ASSERT_GT(got, 0) << name << " is damaged after " << samples << " samples";
        EXPECT_EQ(samples, track->frames * size_t(track->channels)) << name;
    }
}

TEST_F(AssetFiles, StardustIsABurstWithItsTexture)
{
    auto d = engine::PropertyList::readDictionary(kAssets + "effect/stardust.plist");
    ASSERT_TRUE(d.has_value());
    for (const char* key : {"maxParticles", "duration", "particleLifespan", "angle", "angleVariance", "speed",
                            "gravityx", "gravityy", "startParticleSize", "finishParticleSize", "startColorRed",
                            "startColorAlpha", "finishColorAlpha", "emitterType", "sourcePositionVariancex",
                            "blendFuncSource", "blendFuncDestination", "textureFileName"})
        EXPECT_TRUE(d->count(key)) << key;
    EXPECT_EQ((*d)["emitterType"], "0");
    EXPECT_GT(std::stod((*d)["maxParticles"]), 0);
    EXPECT_GT(std::stod((*d)["duration"]), 0) << "a burst, not an endless emitter";
    std::string texture = (*d)["textureFileName"];
    EXPECT_FALSE(readFile(kAssets + texture).empty()) << texture;
}

// Every row: 16 integers and a line feed; the cards add up; the completed suits exist at the row's level; the
// thresholds leave a reachable third star; levels never fall back; the stage screen shows whole rows of four.
TEST_F(AssetFiles, StageTableRowsAreConsistent)
{
    std::string text = readFile(kAssets + "stageinfotxt/stagedata.txt");
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::istringstream in(text);
    std::string line;
    int row = 0;
    int lastLevel = 1;
    while (std::getline(in, line)) {
        ++row;
        SCOPED_TRACE("stage " + std::to_string(row) + ": " + line);
        std::vector<long> v;
        std::istringstream fields(line);
        std::string piece;
        while (std::getline(fields, piece, ',')) {
            ASSERT_FALSE(piece.empty());
            ASSERT_EQ(piece.find_first_not_of("0123456789"), std::string::npos);
            v.push_back(std::stol(piece));
        }
        ASSERT_EQ(v.size(), 16u);
        long level = v[0], suits = v[1], piles = v[2], limit = v[13], star3 = v[14], star2 = v[15];
        ASSERT_GE(level, 1);
        ASSERT_LE(level, 3);
        EXPECT_GE(level, lastLevel);
        lastLevel = int(level);
        // suits in play at the level, and how many runs of each the deck holds
        int kinds = level == 1 ? 1 : level == 2 ? 2 : 4;
        int perSuit = 8 / kinds;
        int used[4] = {0, 0, 0, 0};
        int digits = 0;
        for (long s = suits; s > 0; s /= 10) {
            int d = int(s % 10);
            ASSERT_GE(d, 1);
            ASSERT_LE(d, kinds);
            ++used[d - 1];
            ++digits;
        }
        for (int k = 0; k < 4; ++k)
            EXPECT_LE(used[k], perSuit);
        long columns = 0;
        for (int c = 3; c <= 12; ++c) {
            EXPECT_GE(v[c], 1);
            columns += v[c];
        }
        EXPECT_EQ(13 * digits + 10 * piles + columns, 104);
        EXPECT_GT(star2, 0);
        EXPECT_GT(star3, star2);
        EXPECT_LT(star3, limit);
    }
    EXPECT_EQ(row, 120);
    EXPECT_EQ(row % 4, 0);
    EXPECT_EQ(lastLevel, 3);
}

} // namespace
