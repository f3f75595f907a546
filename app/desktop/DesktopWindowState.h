#pragma once
// The window's place, size and full-screen state, kept in the writable directory between runs, and where the
// window opens: the remembered place when it still fits one of today's screens, else the largest window of the
// game's shape that fits the main screen.
#include "engine/WindowGeometry.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

class DesktopWindowState {
public:
    static constexpr const char* kFileName = "desktop_window.txt";

    struct State {
        engine::WindowRect window; // client area, screen coordinates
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
    // The usable areas of the screens SDL sees now (video must be started).
    static std::vector<engine::WindowRect> currentScreens();
};

} // namespace app
