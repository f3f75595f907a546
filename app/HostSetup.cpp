#include "app/HostSetup.h"

#include "host/Host.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopLocale.h"
#include "host/hNetworkMessage.h"
#include "host/recording/RecordingHost.h"

#include <cstdlib>
#include <memory>

namespace app {

namespace {
std::unique_ptr<host::DesktopHost> s_desktopHost;

// What a phone's host does right after loading the game: report the language index and the country code.
void reportLocale(const host::DesktopLocale::Choice& choice)
{
    hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
    bridge->setLanguageIdx(choice.languageIndex);
    bridge->setCountryCode(choice.countryCode);
}
} // namespace

host::DesktopLocale::Choice HostSetup::localeFor(const AppOptions& options, const host::DesktopLocale::Environment& environment)
{
    return host::DesktopLocale::resolve(options.hostLanguageGiven ? options.hostLanguage : std::string(),
                                        options.hostCountryGiven ? options.hostCountry : std::string(), environment);
}

void HostSetup::install(const AppOptions& options)
{
    if (options.headless) {
        // Tests and scripts see every host call in the dump.
        auto& recording = host::RecordingHost::shared();
        recording.setLanguage(options.hostLanguage);
        recording.setCountry(options.hostCountry);
        recording.setPackage(options.hostPackage);
        host::Host::setCurrent(&recording);
        // A script runs the same wherever it is started: only what the command line says counts, not the locale.
        if (options.hostLanguageGiven || options.hostCountryGiven)
            reportLocale(localeFor(options, nullptr));
        return;
    }
    const host::DesktopLocale::Choice choice = localeFor(options, [](const char* name) { return std::getenv(name); });
    host::DesktopHost::Settings settings;
    settings.language = choice.language;
    settings.country = choice.country;
    settings.package = options.hostPackage;
    s_desktopHost = std::make_unique<host::DesktopHost>(host::DesktopHost::settingsFromEnvironment(settings));
    s_desktopHost->install();
    reportLocale(choice);
}

} // namespace app
