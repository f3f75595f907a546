/*
 * Turns each host call into a job for the game loop's inbox, which applies it to the bridge. Jobs
 * capture their arguments by value, since one may run after its caller has returned.
 */
#include "host/HostEntryPoints.h"

#include "engine/GameLoopInbox.h"
#include "host/hNetworkMessage.h"

#include <array>

namespace host {

namespace {

// The bridge is looked up inside the job, so that happens where the job runs, not on the calling
// thread.
void onGameLoop(std::function<void(hNetworkMessage&)> work)
{
    engine::GameLoopInbox::getInstance().post([work = std::move(work)] { work(*hNetworkMessage::SharedInstance()); });
}

} // namespace

void HostEntryPoints::message(const signed char* bytes, size_t length)
{
    // Only the letter and its parameter are read; the caller's buffer may be gone by the time this acts.
    std::array<signed char, 2> head {0, 0};
    // Whether the pointer was null is remembered separately, since the zero-filled copy alone
    // could not tell a null message from two zero bytes.
    const bool present = bytes != nullptr;
    if (present) {
        head[0] = length > 0 ? bytes[0] : 0;
        head[1] = length > 1 ? bytes[1] : 0;
    }
    // The original length is passed on although two bytes at most were copied: for a length of 5,
    // only indexes 0 and 1 may be read.
    onGameLoop([head, present, length](hNetworkMessage& bridge) {
        bridge.RiceiveGooglePlayMsg(present ? head.data() : nullptr, length);
    });
}

void HostEntryPoints::languageCode(int index)
{
    onGameLoop([index](hNetworkMessage& bridge) { bridge.setLanguageIdx(index); });
}

void HostEntryPoints::countryCode(int code)
{
    onGameLoop([code](hNetworkMessage& bridge) { bridge.setCountryCode(code); });
}

void HostEntryPoints::versionCode(int code)
{
    onGameLoop([code](hNetworkMessage& bridge) { bridge.setVerCode(code); });
}

void HostEntryPoints::meNation(std::string nation)
{
    // The job owns the string, which keeps the c_str() pointer valid for the length of the bridge
    // call, but no longer.
    onGameLoop([nation = std::move(nation)](hNetworkMessage& bridge) { bridge.setMeNation(nation.c_str()); });
}

void HostEntryPoints::enemyName(std::string name)
{
    onGameLoop([name = std::move(name)](hNetworkMessage& bridge) { bridge.RiceiveEnemyName(name.c_str()); });
}

void HostEntryPoints::enemyNation(std::string nation)
{
    onGameLoop([nation = std::move(nation)](hNetworkMessage& bridge) { bridge.setEnemyNation(nation.c_str()); });
}

} // namespace host
