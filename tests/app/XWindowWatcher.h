#pragma once
// Watches an X server's root window for top-level windows being created and mapped. Xlib's macros stay in
// its source file, away from the test framework's names.
#include <string>

class XWindowWatcher {
public:
    explicit XWindowWatcher(const std::string& display);
    ~XWindowWatcher();
    XWindowWatcher(const XWindowWatcher&) = delete;
    XWindowWatcher& operator=(const XWindowWatcher&) = delete;

    bool connected() const { return m_display != nullptr; }
    // Forgets what happened so far.
    void restart();
    struct Counts {
        int created = 0;
        int mapped = 0;
    };
    // What happened since restart().
    Counts counts();
    // The title the window shows the window manager (_NET_WM_NAME, UTF-8); empty when it has none.
    std::string titleOf(unsigned long window);
    // Whether a window manager that says so (EWMH) runs on the server.
    bool windowManagerRuns();
    // Gives the keyboard focus to the window (0: the root window, so no window of a program has it).
    void focus(unsigned long window);

private:
    void* m_display = nullptr;
};
