/*
 * Measures ENet by itself by driving a client and a server host from one thread, with no locks.
 * Opening connects the two, and each measurement then queues packets on the client and runs the
 * shared pump until its own condition holds. The pump is what moves data on both sides, so nothing
 * arrives between calls. Packets taken from an event are destroyed here, while packets handed to a
 * peer belong to ENet.
 */
#include "platform/transport/baseline/raw_enet_pair.h"

#include <enet/enet.h>

#include <chrono>
#include <vector>

#include "platform/transport/baseline/loopback_hosts.h"

namespace halcyra::transport::baseline {

struct RawEnetPair {
    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    ENetPeer* clientPeer = nullptr;  // the client's view of the server
    ENetPeer* serverPeer = nullptr;  // the server's view of the client
    std::vector<unsigned char> payload;
};

namespace {

// Limit for one pump call, so a lost unreliable message ends a measurement with false instead of
// hanging it.
constexpr auto kPatience = std::chrono::seconds(10);

// Services both hosts until `done` holds or patience runs out; the server echoes when asked.
template <typename Done>
bool pump(RawEnetPair* pair, bool echo, int* serverReceived, int* clientReceived, Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    ENetEvent event;
    // The condition is tested before the clock, so a result that arrived in the last pass still
    // counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        // A zero timeout makes the call return at once; the loop spins rather than sleeps, which
        // keeps wake-up delays out of the measured time.
        while (enet_host_service(pair->server, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) pair->serverPeer = event.peer;
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            ++*serverReceived;
            if (echo) {
                // The echo copies the data, channel and flags of the message, so it travels back
                // as reliably as it came. The received packet can therefore be destroyed right
                // after.
                ENetPacket* back = enet_packet_create(event.packet->data, event.packet->dataLength,
                                                      event.packet->flags);
                enet_peer_send(event.peer, event.channelID, back);
                // Flushing sends the echo now, so the client loop below may already receive it in
                // this same pass.
                enet_host_flush(pair->server);
            }
            enet_packet_destroy(event.packet);
        }
        while (enet_host_service(pair->client, &event, 0) > 0) {
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            ++*clientReceived;
            enet_packet_destroy(event.packet);
        }
    }
    return true;
}

}  // namespace

RawEnetPair* openRawEnetPair() {
    LoopbackHosts hosts;
    if (!createLoopbackHosts(&hosts)) return nullptr;
    auto* pair = new RawEnetPair;
    pair->server = hosts.server;
    pair->client = hosts.client;
    pair->clientPeer = hosts.clientPeer;
    int ignored = 0;
    // Both ends must agree: the server reports its side through a connect event, while the
    // client's is read from the peer's state, because the pump passes over the client's connect
    // event.
    if (!pump(pair, false, &ignored, &ignored, [&] {
            return pair->serverPeer != nullptr &&
                   pair->clientPeer->state == ENET_PEER_STATE_CONNECTED;
        })) {
        closeRawEnetPair(pair);
        return nullptr;
    }
    return pair;
}

void closeRawEnetPair(RawEnetPair* pair) {
    if (pair == nullptr) return;
    // Destroying a host frees its peers too, so clientPeer and serverPeer need no release of their
    // own.
    if (pair->client != nullptr) enet_host_destroy(pair->client);
    if (pair->server != nullptr) enet_host_destroy(pair->server);
    delete pair;
}

bool rawRoundTrip(RawEnetPair* pair, size_t size, bool reliable) {
    pair->payload.assign(size, 0x5A);
    ENetPacket* packet =
        enet_packet_create(pair->payload.data(), size,
                           reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    // Reliable messages use channel 0 and unsequenced ones channel 1, the two channels the hosts
    // were created with.
    enet_peer_send(pair->clientPeer, reliable ? 0 : 1, packet);
    enet_host_flush(pair->client);
    int serverReceived = 0;
    int clientReceived = 0;
    return pump(pair, true, &serverReceived, &clientReceived, [&] { return clientReceived > 0; });
}

bool rawStream(RawEnetPair* pair, size_t size, int count) {
    pair->payload.assign(size, 0x5A);
    for (int i = 0; i < count; ++i) {
        ENetPacket* packet =
            enet_packet_create(pair->payload.data(), size, ENET_PACKET_FLAG_RELIABLE);
        enet_peer_send(pair->clientPeer, 0, packet);
    }
    // One flush after the whole batch lets ENet pack many small messages into a datagram. What its
    // window holds back goes out while the pump services the client.
    enet_host_flush(pair->client);
    int serverReceived = 0;
    int clientReceived = 0;
    return pump(pair, false, &serverReceived, &clientReceived,
                [&] { return serverReceived >= count; });
}

}  // namespace halcyra::transport::baseline
