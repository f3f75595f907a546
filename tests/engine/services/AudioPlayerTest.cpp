#include "engine/AudioPlayer.h"
#include "engine/FileUtils.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/sdl/SdlAudioBackend.h"

#include <SDL_mixer.h>
#include "tests/engine/services/TempFolder.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using engine::AudioPlayer;
using engine::RecordingAudioBackend;
using Call = RecordingAudioBackend::Call;
using servicestest::LogCapture;
using servicestest::TempFolder;

namespace {

// A short 16-bit mono tone, enough for SDL_mixer to decode.
std::string waveFile()
{
    const uint32_t rate = 22050, samples = 2205;
    std::string out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i)); };
    auto u16 = [&](uint16_t v) { out += static_cast<char>(v); out += static_cast<char>(v >> 8); };
    out += "RIFF";
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out += "data";
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>((i % 50) < 25 ? 8000 : -8000));
    return out;
}

class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedPaths = engine::FileUtils::getInstance().getSearchPaths();
        std::filesystem::create_directories(temp.file("sound"));
        std::ofstream(temp.file("sound/02.ogg")) << "not decoded by the recording backend";
        std::ofstream(temp.file("sound/03.ogg")) << "x";
        std::ofstream(temp.file("sound/13.wav"), std::ios::binary) << waveFile();
        engine::FileUtils::getInstance().setSearchPaths({ temp.path() });
        auto backend = std::make_unique<RecordingAudioBackend>();
        recording = backend.get();
        player().setBackend(std::move(backend));
        player().clearHistory();
    }
    void TearDown() override
    {
        player().setBackend(nullptr);
        player().clearHistory();
        engine::FileUtils::getInstance().setSearchPaths(savedPaths);
    }
    static AudioPlayer& player() { return AudioPlayer::getInstance(); }

    TempFolder temp;
    std::vector<std::string> savedPaths;
    RecordingAudioBackend* recording = nullptr;
};

} // namespace

TEST_F(AudioPlayerTest, NamesAreResolvedAndTheMusicStateFollowsTheCalls)
{
    player().preloadBackgroundMusic("sound/02.ogg");
    player().playBackgroundMusic("sound/02.ogg");
    EXPECT_TRUE(player().isBackgroundMusicPlaying());
    EXPECT_EQ(player().currentMusic(), "sound/02.ogg");
    player().pauseBackgroundMusic();
    EXPECT_FALSE(player().isBackgroundMusicPlaying());
    player().resumeBackgroundMusic();
    EXPECT_TRUE(player().isBackgroundMusicPlaying());
    player().playEffect("sound/03.ogg");
    player().stopBackgroundMusic();
    EXPECT_FALSE(player().isBackgroundMusicPlaying());
    EXPECT_EQ(player().currentMusic(), "");

    const std::string music = temp.file("sound/02.ogg");
    const std::vector<Call> expected = {
        { "preloadMusic", music },
        { "playMusic", music, true },
        { "pauseMusic", "" },
        { "resumeMusic", "" },
        { "playEffect", temp.file("sound/03.ogg") },
        { "stopMusic", "" },
    };
    EXPECT_EQ(recording->calls(), expected);
    EXPECT_EQ(player().effectsPlayed(), std::vector<std::string> { "sound/03.ogg" });
}

// Effects hand back the backend's id to stop them by; volumes reach the backend clamped to 0..1.
TEST_F(AudioPlayerTest, EffectsCanBeStoppedAndVolumesAreClamped)
{
    const int first = player().playEffect("sound/03.ogg");
    const int second = player().playEffect("sound/03.ogg");
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(player().playEffect("sound/missing.ogg"), 0);
    player().stopEffect(first);
    player().stopEffect(0); // nothing to stop
    player().setBackgroundMusicVolume(0.5f);
    player().setBackgroundMusicVolume(7.0f);
    player().setEffectsVolume(-1.0f);
    player().setEffectsVolume(std::nanf(""));
    EXPECT_EQ(player().backgroundMusicVolume(), 1.0f);
    EXPECT_EQ(player().effectsVolume(), 0.0f);

    const std::string effect = temp.file("sound/03.ogg");
    const std::vector<Call> expected = {
        {"playEffect", effect},         {"playEffect", effect},         {"stopEffect", "", false, float(first)},
        {"musicVolume", "", false, 0.5f}, {"musicVolume", "", false, 1.0f}, {"effectsVolume", "", false, 0.0f},
    };
    EXPECT_EQ(recording->calls(), expected);
}

TEST_F(AudioPlayerTest, UnknownNamesAreLoggedAndChangeNothing)
{
    player().playBackgroundMusic("sound/02.ogg");
    recording->clear();
    LogCapture log;
    player().playBackgroundMusic("sound/99.ogg");
    player().playEffect("sound/98.ogg");
    player().preloadEffect("../outside.ogg");
    EXPECT_TRUE(log.contains("unknown sound sound/99.ogg"));
    EXPECT_TRUE(log.contains("unknown sound sound/98.ogg"));
    EXPECT_TRUE(recording->calls().empty());
    EXPECT_EQ(player().currentMusic(), "sound/02.ogg");
    // What was asked is still listed for the headless dump.
    EXPECT_EQ(player().effectsPlayed(), std::vector<std::string> { "sound/98.ogg" });
}

