#pragma once
// JSON text from outside (a server's documents) read into a value, never throwing: anything that is not a
// JSON object, or nests deeper than a document of ours ever would, is no document.
#include <json/value.h>

#include <optional>
#include <string_view>

namespace engine {

class JsonDocument {
public:
    static constexpr int kMaxDepth = 64;
    static std::optional<Json::Value> parseObject(std::string_view text, bool allowComments = false);
};

} // namespace engine
