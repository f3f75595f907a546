/*
 * Forwards each sound request to a static method of the host's Java game class through the shared
 * JniHost. No playback state is kept here, and a call JniHost cannot make simply has no effect.
 */
#include "host/jni/JniAudioBackend.h"

#include "host/jni/JniHost.h"

namespace host {

namespace {
JniHost& game() { return JniHost::shared(); }
constexpr const char* kNamed = "(Ljava/lang/String;)V";
} // namespace

// The platform's music player streams from the package itself: nothing to load ahead.
void JniAudioBackend::preloadMusic(const std::string&) {}

void JniAudioBackend::playMusic(const std::string& fullPath, bool loop)
{
    game().callGame("musicPlay", "(Ljava/lang/String;Z)V", {fullPath, loop});
}

void JniAudioBackend::stopMusic() { game().callGame("musicStop", "()V", {}); }

void JniAudioBackend::pauseMusic() { game().callGame("musicPause", "()V", {}); }

void JniAudioBackend::resumeMusic() { game().callGame("musicResume", "()V", {}); }

void JniAudioBackend::setMusicVolume(float volume) { game().callGame("musicVolume", "(F)V", {volume}); }

void JniAudioBackend::preloadEffect(const std::string& fullPath) { game().callGame("effectPreload", kNamed, {fullPath}); }

// The id is discarded, so an effect started this way cannot later be named to stopEffect.
void JniAudioBackend::playEffect(const std::string& fullPath) { playEffectWithId(fullPath); }

int JniAudioBackend::playEffectWithId(const std::string& fullPath)
{
    // The id comes from the Java side; 0 is also what callGameInt gives when the call could not be
    // made or threw.
    return game().callGameInt("effectPlay", "(Ljava/lang/String;)I", {fullPath});
}

void JniAudioBackend::stopEffect(int id) { game().callGame("effectStop", "(I)V", {id}); }

void JniAudioBackend::setEffectsVolume(float volume) { game().callGame("effectsVolume", "(F)V", {volume}); }

} // namespace host
