#pragma once
// The network link between two racing desktops, over ENet (reliable, ordered packets on UDP, with connection
// and time-out detection). Each side says hello first; the link is up once the other's valid hello arrived.
// A listening link lets several peers connect at once, each with its own few seconds to say hello: the first
// that does becomes the rival and the rest are refused, so no stranger can hold the place. A joining link
// connects to one, retrying until the listener is up. Everything happens in poll(), on the caller's thread.
#include "host/desktop/RaceMessage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace host {

class RaceLink {
public:
    struct Events {
        std::function<void()> connected;
        std::function<void(const RaceMessage&)> received;
        std::function<void()> lost; // the rival left, timed out or broke the protocol
    };

    // The connect request carries this word; a peer that sends another is not one of us.
    static constexpr uint32_t kHandshake = 0x53505231; // "SPR1"
    // A listener keeps a peer that has not said a valid hello this long, connected or not, no longer.
    static constexpr double kHelloSeconds = 3.0;
    // Peers a listener takes at once while no rival is linked.
    static constexpr size_t kPeerSlots = 64;
    // A race says a few words a minute: a rival's messages beyond this rate (after a burst) are dropped.
    static constexpr double kMessagesPerSecond = 20;
    static constexpr double kMessageBurst = 40;

    explicit RaceLink(Events events);
    ~RaceLink(); // closes the link at once (call shutdown first for a goodbye)
    RaceLink(const RaceLink&) = delete;
    RaceLink& operator=(const RaceLink&) = delete;

    // What this side says first (before listen or join).
    void setHello(const RaceMessage& hello) { m_hello = hello; }
    // The bound on a rival's messages; the defaults suit a race (a measurement of the link itself lifts it).
    void setMessageRate(double perSecond, double burst)
    {
        m_rate = perSecond;
        m_burst = burst;
        m_tokens = burst;
    }
    bool listen(uint16_t port);
    bool join(const std::string& hostName, uint16_t port);
    // "HOST:PORT" (HOST may be a name, an IPv4 address, or [IPv6]); false on anything else.
    static bool parseAddress(const std::string& text, std::string& hostName, uint16_t& port);

    // Handles everything that arrived; never waits.
    void poll();
    bool send(const RaceMessage& message);
    // Drops the rival now, without the lost event (a listener goes on listening).
    void dropRival(const char* why);
    // Says goodbye to the rival once what is queued has gone; no lost event follows. A listener goes on
    // listening for the next rival.
    void leaveRival();
    // Sends what is queued and says goodbye, waiting at most timeoutMs for it to leave.
    void shutdown(int timeoutMs = 300);

    // Linked: both hellos said.
    bool isConnected() const { return m_peer != nullptr && m_connected; }
    // Messages of the linked rival dropped for coming too fast.
    uint64_t droppedMessages() const { return m_dropped; }
    bool isListening() const { return m_listening; }
    bool isActive() const { return m_host != nullptr; }
    uint16_t boundPort() const;

private:
    void connectAgain();
    void destroy();
    void dropSilentPeers();
    void onConnect(ENetPeer* peer, uint32_t data);
    void onReceive(ENetPeer* peer, const uint8_t* data, size_t length);
    void onDisconnect(ENetPeer* peer);
    void linkUp(ENetPeer* peer, const RaceMessage& hello);
    bool sendTo(ENetPeer* peer, const RaceMessage& message);
    bool withinRate();

    Events m_events;
    ENetHost* m_host = nullptr;
    ENetPeer* m_peer = nullptr;
    bool m_connected = false;
    bool m_listening = false;
    bool m_everConnected = false;
    bool m_leaving = false;
    std::vector<double> m_slotTakenAt;  // per peer slot: when it stopped being free, or 0
    RaceMessage m_hello = RaceMessage::hello("", "");
    double m_rate = kMessagesPerSecond;
    double m_burst = kMessageBurst;
    double m_tokens = kMessageBurst;
    double m_tokensAt = 0;
    uint64_t m_dropped = 0;
    std::string m_joinHost;
    uint16_t m_joinPort = 0;
    double m_retryAt = 0;
};

} // namespace host
