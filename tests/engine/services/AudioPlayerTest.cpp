#include "engine/AudioPlayer.h"
#include "engine/FileUtils.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlEffectsMixer.h"

#include "tests/engine/services/TempFolder.h"

#include <SDL.h>

#include <algorithm>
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

// A short 16-bit mono tone (a tenth of a second at 22.05 kHz unless told).
std::string waveFile(uint32_t rate = 22050, uint32_t samples = 2205)
{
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
        // Taken before the move, because the player owns the backend from then on. The pointer is
        // good only until the next setBackend().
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
    // A looping playMusic carries true; fields left out keep their defaults. Pause, resume and
    // stop carry no path.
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
    // 0 stands for no effect: an unknown name returns it, and stopping it sends nothing to the
    // backend.
    EXPECT_EQ(player().playEffect("sound/missing.ogg"), 0);
    player().stopEffect(first);
    player().stopEffect(0); // nothing to stop
    player().setBackgroundMusicVolume(0.5f);
    player().setBackgroundMusicVolume(7.0f);
    player().setEffectsVolume(-1.0f);
    // Comparisons with NaN are false, so a plain clamp could let it through. Here it must leave
    // the volume at 0 and send no second effectsVolume call.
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
    // Drops the call for the music just started, so that the empty list checked below speaks only
    // for the unknown names.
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
    // Enough to overrun the history several times. Only the last request uses another name, which
    // proves that the newest entries are the ones kept.
    const size_t asked = engine::AudioPlayer::kEffectHistory * 3 + 5;
    for (size_t i = 0; i < asked; ++i)
        player().playEffect(i + 1 == asked ? "sound/03.ogg" : "sound/02.ogg");
    EXPECT_EQ(player().effectCount(), asked);
    auto effects = player().effectsPlayed();
    ASSERT_EQ(effects.size(), engine::AudioPlayer::kEffectHistory);
    EXPECT_EQ(effects.back(), "sound/03.ogg");
    for (size_t i = 0; i < 3 * engine::RecordingAudioBackend::kKeptCalls; ++i)
        player().playEffect("sound/02.ogg");
    // The backend's own list may run past kKeptCalls, but has to stay under twice that number.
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
        // The game's own ogg files decode too (a loop is music only: longer than an effect may be).
        engine::FileUtils::getInstance().setSearchPaths({ SPIDER_ASSETS_DIR });
        for (const char* name : { "sound/01.ogg", "sound/03.ogg" }) {
            player().preloadBackgroundMusic(name);
            player().playBackgroundMusic(name);
        }
        player().playEffect("sound/03.ogg");
        // Paused music lets the device close and comes back playing on resume.
        player().playBackgroundMusic("sound/01.ogg");
        player().pauseBackgroundMusic();
        mixer->stopEffects();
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
        // Undecodable data is logged once, not fatal, and stays silent.
        mixer->stopEffects();
        player().playEffect("sound/03.ogg");
        EXPECT_TRUE(log.contains("cannot load sound"));
        EXPECT_FALSE(mixer->isPlaying() && !mixer->isMusicPlaying());
        LogCapture again;
        player().playEffect("sound/03.ogg");
        EXPECT_FALSE(again.contains("cannot load sound"));
        // A real effect plays on the running device to its end.
        player().playEffect("sound/13.wav");
        player().stopBackgroundMusic();
        EXPECT_TRUE(mixer->isPlaying());
        for (int wait = 0; wait < 1000 && mixer->isPlaying(); ++wait)
            SDL_Delay(10);
        EXPECT_FALSE(mixer->isPlaying());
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

namespace {

engine::SdlEffectsMixer::Sound constant(int16_t value, size_t samples)
{
    return engine::SdlEffectsMixer::Sound{std::vector<int16_t>(samples, value)};
}

} // namespace

// Voices are summed and clipped to 16 bits, each ends on its own, and the samples past every voice are silence.
TEST(SdlEffectsMixer, VoicesAreSummedClippedAndEndOnTheirOwn)
{
    engine::SdlEffectsMixer mixer;
    using Sound = engine::SdlEffectsMixer::Sound;
    const Sound loud{{30000, -30000, 30000, 30000}};
    const Sound quiet{{10000, -10000, 10000, 10000, 10000, 10000, 10000, 10000}};
    const Sound dip{{-5000, -5000}};
    for (const Sound* sound : {&loud, &quiet, &dip})
        EXPECT_TRUE(mixer.play(*sound));
    std::vector<int16_t> out(12, 1);
    mixer.render(out.data(), 5);
    EXPECT_EQ(mixer.playing(), 1u); // the short ones ended inside the block
    mixer.render(out.data() + 5, out.size() - 5);
    EXPECT_EQ(out, (std::vector<int16_t>{32767, -32768, 32767, 32767, 10000, 10000, 10000, 10000, 0, 0, 0, 0}));
    EXPECT_EQ(mixer.playing(), 0u);
}

// Every voice busy: another effect is skipped, and a voice is free again once its sound has ended.
TEST(SdlEffectsMixer, AnEffectPastTheLastFreeVoiceIsSkipped)
{
    engine::SdlEffectsMixer mixer;
    const auto sound = constant(100, 4);
    for (size_t i = 0; i < engine::SdlEffectsMixer::kVoices; ++i)
        EXPECT_TRUE(mixer.play(sound));
    EXPECT_FALSE(mixer.play(sound));
    std::vector<int16_t> out(4);
    mixer.render(out.data(), out.size());
    EXPECT_EQ(out[0], int16_t(100 * engine::SdlEffectsMixer::kVoices));
    EXPECT_TRUE(mixer.play(sound));
    mixer.stopAll();
    EXPECT_EQ(mixer.playing(), 0u);
}

// A mono tone at another rate comes out at the mixer's rate in stereo, its length kept; Ogg Vorbis at the
// mixer's rate keeps every frame.
TEST(SdlEffectsMixer, EffectsDecodeToTheMixersLayout)
{
    using engine::SdlEffectsMixer;
    std::string error;
    auto tone = SdlEffectsMixer::decode(waveFile(22050, 2205), error);
    ASSERT_TRUE(tone) << error;
    const size_t frames = tone->samples.size() / SdlEffectsMixer::kChannels;
    EXPECT_NEAR(double(frames), 4410.0, 64.0);
    for (size_t i = 0; i < tone->samples.size(); i += 2)
        ASSERT_EQ(tone->samples[i], tone->samples[i + 1]) << i;
    EXPECT_GT(*std::max_element(tone->samples.begin(), tone->samples.end()), 4000);

    const std::string path = std::string(SPIDER_ASSETS_DIR) + "/sound/03.ogg";
    auto ogg = SdlEffectsMixer::decode(*engine::FileUtils::getInstance().getStringFromFile(path), error);
    ASSERT_TRUE(ogg) << error;
    std::string header;
    auto track = engine::SdlMusicPlayer::load(*engine::FileUtils::getInstance().getStringFromFile(path), header);
    ASSERT_TRUE(track) << header;
    ASSERT_EQ(track->rate, SdlEffectsMixer::kRate);
    EXPECT_EQ(ogg->samples.size(), track->frames * SdlEffectsMixer::kChannels);
}

// What cannot be an effect is refused with a reason: foreign or damaged bytes, a sound too long or a file too
// large to hold.
TEST(SdlEffectsMixer, DamagedForeignOrHugeFilesAreRefused)
{
    using engine::SdlEffectsMixer;
    const std::string ogg = *engine::FileUtils::getInstance().getStringFromFile(
        std::string(SPIDER_ASSETS_DIR) + "/sound/08.ogg");
    std::string wrecked = ogg;
    for (size_t i = 200; i < wrecked.size(); ++i)
        wrecked[i] = char(i * 131);
    const uint32_t rate = 8000;
    const std::string tooLong = waveFile(rate, rate * (SdlEffectsMixer::kMaxSeconds + 1));
    std::string huge = waveFile(rate, 8);
    huge.resize(SdlEffectsMixer::kMaxFileBytes + 1);
    for (const std::string& bytes : {std::string(), std::string("OggS"), ogg.substr(0, 100), wrecked,
                                     std::string("RIFF\0\0\0\0WAVE", 12), std::string("ID3 mp3"), tooLong, huge}) {
        std::string error;
        EXPECT_FALSE(SdlEffectsMixer::decode(bytes, error)) << bytes.size();
        EXPECT_FALSE(error.empty()) << bytes.size();
    }
    std::string error;
    EXPECT_TRUE(SdlEffectsMixer::decode(waveFile(rate, rate * SdlEffectsMixer::kMaxSeconds), error)) << error;
}
