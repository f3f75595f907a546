#pragma once
// Sound on the desktop: effects (ogg and wav) mixed by SdlEffectsMixer on a device with short blocks, so an
// effect starts at once; music on a device of its own with long blocks (SdlMusicPlayer). With no usable audio
// device both fall back to SDL's dummy driver, and failing that stay silent: the game never fails to start for
// lack of sound. The effects device opens on the first effect and closes after a second without one (see idle());
// paused or stopped music closes its device at once, so a quiet screen costs no mixing.
#include "engine/AudioPlayer.h"
#include "engine/sdl/SdlEffectsMixer.h"
#include "engine/sdl/SdlMusicPlayer.h"

#include <cstdint>
#include <string>

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the effects device now (an effect does it by itself); false when there is no sound at all.
    bool open();
    // Any device open: the effects' or the music's.
    bool isOpen() const { return m_open || m_music.isDeviceOpen(); }
    bool isEffectsDeviceOpen() const { return m_open; }
    // Silences every effect at once (the device stays open until idle() closes it).
    void stopEffects() { m_effects.stopAll(); }
    const SdlEffectsMixer& effects() const { return m_effects; }
    const std::string& driverName() const { return m_driver; } // empty when silent
    // Something audible: an effect, or music that is not paused.
    bool isPlaying() const;
    bool isMusicPlaying() const { return m_music.isPlaying(); }
    // Paused music, its device closed: resumeMusic() plays it again from where it was.
    bool hasParkedMusic() const { return m_music.isPaused() && !m_music.isDeviceOpen(); }
    // Called once a frame: closes the effects device once no effect has played for silentSeconds.
    void idle(double silentSeconds = kSilentSecondsBeforeClose);
    // Whether idle() still has a device to watch (frames must keep coming).
    bool needsFrames() const { return m_open; }
    static constexpr double kSilentSecondsBeforeClose = 1.0;

    void preloadMusic(const std::string& fullPath) override;
    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void preloadEffect(const std::string& fullPath) override;
    void playEffect(const std::string& fullPath) override;

private:
    bool startDriver();
    bool useDummyDriver();
    bool openEffectsDevice();
    void close();
    bool startMusic(bool resume, const std::string& fullPath, bool loop);

    bool m_open = false;
    bool m_unavailable = false;
    bool m_dummy = false;
    bool m_subsystemStarted = false;
    uint64_t m_silentSince = 0;
    std::string m_driver;
    SdlMusicPlayer m_music;
    SdlEffectsMixer m_effects;
};

} // namespace engine
