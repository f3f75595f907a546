#pragma once
// The window's place, size and full-screen state, kept in the writable directory between runs, and where the
// window opens: the remembered place when it still fits one of today's screens, else a window fitted to the main
// screen: landscape on a landscape screen, the largest of the game's shape on a portrait one.
#include "engine/WindowGeometry.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

class DesktopWindowState {
public:
    static constexpr const char* kFileName = "desktop_window.txt";

    struct State {
        // Screen coordinates: where the window's frame (title bar and border) begins, and the size of what it
        // holds. The frame's place, since that is what a window manager puts where a window asks to be.
        engine::WindowRect window;
        bool fullscreen = false;
        bool operator==(const State&) const = default;
    };

    // Null when there is no file or it does not hold a window ("x y width height fullscreen").
    static std::optional<State> load();
    static bool save(const State& state);
    static std::optional<State> parse(const std::string& text);
    static std::string format(const State& state);

    // Where to open: saved when it fits the screens (usable areas, the first one the main screen), else fitted.
    static State choose(const std::optional<State>& saved, const std::vector<engine::WindowRect>& screens,
                        engine::Size design = engine::Size(480, 800));
    // The first window on a screen's usable area, whole on it with room for a title bar, centred: on a screen
    // wider than high a landscape one (16:10 at most, as high as the screen allows), else the game's shape.
    static engine::WindowRect fitted(const engine::WindowRect& usable, engine::Size design = engine::Size(480, 800));
    // Room left above a window for the window manager's title bar.
    static constexpr int kTitleBar = 32;
    // The usable areas of the screens SDL sees now (video must be started).
    static std::vector<engine::WindowRect> currentScreens();
};

} // namespace app
