#include "app/desktop/HostSetup.h"

#include "host/Host.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopLocale.h"
#include "host/hNetworkMessage.h"
#include "host/recording/HostTee.h"
#include "host/recording/RecordingHost.h"
#include "promo/MoreManager.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace app {

namespace {
std::unique_ptr<host::DesktopHost> s_desktopHost;
std::unique_ptr<host::HostTee> s_tee;

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string loginName()
{
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    if (const char* user = std::getenv("USER"); user && *user)
        return user;
    return "Player";
}

const char* environmentValue(const char* name) { return std::getenv(name); }

// What a phone's host does right after loading the game: report the language index and the country code.
void reportLocale(const host::DesktopLocale::Choice& choice)
{
    hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
    bridge->setLanguageIdx(choice.languageIndex);
    bridge->setCountryCode(choice.countryCode);
}

} // namespace

host::DesktopLocale::Choice HostSetup::localeFor(const AppOptions& options,
                                                 const host::DesktopLocale::Environment& environment)
{
    return host::DesktopLocale::resolve(options.hostLanguage, options.hostCountry, environment);
}

std::string HostSetup::raceNation(const AppOptions& options)
{
    if (!options.hostCountry.empty())
        return lower(options.hostCountry);
    return localeFor(options, environmentValue).country;
}

void HostSetup::install(const AppOptions& options)
{
    auto& recording = host::RecordingHost::shared();
    if (options.headless) {
        // Tests and scripts see every host call in the dump.
        recording.setLanguage(options.hostLanguage.empty() ? "en" : options.hostLanguage);
        recording.setCountry(options.hostCountry.empty() ? "us" : options.hostCountry);
        recording.setPackage(options.hostPackage);
        host::Host::setCurrent(&recording);
        // A script runs the same wherever it is started: only what the command line says counts, not the locale.
        if (!options.hostLanguage.empty() || !options.hostCountry.empty())
            reportLocale(localeFor(options, nullptr));
        if (!options.isRacing())
            return;
    }
    const host::DesktopLocale::Choice choice = localeFor(options, environmentValue);
    host::DesktopHost::Settings settings;
    settings.language = choice.language;
    settings.country = choice.country;
    settings.package = options.hostPackage;
    s_desktopHost = std::make_unique<host::DesktopHost>(host::DesktopHost::settingsFromEnvironment(settings));
    if (options.isRacing()) {
        host::DesktopRace::Settings race;
        race.listen = options.raceListenPort != 0;
        race.port = race.listen ? options.raceListenPort : options.raceJoinPort;
        race.joinHost = options.raceJoinHost;
        race.playerName = options.playerName.empty() ? loginName() : options.playerName;
        race.nation = raceNation(options);
        s_desktopHost->setRace(race);
    }
    s_desktopHost->install();
    if (options.headless) {
        // A racing script acts through the desktop host and still lists its calls.
        s_tee = std::make_unique<host::HostTee>(*s_desktopHost, recording);
        host::Host::setCurrent(s_tee.get());
        return;
    }
    reportLocale(choice);
    // The catalogue is the host's to start; the desktop does it at once from the content server.
    MoreManager::NativeMoreSet("AOS_PACKAGE", "png", settings.country.c_str(), settings.package.c_str(), "desktop",
                               1, 0);
}

void HostSetup::shutdown()
{
    if (s_desktopHost)
        s_desktopHost->stopRace();
}

} // namespace app
