#pragma once
// Reading and writing the game's property-list files in the writable directory.
#include "engine/PropertyList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RecordFiles {
public:
    enum class State { Missing, Readable, Unreadable };

    struct ReadResult {
        State state = State::Missing;
        engine::Dictionary dictionary; // empty unless Readable
        bool setAside = false;         // readOrSetAside moved an unreadable file away
    };

    static ReadResult read(const std::string& path);
    // Settings, flags and results: a file that exists but cannot be read is moved aside to "<path>.corrupt"
    // (logged), so that later saves start again from an empty dictionary instead of failing for ever.
    static ReadResult readOrSetAside(const std::string& path);
    // Moves the file to "<path>.corrupt" (replacing an older one), logged with why. False when it could not.
    static bool setAside(const std::string& path, const char* why);
    // Logs "write plist file failed" when the write does not go through.
    static bool write(const engine::Dictionary& dictionary, const std::string& path);

    // Leading-integer parsing of one value: optional blanks and sign, then digits; anything else gives 0.
    static int parseInt(std::string_view text);
    // A whole decimal number and nothing else: an optional minus, then digits, within int. None otherwise.
    static std::optional<int> parseWholeInt(std::string_view text);
    // Splits at commas into exactly `count` integers; missing ones repeat the last number read.
    static std::vector<int> parseNumbers(std::string_view text, size_t count);
    // Same into a fixed buffer of count numbers, without allocating.
    static void parseNumbers(std::string_view text, int* out, size_t count);
};
