#include "app/HostSetup.h"

#include "host/Host.h"
#include "host/desktop/DesktopHost.h"
#include "host/recording/RecordingHost.h"

#include <memory>

namespace app {

namespace {
std::unique_ptr<host::DesktopHost> s_desktopHost;
} // namespace

void HostSetup::install(const AppOptions& options)
{
    if (options.headless) {
        // Tests and scripts see every host call in the dump.
        auto& recording = host::RecordingHost::shared();
        recording.setLanguage(options.hostLanguage);
        recording.setCountry(options.hostCountry);
        recording.setPackage(options.hostPackage);
        host::Host::setCurrent(&recording);
        return;
    }
    host::DesktopHost::Settings settings;
    settings.language = options.hostLanguage;
    settings.country = options.hostCountry;
    settings.package = options.hostPackage;
    s_desktopHost = std::make_unique<host::DesktopHost>(host::DesktopHost::settingsFromEnvironment(settings));
    s_desktopHost->install();
}

} // namespace app
