#include "engine/sdl/SdlAudioBackend.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {

SdlAudioBackend::SdlAudioBackend() = default;

bool SdlAudioBackend::open()
{
    if (m_open)
        return true;
    if (m_unavailable)
        return false;
    if (!openDevice()) {
        // No sound card, no sound server: SDL's dummy driver keeps the mixer's timing without a device.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openDevice()) {
            logf("sound is off: no audio device and no dummy driver (%s)", Mix_GetError());
            m_unavailable = true;
            return false;
        }
    }
    if (!m_decodersReady) {
        m_decodersReady = true;
        int wanted = MIX_INIT_OGG;
        if ((Mix_Init(wanted) & wanted) != wanted)
            logf("ogg sound support is missing: %s", Mix_GetError());
    }
    Mix_AllocateChannels(16);
    m_silentSince = SDL_GetTicks64();
    return true;
}

bool SdlAudioBackend::openDevice()
{
    if (!m_subsystemStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logf("cannot start SDL audio: %s", SDL_GetError());
            return false;
        }
        m_subsystemStarted = true;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logf("cannot open the audio device: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystemStarted = false;
        return false;
    }
    m_open = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "";
    return true;
}

void SdlAudioBackend::close()
{
    if (!m_open)
        return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // Decoded sounds belong to the device's format: they are loaded again with it.
    for (auto& [path, music] : m_music)
        if (music)
            Mix_FreeMusic(music);
    for (auto& [path, chunk] : m_chunks)
        if (chunk)
            Mix_FreeChunk(chunk);
    m_music.clear();
    m_chunks.clear();
    Mix_CloseAudio();
    m_open = false;
}

SdlAudioBackend::~SdlAudioBackend()
{
    close();
    if (m_decodersReady)
        Mix_Quit();
    if (m_subsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::isPlaying() const
{
    if (!m_open)
        return false;
    return Mix_Playing(-1) > 0 || (Mix_PlayingMusic() && !Mix_PausedMusic());
}

bool SdlAudioBackend::needsFrames() const { return m_open && !(Mix_PlayingMusic() && !Mix_PausedMusic()); }

void SdlAudioBackend::idle(double silentSeconds)
{
    if (!m_open)
        return;
    uint64_t now = SDL_GetTicks64();
    if (isPlaying()) {
        m_silentSince = now;
        return;
    }
    if (double(now - m_silentSince) / 1000.0 < silentSeconds)
        return;
    // Paused music (the pause popup, the background) is parked with its place, for resumeMusic().
    if (Mix_PlayingMusic() && Mix_PausedMusic()) {
        auto found = m_music.find(m_musicPath);
        double position = found != m_music.end() && found->second ? Mix_GetMusicPosition(found->second) : 0.0;
        m_parked = Parked{m_musicPath, m_musicLoops, position < 0 ? 0.0 : position};
    }
    close();
}

// A file that cannot be decoded is logged once and then stays silent.
Mix_Music* SdlAudioBackend::music(const std::string& fullPath)
{
    auto it = m_music.find(fullPath);
    if (it != m_music.end())
        return it->second;
    Mix_Music* loaded = Mix_LoadMUS(fullPath.c_str());
    if (!loaded)
        logf("cannot load music %s: %s", fullPath.c_str(), Mix_GetError());
    m_music[fullPath] = loaded;
    return loaded;
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& fullPath)
{
    auto it = m_chunks.find(fullPath);
    if (it != m_chunks.end())
        return it->second;
    Mix_Chunk* loaded = Mix_LoadWAV(fullPath.c_str());
    if (!loaded)
        logf("cannot load sound %s: %s", fullPath.c_str(), Mix_GetError());
    m_chunks[fullPath] = loaded;
    return loaded;
}

void SdlAudioBackend::preloadMusic(const std::string& fullPath)
{
    if (m_open)
        music(fullPath);
}

void SdlAudioBackend::playMusic(const std::string& fullPath, bool loop)
{
    m_parked.reset();
    if (!open())
        return;
    Mix_HaltMusic();
    m_musicPath = fullPath;
    m_musicLoops = loop;
    if (Mix_Music* m = music(fullPath); m && Mix_PlayMusic(m, loop ? -1 : 1) != 0)
        logf("cannot play music %s: %s", fullPath.c_str(), Mix_GetError());
}

void SdlAudioBackend::stopMusic()
{
    m_parked.reset();
    if (m_open)
        Mix_HaltMusic();
}

void SdlAudioBackend::pauseMusic()
{
    if (m_open)
        Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic()
{
    if (m_parked) {
        // The device was closed under paused music: start it again where it stood.
        Parked parked = *m_parked;
        playMusic(parked.path, parked.loop);
        if (m_open && Mix_PlayingMusic() && Mix_SetMusicPosition(parked.position) != 0)
            logf("music %s restarts from the beginning: %s", parked.path.c_str(), Mix_GetError());
        return;
    }
    if (m_open)
        Mix_ResumeMusic();
}

void SdlAudioBackend::preloadEffect(const std::string& fullPath)
{
    if (m_open)
        chunk(fullPath);
}

void SdlAudioBackend::playEffect(const std::string& fullPath)
{
    if (!open())
        return;
    m_silentSince = SDL_GetTicks64();
    // All channels busy is not worth a log line: the effect is simply skipped.
    if (Mix_Chunk* c = chunk(fullPath))
        Mix_PlayChannel(-1, c, 0);
}

} // namespace engine
