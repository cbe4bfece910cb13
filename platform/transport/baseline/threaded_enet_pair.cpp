/*
 * Runs the client and server hosts each with a service thread, while the calling thread sends and
 * collects messages. Incoming packets pass from ENet into a host's inbox under its mutex, and from
 * there into the pair's received list, which the caller's thread alone uses. Whoever services a
 * host, its thread or a polling caller, does so under that mutex, because an ENet host is not
 * thread-safe. Closing joins the threads before it frees packets and hosts.
 */
#include "platform/transport/baseline/threaded_enet_pair.h"

#include <enet/enet.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/transport/baseline/loopback_hosts.h"

namespace halcyra::transport::baseline {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(10);
// As in the transport: while the caller polls a host, its thread leaves the socket alone.
constexpr auto kCallerPoll = std::chrono::milliseconds(1);
// Upper bound on one wait for the socket: ENet's resends and timeouts need servicing even when no
// data arrives, and a stop request is noticed within about this time.
constexpr int kTickMs = 5;

// Holds a plain pointer to the packet and has no destructor, so copies share it and clearInbox
// must destroy it exactly once.
struct Received {
    ENetPacket* packet = nullptr;
    ENetPeer* peer = nullptr;
    enet_uint8 channel = 0;
};

struct ServicedHost {
    ENetHost* host = nullptr;
    std::mutex mutex;
    std::vector<Received> inbox;  // under mutex
    ENetPeer* peer = nullptr;     // the other side, once connected; under mutex
    // Clock ticks up to which the caller does the servicing. It is a hint read outside the mutex,
    // so relaxed order is enough: a stale value costs only an extra pass by the thread.
    std::atomic<Clock::rep> callerUntil{0};
    std::atomic<bool> stopping{false};
    std::thread thread;
};

// The caller must hold side->mutex. One service call does the socket work, then
// enet_host_check_events hands out what is already queued without going back to the socket.
void serviceLocked(ServicedHost* side) {
    ENetEvent event;
    for (int got = enet_host_service(side->host, &event, 0); got > 0;
         got = enet_host_check_events(side->host, &event)) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) side->peer = event.peer;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            side->inbox.push_back({event.packet, event.peer, event.channelID});
        }
    }
}

void serviceLoop(ServicedHost* side) {
    while (!side->stopping.load(std::memory_order_acquire)) {
        const auto now = Clock::now().time_since_epoch().count();
        const auto until = side->callerUntil.load(std::memory_order_relaxed);
        if (until > now) {
            // If the caller polled at 0 ms and the thread looks at 0.4 ms, it sleeps 0.6 ms and
            // looks again, as a newer poll may have moved the limit.
            std::this_thread::sleep_for(Clock::duration(until - now));
            continue;
        }
        pollfd fd{side->host->socket, POLLIN, 0};
        // Waits without the mutex, so a send or take is not held up for the length of the wait.
        poll(&fd, 1, kTickMs);
        std::lock_guard<std::mutex> lock(side->mutex);
        serviceLocked(side);
    }
}

void clearInbox(std::vector<Received>* inbox) {
    for (Received& received : *inbox)
        enet_packet_destroy(received.packet);
    inbox->clear();
}

