#pragma once
// The phone's sound: music and effects through the platform's players, which the host's game class drives.
// Paths are asset names as the host's readAsset knows them (file paths when the game reads a folder).
#include "engine/AudioPlayer.h"

namespace host {

class JniAudioBackend : public engine::AudioBackend {
public:
    void preloadMusic(const std::string& fullPath) override;
    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& fullPath) override;
    void playEffect(const std::string& fullPath) override;
    int playEffectWithId(const std::string& fullPath) override;
    void stopEffect(int id) override;
    void setEffectsVolume(float volume) override;
};

} // namespace host
