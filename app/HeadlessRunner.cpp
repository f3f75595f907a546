/*
 * Plays a script against the running game: each line's first word picks a closure from a command
 * map, and the remaining words are its arguments. Commands that act on the game queue touches or
 * keys and then step frames through one function, which applies the frame budget, the real-time
 * pacing and the check for a program that is ending. A command that fails records a reason, which
 * the line loop turns into a numbered error and a non-zero result. An end request or a hooked
 * signal only sets a flag; the line loop notices it, shuts the game down and reports success.
 */
#include "app/HeadlessRunner.h"

#include "app/Application.h"
#include "app/FrontEnd.h"
#include "app/HostCommands.h"
#include "app/MenuItemFinder.h"
#include "app/StateDump.h"
#include "app/TableCommands.h"
#include "engine/Director.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "shell/AppDelegate.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace app {

namespace {

// One writer for the whole process, built on first use so that it can be set before a runner
// exists. It starts out empty, and the screenshot command tests for that.
HeadlessRunner::ScreenshotWriter& glesScreenshotWriter()
{
    static HeadlessRunner::ScreenshotWriter writer;
    return writer;
}

// Splits on whitespace with no quoting, so an argument such as a path cannot contain a space. A
// carriage return counts as whitespace, so scripts with CRLF line ends work too.
std::vector<std::string> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// The whole text must be a number. from_chars also accepts "inf" and "nan", and a NaN would slip
// through the callers' range checks because its comparisons are false, hence the isfinite test.
bool parseFloat(const std::string& text, float& out)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Rejects trailing characters, empty text and values that do not fit an int; out keeps its old
// value when nothing could be read or the value overflows.
bool parseInt(const std::string& text, int& out)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The signals that end a real-time run, and the one that came (0 for none).
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The type a signal handler may write to; the run polls it through endDue.
volatile std::sig_atomic_t s_endSignal = 0;
// Saved handlers, in the same order as kEndSignals. There is one set per process, so only one
// runner may have the signals hooked at a time.
struct sigaction s_previousActions[std::size(kEndSignals)];

// Does nothing but store the number, because little else is allowed inside a signal handler.
// Saving and logging wait for endRun.
extern "C" void onEndSignal(int number) { s_endSignal = number; }

const char* signalName(int number)
{
    switch (number) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

} // namespace

// The command closures hold this pointer, so the runner has to stay at its address while they
// exist. Whether the run follows the wall clock is settled here, from the race options.
HeadlessRunner::HeadlessRunner(Application& application) : m_application(application)
{
    registerCommands();
    m_bRealTime = application.options().isRacing();
    const AppOptions& options = application.options();
    if (options.surfaceWidth > 0)
        engine::Director::getInstance().setSurfaceSize(options.surfaceWidth, options.surfaceHeight);
}

HeadlessRunner::~HeadlessRunner()
{
    // The end handler points at this object and must not outlive it. It is cleared only if this
    // runner installed it.
    if (m_bEndWithProgram)
        AppDelegate::setEndHandler(nullptr);
    hookEndSignals(false);
}

// The handler just raises a flag, so the frame or command that asked for the end can finish before
// the line loop terminates the application.
void HeadlessRunner::endWithTheProgram()
{
    m_bEndWithProgram = true;
    AppDelegate::setEndHandler([this] { m_bEndRequested = true; });
    // A race runs against the wall clock, so it can be stopped like the window; a scripted run on its own
    // clock keeps the default handling.
    if (m_bRealTime)
        hookEndSignals(true);
}

void HeadlessRunner::hookEndSignals(bool on)
{
    // Hooking twice would save our own handler as the previous one and lose the original;
    // unhooking first would install actions that were never saved.
    if (on == m_bSignalsHooked)
        return;
    for (size_t i = 0; i < std::size(kEndSignals); ++i) {
        if (on) {
            struct sigaction action {};
            action.sa_handler = onEndSignal;
            sigemptyset(&action.sa_mask);
            sigaction(kEndSignals[i], &action, &s_previousActions[i]);
        } else {
            sigaction(kEndSignals[i], &s_previousActions[i], nullptr);
        }
    }
    m_bSignalsHooked = on;
    // Clears a signal left from an earlier hooking, which would otherwise end the next run at its
    // first line.
    s_endSignal = 0;
}

bool HeadlessRunner::endDue() const { return m_bEndRequested || (m_bSignalsHooked && s_endSignal != 0); }

void HeadlessRunner::endRun(size_t lineNumber, bool lineRan)
{
    const std::string cause = m_bEndRequested ? std::string("application end requested")
                                              : std::string(signalName(s_endSignal)) + " received";
    m_application.terminate();
    m_endNote = (lineRan ? "line " : "before line ") + std::to_string(lineNumber) + ": " + cause +
                ", the run ends here";
    engine::logf("%s", m_endNote.c_str());
}

// Returns false so that a command can record its reason and give up in one return statement.
bool HeadlessRunner::fail(const std::string& why)
{
    m_failure = why;
    return false;
}

void HeadlessRunner::advanceFrames(int frames)
{
    // A negative budget means no limit. With 100 frames left, a request for 60 leaves 40, the next
    // request for 60 runs 40, and later ones run none without being an error. The budget is
    // charged up front, including frames then skipped because the program is ending.
    if (m_frameBudget >= 0) {
        frames = static_cast<int>(std::min<long long>(frames, m_frameBudget));
        m_frameBudget -= frames;
    }
    auto& director = engine::Director::getInstance();
    // Once the program is ending no further frame runs.
    for (int i = 0; i < frames && !endDue(); ++i) {
        // The step is fixed, so game time depends on the number of frames and not on how long they
        // take.
        director.stepFrame(Application::kFrameInterval);
        if (m_bRealTime)
            waitForNextFrame();
    }
}

// Keeps a deadline on the steady clock, with 0 meaning that no frame has been timed yet. If the
// deadline was 10.000 and it is now 10.005, the next is about 10.017 and the sleep about 12 ms. A
// lag of up to 0.25 s is made up by skipping sleeps; a longer one is dropped by restarting from
// now.
void HeadlessRunner::waitForNextFrame()
{
    using clock = std::chrono::steady_clock;
    const double now = std::chrono::duration<double>(clock::now().time_since_epoch()).count();
    // A late frame does not make the next ones hurry.
    if (m_nextFrameAt == 0 || now - m_nextFrameAt > 0.25)
        m_nextFrameAt = now;
    m_nextFrameAt += Application::kFrameInterval;
    if (m_nextFrameAt > now)
        std::this_thread::sleep_for(std::chrono::duration<double>(m_nextFrameAt - now));
}

// Asks for one frame after the touch, so the down and up of a tap are queued a frame apart and not
// together.
void HeadlessRunner::touchAt(int phase, float x, float y)
{
    engine::Director::getInstance().queueTouch(static_cast<engine::TouchPhase>(phase), engine::Vec2(x, y));
    advanceFrames(1);
}

void HeadlessRunner::setGlesScreenshotWriter(ScreenshotWriter writer) { glesScreenshotWriter() = std::move(writer); }

// The closures copy the local helpers below, which are gone by the time a script runs.
void HeadlessRunner::registerCommands()
{
    using engine::TouchPhase;
    // Reads two arguments starting at index at: for a drag's end point at is 2, so at least four
    // are needed.
    auto point = [this](const Arguments& a, size_t at, float& x, float& y) {
        if (a.size() <= at + 1 || !parseFloat(a[at], x) || !parseFloat(a[at + 1], y))
            return fail("needs X Y in design units");
        if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate)
            return fail("X and Y lie within -10000..10000 design units");
        return true;
    };
    // Counts the arguments without the command word; both limits are inclusive.
    auto arity = [this](const Arguments& a, size_t least, size_t most, const char* usage) {
        if (a.size() < least || a.size() > most)
            return fail(std::string("usage: ") + usage);
        return true;
    };

