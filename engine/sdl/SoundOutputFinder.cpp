/*
 * Looks for signs of sound output through environment variables and file names alone, without
 * opening a device or connecting to a socket. The places are gathered first and then checked in
 * turn, and the first hit ends the search.
 */
#include "engine/sdl/SoundOutputFinder.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace engine {

namespace {
bool set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}
} // namespace

SoundOutputFinder::Places SoundOutputFinder::Places::ofThisSystem()
{
    Places places;
    places.cardDevices = "/dev/snd";
    std::vector<std::string> runtime;
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir)
        runtime.push_back(dir);
    // Added even when XDG_RUNTIME_DIR is set, so both folders are searched; a duplicate only costs
    // a second lookup.
    runtime.push_back("/run/user/" + std::to_string(getuid()));
    for (const std::string& dir : runtime) {
        places.serverSockets.push_back(dir + "/pulse/native");
        places.serverSockets.push_back(dir + "/pipewire-0");
    }
    places.serverSockets.push_back("/run/pulse/native"); // a system-wide server
    places.serverSockets.push_back("/var/run/pulse/native");
    places.serverNamed = set("PULSE_SERVER") || set("SDL_AUDIODRIVER") || set("AUDIODEV") || set("JACK_DEFAULT_SERVER");
    return places;
}

bool SoundOutputFinder::anyFound(const Places& places)
{
    if (places.serverNamed)
        return true;
    std::error_code error;
    // With the error code, a missing folder gives an empty loop rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator(places.cardDevices, error)) {
        const std::string name = entry.path().filename().string();
        // A capture device such as pcmC0D0c ends in c and does not count.
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p')
            return true;
    }
    for (const std::string& socket : places.serverSockets)
        if (std::filesystem::exists(socket, error))
            return true;
    return false;
}

} // namespace engine
