#pragma once
#include "engine/gles/offscreen/GlesScreenshot.h"

// One context for the whole program, as a phone keeps its view's: the textures of every test come and go in it.
inline engine::GlesScreenshot& sharedGlesShot()
{
    static auto* shot = new engine::GlesScreenshot();
    return *shot;
}