    m_commands["wait"] = [=, this](const Arguments& a) {
        float seconds = 0;
        if (!arity(a, 1, 1, "wait S") )
            return false;
        if (!parseFloat(a[0], seconds) || seconds < 0 || seconds > kMaxWaitSeconds)
            return fail("wait needs a number of seconds from 0 to 3600");
        // Seconds become frames at 60 a second, rounded to the nearest: 0.01 s is one frame, 0.005
        // s is none. The 3600 s limit gives 216000 frames, the same cap as the frames command.
        advanceFrames(static_cast<int>(std::lround(seconds * 60.0)));
        return true;
    };
    // Frames in real time until every HTTP request has answered (at most S seconds, default 10).
    m_commands["netwait"] = [=, this](const Arguments& a) {
        float seconds = 10;
        if (!arity(a, 0, 1, "netwait [S]"))
            return false;
        if (!a.empty() && (!parseFloat(a[0], seconds) || seconds < 0))
            return fail("netwait needs a number of seconds");
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // Waits by the wall clock because transfers do, while the frames keep the HTTP client
        // polled. Running out of time is not a failure; the script goes on.
        while (engine::HttpClient::getInstance().hasPending() && std::chrono::steady_clock::now() < until &&
               !endDue()) {
            advanceFrames(1);
            // Without this pause the loop would spin and rush the game through far more frames
            // while waiting.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        advanceFrames(1);
        return true;
    };
    m_commands["frames"] = [=, this](const Arguments& a) {
        int frames = 0;
        // Two kinds of failure meet in this test. runLines clears m_failure before each command,
        // so an empty one here means the count was bad and the usage message has not been set.
        if (!arity(a, 1, 1, "frames N") || !parseInt(a[0], frames) || frames < 0 || frames > kMaxFrames)
            return m_failure.empty() ? fail("frames needs a count from 0 to 216000") : false;
        advanceFrames(frames);
        return true;
    };
    struct PhaseCommand {
        const char* name;
        TouchPhase phase;
    };
    for (const PhaseCommand& command : {PhaseCommand{"down", TouchPhase::Began},
             PhaseCommand{"move", TouchPhase::Moved}, PhaseCommand{"up", TouchPhase::Ended}}) {
        const TouchPhase phase = command.phase;
        // Each phase is its own command so that a script can hold a touch, for example down, wait,
        // then up.
        m_commands[command.name] = [=, this](const Arguments& a) {
            float x = 0, y = 0;
            if (!arity(a, 2, 2, "down|move|up X Y") || !point(a, 0, x, y))
                return false;
            touchAt(static_cast<int>(phase), x, y);
            return true;
        };
    }
    m_commands["tap"] = [=, this](const Arguments& a) {
        float x = 0, y = 0;
        if (!arity(a, 2, 2, "tap X Y") || !point(a, 0, x, y))
            return false;
        touchAt(static_cast<int>(TouchPhase::Began), x, y);
        touchAt(static_cast<int>(TouchPhase::Ended), x, y);
        return true;
    };
    m_commands["drag"] = [=, this](const Arguments& a) {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int steps = 10;
        if (!arity(a, 4, 5, "drag X1 Y1 X2 Y2 [N]") || !point(a, 0, x1, y1) || !point(a, 2, x2, y2))
            return false;
        if (a.size() == 5 && (!parseInt(a[4], steps) || steps < 1 || steps > kMaxDragMoves))
            return fail("drag needs a number of moves from 1 to 1000");
        touchAt(static_cast<int>(TouchPhase::Began), x1, y1);
        // Starts at 1 and includes the last step, so the final move lands on the end point: four
        // moves from 0 to 100 go to 25, 50, 75 and 100. With the down and the up, the default ten
        // moves take 12 frames.
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            touchAt(static_cast<int>(TouchPhase::Moved), x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        }
        touchAt(static_cast<int>(TouchPhase::Ended), x2, y2);
        return true;
    };
    m_commands["press"] = [=, this](const Arguments& a) {
        int nth = 1;
        if (!arity(a, 1, 2, "press IMAGE [N]"))
            return false;
        if (a.size() == 2 && (!parseInt(a[1], nth) || nth < 1 || nth > kMaxItemNumber))
            return fail("press needs an item number from 1 to 1000");
        // Items are counted from 1. The button is pressed by a touch at its centre, along the same
        // path as tap.
        auto centre = MenuItemFinder::centreOfItemShowing(a[0], nth);
        if (!centre)
            return fail("no visible, enabled button shows " + a[0]);
        touchAt(static_cast<int>(TouchPhase::Began), centre->x, centre->y);
        touchAt(static_cast<int>(TouchPhase::Ended), centre->x, centre->y);
        return true;
    };
    m_commands["key"] = [=, this](const Arguments& a) {
        int code = 0;
        if (!arity(a, 1, 1, "key back|CODE"))
            return false;
        if (a[0] == "back")
            code = engine::KEY_BACK;
        else if (!parseInt(a[0], code) || code < 0 || code > kMaxKeyCode)
            return fail("key needs 'back' or a key code from 0 to 65535");
        engine::Director::getInstance().queueKeyReleased(code);
        advanceFrames(1);
        return true;
    };
    m_commands["background"] = [=, this](const Arguments& a) {
        if (!arity(a, 0, 0, "background"))
            return false;
        m_application.enterBackground();
        return true;
    };
    m_commands["foreground"] = [=, this](const Arguments& a) {
        if (!arity(a, 0, 0, "foreground"))
            return false;
        m_application.enterForeground();
        return true;
    };
    // The surface changes size, as a window resized or a tablet turned: the next frame lays out for it.
    m_commands["surface"] = [=, this](const Arguments& a) {
        int width = 0, height = 0;
        if (!arity(a, 1, 1, "surface WxH"))
            return false;
        if (!AppOptions::parseSurface(a[0], width, height))
            return fail("surface needs WIDTHxHEIGHT in pixels, each from 100 to 8192");
        engine::Director::getInstance().setSurfaceSize(width, height);
        advanceFrames(1);
        return true;
    };
    m_commands["screenshot"] = [=, this](const Arguments& a) {
        if (!arity(a, 1, 1, "screenshot PATH"))
            return false;
        // This route needs no front end, so a program that has only set a GLES writer can still
        // take screenshots.
        if (m_application.options().renderer == "gles") {
            if (!glesScreenshotWriter())
                return fail("this program draws no GLES screenshots");
            if (!glesScreenshotWriter()(a[0]))
                return fail("could not write the screenshot " + a[0]);
            return true;
        }
        FrontEnd* frontEnd = m_application.frontEnd();
        if (!frontEnd)
            return fail("this program draws no screenshots");
        if (!frontEnd->saveScreenshot(a[0]))
            return fail("could not write the screenshot " + a[0]);
        return true;
    };
    m_commands["dump"] = [=, this](const Arguments& a) {
        if (!arity(a, 0, 1, "dump [PATH]"))
            return false;
        Json::Value dump = StateDump::build();
        // The front end adds its part before the dump becomes text, so the console and the file
        // get the same content.
        if (FrontEnd* frontEnd = m_application.frontEnd())
            frontEnd->addToDump(dump);
        std::string text = StateDump::toText(dump);
        if (a.empty()) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fputc('\n', stdout);
            // Flushed at once so that a program reading the pipe sees the dump while the script is
            // still running.
            std::fflush(stdout);
            return true;
        }
        std::ofstream out(a[0], std::ios::binary | std::ios::trunc);
        out << text << '\n';
        // A failed open shows up here too, because writing to an unopened stream leaves it in a
        // failed state.
        if (!out)
            return fail("could not write the dump " + a[0]);
        return true;
    };
    HostCommands::registerInto(m_commands, [this](const std::string& why) { return fail(why); });
    registerTableCommands(m_commands, [this](const std::string& why) { return fail(why); });
    // Comes last and receives the filled map, so a name the front end assigns again replaces the
    // command above.
    if (FrontEnd* frontEnd = m_application.frontEnd())
        frontEnd->addScriptCommands(m_commands, [this](const std::string& why) { return fail(why); });
}

