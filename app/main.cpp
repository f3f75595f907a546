#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "app/desktop/DesktopShortcuts.h"
#include "app/desktop/DesktopTitle.h"
#include "app/desktop/DesktopWindowState.h"
#include "app/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/sdl/FontconfigLookup.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlWindow.h"
#include "records/SaveWriter.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/gles/offscreen/GlesScreenshot.h"
#include "shell/AppDelegate.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int runHeadless(app::Application& application)
{
    application.launch();
    app::HeadlessRunner::setGlesScreenshotWriter(engine::GlesScreenshot::save);
    app::HeadlessRunner runner(application);
    runner.endWithTheProgram();
    int code = runner.runFile(application.options().scriptPath);
    if (code != 0)
        std::fprintf(stderr, "spider: %s\n", runner.error().c_str());
    else if (!runner.endNote().empty())
        std::printf("spider: %s\n", runner.endNote().c_str());
    return code;
}

int runDesktop(app::Application& application)
{
    engine::SdlWindow window;
    engine::RendererChoice::Kind renderer;
    if (!application.options().renderer.empty() &&
        engine::RendererChoice::parse(application.options().renderer, renderer))
        window.setRendererKind(renderer);
    // The screens are known once video has started; the window keeps video going from its open on.
    const bool video = engine::SdlWindow::startVideo();
    const auto placement = app::DesktopWindowState::choose(app::DesktopWindowState::load(),
                                                           app::DesktopWindowState::currentScreens());
    const bool opened = video && window.open("Spider", placement.window, placement.fullscreen);
    if (video)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!opened) {
        std::fprintf(stderr, "spider: could not open a window (no display?). To play without one, see --help "
                             "for the headless runner.\n");
        return 1;
    }
    auto audio = std::make_unique<engine::SdlAudioBackend>();
    engine::SdlAudioBackend* mixer = audio.get();
    engine::AudioPlayer::getInstance().setBackend(std::move(audio));
    // The device closes after a quiet second; frames keep coming only while that is being watched.
    int audioService = engine::Director::getInstance().addFrameService([mixer] { mixer->idle(); },
                                                                        [mixer] { return mixer->needsFrames(); });
    // Frames stop in the background, and with them the quiet-second watch: the device closes at once.
    window.onEnterBackground = [&application, mixer] {
        application.enterBackground();
        mixer->idle(0);
    };
    window.onEnterForeground = [&application] { application.enterForeground(); };
    window.onResize = [&application](int width, int height) { application.screenSizeChanged(width, height); };
    window.onShortcut = [](int key, int modifiers) { return app::DesktopShortcuts::handleKey(key, modifiers); };
    window.onWheel = [](float steps, engine::Vec2 point) { app::DesktopShortcuts::scrollList(steps, point); };
    // The title follows the game on the table; it changes only on frames that something happened in.
    int titleService = engine::Director::getInstance().addFrameService(
        [&window] { app::DesktopTitle::update(window.sdlWindow()); });
    // The exit dialog's Yes closes the window.
    AppDelegate::setEndHandler([&window] { window.quit(); });
    application.launch();
    // Closing the window, SIGTERM and SIGINT (which SDL turns into a quit event) and the exit dialog all end
    // the loop here.
    window.run();
    application.terminate();
    app::DesktopWindowState::save({window.windowedFramePlacement(), window.isFullscreen()});
    // The mixer goes before the window shuts SDL down.
    engine::Director::getInstance().removeFrameService(audioService);
    engine::Director::getInstance().removeFrameService(titleService);
    engine::AudioPlayer::getInstance().setBackend(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::AppOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "spider: %s\n\n%s", error.c_str(), app::AppOptions::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::AppOptions::usage().c_str(), stdout);
        return 0;
    }
    // The game's font families are found through fontconfig here (the phone names its font folders).
    engine::FontconfigLookup::install();
    app::Application application(*options, &app::DesktopFrontEnd::shared());
    if (!application.setUp())
        return 1;
    // Autosaves are written off the frame loop; closing and exiting wait for them.
    SaveWriter::shared().setBackground(true);
    int code = options->headless ? runHeadless(application) : runDesktop(application);
    SaveWriter::shared().flush();
    return code;
}
