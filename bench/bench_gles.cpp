// The phone's renderer on the game's screens, in an offscreen EGL context (Mesa's software GL here): draw calls
// and texture switches per frame, texture memory, and the frame's time beside the software renderer's.
#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "app/HeadlessRunner.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/gles/offscreen/EglOffscreen.h"
#include "engine/headless/Screenshot.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game launched headless in a scratch folder, driven by script lines.
class GameOnScreen {
public:
    GameOnScreen()
    {
        // The process id keeps two benchmark processes running at once out of each other's folder;
        // the remove_all below clears what an earlier process with the same id may have left.
        m_dir = fs::temp_directory_path() / ("spider-bench-gles-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        engine::Log::setQuiet(true);
        engine::Director::getInstance().reset();
        app::AppOptions options;
        options.headless = true;
        // path::string() gives no trailing slash here, so one is added to make the value read as a
        // folder.
        options.dataDirectory = m_dir.string() + "/";
        options.seed = 7;
        options.assetDirectories = {SPIDER_ASSETS_DIR};
        m_app = std::make_unique<app::Application>(options, &app::DesktopFrontEnd::shared());
        m_app->setUp();
        m_app->launch();
        m_runner = std::make_unique<app::HeadlessRunner>(*m_app);
        run({"wait 3"});
    }
    ~GameOnScreen()
    {
        // The runner was built on *m_app, so it goes first. The director is reset while the
        // application still exists, and the folder is deleted last, once nothing built on it
        // remains.
        m_runner.reset();
        engine::Director::getInstance().reset();
        m_app.reset();
        fs::remove_all(m_dir);
    }
    // True when runLines returns 0. The benchmarks ignore the result, so a script line that fails
    // shows up only as a different screen being measured.
    bool run(const std::vector<std::string>& lines) { return m_runner->runLines(lines) == 0; }
    // Dereferences the running scene, so it needs the launch done in the constructor. Ask again
    // for each frame, as a script line or a step may change the scene.
    engine::Scene& scene() { return *engine::Director::getInstance().getRunningScene(); }

private:
    fs::path m_dir;
    std::unique_ptr<app::Application> m_app;
    std::unique_ptr<app::HeadlessRunner> m_runner;
};

// One frame through the GLES renderer, waited for: the frame as a phone would show it.
struct GlesTarget {
    // Declared before the renderer so that it is built first and destroyed last: the renderer
    // lives wholly within the context's lifetime.
    engine::EglOffscreen context;
    engine::GlesRenderer renderer;
    bool draw(engine::Node& root)
    {
        if (!renderer.beginFrame(context.width(), context.height()))
            return false;
        root.visit(renderer, engine::AffineTransform::identity(), 255, engine::Color3B::WHITE);
        renderer.endFrame();
        // GL may queue commands and return early; glFinish blocks until they are done, so the
        // measured time covers the drawing and not just its submission.
        glFinish();
        return true;
    }
};

// Indexed by screen - 1, so the order of the rows must match arguments 1 to 3.
const std::vector<std::string> kDealtTable[] = {
    {"press menu/mainmenu_btn_classic.png", "wait 1", "press game/game_btn_lv0.png", "wait 6"},
    {"press menu/mainmenu_btn_classic.png", "wait 1", "press game/game_btn_lv1.png", "wait 6"},
    {"press menu/mainmenu_btn_classic.png", "wait 1", "press game/game_btn_lv2.png", "wait 6"},
};
const std::vector<std::string> kResult = {"host w", "frames 2", "enemyname Rival", "host s", "wait 2",
                                          "host p 3", "frames 2", "host p 8", "wait 4"};

// The draw calls and switches are those of the last frame drawn, not a sum or mean over the run.
void report(benchmark::State& state, const engine::GlesRenderer& renderer)
{
    state.counters["drawCalls"] = renderer.lastFrame().drawCalls;
    state.counters["textureSwitches"] = renderer.lastFrame().textureSwitches;
    state.counters["textureMiB"] = double(renderer.textureBytes()) / (1024.0 * 1024.0);
    state.counters["atlasPages"] = renderer.atlasPageCount();
}

// Arg: 0 the main menu, 1..3 a dealt table of 1, 2 or 4 suits, 4 a race's result screen.
void setUpScreen(GameOnScreen& game, int screen)
{
    // Screen 0 matches neither branch and stays where the constructor's launch left it.
    if (screen >= 1 && screen <= 3)
        game.run(kDealtTable[screen - 1]);
    else if (screen == 4)
        game.run(kResult);
}

void BM_GlesFrame(benchmark::State& state)
{
    GameOnScreen game;
    setUpScreen(game, int(state.range(0)));
    GlesTarget target;
    if (!target.context.isValid()) {
        state.SkipWithError(target.context.error().c_str());
        return;
    }
    target.draw(game.scene()); // the uploads
    for (auto _ : state)
        target.draw(game.scene());
    report(state, target.renderer);
}
BENCHMARK(BM_GlesFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_SoftwareFrame(benchmark::State& state)
{
    GameOnScreen game;
    setUpScreen(game, int(state.range(0)));
    engine::Screenshot shot;
    // Drawn once untimed, like the GLES benchmark's first frame, so that both loops time repeat
    // drawing only.
    shot.draw(game.scene());
    for (auto _ : state)
        shot.draw(game.scene());
}
BENCHMARK(BM_SoftwareFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Every frame of a 4-suit deal, all 104 cards going out, to the clock's start (81 frames), drawn each frame.
void BM_GlesDeal(benchmark::State& state)
{
    const bool gles = state.range(0) != 0;
    GameOnScreen game;
    game.run({"press menu/mainmenu_btn_classic.png", "wait 1"});
    GlesTarget target;
    engine::Screenshot shot;
    // The target is built for either argument, but a missing context only matters to the GLES run;
    // the software run goes on without it.
    if (gles && !target.context.isValid()) {
        state.SkipWithError(target.context.error().c_str());
        return;
    }
    int most = 0, mostSwitches = 0;
    long calls = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.run({"press menu/mainmenu_btn_classic.png", "wait 1"}); // no-op once on the table
        game.run({"press game/game_btn_lv2.png"});
        state.ResumeTiming();
        // 81 steps of 1/60 s are 1.35 s of game time. Both the step and the drawing are timed, for
        // either renderer. Nothing is drawn before the loop, so the first deal also carries the
        // first-draw costs.
        for (int i = 0; i < 81; ++i) {
            engine::Director::getInstance().stepFrame(1.0f / 60);
            if (gles) {
                target.draw(game.scene());
                most = std::max(most, target.renderer.lastFrame().drawCalls);
                mostSwitches = std::max(mostSwitches, target.renderer.lastFrame().textureSwitches);
                calls += target.renderer.lastFrame().drawCalls;
            } else {
                shot.draw(game.scene());
            }
            ++frames;
        }
        state.PauseTiming();
        // Untimed: leaves the dealt game through the pause screen, so that the next pass can press
        // game_btn_lv2.png for a new deal.
        game.run({"press game/game_btn_pause.png", "wait 1", "press game/gamepause_btn_newgame.png", "wait 1"});
        state.ResumeTiming();
    }
    state.SetItemsProcessed(frames); // items are frames
    if (gles) {
        state.counters["mostDrawCalls"] = most;
        // frames stays 0 if the loop never ran; the floor of 1 avoids dividing by zero.
        state.counters["meanDrawCalls"] = double(calls) / double(std::max(1L, frames));
        state.counters["mostTextureSwitches"] = mostSwitches;
    }
}
// One iteration is a whole deal, so five give 5 x 81 = 405 frames. Argument 1 draws with GLES, 0
// in software.
BENCHMARK(BM_GlesDeal)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