// Takes what the host received, servicing it on the caller's thread when nothing waits.
void take(ServicedHost* side, std::vector<Received>* out) {
    // Each call renews the window before taking the lock, so the service thread stays back for as
    // long as the caller keeps polling.
    side->callerUntil.store((Clock::now() + kCallerPoll).time_since_epoch().count(),
                            std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(side->mutex);
    // Packets the thread has already collected are handed over first, without touching the socket.
    if (side->inbox.empty()) serviceLocked(side);
    out->insert(out->end(), side->inbox.begin(), side->inbox.end());
    side->inbox.clear();
}

void send(ServicedHost* side, ENetPeer* peer, const void* data, size_t size, bool reliable) {
    ENetPacket* packet = enet_packet_create(
        data, size, reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    std::lock_guard<std::mutex> lock(side->mutex);
    enet_peer_send(peer, reliable ? 0 : 1, packet);
    // Sends at once instead of waiting for the host's next servicing, which could be a whole tick
    // away.
    enet_host_flush(side->host);
}

}  // namespace

struct ThreadedEnetPair {
    ServicedHost server;
    ServicedHost client;
    ENetPeer* clientPeer = nullptr;  // the client's view of the server
    std::vector<unsigned char> payload;
    std::vector<Received> received;
};

ThreadedEnetPair* openThreadedEnetPair() {
    LoopbackHosts hosts;
    if (!createLoopbackHosts(&hosts)) return nullptr;
    auto* pair = new ThreadedEnetPair;
    pair->server.host = hosts.server;
    pair->client.host = hosts.client;
    pair->clientPeer = hosts.clientPeer;
    // The hosts are set before the threads start, and the threads keep pointers into the heap
    // object, so it must stay in place until they are joined.
    pair->server.thread = std::thread(serviceLoop, &pair->server);
    pair->client.thread = std::thread(serviceLoop, &pair->client);
    const auto giveUp = Clock::now() + kPatience;
    for (;;) {
        {
            // The server thread writes server.peer and the client thread's servicing changes the
            // peer's state, so both mutexes are needed; scoped_lock takes them without risk of
            // deadlock.
            std::scoped_lock lock(pair->server.mutex, pair->client.mutex);
            if (pair->server.peer != nullptr &&
                pair->clientPeer->state == ENET_PEER_STATE_CONNECTED) {
                break;
            }
        }
        if (Clock::now() > giveUp) {
            closeThreadedEnetPair(pair);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pair;
}

void closeThreadedEnetPair(ThreadedEnetPair* pair) {
    if (pair == nullptr) return;
    for (ServicedHost* side : {&pair->server, &pair->client}) {
        side->stopping.store(true, std::memory_order_release);
        // Once joined, the thread can no longer add to the inbox or use the host, so both can be
        // released without the lock.
        if (side->thread.joinable()) side->thread.join();
        clearInbox(&side->inbox);
    }
    clearInbox(&pair->received);
    if (pair->client.host != nullptr) enet_host_destroy(pair->client.host);
    if (pair->server.host != nullptr) enet_host_destroy(pair->server.host);
    delete pair;
}

bool threadedRoundTrip(ThreadedEnetPair* pair, size_t size, bool reliable) {
    pair->payload.assign(size, 0x5A);
    send(&pair->client, pair->clientPeer, pair->payload.data(), size, reliable);
    // One deadline covers both directions of the trip.
    const auto giveUp = Clock::now() + kPatience;
    while (pair->received.empty()) {
        if (Clock::now() > giveUp) return false;
        take(&pair->server, &pair->received);
    }
    const Received echo = pair->received.front();
    // The echo must be sent before the list is cleared: the copied entry still points to the
    // packet that clearInbox destroys.
    send(&pair->server, echo.peer, echo.packet->data, echo.packet->dataLength, reliable);
    clearInbox(&pair->received);
    while (pair->received.empty()) {
        if (Clock::now() > giveUp) return false;
        take(&pair->client, &pair->received);
    }
    clearInbox(&pair->received);
    return true;
}

bool threadedStream(ThreadedEnetPair* pair, size_t size, int count) {
    pair->payload.assign(size, 0x5A);
    for (int i = 0; i < count; ++i)
        send(&pair->client, pair->clientPeer, pair->payload.data(), size, true);
    const auto giveUp = Clock::now() + kPatience;
    size_t got = 0;
    while (got < static_cast<size_t>(count)) {
        if (Clock::now() > giveUp) return false;
        take(&pair->server, &pair->received);
        // The list is emptied after each take, so its size is the number of new messages: batches
        // of 60 and 40 bring got to 60, then 100.
        got += pair->received.size();
        clearInbox(&pair->received);
    }
    return true;
}

}  // namespace halcyra::transport::baseline
