#pragma once
// Background music on an SDL audio device of its own. An Ogg Vorbis track stays compressed in memory and is
// decoded one device block ahead as it plays (a few minutes of samples would be tens of MiB); a WAV track is
// small and kept as samples. The device asks for large blocks, since music needs no quick start, and a paused
// or stopped track closes the device: quiet screens wake nothing; where no device can be heard the track plays
// by the clock alone and nothing is decoded. Effects keep their own quick device (SdlEffectsMixer).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class VorbisStream;

class SdlMusicPlayer {
public:
    SdlMusicPlayer();
    ~SdlMusicPlayer();
    SdlMusicPlayer(const SdlMusicPlayer&) = delete;
    SdlMusicPlayer& operator=(const SdlMusicPlayer&) = delete;

    // Samples per device block: about 93 ms at 44.1 kHz, about eleven wakeups a second.
    static constexpr int kBlockSamples = 4096;
    // WAV tracks whose samples are larger than this are refused (about three minutes of stereo at 48 kHz), and
    // so are files larger than kMaxFileBytes.
    static constexpr size_t kMaxDecodedBytes = 32u << 20;
    static constexpr size_t kMaxFileBytes = 16u << 20;

    // Reads the track into the cache and checks that it decodes (its header, for Ogg Vorbis); false (logged
    // once) when it cannot be read or decoded.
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

    // The next samples of the playing track (interleaved, at its rate and channels), as the device would get
    // them: silence once it has finished or when nothing plays. What the device callback calls.
    void render(int16_t* out, size_t samples);

    struct Track {
        int rate = 0;
        int channels = 0;
        size_t frames = 0;
        std::vector<int16_t> samples; // interleaved; WAV only
        std::string encoded;          // Ogg Vorbis only: decoded as it plays
    };
    // Reads Ogg Vorbis (its header) or WAV bytes (whole); null when they are neither, damaged or too long.
    static std::unique_ptr<Track> load(std::string bytes, std::string& error);

private:
    bool openDevice();
    size_t silentFrame() const;
    void closeDevice();
    const Track* track(const std::string& fullPath);
    static void fill(void* self, uint8_t* stream, int length);

    std::map<std::string, std::unique_ptr<Track>> m_tracks; // null: could not be decoded
    const Track* m_track = nullptr;
    std::unique_ptr<VorbisStream> m_stream; // the Vorbis decoder at m_frame, while a device plays it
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
