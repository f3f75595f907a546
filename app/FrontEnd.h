#pragma once
// What the program running the game hands the shared application: how it sets up its host and how it draws a
// screenshot. The desktop program (and the tests, which run as it does) hands app/desktop's; the phone library
// hands none and gives the application its JNI host instead.
#include <string>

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
};

} // namespace app
