#include "engine/headless/Screenshot.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

Screenshot::Screenshot(int width, int height)
{
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m_surface) {
        logf("screenshot surface: %s", SDL_GetError());
        return;
    }
    m_sdlRenderer = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_sdlRenderer) {
        logf("screenshot renderer: %s", SDL_GetError());
        return;
    }
    m_renderer = std::make_unique<SdlRenderer>(m_sdlRenderer);
}

Screenshot::~Screenshot()
{
    m_renderer.reset(); // gives the textures' copies back before the renderer goes
    if (m_sdlRenderer)
        SDL_DestroyRenderer(m_sdlRenderer);
    if (m_surface)
        SDL_FreeSurface(m_surface);
}

void Screenshot::draw(Node& root, Color4B clearColor)
{
    if (!m_renderer)
        return;
    m_renderer->beginFrame(clearColor);
    root.visit(*m_renderer, AffineTransform::identity(), 255, Color3B::WHITE);
    SDL_RenderPresent(m_sdlRenderer);
}

Color4B Screenshot::pixel(int x, int y) const
{
    if (!m_surface || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h)
        return Color4B(0, 0, 0, 0);
    auto* row = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch;
    uint32_t value = reinterpret_cast<const uint32_t*>(row)[x];
    uint8_t r, g, b, a;
    SDL_GetRGBA(value, m_surface->format, &r, &g, &b, &a);
    return Color4B(r, g, b, a);
}

bool Screenshot::savePng(const std::string& path) const
{
    if (!m_surface)
        return false;
    if (IMG_SavePNG(m_surface, path.c_str()) != 0) {
        logf("screenshot %s not written: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

bool Screenshot::saveNode(Node& root, const std::string& path)
{
    Screenshot shot;
    if (!shot.isValid())
        return false;
    shot.draw(root);
    return shot.savePng(path);
}

bool Screenshot::save(const std::string& path)
{
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) {
        logf("screenshot %s: no running scene", path.c_str());
        return false;
    }
    return saveNode(*scene, path);
}

} // namespace engine
