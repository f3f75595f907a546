#pragma once
// Picks and configures the host the game talks to.
#include "app/AppOptions.h"

#include <string>

namespace app {

class HostSetup {
public:
    static void install(const AppOptions& options);
    // Says goodbye to a race rival and lets the host go (before the engine is torn down).
    static void shutdown();
    // The country a race shows as our flag: --host-country, else the locale's, lower case.
    static std::string raceNation(const AppOptions& options);
};

} // namespace app
