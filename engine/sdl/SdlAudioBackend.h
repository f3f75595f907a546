#pragma once
// Sound through SDL_mixer (ogg and wav). With no usable audio device it falls back to SDL's dummy driver, and
// failing that stays silent: the game never fails to start for lack of sound.
// The device opens on the first sound and closes again after a second of silence (see idle()), so a game
// with its sound off, a quiet screen or paused music (its place kept for resumeMusic()) costs no mixing.
#include "engine/AudioPlayer.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the device now (playing does it by itself); false when there is no sound at all.
    bool open();
    bool isOpen() const { return m_open; }
    const std::string& driverName() const { return m_driver; } // empty when silent
    // Something audible: an effect, or music that is not paused.
    bool isPlaying() const;
    // Paused music whose device was closed: resumeMusic() plays it again from where it was.
    bool hasParkedMusic() const { return m_parked.has_value(); }
    // Called once a frame: closes the device once nothing has played for silentSeconds.
    void idle(double silentSeconds = kSilentSecondsBeforeClose);
    // Whether idle() still has a device to watch (frames must keep coming); not while music plays.
    bool needsFrames() const;
    static constexpr double kSilentSecondsBeforeClose = 1.0;

    void preloadMusic(const std::string& fullPath) override;
    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void preloadEffect(const std::string& fullPath) override;
    void playEffect(const std::string& fullPath) override;

private:
    bool openDevice();
    void close();
    _Mix_Music* music(const std::string& fullPath);
    Mix_Chunk* chunk(const std::string& fullPath);

    bool m_open = false;
    bool m_unavailable = false;
    bool m_decodersReady = false;
    bool m_subsystemStarted = false;
    uint64_t m_silentSince = 0;
    std::string m_driver;
    std::string m_musicPath;
    bool m_musicLoops = false;
    struct Parked {
        std::string path;
        bool loop = false;
        double position = 0;
    };
    std::optional<Parked> m_parked;
    std::map<std::string, _Mix_Music*> m_music;
    std::map<std::string, Mix_Chunk*> m_chunks;
};

} // namespace engine
