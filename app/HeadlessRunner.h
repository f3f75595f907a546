#pragma once
// Runs a headless script: one command a line, on a deterministic clock of 1/60 s frames.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace app {

class Application;

class HeadlessRunner {
public:
    explicit HeadlessRunner(Application& application);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // The program's own run ends with the program, as the window does: a program end (the exit dialog's Yes, a
    // consent withdrawal, the agreement's back key) and, in real time, SIGTERM, SIGINT and SIGHUP stop the
    // script after the save the program makes at its end; the run counts as complete (0).
    void endWithTheProgram();
    // Which line ended the run and how; empty while the script runs to its end.
    const std::string& endNote() const { return m_endNote; }

    // 0 when every line ran; 2 for a bad line (the message names it); 1 when the script cannot be read.
    int runFile(const std::string& path);
    int runLines(const std::vector<std::string>& lines);
    const std::string& error() const { return m_error; }

    void advanceFrames(int frames);
    // Real time: each frame waits for its moment on the wall clock (a race's rival is another process).
    void setRealTime(bool on) { m_bRealTime = on; }
    // The most frames the rest of the run may advance; past it, commands still act but the clock stands
    // (a fuzzing harness keeps each script short this way). No limit unless set.
    void setFrameBudget(long long frames) { m_frameBudget = frames; }

    // What draws the `screenshot` command with `--renderer gles` (an offscreen EGL context): installed by the
    // program that links one, so the phone library, which has its host's context instead, links no EGL.
    using ScreenshotWriter = std::function<bool(const std::string& path)>;
    static void setGlesScreenshotWriter(ScreenshotWriter writer);

    // The sane ranges of the commands' numbers; a number outside its range is a bad line.
    static constexpr float kMaxWaitSeconds = 3600;
    static constexpr int kMaxFrames = 3600 * 60;
    static constexpr int kMaxDragMoves = 1000;
    static constexpr int kMaxItemNumber = 1000;
    static constexpr float kMaxCoordinate = 10000;
    static constexpr int kMaxKeyCode = 65535;

private:
    using Arguments = std::vector<std::string>;
    using Command = std::function<bool(const Arguments&)>; // false: the line failed, m_failure says why
    void registerCommands();
    bool fail(const std::string& why);
    void touchAt(int phase, float x, float y);
    void waitForNextFrame();
    bool endDue() const;
    void endRun(size_t lineNumber, bool lineRan);
    void hookEndSignals(bool on);

    Application& m_application;
    std::map<std::string, Command> m_commands;
    std::string m_failure;
    std::string m_error;
    bool m_bRealTime = false;
    double m_nextFrameAt = 0;
    long long m_frameBudget = -1;
    bool m_bEndWithProgram = false;
    bool m_bEndRequested = false;
    bool m_bSignalsHooked = false;
    std::string m_endNote;
};

} // namespace app
