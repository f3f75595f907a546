#pragma once
// The silent backend: plays nothing and remembers every request, for headless runs and tests.
#include "engine/AudioPlayer.h"

#include <string>
#include <vector>

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string operation; // "preloadMusic", "playMusic", "stopMusic", "pauseMusic", "resumeMusic",
                               // "preloadEffect", "playEffect", "stopEffect", "musicVolume", "effectsVolume"
        std::string path;      // empty for the music controls
        bool loop = false;     // playMusic only
        float value = 0;       // the volume, or the stopped effect's id
        bool operator==(const Call&) const = default;
    };

    void preloadMusic(const std::string& fullPath) override { record({ "preloadMusic", fullPath }); }
    void playMusic(const std::string& fullPath, bool loop) override { record({ "playMusic", fullPath, loop }); }
    void stopMusic() override { record({ "stopMusic", {} }); }
    void pauseMusic() override { record({ "pauseMusic", {} }); }
    void resumeMusic() override { record({ "resumeMusic", {} }); }
    void preloadEffect(const std::string& fullPath) override { record({ "preloadEffect", fullPath }); }
    void playEffect(const std::string& fullPath) override { playEffectWithId(fullPath); }
    int playEffectWithId(const std::string& fullPath) override
    {
        record({ "playEffect", fullPath });
        return ++m_lastEffect;
    }
    void stopEffect(int id) override { record({ "stopEffect", {}, false, static_cast<float>(id) }); }
    void setMusicVolume(float volume) override { record({ "musicVolume", {}, false, volume }); }
    void setEffectsVolume(float volume) override { record({ "effectsVolume", {}, false, volume }); }

    // A long headless run keeps between kKeptCalls and twice that many of the latest calls.
    static constexpr size_t kKeptCalls = 4096;

    const std::vector<Call>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    void record(Call call)
    {
        if (m_calls.size() >= 2 * kKeptCalls)
            m_calls.erase(m_calls.begin(), m_calls.begin() + kKeptCalls);
        m_calls.push_back(std::move(call));
    }
    std::vector<Call> m_calls;
    int m_lastEffect = 0;
};

} // namespace engine