// Returns 1 for an unreadable script, otherwise what runLines returns. The whole file is read
// before the first command runs.
int HeadlessRunner::runFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        m_error = "cannot read the script " + path;
        return 1;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return runLines(lines);
}

// Returns 0 when the lines finish or the program ends, and 2 at the first unknown or failing
// command, with the reason in m_error. Later lines are not tried.
int HeadlessRunner::runLines(const std::vector<std::string>& lines)
{
    if (!m_endNote.empty())
        return 0;
    for (size_t number = 1; number <= lines.size(); ++number) {
        if (endDue()) {
            endRun(number, false);
            return 0;
        }
        std::string line = lines[number - 1];
        // A # cuts the line wherever it stands, even inside a word, so no argument can contain
        // one.
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        auto words = splitWords(line);
        if (words.empty())
            continue;
        auto command = m_commands.find(words[0]);
        if (command == m_commands.end()) {
            m_error = "line " + std::to_string(number) + ": unknown command '" + words[0] + "'";
            return 2;
        }
        m_failure.clear();
        Arguments arguments(words.begin() + 1, words.end());
        // The result is looked at only after the end check, so a command that failed while the
        // program was ending does not turn the run into an error.
        const bool done = command->second(arguments);
        // Ended by this line: what the program did up to the end is the run's result.
        if (endDue()) {
            endRun(number, true);
            return 0;
        }
        if (!done) {
            m_error = "line " + std::to_string(number) + ": " + words[0] + ": " + m_failure;
            return 2;
        }
    }
    return 0;
}

} // namespace app
