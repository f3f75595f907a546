/*
 * Turns asset names into full paths, passes sound requests to the backend and records what was
 * asked. A name that does not resolve never reaches the backend. m_music and m_paused follow the
 * requests made here, not reports from the backend. The constructor and setBackend both make sure
 * there is a backend, so the other methods use it without a null test.
 */
#include "engine/AudioPlayer.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::string resolve(const std::string& name)
{
    std::string full = FileUtils::getInstance().fullPathForFilename(name);
    if (full.empty())
        logf("unknown sound %s", name.c_str());
    return full;
}
} // namespace

AudioPlayer& AudioPlayer::getInstance()
{
    static AudioPlayer instance;
    return instance;
}

AudioPlayer::AudioPlayer()
    : m_backend(std::make_unique<RecordingAudioBackend>())
{
}

void AudioPlayer::setBackend(std::unique_ptr<AudioBackend> backend)
{
    // The old backend is about to be destroyed, so its music is stopped while it can still be
    // reached.
    if (m_backend && !m_music.empty())
        m_backend->stopMusic();
    m_music.clear();
    m_paused = false;
    m_backend = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

void AudioPlayer::preloadBackgroundMusic(const std::string& name)
{
    std::string full = resolve(name);
    if (!full.empty())
        m_backend->preloadMusic(full);
}

void AudioPlayer::playBackgroundMusic(const std::string& name, bool loop)
{
    std::string full = resolve(name);
    if (full.empty())
        return;
    m_backend->playMusic(full, loop);
    // Set only after the name resolved, so after an unknown name the earlier music still counts as
    // playing.
    m_music = name;
    m_paused = false;
}

void AudioPlayer::stopBackgroundMusic()
{
    m_backend->stopMusic();
    m_music.clear();
    m_paused = false;
}

void AudioPlayer::pauseBackgroundMusic()
{
    m_backend->pauseMusic();
    // The flag is left alone when no music is set, as there is nothing to resume.
    if (!m_music.empty())
        m_paused = true;
}

void AudioPlayer::resumeBackgroundMusic()
{
    m_backend->resumeMusic();
    m_paused = false;
}

void AudioPlayer::preloadEffect(const std::string& name)
{
    std::string full = resolve(name);
    if (!full.empty())
        m_backend->preloadEffect(full);
}

int AudioPlayer::playEffect(const std::string& name)
{
    m_effects.push_back(name);
    ++m_effectCount;
    // The 65th effect pushes out the first, leaving 64 in the list while m_effectCount goes on to
    // 65.
    if (m_effects.size() > kEffectHistory)
        m_effects.pop_front();
    std::string full = resolve(name);
    return full.empty() ? 0 : m_backend->playEffectWithId(full);
}

void AudioPlayer::stopEffect(int id)
{
    // playEffect returns 0 when there is nothing to stop, so its result can be passed back here
    // untested.
    if (id != 0)
        m_backend->stopEffect(id);
}

namespace {
bool clampVolume(float& volume)
{
    // std::clamp would let NaN through, as comparisons with it are false. Other values are changed
    // in place: 1.5 becomes 1 and -0.2 becomes 0.
    if (std::isnan(volume))
        return false;
    volume = std::clamp(volume, 0.0f, 1.0f);
    return true;
}
} // namespace

void AudioPlayer::setBackgroundMusicVolume(float volume)
{
    if (!clampVolume(volume))
        return;
    m_musicVolume = volume;
    m_backend->setMusicVolume(volume);
}

void AudioPlayer::setEffectsVolume(float volume)
{
    if (!clampVolume(volume))
        return;
    m_effectsVolume = volume;
    m_backend->setEffectsVolume(volume);
}

} // namespace engine
