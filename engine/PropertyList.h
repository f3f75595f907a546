#pragma once
// XML property lists (Apple plist 1.0) with a dictionary root of scalar values.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Scalar values are kept as their text: <string>, <integer> and <real> as written, <true/> "1", <false/> "0".
using Dictionary = std::map<std::string, std::string>;

class PropertyList {
public:
    // Null when the file is missing, too large, or is not a plist with a dictionary root.
    static std::optional<Dictionary> readDictionary(const std::string& path);
    // Null when the text is not a plist with a dictionary root (a NUL byte anywhere makes it none).
    static std::optional<Dictionary> parseDictionary(std::string_view xml);
    // Every value is written as <string>. Atomic (see FileUtils::writeStringToFile).
    static bool writeDictionary(const Dictionary& dictionary, const std::string& path);
    static std::string serialize(const Dictionary& dictionary);

    // serialize() is made of these: the opening, one entry per key in key order, the closing. A writer that
    // keeps its entries' text between saves puts the same file together from them.
    static void appendOpening(std::string& out, bool empty);
    static void appendEntry(std::string& out, std::string_view key, std::string_view value);
    static void appendClosing(std::string& out, bool empty);
};

} // namespace engine
