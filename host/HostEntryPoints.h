#pragma once
// The host's calls into the game, as the exported functions make them. Safe from any thread: a call made off
// the game loop's thread is copied and handed to it, acting at the start of the next frame in arrival order;
// a call on the loop's thread acts at once.
#include <cstddef>
#include <string>

namespace host {

class HostEntryPoints {
public:
    // Byte 0 a letter, byte 1 its parameter; fewer than two bytes is logged and ignored.
    static void message(const signed char* bytes, size_t length);
    static void languageCode(int index);
    static void countryCode(int code);
    static void versionCode(int code);
    static void meNation(std::string nation);
    static void enemyName(std::string name);
    static void enemyNation(std::string nation); // then the opponent is shown
};

} // namespace host
