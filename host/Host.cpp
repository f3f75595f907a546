/*
 * Holds the current host as a plain pointer that is never deleted here, so an installed host must
 * outlive its use.
 */
#include "host/Host.h"

#include "host/recording/RecordingHost.h"

namespace host {

namespace {
Host* s_current = nullptr;
}

Host& Host::current()
{
    if (s_current)
        return *s_current;
    return RecordingHost::shared();
}

void Host::setCurrent(Host* host) { s_current = host; }

} // namespace host
