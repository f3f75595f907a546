#pragma once
// Whether this system has anything sound could play on: a sound card's playback device, or a sound server's
// socket. Without either, every real driver would only be probed to fail (PulseAudio's connect, ALSA's reading
// of its whole configuration: a megabyte and milliseconds at each start), so the game goes to the silent
// driver at once. A driver the user names in SDL_AUDIODRIVER is always tried.
#include <string>
#include <vector>

namespace engine {

class SoundOutputFinder {
public:
    struct Places {
        std::string cardDevices;               // where ALSA's device nodes are ("pcmC0D0p": card 0, playback)
        std::vector<std::string> serverSockets; // PulseAudio's and PipeWire's sockets
        bool serverNamed = false;               // PULSE_SERVER, or a driver or device named in the environment
        static Places ofThisSystem();
    };
    static bool anyFound(const Places& places = Places::ofThisSystem());
};

} // namespace engine
