#pragma once
// The window's title: the mode, the level and the deal number of the game on the table ("Spider - Classic,
// 2 suits - deal 1234"), the stage's number, or the program's name alone away from the table.
#include <cstdint>
#include <optional>
#include <string>

struct SDL_Window;

namespace app {

class DesktopTitle {
public:
    enum class Mode { None, Classic, Stage, Race };
    // Classic level 1, 2 or 3 (0 at the level choice); a stage's number from 1.
    static std::string text(Mode mode, int level, std::optional<uint32_t> deal, int stage);
    // The title for the screen showing now.
    static std::string current();
    // Gives the window today's title when it has another one.
    static void update(SDL_Window* window);
};

} // namespace app
