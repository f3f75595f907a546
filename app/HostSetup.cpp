#include "app/HostSetup.h"

#include "host/Host.h"
#include "host/desktop/DesktopHost.h"
#include "host/recording/HostTee.h"
#include "host/recording/RecordingHost.h"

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

// "en_GB.UTF-8" -> "gb"; empty when the locale names no country.
std::string localeCountry()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::string locale(value);
        const size_t underscore = locale.find('_');
        if (underscore == std::string::npos)
            return {};
        std::string country = locale.substr(underscore + 1, 2);
        return country.size() == 2 && std::isalpha(static_cast<unsigned char>(country[0]))
                       && std::isalpha(static_cast<unsigned char>(country[1]))
                   ? lower(country)
                   : std::string();
    }
    return {};
}

std::string loginName()
{
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    if (const char* user = std::getenv("USER"); user && *user)
        return user;
    return "Player";
}

host::DesktopHost::Settings desktopSettings(const AppOptions& options)
{
    host::DesktopHost::Settings settings;
    settings.language = options.hostLanguage;
    settings.country = options.hostCountry;
    settings.package = options.hostPackage;
    return host::DesktopHost::settingsFromEnvironment(settings);
}

} // namespace

std::string HostSetup::raceNation(const AppOptions& options)
{
    if (options.hostCountryGiven)
        return lower(options.hostCountry);
    std::string country = localeCountry();
    return country.empty() ? lower(options.hostCountry) : country;
}

void HostSetup::install(const AppOptions& options)
{
    auto& recording = host::RecordingHost::shared();
    if (options.headless) {
        // Tests and scripts see every host call in the dump.
        recording.setLanguage(options.hostLanguage);
        recording.setCountry(options.hostCountry);
        recording.setPackage(options.hostPackage);
        host::Host::setCurrent(&recording);
        if (!options.isRacing())
            return;
    }
    s_desktopHost = std::make_unique<host::DesktopHost>(desktopSettings(options));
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
    }
}

void HostSetup::shutdown()
{
    if (s_desktopHost)
        s_desktopHost->stopRace();
}

} // namespace app
