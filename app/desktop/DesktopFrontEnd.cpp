#include "app/desktop/DesktopFrontEnd.h"

#include "app/desktop/HostSetup.h"
#include "engine/headless/Screenshot.h"

namespace app {

DesktopFrontEnd& DesktopFrontEnd::shared()
{
    static DesktopFrontEnd frontEnd;
    return frontEnd;
}

void DesktopFrontEnd::installHost(const AppOptions& options) { HostSetup::install(options); }

void DesktopFrontEnd::releaseHost() { HostSetup::shutdown(); }

bool DesktopFrontEnd::saveScreenshot(const std::string& path) { return engine::Screenshot::save(path); }

} // namespace app
