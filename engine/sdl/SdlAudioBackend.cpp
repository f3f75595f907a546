#include "engine/sdl/SdlAudioBackend.h"

#include "engine/Log.h"
#include "engine/sdl/SoundOutputFinder.h"

#include <SDL.h>

namespace engine {

SdlAudioBackend::SdlAudioBackend() = default;

SdlAudioBackend::~SdlAudioBackend()
{
    m_music.stop();
    close();
    if (m_subsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::startDriver()
{
    if (m_subsystemStarted)
        return true;
    if (m_unavailable)
        return false;
    if (!m_dummy && !SoundOutputFinder::anyFound()) {
        logf("no sound card or sound server found: sound plays to no device (SDL_AUDIODRIVER names one to try)");
        m_dummy = true;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf("cannot start SDL audio: %s", SDL_GetError());
        return useDummyDriver();
    }
    m_subsystemStarted = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "";
    return true;
}

// No sound card, no sound server: SDL's dummy driver keeps the mixer's timing without a device.
bool SdlAudioBackend::useDummyDriver()
{
    if (m_dummy) {
        m_unavailable = true;
        logf("sound is off: no audio device and no dummy driver (%s)", SDL_GetError());
        return false;
    }
    m_dummy = true;
    const bool musicWasPlaying = m_music.isPlaying();
    m_music.pause();
    close();
    if (m_subsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_subsystemStarted = false;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!startDriver())
        return false;
    m_music.setSilent(true);
    if (musicWasPlaying)
        m_music.resume();
    return true;
}

bool SdlAudioBackend::openEffectsDevice()
{
    if (!startDriver())
        return false;
    if (!m_effects.openDevice()) {
        logf("cannot open the audio device: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlAudioBackend::open()
{
    if (m_open)
        return true;
    if (!openEffectsDevice() && !(useDummyDriver() && openEffectsDevice())) {
        if (!m_unavailable)
            logf("sound is off: no audio device and no dummy driver (%s)", SDL_GetError());
        m_unavailable = true;
        return false;
    }
    m_open = true;
    m_silentSince = SDL_GetTicks64();
    return true;
}

// Decoded sounds are in the mixer's own layout, not the device's: they are kept for the next time it opens.
void SdlAudioBackend::close()
{
    if (!m_open)
        return;
    m_effects.closeDevice();
    m_open = false;
}

bool SdlAudioBackend::isPlaying() const
{
    return (m_open && m_effects.playing() > 0) || m_music.isPlaying();
}

void SdlAudioBackend::idle(double silentSeconds)
{
    if (!m_open)
        return;
    uint64_t now = SDL_GetTicks64();
    if (m_effects.playing() > 0) {
        m_silentSince = now;
        return;
    }
    if (double(now - m_silentSince) / 1000.0 >= silentSeconds)
        close();
}

void SdlAudioBackend::preloadMusic(const std::string& fullPath)
{
    // Decoding needs no device.
    m_music.preload(fullPath);
}

bool SdlAudioBackend::startMusic(bool resume, const std::string& fullPath, bool loop)
{
    if (!startDriver())
        return false;
    m_music.setSilent(m_driver == "dummy");
    auto attempt = [&] { return resume ? m_music.resume() : m_music.play(fullPath, loop); };
    if (attempt()) {
        // The driver's device would not open: the dummy driver costs less than the real one's watchers.
        if (m_music.isSilent() && m_driver != "dummy" && !m_open)
            useDummyDriver();
        return true;
    }
    // Only a track that does not decode fails: a device that will not open leaves it playing unheard.
    return false;
}

void SdlAudioBackend::playMusic(const std::string& fullPath, bool loop)
{
    if (!startMusic(false, fullPath, loop) && m_music.preload(fullPath))
        logf("cannot play music %s", fullPath.c_str());
}

void SdlAudioBackend::stopMusic() { m_music.stop(); }

void SdlAudioBackend::pauseMusic() { m_music.pause(); }

void SdlAudioBackend::resumeMusic()
{
    if (m_music.isPaused())
        startMusic(true, std::string(), false);
}

// A file that cannot be decoded is logged once and then stays silent.
void SdlAudioBackend::preloadEffect(const std::string& fullPath) { m_effects.sound(fullPath); }

void SdlAudioBackend::playEffect(const std::string& fullPath)
{
    if (!open())
        return;
    m_silentSince = SDL_GetTicks64();
    // All voices busy is not worth a log line: the effect is simply skipped.
    if (const SdlEffectsMixer::Sound* sound = m_effects.sound(fullPath))
        m_effects.play(*sound);
}

} // namespace engine
