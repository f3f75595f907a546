#pragma once
// A private X server for a test: Xvfb (1280 x 720) on a display no server holds, and a window manager on it
// when a test asks.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

extern char** environ;

class XServer {
public:
    // Starts Xvfb on a display no server holds (numbers from the process id, so parallel runs differ); false
    // when there is no Xvfb to start.
    bool start()
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int number = 200 + int((::getpid() * 7 + attempt * 13) % 700);
            if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            const std::string display = ":" + std::to_string(number);
            const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                                  "-noreset", nullptr}; // no reset when the last window closes
            if (::posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
                m_pid = 0;
                return false;
            }
            // Ready once its socket is there; gone when another server took the number first.
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            for (int wait = 0; wait < 100 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; ++wait) {
                if (std::filesystem::exists(socket)) {
                    m_display = display;
                    return true;
                }
                ::usleep(50 * 1000);
            }
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = 0;
        }
        return false;
    }
    // Points SDL at this server (its X11 driver, this display) until restoreSdl, which puts back what was set.
    void pointSdlHere()
    {
        for (Saved& saved : m_saved) {
            const char* value = std::getenv(saved.name);
            saved.value = value ? value : "";
            saved.held = true;
        }
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("DISPLAY", m_display.c_str(), 1);
    }
    void restoreSdl()
    {
        for (Saved& saved : m_saved) {
            if (!saved.held)
                continue;
            if (saved.value.empty())
                ::unsetenv(saved.name);
            else
                ::setenv(saved.name, saved.value.c_str(), 1);
            saved.held = false;
        }
    }
    // Starts a window manager of Debian's (openbox: frames with a title bar, as a desktop's) on this server;
    // false when there is none to start. Ready once ready() says so.
    bool startWindowManager()
    {
        const std::string display = "DISPLAY=" + m_display;
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DISPLAY=", 0) != 0)
                env.push_back(*e);
        env.push_back(const_cast<char*>(display.c_str()));
        env.push_back(nullptr);
        const char* argv[] = {"openbox", "--sm-disable", nullptr};
        if (::posix_spawnp(&m_wmPid, "openbox", nullptr, nullptr, const_cast<char* const*>(argv), env.data()) != 0) {
            m_wmPid = 0;
            return false;
        }
        return true;
    }
    ~XServer()
    {
        restoreSdl();
        if (m_wmPid > 0) {
            ::kill(m_wmPid, SIGTERM);
            ::waitpid(m_wmPid, nullptr, 0);
        }
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return m_display; }

private:
    struct Saved {
        const char* name;
        std::string value;
        bool held = false;
    };
    pid_t m_pid = 0;
    pid_t m_wmPid = 0;
    std::string m_display;
    Saved m_saved[2] = {{"SDL_VIDEODRIVER", {}, false}, {"DISPLAY", {}, false}};
};
