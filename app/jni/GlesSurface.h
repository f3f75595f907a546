#pragma once
// The phone's GL view drawn by the engine's OpenGL ES 2 renderer, in the context the view makes current for
// its draw callback.
#include "app/PhoneApp.h"
#include "engine/gles/GlesRenderer.h"

namespace app {

class GlesSurface : public PhoneApp::SurfaceRenderer {
public:
    void contextCreated() override;
    bool drawFrame(int widthPixels, int heightPixels) override;

private:
    engine::GlesRenderer m_renderer;
};

} // namespace app
