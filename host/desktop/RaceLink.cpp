/*
 * Runs one ENet host, as listener or joiner, and turns its traffic into the connected, received
 * and lost events. Data flows from poll to onConnect and onReceive; a valid hello leads to linkUp,
 * and only then do messages reach the owner. A joiner sets m_peer when it starts connecting, a
 * listener only in linkUp, so m_connected is what tells a rival from a candidate. Opening either
 * way first calls destroy, which drops the previous host and its peer.
 */
#include "host/desktop/RaceLink.h"

#include "engine/Log.h"
#include "host/RaceAddress.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace host {

namespace {

// With a limit argument of 0 ENet keeps its default retry limit: an unacknowledged reliable packet
// ends the link between 3 and 6 seconds, depending on how its retries go, and at 6 seconds at the
// latest.
constexpr enet_uint32 kTimeoutMinimumMs = 3000;
constexpr enet_uint32 kTimeoutMaximumMs = 6000;
constexpr double kRetrySeconds = 1.0;

bool initialiseEnet()
{
    // The static runs its initialiser once, so ENet is started and registered for shutdown a
    // single time; a failure is remembered too and not tried again.
    static const bool ready = [] {
        if (enet_initialize() != 0)
            return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ready;
}

// A steady clock, so changing the system time cannot stretch or cut a wait. Only differences
// between its values matter.
double nowSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

RaceLink::RaceLink(Events events) : m_events(std::move(events)) {}

RaceLink::~RaceLink() { destroy(); }

void RaceLink::destroy()
{
    // Peers live in the host's own memory, so the peer is let go before the host is destroyed. A
    // reset tells the other side nothing; goodbyes belong to shutdown.
    if (m_peer)
        enet_peer_reset(m_peer);
    m_peer = nullptr;
    m_connected = false;
    m_leaving = false;
    m_slotTakenAt.clear();
    if (m_host)
        enet_host_destroy(m_host);
    m_host = nullptr;
    m_listening = false;
}

bool RaceLink::parseAddress(const std::string& text, std::string& hostName, uint16_t& port)
{
    return RaceAddress::parse(text, hostName, port);
}

bool RaceLink::listen(uint16_t port)
{
    if (!initialiseEnet()) {
        engine::logf("race: the network library did not start");
        return false;
    }
    destroy();
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // Room for several peers at once: strangers that connect and keep quiet must not fill it before a real
    // joiner's hello.
    m_host = enet_host_create(&address, kPeerSlots, 1, 0, 0);
    if (!m_host) {
        engine::logf("race: cannot listen on port %u", static_cast<unsigned>(port));
        return false;
    }
    m_listening = true;
    engine::logf("race: listening on port %u", static_cast<unsigned>(boundPort()));
    return true;
}

bool RaceLink::join(const std::string& hostName, uint16_t port)
{
    if (!initialiseEnet()) {
        engine::logf("race: the network library did not start");
        return false;
    }
    destroy();
    // No address, because a joiner accepts nobody; its single peer slot is for the listener.
    m_host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!m_host) {
        engine::logf("race: cannot open a network socket");
        return false;
    }
    m_joinHost = hostName;
    m_joinPort = port;
    // A failed first attempt does not fail the join: connectAgain sets a retry time and poll takes
    // over.
    connectAgain();
    return true;
}

void RaceLink::connectAgain()
{
    ENetAddress address{};
    if (enet_address_set_host(&address, m_joinHost.c_str()) != 0) {
        engine::logf("race: cannot resolve %s", m_joinHost.c_str());
        m_retryAt = nowSeconds() + kRetrySeconds;
        return;
    }
    address.port = m_joinPort;
    m_peer = enet_host_connect(m_host, &address, 1, kHandshake);
    if (!m_peer) {
        engine::logf("race: cannot start connecting to %s:%u", m_joinHost.c_str(), static_cast<unsigned>(m_joinPort));
        m_retryAt = nowSeconds() + kRetrySeconds;
        return;
    }
    enet_peer_timeout(m_peer, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
    // Zero means no retry is due. While this attempt runs, m_peer is set, and whichever path gives
    // the attempt up sets a new time.
    m_retryAt = 0;
}

uint16_t RaceLink::boundPort() const { return m_host ? m_host->address.port : 0; }

void RaceLink::poll()
{
    if (!m_host)
        return;
    // A joiner that never reached its listener keeps trying, so the two copies may start in any order.
    if (!m_listening && !m_peer && !m_everConnected && m_retryAt > 0 && nowSeconds() >= m_retryAt)
        connectAgain();
    // Bounded work a frame: a flood waits in the socket, not in this loop.
    constexpr int kEventsPerPoll = 1024;
    ENetEvent event;
    // A zero timeout makes the service call return at once. m_host is tested each round because an
    // event callback may have closed the link.
    for (int n = 0; n < kEventsPerPoll && m_host && enet_host_service(m_host, &event, 0) > 0; ++n) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            onConnect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            onReceive(event.peer, event.packet->data, event.packet->dataLength);
            // A received packet belongs to the receiver, so it is freed here, and onReceive may
            // use its bytes only during the call.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            onDisconnect(event.peer);
            break;
        default:
            break;
        }
    }
    dropSilentPeers();
}

