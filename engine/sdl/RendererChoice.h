#pragma once
// Which SDL renderer a window draws with. With no GPU behind it the accelerated renderer is a software
// rasterizer inside the GL driver: far more memory, start-up time and CPU per frame than SDL's own software
// renderer. So the GPU is used only where there really is one; a setting forces either.
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class RendererChoice {
public:
    enum class Kind { Auto, Software, Gpu };

    // "software", "gpu" or "auto" (also empty); false for anything else.
    static bool parse(const std::string& text, Kind& kind);
    // The forced choice from SPIDER_RENDERER, else Auto.
    static Kind fromEnvironment();

    // Settles Auto before any window exists (video started): the GPU only when the display reaches a hardware
    // driver. The window is then made for that renderer, so it is created and mapped once.
    static Kind decide(Kind kind, std::string& why);
    // The SDL window flags the decided renderer needs.
    static unsigned windowFlags(Kind decided);
    // Makes the window's renderer for a decided kind; a GL renderer that Auto chose and that turns out to be a
    // software rasterizer gives way to SDL's own. Null (and logged) when none works.
    static SDL_Renderer* create(SDL_Window* window, Kind decided, std::string why);

    // What the last create() chose and why, for the log.
    static const std::string& lastReason();

private:
    static bool hasHardwareDisplay(std::string& why);
    static SDL_Renderer* createSoftware(SDL_Window* window);
    static SDL_Renderer* createGpu(SDL_Window* window);
    static bool isSoftwareRasterizer(SDL_Renderer* renderer, std::string& name);
};

} // namespace engine
