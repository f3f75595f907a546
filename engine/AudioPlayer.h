#pragma once
// Background music channel and fire-and-forget effects over a pluggable backend.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadMusic(const std::string& fullPath) = 0;
    virtual void playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void preloadEffect(const std::string& fullPath) = 0;
    virtual void playEffect(const std::string& fullPath) = 0;
    // An effect that can be stopped later: its id, 0 when the backend cannot tell its effects apart.
    virtual int playEffectWithId(const std::string& fullPath)
    {
        playEffect(fullPath);
        return 0;
    }
    virtual void stopEffect(int /*id*/) {}
    // 0 silent .. 1 full.
    virtual void setMusicVolume(float /*volume*/) {}
    virtual void setEffectsVolume(float /*volume*/) {}
};

class AudioPlayer {
public:
    static AudioPlayer& getInstance();
    void setBackend(std::unique_ptr<AudioBackend> backend); // default (and null): the silent recording backend
    AudioBackend* backend() const { return m_backend.get(); }

    // Names are asset names ("sound/03.ogg"); they are resolved through the search path. An unknown name is
    // logged and changes nothing (an effect is still listed in effectsPlayed()).
    void preloadBackgroundMusic(const std::string& name);
    void playBackgroundMusic(const std::string& name, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return !m_music.empty() && !m_paused; }
    void preloadEffect(const std::string& name);
    // The effect's id for stopEffect (0: none, or the backend cannot stop single effects).
    int playEffect(const std::string& name);
    void stopEffect(int id);
    // Clamped to 0..1; NaN is ignored.
    void setBackgroundMusicVolume(float volume);
    void setEffectsVolume(float volume);
    float backgroundMusicVolume() const { return m_musicVolume; }
    float effectsVolume() const { return m_effectsVolume; }

    // What was asked, for the headless dump: the music name playing (empty if none), the last
    // kEffectHistory effects (oldest first) and how many were asked in all.
    static constexpr size_t kEffectHistory = 64;
    const std::string& currentMusic() const { return m_music; }
    std::vector<std::string> effectsPlayed() const { return {m_effects.begin(), m_effects.end()}; }
    uint64_t effectCount() const { return m_effectCount; }
    void clearHistory()
    {
        m_effects.clear();
        m_effectCount = 0;
    }

private:
    AudioPlayer();
    std::unique_ptr<AudioBackend> m_backend;
    std::string m_music;
    bool m_paused = false;
    std::deque<std::string> m_effects;
    uint64_t m_effectCount = 0;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
};

} // namespace engine
