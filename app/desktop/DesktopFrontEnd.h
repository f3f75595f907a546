#pragma once
// The desktop program's front end, headless or windowed: the desktop or recording host the options pick, and
// screenshots drawn by the SDL software renderer.
#include "app/FrontEnd.h"

namespace app {

class DesktopFrontEnd : public FrontEnd {
public:
    // It keeps no state of its own (the host set-up is process-wide): one serves every application.
    static DesktopFrontEnd& shared();

    void installHost(const AppOptions& options) override;
    void releaseHost() override;
    bool saveScreenshot(const std::string& path) override;
    std::string builtInAssets() override;
    // Redo, statistics and numbered deals: the table's observer, the `redo` command, and the dump's "redo"
    // (steps that could be redone), "statistics", "deal" (the number of the Classic deal on the table, or null)
    // and "title" (what the window's title says).
    void installGameHooks(const AppOptions& options) override;
    void addScriptCommands(std::map<std::string, ScriptCommand>& commands,
                           std::function<bool(const std::string&)> fail) override;
    void addToDump(Json::Value& dump) override;
    static Json::Value statisticsDump();
};

} // namespace app
