#pragma once
// Draws a node tree with the SDL drawing code into a software renderer on a surface: no display, no SDL_Init.
#include "engine/Geometry.h"
#include "engine/Image.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class Node;
class SdlRenderer;

class Screenshot {
public:
    explicit Screenshot(int width = 480, int height = 800);
    ~Screenshot();
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    bool isValid() const { return m_renderer != nullptr; }
    // The renderer it draws with (null when not valid).
    const SdlRenderer* renderer() const { return m_renderer.get(); }
    // Clears and draws root (design space 480 x 800, fitted to the picture at its shape and centred).
    void draw(Node& root, Color4B clearColor = Color4B(0, 0, 0, 255));
    // Pixel at (x, y) counted from the top-left of the picture.
    Color4B pixel(int x, int y) const;
    bool savePng(const std::string& path) const;
    // Any picture as a PNG file; false (logged, nothing left behind) when it cannot be written.
    static bool savePng(const Image& image, const std::string& path);
    // The surface as a PNG file's bytes (quickly deflated); empty when it cannot be read.
    static std::vector<unsigned char> encodePng(SDL_Surface* surface);
    static std::vector<unsigned char> encodePng(const Image& image);
    // The picture drawn so far as the engine's own image.
    Image image() const;
    SDL_Surface* surface() const { return m_surface; }

    // The size a screenshot of the running scene is taken at: the director's surface (480 x 800 until set).
    static void surfaceSize(int& width, int& height);
    // Draws the running scene into a PNG of the surface's size; false (and logged) when there is none or it cannot be written.
    static bool save(const std::string& path);
    static bool saveNode(Node& root, const std::string& path);

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
};

} // namespace engine
