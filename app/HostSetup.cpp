#include "app/HostSetup.h"

#include "host/Host.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/LocaleInfo.h"
#include "host/recording/RecordingHost.h"
#include "promo/MoreManager.h"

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
        recording.setLanguage(options.hostLanguage.empty() ? "en" : options.hostLanguage);
        recording.setCountry(options.hostCountry.empty() ? "us" : options.hostCountry);
        recording.setPackage(options.hostPackage);
        host::Host::setCurrent(&recording);
        return;
    }
    host::DesktopHost::Settings settings;
    const host::LocaleInfo locale = host::LocaleInfo::fromEnvironment();
    settings.language = options.hostLanguage.empty() ? locale.language : options.hostLanguage;
    settings.country = options.hostCountry.empty() ? locale.country : options.hostCountry;
    settings.package = options.hostPackage;
    s_desktopHost = std::make_unique<host::DesktopHost>(host::DesktopHost::settingsFromEnvironment(settings));
    s_desktopHost->install();
    // The catalogue is the host's to start; the desktop does it at once from the content server.
    MoreManager::NativeMoreSet("AOS_PACKAGE", "png", settings.country.c_str(), settings.package.c_str(), "desktop",
                               1, 0);
}

} // namespace app
