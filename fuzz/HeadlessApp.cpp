#include "fuzz/HeadlessApp.h"

#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/sdl/FontconfigLookup.h"
#include "fuzz/FuzzSupport.h"
#include "host/hNetworkMessage.h"
#include "host/recording/RecordingHost.h"
#include "records/hGameControl.h"

#include <memory>

namespace fuzz {

app::Application& headlessApp()
{
    static app::Application* application = [] {
        app::AppOptions options;
        options.headless = true;
        options.dataDirectory = setUpProcess();
        options.seed = 1;
        options.assetDirectories = {SPIDER_ASSETS_DIR};
        engine::FontconfigLookup::install(); // text drawn as the headless program draws it
        // Never destroyed: static destruction order at exit is not ours to rely on.
        auto* made = new app::Application(options, &app::DesktopFrontEnd::shared());
        made->setUp();
        made->launch();
        auto& director = engine::Director::getInstance();
        for (int frame = 0; frame < 60 * 8; ++frame) // past the intro
            director.stepFrame(app::Application::kFrameInterval);
        return made;
    }();
    return *application;
}

void resetBetweenRuns()
{
    hNetworkMessage::destroyInstance();
    // One idle frame with a fresh bridge: the scheduler lets go of the old bridge's timers.
    engine::Director::getInstance().stepFrame(app::Application::kFrameInterval);
    clearWritableFolder();
    host::RecordingHost::shared().clearCalls();
    hGameControl* control = hGameControl::shareInstance();
    control->m_bSavedGame = false;
    control->m_bAgree = false;
    control->etcGameData_Load();
    control->loadStageResult();
}

} // namespace fuzz
