#pragma once
// The sound switch: every effect and every start of background music goes through it.
#include "engine/Ref.h"

#include <string>

class hSound : public engine::Ref {
public:
    // First call creates it (sound on) and preloads "sound/01.ogg" then "sound/02.ogg".
    static hSound* sharedInstand();
    static void destroyInstance(); // process end (and tests)

    void Sound_Effect(const std::string& path);
    void Sound_StartBg(const std::string& path);
    void Sound_StopBg();

    bool m_bSoundOn = true;

private:
    hSound() = default;
};
