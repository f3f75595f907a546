#pragma once
// A raw ENet client, as another program could be: it connects with any handshake and sends any bytes.
#include <enet/enet.h>

#include <cstdint>
#include <vector>

class RawPeer {
public:
    RawPeer(uint16_t port, uint32_t handshake)
    {
        static const bool ready = enet_initialize() == 0;
        (void)ready;
        m_host = enet_host_create(nullptr, 1, 1, 0, 0);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        m_peer = enet_host_connect(m_host, &address, 1, handshake);
    }
    ~RawPeer()
    {
        if (m_host)
            enet_host_destroy(m_host);
    }
    // Services once; true when connected.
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
        enet_peer_send(m_peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(m_host);
    }
    // Sends what is queued (the connect request at first) and reads nothing: the handshake stays half-open.
    void flush() { enet_host_flush(m_host); }
    bool connected = false;
    bool disconnected = false;

private:
    ENetHost* m_host = nullptr;
    ENetPeer* m_peer = nullptr;
};
