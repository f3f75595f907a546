#pragma once
// The desktop program's front end, headless or windowed: the desktop or recording host the options pick, and
// screenshots drawn by the SDL software renderer.
#include "app/FrontEnd.h"

namespace app {

class DesktopFrontEnd : public FrontEnd {
public:
    // It keeps no state of its own (the host set-up is process-wide): one serves every application.
    static DesktopFrontEnd& shared();

    void installHost(const AppOptions& options) override;
    void releaseHost() override;
    bool saveScreenshot(const std::string& path) override;
};

} // namespace app
