#pragma once
// A raw ENet client, as another program could be: it connects with any handshake and sends any bytes.
#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class RawPeer {
public:
    RawPeer(uint16_t port, uint32_t handshake) : m_port(port), m_handshake(handshake)
    {
        static const bool ready = enet_initialize() == 0;
        (void)ready;
        m_host = enet_host_create(nullptr, 1, 1, 0, 0);
        reconnect();
    }
    // Connects again at once, as a peer that wants the place back.
    void reconnect()
    {
        if (m_peer && m_peer->state != ENET_PEER_STATE_DISCONNECTED)
            enet_peer_reset(m_peer);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = m_port;
        m_peer = enet_host_connect(m_host, &address, 1, m_handshake);
        connected = disconnected = false;
    }
    ~RawPeer()
    {
        if (m_host)
            enet_host_destroy(m_host);
    }
    // Handles what arrived: connected and disconnected follow the peer's state.
    void service()
    {
        ENetEvent event;
        while (enet_host_service(m_host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT)
                connected = true;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                disconnected = true;
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        }
    }
    void send(const std::vector<uint8_t>& bytes)
    {
        queue(bytes);
        enet_host_flush(m_host);
    }
    // Goes out at the next service.
    void queue(const std::vector<uint8_t>& bytes)
    {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (enet_peer_send(m_peer, 0, packet) != 0)
            enet_packet_destroy(packet); // not connected (any more): the packet stays ours
    }
    // Sends what is queued (the connect request at first) and reads nothing: the handshake stays half-open.
    void flush() { enet_host_flush(m_host); }
    bool connected = false;
    bool disconnected = false;

private:
    uint16_t m_port;
    uint32_t m_handshake;
    ENetHost* m_host = nullptr;
    ENetPeer* m_peer = nullptr;
};

// Strangers besieging a listener: silent peers that connect, never speak and come back at once when dropped,
// and optionally a stream of half-open connects, five a second.
class Strangers {
public:
    Strangers(uint16_t port, uint32_t handshake, int silentPeers, bool halfOpenStream)
        : m_port(port), m_handshake(handshake), m_halfOpenStream(halfOpenStream)
    {
        for (int i = 0; i < silentPeers; ++i)
            m_silent.push_back(std::make_unique<RawPeer>(port, handshake));
    }
    void service()
    {
        for (auto& peer : m_silent) {
            peer->service();
            if (peer->disconnected)
                peer->reconnect();
        }
        if (m_halfOpenStream && std::chrono::steady_clock::now() >= m_nextHalfOpen) {
            m_halfOpen.push_back(std::make_unique<RawPeer>(m_port, m_handshake));
            m_halfOpen.back()->flush();
            m_nextHalfOpen += std::chrono::milliseconds(200);
        }
    }

private:
    uint16_t m_port;
    uint32_t m_handshake;
    bool m_halfOpenStream;
    std::vector<std::unique_ptr<RawPeer>> m_silent, m_halfOpen;
    std::chrono::steady_clock::time_point m_nextHalfOpen = std::chrono::steady_clock::now();
};
