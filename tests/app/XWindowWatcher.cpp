/*
 * Opens an Xlib connection of its own and learns of new windows from the events the server queues
 * on it. The constructor subscribes, restart() empties the queue and counts() drains it, so a
 * count covers what came since the later of those two calls. The remaining methods query or
 * command the server directly and leave queued events alone. Without a connection they do nothing
 * or return an empty result.
 */
#include "tests/app/XWindowWatcher.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

XWindowWatcher::XWindowWatcher(const std::string& display) : m_display(XOpenDisplay(display.c_str()))
{
    // The root's substructure events cover its direct children, including frames a window manager
    // adds.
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
    // The round trip brings in events from requests the server has already handled, before
    // XPending looks.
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

std::string XWindowWatcher::titleOf(unsigned long window)
{
    auto* x = static_cast<Display*>(m_display);
    if (!x)
        return {};
    XSync(x, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(x, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    std::string title;
    // The length is in 32-bit units, so 1024 reads at most 4096 bytes. A missing property also
    // returns Success, but with format 0.
    if (XGetWindowProperty(x, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data && format == 8)
        title.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return title;
}

void XWindowWatcher::focus(unsigned long window)
{
    auto* x = static_cast<Display*>(m_display);
    if (!x)
        return;
    XSetInputFocus(x, window ? window : DefaultRootWindow(x), RevertToPointerRoot, CurrentTime);
    // Xlib only buffers the request; this sends it and waits until the server has handled it.
    XSync(x, False);
}

bool XWindowWatcher::windowManagerRuns()
{
    auto* x = static_cast<Display*>(m_display);
    if (!x)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    const bool runs = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format,
                                         &count, &after, &data) == Success &&
                      data && count == 1;
    if (data)
        XFree(data);
    return runs;
}
