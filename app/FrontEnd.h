#pragma once
// What the program running the game hands the shared application: how it sets up its host and how it draws a
// screenshot. The desktop program (and the tests, which run as it does) hands app/desktop's; the phone library
// hands none and gives the application its JNI host instead.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Json {
class Value;
}

namespace app {

struct AppOptions;

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Picks, configures and installs the host the game talks to.
    virtual void installHost(const AppOptions& options) = 0;
    // Lets the host go (a race rival hears goodbye) before the engine is torn down.
    virtual void releaseHost() = 0;
    // Draws the running scene into a 480 x 800 PNG; false (and logged) when it cannot.
    virtual bool saveScreenshot(const std::string& path) = 0;
    // The program's own assets folder, searched after the --assets folders; empty when it has none.
    virtual std::string builtInAssets() { return {}; }

    // The front end's own additions to the game, the script commands and the dump; none unless it has some.
    virtual void installGameHooks(const AppOptions&) {}
    using ScriptCommand = std::function<bool(const std::vector<std::string>&)>;
    virtual void addScriptCommands(std::map<std::string, ScriptCommand>&, std::function<bool(const std::string&)>) {}
    virtual void addToDump(Json::Value&) {}
};

} // namespace app
