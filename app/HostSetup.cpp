#include "app/HostSetup.h"

#include "host/Host.h"
#include "host/recording/RecordingHost.h"

namespace app {

void HostSetup::install(const AppOptions& options)
{
    // FIXME: the desktop gets its own host with the shell; until then both front ends record.
    auto& recording = host::RecordingHost::shared();
    recording.setLanguage(options.hostLanguage);
    recording.setCountry(options.hostCountry);
    recording.setPackage(options.hostPackage);
    host::Host::setCurrent(&recording);
}

} // namespace app