// A long game asks for thousands of effects: the history keeps the latest and counts the rest.
TEST_F(AudioPlayerTest, EffectHistoryStaysBounded)
{
    const size_t asked = engine::AudioPlayer::kEffectHistory * 3 + 5;
    for (size_t i = 0; i < asked; ++i)
        player().playEffect(i + 1 == asked ? "sound/03.ogg" : "sound/02.ogg");
    EXPECT_EQ(player().effectCount(), asked);
    auto effects = player().effectsPlayed();
    ASSERT_EQ(effects.size(), engine::AudioPlayer::kEffectHistory);
    EXPECT_EQ(effects.back(), "sound/03.ogg");
    for (size_t i = 0; i < 3 * engine::RecordingAudioBackend::kKeptCalls; ++i)
        player().playEffect("sound/02.ogg");
    EXPECT_LT(recording->calls().size(), 2 * engine::RecordingAudioBackend::kKeptCalls);
    EXPECT_EQ(recording->calls().back().operation, "playEffect");
    player().clearHistory();
    EXPECT_EQ(player().effectCount(), 0u);
}

TEST_F(AudioPlayerTest, MixerBackendStartsWithoutAnAudioDevice)
{
    // A driver that does not exist stands for a machine with no sound at all.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        auto backend = std::make_unique<engine::SdlAudioBackend>();
        EXPECT_FALSE(backend->isOpen()); // no device before the first sound
        EXPECT_TRUE(backend->open());
        EXPECT_EQ(backend->driverName(), "dummy");
        // Silence closes the device again, but not at once.
        backend->idle();
        EXPECT_TRUE(backend->isOpen());
        backend->idle(0);
        EXPECT_FALSE(backend->isOpen());
        player().setBackend(std::move(backend));
        LogCapture log;
        player().preloadEffect("sound/13.wav");
        player().playEffect("sound/13.wav");
        auto* mixer = static_cast<engine::SdlAudioBackend*>(player().backend());
        EXPECT_TRUE(mixer->isOpen()); // the effect opened it
        mixer->idle(0);
        EXPECT_TRUE(mixer->isOpen()); // and keeps it while it plays
        player().playBackgroundMusic("sound/13.wav", false);
        player().pauseBackgroundMusic();
        player().resumeBackgroundMusic();
        // The game's own ogg files decode too.
        engine::FileUtils::getInstance().setSearchPaths({ SPIDER_ASSETS_DIR });
        for (const char* name : { "sound/01.ogg", "sound/03.ogg" }) {
            if (!engine::FileUtils::getInstance().isFileExist(name))
                continue;
            player().preloadBackgroundMusic(name);
            player().playBackgroundMusic(name);
            player().playEffect(name);
        }
        // Paused music lets the device close and comes back playing on resume.
        player().playBackgroundMusic("sound/01.ogg");
        player().pauseBackgroundMusic();
        Mix_HaltChannel(-1);
        mixer->idle(0);
        EXPECT_FALSE(mixer->isOpen());
        EXPECT_TRUE(mixer->hasParkedMusic());
        player().resumeBackgroundMusic();
        EXPECT_TRUE(mixer->isOpen());
        EXPECT_FALSE(mixer->hasParkedMusic());
        EXPECT_TRUE(mixer->isMusicPlaying());
        EXPECT_FALSE(log.contains("cannot load"));
        EXPECT_FALSE(log.contains("cannot play"));
        engine::FileUtils::getInstance().setSearchPaths({ temp.path() });
        // Undecodable data is logged, not fatal.
        player().playEffect("sound/03.ogg");
        EXPECT_TRUE(log.contains("cannot load sound"));
        player().setBackend(nullptr);
    }
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// Music is decoded block by block as it plays: the samples do not depend on the device's block size, a
// looping track starts again at its first sample, and a WAV track (kept whole) plays the same way.
TEST(SdlMusicPlayer, TracksPlayTheSameSamplesInAnyBlocksAndLoopToTheirStart)
{
    TempFolder temp;
    const std::string wav = temp.path() + "/tone.wav";
    std::ofstream(wav, std::ios::binary) << waveFile();
    for (const std::string& path : { std::string(SPIDER_ASSETS_DIR) + "/sound/03.ogg", wav }) {
        SCOPED_TRACE(path);
        std::string error;
        auto track = engine::SdlMusicPlayer::load(*engine::FileUtils::getInstance().getStringFromFile(path), error);
        ASSERT_TRUE(track) << error;
        const size_t total = track->frames * size_t(track->channels);
        auto play = [&](size_t block) {
            engine::SdlMusicPlayer player;
            player.setSilent(true);
            EXPECT_TRUE(player.play(path, true));
            std::vector<int16_t> out(total + 3000);
            for (size_t at = 0; at < out.size(); at += block)
                player.render(out.data() + at, std::min(block, out.size() - at));
            return out;
        };
        const std::vector<int16_t> large = play(8192), small = play(998);
        EXPECT_EQ(large, small);
        EXPECT_TRUE(std::equal(large.begin() + std::ptrdiff_t(total), large.end(), large.begin()));
        EXPECT_TRUE(std::any_of(large.begin(), large.end(), [](int16_t s) { return std::abs(s) > 1000; }));
    }
}

TEST(SdlMusicPlayer, DamagedOrForeignBytesAreRefused)
{
    const std::string ogg = *engine::FileUtils::getInstance().getStringFromFile(
        std::string(SPIDER_ASSETS_DIR) + "/sound/01.ogg");
    std::string wrecked = ogg;
    for (size_t i = 200; i < wrecked.size(); ++i)
        wrecked[i] = char(i * 131);
    for (const std::string& bytes : { std::string(), std::string("OggS"), ogg.substr(0, 100), wrecked,
                                      std::string("RIFF\0\0\0\0WAVE", 12), std::string("ID3 mp3") }) {
        std::string error;
        EXPECT_FALSE(engine::SdlMusicPlayer::load(bytes, error)) << bytes.size();
        EXPECT_FALSE(error.empty());
    }
}
