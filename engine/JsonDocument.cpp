/*
 * Parses with JsonCpp and returns the root only if it is an object. A syntax error, another root
 * type or an exception gives nullopt, and only the exception is logged. The text is passed as a
 * begin and end pointer, so it needs no terminating zero.
 */
#include "engine/JsonDocument.h"

#include "engine/Log.h"

#include <json/reader.h>

#include <exception>
#include <memory>

namespace engine {

std::optional<Json::Value> JsonDocument::parseObject(std::string_view text, bool allowComments)
{
    Json::CharReaderBuilder builder;
    builder["allowComments"] = allowComments;
    builder["stackLimit"] = kMaxDepth;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        // The reader throws when the nesting passes its limit.
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject())
            return std::nullopt;
    } catch (const std::exception& error) {
        logf("JSON document refused: %s", error.what());
        return std::nullopt;
    }
    return root;
}

} // namespace engine
