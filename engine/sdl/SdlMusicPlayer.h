#pragma once
// Background music on an SDL audio device of its own. A track is decoded whole when first used (the game's
// tracks are short), so the device callback only copies samples; the device asks for them in large blocks,
// since music needs no quick start, and a paused or stopped track closes the device: quiet screens wake
// nothing; where no device can be heard the track plays by the clock alone. Effects keep their own quick device (SDL_mixer), see SdlAudioBackend.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SdlMusicPlayer {
public:
    SdlMusicPlayer() = default;
    ~SdlMusicPlayer();
    SdlMusicPlayer(const SdlMusicPlayer&) = delete;
    SdlMusicPlayer& operator=(const SdlMusicPlayer&) = delete;

    // Samples per device block: about 93 ms at 44.1 kHz, about eleven wakeups a second.
    static constexpr int kBlockSamples = 4096;
    // Decoded tracks larger than this are refused (about three minutes of stereo at 48 kHz).
    static constexpr size_t kMaxDecodedBytes = 32u << 20;

    // Decodes the track into the cache; false (logged once) when it cannot be read or decoded.
    bool preload(const std::string& fullPath);
    // Starts the track from its beginning; false when it cannot be decoded or no device opens.
    bool play(const std::string& fullPath, bool loop);
    void stop();
    // Keeps the place and closes the device.
    void pause();
    // Opens the device again at the kept place; false when there was nothing paused or no device opens.
    bool resume();
    bool isPlaying() const;
    bool isPaused() const { return m_track && m_paused; }
    // Running on a device, or silently (see setSilent).
    bool isDeviceOpen() const { return m_device != 0 || m_silentSince != 0; }
    // With no device to hear it (SDL's dummy driver, or a device that would not open) a track keeps its
    // place by the clock alone and wakes nothing.
    void setSilent(bool silent);
    bool isSilent() const { return m_silent; }
    // Seconds into the current track.
    double position() const;
    // 0..1, applied to every sample.
    void setVolume(float volume);

    struct Track {
        int rate = 0;
        int channels = 0;
        std::vector<int16_t> samples; // interleaved
    };
    // Decodes Ogg Vorbis or WAV bytes; null when they are neither or too long.
    static std::unique_ptr<Track> decode(const std::string& bytes, std::string& error);

private:
    bool openDevice();
    size_t silentFrame() const;
    void closeDevice();
    const Track* track(const std::string& fullPath);
    static void fill(void* self, uint8_t* stream, int length);

    std::map<std::string, std::unique_ptr<Track>> m_tracks; // null: could not be decoded
    const Track* m_track = nullptr;
    uint32_t m_device = 0;
    size_t m_frame = 0; // next frame to play
    bool m_loop = false;
    bool m_paused = false;
    bool m_finished = false;
    int m_volume = 256; // of 256
    bool m_silent = false;
    uint64_t m_silentSince = 0; // ticks when silent play started at m_frame, 0 when not running silently
};

} // namespace engine
