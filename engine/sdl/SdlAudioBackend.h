#pragma once
// Sound through SDL_mixer (ogg and wav). With no usable audio device it falls back to SDL's dummy driver, and
// failing that stays silent: the game never fails to start for lack of sound.
#include "engine/AudioPlayer.h"

#include <map>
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

    bool isOpen() const { return m_open; }
    const std::string& driverName() const { return m_driver; } // empty when silent

    void preloadMusic(const std::string& fullPath) override;
    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void preloadEffect(const std::string& fullPath) override;
    void playEffect(const std::string& fullPath) override;

private:
    bool openDevice();
    _Mix_Music* music(const std::string& fullPath);
    Mix_Chunk* chunk(const std::string& fullPath);

    bool m_open = false;
    std::string m_driver;
    std::map<std::string, _Mix_Music*> m_music;
    std::map<std::string, Mix_Chunk*> m_chunks;
};

} // namespace engine
