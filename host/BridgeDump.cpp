/*
 * Turns the bridge's state and the recorded host calls into JSON, reading both and changing
 * neither. The bridge is asked for with existingInstance, and its absence is reported as null,
 * while the call list is found by looking through whichever host is current.
 */
#include "host/BridgeDump.h"

#include "host/Host.h"
#include "host/hNetworkMessage.h"
#include "host/recording/HostTee.h"
#include "host/recording/RecordingHost.h"

namespace host {

namespace {

// A null player gives the same two keys with empty strings, so a reader of the dump need not test
// for them.
Json::Value playerDump(const MultiPlayerInfo* player)
{
    Json::Value out(Json::objectValue);
    out["name"] = player ? player->m_CName : "";
    out["nation"] = player ? player->m_CNation : "";
    return out;
}

} // namespace

Json::Value bridgeDump()
{
    const hNetworkMessage* bridge = hNetworkMessage::existingInstance();
    if (!bridge)
        return Json::Value();
    Json::Value out(Json::objectValue);
    out["signIn"] = bridge->m_bSignIn;
    out["multiReady"] = bridge->m_bMultiReady;
    out["language"] = bridge->m_nLanguageIdx;
    out["version"] = bridge->m_nVerCode;
    out["country"] = bridge->m_nCountryCode;
    out["me"] = playerDump(bridge->m_CMeInfo.get());
    out["enemy"] = playerDump(bridge->m_CEnemyInfo.get());
    Json::Value queue(Json::arrayValue);
    // Queued messages stay in the queue; an opponent's score of 5 at position 0 appears as [202,
    // 5, 0].
    for (const auto& message : bridge->m_aMessageStack) {
        Json::Value entry(Json::arrayValue);
        entry.append(message->m_nMessageKind);
        entry.append(message->m_nMessageValue);
        entry.append(message->m_nMessagePos);
        queue.append(entry);
    }
    out["queue"] = queue;
    return out;
}

Json::Value hostCallsDump()
{
    Host* current = &Host::current();
    // A tee is replaced by its own recorder first, so the cast below serves both a tee and a bare
    // recording host.
    if (auto* tee = dynamic_cast<HostTee*>(current))
        current = &tee->recorder();
    if (auto* recording = dynamic_cast<RecordingHost*>(current))
        return recording->callsJson();
    return Json::Value(Json::arrayValue);
}

} // namespace host
