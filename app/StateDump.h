#pragma once
// The headless dump: one JSON object describing the running game.
#include <json/json.h>

#include <string>

namespace engine {
class Node;
}

namespace app {

class StateDump {
public:
    static Json::Value build();
    static Json::Value nodeTree(const engine::Node& node);
    static std::string toText(const Json::Value& value);
};

} // namespace app
