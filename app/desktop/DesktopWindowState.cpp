/*
 * Turns the window's state into one line of text and back, and works out where the window opens.
 * At start, load reads the file through parse, and choose weighs the result against the screens
 * from currentScreens, falling back to fitted. Neither a missing file nor a damaged one stops the
 * game: both come out as no state.
 */
#include "app/desktop/DesktopWindowState.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

namespace app {

namespace {

// A whole decimal number and nothing else.
std::optional<int> wholeNumber(const std::string& word)
{
    int value = 0;
    // from_chars skips no spaces and takes a minus sign but no plus. "12a" stops before its end
    // and a number too large for int sets ec, so both are refused; "-40" passes, as a window left
    // of the main screen needs.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<DesktopWindowState::State> DesktopWindowState::parse(const std::string& text)
{
    // One line of five whole numbers, as format writes it; anything else is not this file.
    std::string line = text;
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (line.find('\n') != std::string::npos)
        return std::nullopt;
    std::istringstream in(line);
    std::vector<int> numbers;
    for (std::string word; in >> word;) {
        auto number = wholeNumber(word);
        // A sixth number is refused here, fewer than five after the loop. "100 80 1280 720 0"
        // gives a 1280 by 720 window at 100, 80, not full screen.
        if (!number || numbers.size() == 5)
            return std::nullopt;
        numbers.push_back(*number);
    }
    if (numbers.size() != 5)
        return std::nullopt;
    State state;
    state.window = {numbers[0], numbers[1], numbers[2], numbers[3]};
    if (state.window.empty() || (numbers[4] != 0 && numbers[4] != 1))
        return std::nullopt;
    state.fullscreen = numbers[4] == 1;
    return state;
}

std::string DesktopWindowState::format(const State& state)
{
    std::ostringstream out;
    out << state.window.x << ' ' << state.window.y << ' ' << state.window.width << ' ' << state.window.height << ' '
        << (state.fullscreen ? 1 : 0) << '\n';
    return out.str();
}

std::optional<DesktopWindowState::State> DesktopWindowState::load()
{
    auto& files = engine::FileUtils::getInstance();
    auto text = files.getStringFromFile(files.getWritablePath() + kFileName);
    if (!text)
        return std::nullopt;
    auto state = parse(*text);
    // A missing file returned quietly above; only one that is there but cannot be parsed is
    // logged.
    if (!state)
        engine::logf("window: %s does not hold a window; opening at the fitted size", kFileName);
    return state;
}

bool DesktopWindowState::save(const State& state)
{
    auto& files = engine::FileUtils::getInstance();
    return files.writeStringToFile(format(state), files.getWritablePath() + kFileName);
}

DesktopWindowState::State DesktopWindowState::choose(const std::optional<State>& saved,
                                                     const std::vector<engine::WindowRect>& screens,
                                                     engine::Size design)
{
    // A place that no longer fits is dropped with its size; only the full-screen flag is carried
    // over below.
    if (saved && engine::WindowGeometry::fitsOnScreens(saved->window, screens))
        return *saved;
    State first;
    // With no screen reported, a 1280 by 720 area at the origin stands in, so there is always
    // something to fit to.
    first.window = fitted(screens.empty() ? engine::WindowRect{0, 0, 1280, 720} : screens.front(), design);
    // A screen that once held the window full screen still gets it full screen.
    first.fullscreen = saved && saved->fullscreen;
    return first;
}

engine::WindowRect DesktopWindowState::fitted(const engine::WindowRect& usable, engine::Size design)
{
    engine::WindowRect window = engine::WindowGeometry(design).fittedWindow(usable);
    if (usable.width > usable.height) {
        // As the desktop's card games open: most of the screen, the table laid out across it.
        const int margin = std::max(16, std::min(usable.width, usable.height) / 25);
        // On a usable area of 1920 by 1080 the margin is 1080 / 25 = 43, the height 1080 - 86 - 32
        // = 962 and the width the smaller of 1539 and 1834, so 1539, as long as the minimums are
        // lower. A minimum wins over the screen's size.
        window.height = std::max(engine::WindowGeometry::kMinimumHeight, usable.height - 2 * margin - kTitleBar);
        window.width = std::max(engine::WindowGeometry::kMinimumWidth,
                                std::min(window.height * 16 / 10, usable.width - 2 * margin));
    }
    window.x = usable.x + (usable.width - window.width) / 2;
    // The title bar counts as part of the height being centred: in the same example y is (1080 -
    // 962 - 32) / 2 = 43, leaving 43 below too. The clamp keeps the frame from starting above the
    // usable area when the window is too tall.
    window.y = usable.y + std::max(0, usable.height - window.height - kTitleBar) / 2;
    return window;
}

std::vector<engine::WindowRect> DesktopWindowState::currentScreens()
{
    std::vector<engine::WindowRect> screens;
    // SDL answers a negative count on failure; the loop then does not run and the list stays
    // empty, which choose allows for.
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        // The full bounds serve when the usable ones cannot be had; a display that gives neither
        // is left out.
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            screens.push_back({r.x, r.y, r.w, r.h});
    }
    return screens;
}

} // namespace app
