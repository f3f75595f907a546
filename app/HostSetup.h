#pragma once
// Picks and configures the host the game talks to.
#include "app/AppOptions.h"

namespace app {

class HostSetup {
public:
    static void install(const AppOptions& options);
};

} // namespace app
