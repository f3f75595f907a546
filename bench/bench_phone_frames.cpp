// The phone library's frames on each idle screen, drawn through the GLES renderer in an offscreen EGL context:
// a host that renders all the time (a frame each 1/60 s, each drawn whole) beside one that renders only when the
// game asks (nativeDrawFrame and requestFrame, on the game's own clock). Counters: frames drawn and GL draw calls
// a second, over 5 s of a settled screen.
#include "app/PhoneApp.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/gles/offscreen/EglOffscreen.h"
#include "host/recording/RecordingHost.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Counts {
    int frames = 0; // drawn
    long drawCalls = 0;
};

// The phone's surface, drawn into the offscreen context; counts what it draws.
class CountingSurface : public app::PhoneApp::SurfaceRenderer {
public:
    explicit CountingSurface(Counts& counts) : m_counts(counts) {}
    void contextCreated() override { m_renderer.contextLost(); }
    bool drawFrame(int width, int height) override
    {
        if (!m_renderer.beginFrame(width, height))
            return false;
        engine::Director::getInstance().drawScene(m_renderer);
        m_renderer.endFrame();
        ++m_counts.frames;
        m_counts.drawCalls += m_renderer.lastFrame().drawCalls;
        return true;
    }

private:
    Counts& m_counts;
    engine::GlesRenderer m_renderer;
};

constexpr double kVsync = 1.0 / 60;

// The game as a phone runs it, on a clock of the bench's own.
class PhoneOnScreen {
public:
    PhoneOnScreen()
    {
        m_dir = fs::temp_directory_path() / ("spider-bench-phone-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        engine::Log::setQuiet(std::getenv("SPIDER_BENCH_LOG") == nullptr);
        engine::Director::getInstance().reset();
        app::PhoneApp::HostServices services;
        services.host = &host::RecordingHost::shared();
        services.renderer = [this] { return std::make_unique<CountingSurface>(m_counts); };
        const fs::path launch = m_dir / "launch.txt";
        std::ofstream(launch) << "frames 1\n";
        m_phone = app::PhoneApp::start({"--headless", "--script", launch.string(), "--data", m_dir.string(), "--seed",
                                        "1"},
                                       services);
        if (!m_phone)
            return;
        m_phone->surfaceCreated();
        m_phone->surfaceChanged(720, 1200);
        m_phone->setFrameWanted([this](double seconds) { m_wantedAt = std::min(m_wantedAt, m_now + seconds); });
    }
    ~PhoneOnScreen()
    {
        m_phone.reset();
        engine::Director::getInstance().reset();
        fs::remove_all(m_dir);
    }
    bool valid() const { return m_phone != nullptr; }
    bool run(const std::string& lines)
    {
        const fs::path script = m_dir / "lines.txt";
        std::ofstream(script) << lines;
        const bool ran = m_phone->runScript(script.string()) == 0;
        m_wantedAt = m_now; // what the script did is drawn next
        return ran;
    }
    // Seconds of the game: every vsync (renderAlways) or only the frames it asked for; what was drawn.
    Counts render(double seconds, bool renderAlways)
    {
        m_counts = {};
        const double end = m_now + seconds;
        for (;;) {
            double at = m_now + kVsync;
            if (!renderAlways)
                at = std::max(at, std::ceil(m_wantedAt / kVsync - 1e-9) * kVsync);
            if (at > end)
                break;
            const float step = float(at - m_now);
            m_now = at;
            m_wantedAt = 1e300;
            if (renderAlways)
                m_phone->frame(step);
            else
                m_phone->frameWhenChanged(step);
        }
        m_now = end;
        return m_counts;
    }

private:
    fs::path m_dir;
    Counts m_counts;
    std::unique_ptr<app::PhoneApp> m_phone;
    double m_now = 0, m_wantedAt = 0;
};

const char* const kScreens[] = {
    "wait 3\n",                                                                           // main menu
    "wait 3\npress menu/mainmenu_btn_option.png\nwait 1\n",                               // options popup
    "wait 3\npress menu/mainmenu_btn_classic.png\nwait 1\npress game/game_btn_lv0.png\nwait 6\n", // table, clock
    "wait 3\npress menu/mainmenu_btn_classic.png\nwait 1\npress game/game_btn_lv0.png\nwait 6\n"
    "press game/game_btn_pause.png\nwait 1\n",                                            // pause popup
};

// Arg 0: the screen (main menu, options, table, pause); arg 1: 1 renders every vsync, 0 only when asked.
void BM_PhoneIdleScreen(benchmark::State& state)
{
    engine::EglOffscreen context;
    if (!context.isValid()) {
        state.SkipWithError(context.error().c_str());
        return;
    }
    PhoneOnScreen phone;
    if (!phone.valid() || !phone.run(kScreens[state.range(0)])) {
        state.SkipWithError("the screen could not be reached");
        return;
    }
    const bool always = state.range(1) != 0;
    phone.render(2, always); // settles
    Counts counts;
    for (auto _ : state)
        counts = phone.render(5, always);
    state.counters["framesPerSecond"] = counts.frames / 5.0;
    state.counters["drawCallsPerSecond"] = double(counts.drawCalls) / 5.0;
}
BENCHMARK(BM_PhoneIdleScreen)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}})
    ->ArgNames({"screen", "always"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
