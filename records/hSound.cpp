/*
 * Plays effects and looping music through the engine's audio player, from one shared object made
 * on first use; its flag is read only when a sound starts.
 */
#include "records/hSound.h"

#include "engine/AudioPlayer.h"
#include "engine/Log.h"

namespace {
hSound* s_sound = nullptr;
}

hSound* hSound::sharedInstand()
{
    if (!s_sound) {
        s_sound = new hSound();
        // Paired with the release() in destroyInstance.
        s_sound->retain();
        auto& audio = engine::AudioPlayer::getInstance();
        audio.preloadBackgroundMusic("sound/01.ogg");
        audio.preloadBackgroundMusic("sound/02.ogg");
    }
    return s_sound;
}

void hSound::destroyInstance()
{
    if (!s_sound)
        return;
    hSound* sound = s_sound;
    // Cleared first, so the destructor cannot reach the dying object through sharedInstand.
    s_sound = nullptr;
    sound->release();
}

void hSound::Sound_Effect(const std::string& path)
{
    if (m_bSoundOn)
        engine::AudioPlayer::getInstance().playEffect(path);
}

void hSound::Sound_StartBg(const std::string& path)
{
    engine::logf("Sound_StartBg1 = %s", path.c_str());
    if (!m_bSoundOn)
        return;
    auto& audio = engine::AudioPlayer::getInstance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic(path, true);
}

void hSound::Sound_StopBg()
{
    // Ignores m_bSoundOn, so music begun before the switch went off can still be stopped.
    engine::AudioPlayer::getInstance().stopBackgroundMusic();
}
