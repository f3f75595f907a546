// The host's entry points, as a hostile host would call them: any sequence of messages (letters and their
// parameters, messages too short or absent), codes and names, over a game that sits at its main menu.
#include "fuzz/FuzzSupport.h"
#include "fuzz/HeadlessApp.h"
#include "host/HostEntryPoints.h"
#include "host/hNetworkMessage.h"

#include <cstring>

namespace {

struct Reader {
    std::string_view rest;
    bool empty() const { return rest.empty(); }
    uint8_t byte()
    {
        if (rest.empty())
            return 0;
        auto b = static_cast<uint8_t>(rest.front());
        rest.remove_prefix(1);
        return b;
    }
    int integer()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        int out;
        std::memcpy(&out, &value, sizeof out);
        return out;
    }
    std::string text()
    {
        size_t length = std::min<size_t>(byte(), rest.size());
        std::string out(rest.substr(0, length));
        rest.remove_prefix(length);
        return out;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::headlessApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::resetBetweenRuns();
    Reader in {fuzz::bytesOf(data, size)};
    for (int call = 0; call < 256 && !in.empty(); ++call) {
        switch (in.byte() % 8) {
        case 0:
        case 1: { // the common case: a letter and its parameter
            signed char message[2] = {static_cast<signed char>(in.byte()), static_cast<signed char>(in.byte())};
            host::HostEntryPoints::message(message, 2);
            break;
        }
        case 2: { // any length, or no array at all
            const size_t length = in.byte() % 4;
            signed char message[3] = {static_cast<signed char>(in.byte()), static_cast<signed char>(in.byte()), 0};
            host::HostEntryPoints::message(length == 3 ? nullptr : message, length);
            break;
        }
        case 3: host::HostEntryPoints::languageCode(in.integer()); break;
        case 4: host::HostEntryPoints::countryCode(in.integer()); break;
        case 5: host::HostEntryPoints::versionCode(in.integer()); break;
        case 6: host::HostEntryPoints::enemyName(in.text()); break;
        default:
            if (in.byte() & 1)
                host::HostEntryPoints::meNation(in.text());
            else
                host::HostEntryPoints::enemyNation(in.text());
            break;
        }
    }
    if (hNetworkMessage::SharedInstance()->m_aMessageStack.size() > hNetworkMessage::kMessageQueueCapacity)
        fuzz::broken("the message queue grew past its cap");
    return 0;
}
