#include "tests/app/XWindowWatcher.h"

#include <X11/Xlib.h>

XWindowWatcher::XWindowWatcher(const std::string& display) : m_display(XOpenDisplay(display.c_str()))
{
    if (auto* x = static_cast<Display*>(m_display))
        XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
}

XWindowWatcher::~XWindowWatcher()
{
    if (m_display)
        XCloseDisplay(static_cast<Display*>(m_display));
}

void XWindowWatcher::restart()
{
    if (m_display)
        XSync(static_cast<Display*>(m_display), True);
}

XWindowWatcher::Counts XWindowWatcher::counts()
{
    Counts counts;
    auto* x = static_cast<Display*>(m_display);
    if (!x)
        return counts;
    XSync(x, False);
    while (XPending(x)) {
        XEvent event;
        XNextEvent(x, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(x))
            ++counts.created;
        if (event.type == MapNotify)
            ++counts.mapped;
    }
    return counts;
}
