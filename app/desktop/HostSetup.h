#pragma once
// Picks and configures the host the game talks to, and reports the player's language and country to the game.
#include "app/AppOptions.h"
#include "host/desktop/DesktopLocale.h"

#include <string>

namespace app {

class HostSetup {
public:
    static void install(const AppOptions& options);
    // Says goodbye to a race rival and lets the host go (before the engine is torn down).
    static void shutdown();
    // The country a race shows as our flag: --host-country, else the locale's, lower case.
    static std::string raceNation(const AppOptions& options);
    // The language and country from the options, else (on the desktop) the environment's locale.
    static host::DesktopLocale::Choice localeFor(const AppOptions& options,
                                                 const host::DesktopLocale::Environment& environment);
};

} // namespace app
