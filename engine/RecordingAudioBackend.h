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
                               // "preloadEffect", "playEffect"
        std::string path;      // empty for the music controls
        bool loop = false;     // playMusic only
        bool operator==(const Call&) const = default;
    };

    void preloadMusic(const std::string& fullPath) override { m_calls.push_back({ "preloadMusic", fullPath }); }
    void playMusic(const std::string& fullPath, bool loop) override { m_calls.push_back({ "playMusic", fullPath, loop }); }
    void stopMusic() override { m_calls.push_back({ "stopMusic", {} }); }
    void pauseMusic() override { m_calls.push_back({ "pauseMusic", {} }); }
    void resumeMusic() override { m_calls.push_back({ "resumeMusic", {} }); }
    void preloadEffect(const std::string& fullPath) override { m_calls.push_back({ "preloadEffect", fullPath }); }
    void playEffect(const std::string& fullPath) override { m_calls.push_back({ "playEffect", fullPath }); }

    const std::vector<Call>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    std::vector<Call> m_calls;
};

} // namespace engine
