#pragma once
// Picks and configures the host the game talks to, and reports the player's language and country to the game.
#include "app/AppOptions.h"
#include "host/desktop/DesktopLocale.h"

namespace app {

class HostSetup {
public:
    static void install(const AppOptions& options);
    // The language and country from the options, else (on the desktop) the environment's locale.
    static host::DesktopLocale::Choice localeFor(const AppOptions& options,
                                                 const host::DesktopLocale::Environment& environment);
};

} // namespace app