void RaceLink::onConnect(ENetPeer* peer, uint32_t data)
{
    // For a joiner this means only that ENet's connection stands; the link is up once the
    // listener's hello comes back.
    if (!m_listening) {
        if (peer != m_peer)
            return;
        engine::logf("race: connected; saying hello");
        sendTo(peer, m_hello);
        return;
    }
    if (data != kHandshake) {
        engine::logf("race: a peer with the wrong handshake was turned away");
        enet_peer_disconnect_now(peer, 0);
        return;
    }
    if (m_connected) {
        engine::logf("race: a second rival was turned away");
        enet_peer_disconnect_now(peer, 0);
        return;
    }
    // Nothing happens for it until its hello.
    enet_peer_timeout(peer, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
}

void RaceLink::onReceive(ENetPeer* peer, const uint8_t* data, size_t length)
{
    if (peer == m_peer && m_leaving)
        return; // what a rival we said goodbye to still sends
    const bool fromRival = peer == m_peer && m_connected;
    // Checked before decoding, so messages over the limit cost no parsing, and malformed ones use
    // up tokens too.
    if (fromRival && !withinRate())
        return;
    // Until a rival is linked, a listener takes a greeting from any peer, a joiner only from the
    // one it called.
    const bool greeting = !m_connected && (m_listening || peer == m_peer);
    if (!fromRival && !greeting)
        return;
    std::string why;
    auto message = RaceMessage::decode(data, length, why);
    if (greeting) {
        if (message && message->type() == RaceMessage::Type::Hello) {
            linkUp(peer, *message);
            return;
        }
        engine::logf("race: a peer that did not start with a valid hello was turned away (%s)",
                     message ? "another message" : why.c_str());
        enet_peer_disconnect_now(peer, 0);
        if (peer == m_peer) {
            // A joiner tries its listener again later.
            m_peer = nullptr;
            m_retryAt = nowSeconds() + kRetrySeconds;
        }
        return;
    }
    if (!message) {
        engine::logf("race: bad message from the rival (%s); link closed", why.c_str());
        // dropRival is silent, so the lost event is raised by hand, after the link already reads
        // as not connected.
        dropRival("bad message");
        if (m_events.lost)
            m_events.lost();
        return;
    }
    if (m_events.received)
        m_events.received(*message);
}

// The first valid hello links its peer; a listener refuses everyone else still waiting and answers with its
// own.
void RaceLink::linkUp(ENetPeer* peer, const RaceMessage& hello)
{
    if (m_listening) {
        for (size_t i = 0; i < m_host->peerCount; ++i) {
            ENetPeer* other = &m_host->peers[i];
            if (other != peer && other->state != ENET_PEER_STATE_DISCONNECTED)
                enet_peer_disconnect_now(other, 0);
        }
        // The joiner sent its hello in onConnect, so this answer completes the exchange.
        sendTo(peer, m_hello);
    }
    // All state is set before the callbacks, since the owner may send from within them. The bucket
    // starts full for each new rival.
    m_peer = peer;
    enet_peer_timeout(m_peer, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
    m_connected = true;
    m_leaving = false;
    m_everConnected = true;
    m_tokens = m_burst;
    m_tokensAt = nowSeconds();
    engine::logf("race: linked");
    if (m_events.connected)
        m_events.connected();
    // Checked again because the connected callback may have dropped this peer; its hello must not
    // then be delivered.
    if (m_events.received && m_peer == peer && m_connected)
        m_events.received(hello);
}

void RaceLink::onDisconnect(ENetPeer* peer)
{
    if (peer != m_peer)
        return;
    // Cleared before any event, so a callback sees no connection. What follows depends on the
    // state: a goodbye of our own ends quietly, an attempt without a hello is retried, and a
    // linked rival is reported lost.
    m_peer = nullptr;
    if (m_leaving) {
        m_leaving = false;
        return;
    }
    if (!m_connected) {
        // A join that found nobody listening, or no room: try again shortly.
        m_retryAt = nowSeconds() + kRetrySeconds;
        return;
    }
    m_connected = false;
    engine::logf("race: the rival is gone");
    if (m_events.lost)
        m_events.lost();
}

// What one rival may cost: a token bucket over its messages.
bool RaceLink::withinRate()
{
    const double now = nowSeconds();
    // Tokens grow with time up to the burst. With the defaults, 45 messages in one instant on a
    // full bucket let 40 through and drop 5; half a second later 0.5 * 20 = 10 more may pass.
    m_tokens = std::min(m_burst, m_tokens + (now - m_tokensAt) * m_rate);
    m_tokensAt = now;
    if (m_tokens >= 1) {
        m_tokens -= 1;
        return true;
    }
    ++m_dropped;
    engine::logf("race: the rival sends too fast; %llu messages dropped", static_cast<unsigned long long>(m_dropped));
    return false;
}

// A half-open connect, or a peer that connects and never says who it is, is let go after a few seconds; so is
// a listener that never answers a joiner's hello.
void RaceLink::dropSilentPeers()
{
    // An event callback in poll may have closed the host.
    if (!m_host)
        return;
    const double now = nowSeconds();
    m_slotTakenAt.resize(m_host->peerCount, 0);
    for (size_t i = 0; i < m_host->peerCount; ++i) {
        ENetPeer* peer = &m_host->peers[i];
        // Free slots, the linked rival and a rival being left have no deadline; zeroing the time
        // gives the slot's next peer a fresh count.
        if (peer->state == ENET_PEER_STATE_DISCONNECTED || (peer == m_peer && m_connected) ||
            (peer == m_peer && m_leaving)) {
            m_slotTakenAt[i] = 0;
            continue;
        }
        // Time counts from the first poll that sees the slot taken: seen at 10.0, a peer still
        // silent is dropped by the first poll at 13.0 or later.
        if (m_slotTakenAt[i] == 0) {
            m_slotTakenAt[i] = now;
            continue;
        }
        if (now - m_slotTakenAt[i] < kHelloSeconds)
            continue;
        m_slotTakenAt[i] = 0;
        engine::logf("race: a peer that said no hello within 3 s was dropped");
        enet_peer_disconnect_now(peer, 0);
        if (peer == m_peer) {
            m_peer = nullptr;
            m_retryAt = now + kRetrySeconds;
        }
    }
}

bool RaceLink::sendTo(ENetPeer* peer, const RaceMessage& message)
{
    const std::vector<uint8_t> bytes = message.encode();
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet once the send succeeds; after a failure it is still ours to free.
    if (!packet || enet_peer_send(peer, 0, packet) != 0) {
        if (packet)
            enet_packet_destroy(packet);
        engine::logf("race: a message could not be sent");
        return false;
    }
    // Sends now instead of at the next poll. True means the message was queued, not that it
    // arrived.
    enet_host_flush(m_host);
    return true;
}

bool RaceLink::send(const RaceMessage& message)
{
    return isConnected() && sendTo(m_peer, message);
}

void RaceLink::leaveRival()
{
    if (!isConnected())
        return;
    // Waits for queued packets to go out, so a leave message sent just before still arrives ahead
    // of the disconnect. m_peer stays set until onDisconnect sees the end of it.
    enet_peer_disconnect_later(m_peer, 0);
    enet_host_flush(m_host);
    m_connected = false;
    m_leaving = true;
}

void RaceLink::dropRival(const char* why)
{
    if (!m_peer)
        return;
    engine::logf("race: dropping the rival (%s)", why);
    // No disconnect event follows for this peer, so the fields are cleared here.
    enet_peer_disconnect_now(m_peer, 0);
    m_peer = nullptr;
    m_connected = false;
    m_leaving = false;
}

void RaceLink::shutdown(int timeoutMs)
{
    if (!m_host)
        return;
    if (m_peer && m_connected) {
        enet_peer_disconnect_later(m_peer, 0);
        const double until = nowSeconds() + timeoutMs / 1000.0;
        ENetEvent event;
        bool acknowledged = false;
        while (!acknowledged && nowSeconds() < until) {
            // Waits in steps of at most 10 ms so the deadline is checked often. Packets arriving
            // now are freed unread, and no callback runs.
            const int got = enet_host_service(m_host, &event, 10);
            if (got < 0)
                break;
            if (got == 0)
                continue;
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
            if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == m_peer)
                acknowledged = true;
        }
        // A rival that did not answer in time (busy, or one of our pings still unacknowledged held the polite
        // goodbye back) still gets one: otherwise it waits out the link's timeout for a player who has gone.
        if (!acknowledged)
            enet_peer_disconnect_now(m_peer, 0);
        m_peer = nullptr;
        m_connected = false;
    }
    destroy();
}

} // namespace host
