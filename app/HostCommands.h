#pragma once
// The runner's commands that speak as the host application: its messages and lookups.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace app {

class HostCommands {
public:
    using Arguments = std::vector<std::string>;
    using Command = std::function<bool(const Arguments&)>;
    using Fail = std::function<bool(const std::string& why)>;

    static void registerInto(std::map<std::string, Command>& commands, Fail fail);
};

} // namespace app
