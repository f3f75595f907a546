#pragma once
// Leaving one screen for another. A screen names where it goes; the openers, registered once at start-up by the
// shell, build that screen. So no screen includes another screen's header to replace itself.
#include <functional>

enum class ScreenName { Intro, MainMenu, StageSelect, GameTable, MoreGames, Agree, Gdpr };

class Navigator {
public:
    using Opener = std::function<void()>;

    // Registers (or replaces) the opener of a screen.
    static void define(ScreenName screen, Opener opener);
    // Runs the screen's opener; false (and a log line) when none is registered.
    static bool open(ScreenName screen);
    static bool has(ScreenName screen);

    // Ending the program, for screens below the shell: the shell registers how.
    static void defineEnd(std::function<void()> handler);
    static void endApplication();
};
