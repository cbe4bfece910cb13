#include "platform/transport/transport.h"

#include <enet/enet.h>
#include <poll.h>
#include <sodium.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "platform/transport/transport_testing.h"

namespace halcyra::transport {
namespace {

constexpr uint8_t kReliableChannel = 0;
constexpr uint8_t kUnreliableChannel = 1;
constexpr size_t kChannelCount = 2;
// Resends, pings and time-outs need every host serviced even when nothing arrives; arrivals wake
// the thread at once, so this only bounds timer precision.
constexpr int64_t kServiceTickMicroseconds = 5'000;
// A caller that polls a connection's receive services its host itself. For this long after a
// poll the service thread leaves that host's socket to the caller: two threads taking turns at
// every datagram cost a hand-off each, which is most of a loopback round trip. A caller that
// stops polling delays the next arrival by at most this much.
constexpr int64_t kCallerPollMicroseconds = 1'000;
constexpr int64_t kLingerMicroseconds = 3'000'000;
constexpr int64_t kRateWindowMicroseconds = 1'000'000;
constexpr enet_uint32 kPeerTimeoutMinimumMs = 5000;
constexpr enet_uint32 kPeerTimeoutMaximumMs = 10000;
constexpr size_t kMaxWirePacketBytes = kMaxReliableMessageBytes + kSealOverheadBytes;
constexpr size_t kCloseHeadBytes = 4;

static_assert(kMaxUnreliableMessageBytes + kSealOverheadBytes + 32 <= ENET_HOST_DEFAULT_MTU,
              "an unreliable frame must fit one datagram: ENet sends larger ones reliably");

enum class Phase {
    EnetConnecting,       // ours: waiting for ENet's connect
    AwaitingServerHello,  // ours: hello sent, waiting for the server's proof
    AwaitingClientHello,  // accepted: waiting for the client's hello
    Open,
    Ended,
};

struct Traffic {
    uint64_t packetsIn = 0;
    uint64_t bytesIn = 0;
    uint64_t packetsOut = 0;
    uint64_t bytesOut = 0;
    uint64_t framesAccepted = 0;
    uint64_t highestCounter = 0;
};

struct Listener;

// One ENet host: a listener's, or the own host of a connection we opened.
struct Host {
    ENetHost* enet = nullptr;
    Listener* listener = nullptr;  // null for a connection's own host
    // Until then the caller polls this host itself (see kCallerPollMicroseconds). Shared with
    // the service thread's list of sockets, which reads it without the lock and may outlive the
    // host by a moment.
    std::shared_ptr<std::atomic<int64_t>> callerPollingUntil =
        std::make_shared<std::atomic<int64_t>>(0);
};

// A connection's keys live on guarded pages that core dumps leave out (libsodium's guarded
// allocation): with them, whoever recorded the traffic could read the session, the login
// result's passkey among it. Where the system refuses such pages the keys take ordinary memory,
// wiped all the same.
struct GuardedKeys {
    struct Keys {
        ClientHandshake handshake;
        SessionKeys session;
    };
    Keys* keys = nullptr;
    bool guarded = true;

    GuardedKeys() {
        void* memory = sodium_malloc(sizeof(Keys));
        if (memory == nullptr) {
            memory = ::operator new(sizeof(Keys));
            guarded = false;
        }
        keys = new (memory) Keys();
    }
    GuardedKeys(const GuardedKeys&) = delete;
    GuardedKeys& operator=(const GuardedKeys&) = delete;
    ~GuardedKeys() {
        wipeKeys(&keys->session);
        wipeHandshake(&keys->handshake);
        keys->~Keys();
        if (guarded) {
            sodium_free(keys);
        } else {
            sodium_memzero(keys, sizeof(Keys));
            ::operator delete(keys);
        }
    }
};

struct Connection {
    ConnectionHandle handle = kInvalidConnection;
    ListenSocketHandle listenSocket = kInvalidListenSocket;
    Host own;              // connections we open have a host of their own
    Host* host = nullptr;  // own, or the listener's; fixed for the connection's life
    ENetPeer* peer = nullptr;
    Phase phase = Phase::EnetConnecting;
    ConnectionState state = ConnectionState::Connecting;
    bool announced = false;  // the application knows the handle
    bool detached = false;   // the application closed it; kept until ENet lets go of the peer
    int64_t deadline = 0;    // handshake deadline, or the end of the linger
    StatusCallback callback = nullptr;
    void* user = nullptr;
    IpAddress remote;
    GuardedKeys guardedKeys;
    ClientHandshake& handshake = guardedKeys.keys->handshake;
    SessionKeys& keys = guardedKeys.keys->session;
    std::deque<Message> inbox;
    uint64_t inboxBytes = 0;
    // inbox.size(), for a receive that finds nothing without taking the lock.
    std::atomic<uint32_t> queued{0};
    // Open with a peer: what a send checks without the lock. A send that passes just before the
    // connection ends is dropped with it, as it would be had it gone out a moment earlier.
    std::atomic<bool> sendable{false};
    int64_t nextReceivedNumber = 1;
    int64_t nextSentNumber = 1;
    Traffic traffic;
    Traffic windowStart;
    int64_t windowStartTime = 0;
    float inPacketsPerSecond = 0.0f;
    float inBytesPerSecond = 0.0f;
    float outPacketsPerSecond = 0.0f;
    float outBytesPerSecond = 0.0f;
    float qualityLocal = -1.0f;
    uint64_t droppedFrames = 0;
    int32_t endReason = kEndInvalid;
    char endText[kMaxEndTextBytes + 1] = {};

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // The keys wipe themselves with guardedKeys; unread messages as they go.
    ~Connection() = default;
};

struct Listener {
    ListenSocketHandle handle = kInvalidListenSocket;
    Host host;
    KeyPair key;
    StatusCallback callback = nullptr;
    void* user = nullptr;
    uint16_t port = 0;
    int64_t helloTimeout = kHelloTimeoutMicroseconds;
    uint32_t maxPendingHellosPerAddress = kMaxPendingHellosPerAddress;

    Listener() = default;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    ~Listener() { sodium_memzero(&key, sizeof(key)); }
};

struct PendingSend {
    Connection* connection = nullptr;
    ENetPacket* packet = nullptr;
    bool reliable = false;
};

// A host's socket as the service thread waits on it.
struct WatchedHost {
    int socket = -1;
    std::shared_ptr<std::atomic<int64_t>> callerPollingUntil;
};

struct QueuedStatus {
    ConnectionStatusChange change;
    StatusCallback callback = nullptr;
    void* user = nullptr;
};

}  // namespace

struct Sockets {
    std::mutex mutex;
    std::thread service;
    std::atomic<bool> stopping{false};
    int wakeFd = -1;
    uint32_t nextHandle = 1;
    std::map<ConnectionHandle, std::unique_ptr<Connection>> connections;
    std::map<ListenSocketHandle, std::unique_ptr<Listener>> listeners;
    std::vector<QueuedStatus> statusQueue;
    std::atomic<bool> statusQueued{false};  // statusQueue is not empty
    OutboundTap tap = nullptr;
    void* tapUser = nullptr;
    std::atomic<bool> tapped{false};  // tap is set: sends reach it before they return
    std::atomic<bool> held{false};    // set by tests: nothing is taken off the wire meanwhile
    IpAddress localAddress;           // set by tests: where connections we open send from
    std::vector<Host*> serviceScratch;
    // Bumped under the lock whenever a host comes or goes.
    uint64_t hostsGeneration = 0;
    // The service thread's own: its last pass over every host, and the hosts' sockets as of
    // watchedGeneration, so that it can tell without the lock whether a wake-up brought work.
    int64_t lastTick = 0;
    std::vector<WatchedHost> watched;
    uint64_t watchedGeneration = UINT64_MAX;
    // Sealed frames the caller could not hand to ENet at once because the service thread held
    // the lock; whoever holds it next sends them, in order.
    std::mutex pendingMutex;
    std::vector<PendingSend> pending;
    std::vector<PendingSend> draining;  // under the lock
    // The caller's sealed frames that ENet has let go of, to be freed on the caller's thread
    // (see callerPacket).
    std::mutex releasedMutex;
    std::vector<uint8_t*> released;
    std::atomic<bool> anyReleased{false};
    // The connections the caller has looked up, for calls that need no lock. Only the caller's
    // calls touch it; the service thread never destroys a connection the caller can see (only
    // detached ones, which the caller has dropped from here), so the pointers stay valid.
    std::unordered_map<ConnectionHandle, Connection*> callerView;
};

namespace {

int64_t nowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void wake(Sockets* sockets) {
    uint64_t one = 1;
    ssize_t written = write(sockets->wakeFd, &one, sizeof(one));
    (void)written;  // a full counter already means "wake up"
}

uint32_t takeHandle(Sockets* sockets) {
    for (;;) {
        uint32_t handle = sockets->nextHandle++;
        if (handle == 0) continue;
        if (sockets->connections.count(handle) == 0 && sockets->listeners.count(handle) == 0) {
            return handle;
        }
    }
}

ENetAddress toEnetAddress(const IpAddress& address) {
    ENetAddress result;
    uint32_t v4 = ipv4Of(address);
    uint8_t bytes[4] = {static_cast<uint8_t>(v4 >> 24), static_cast<uint8_t>(v4 >> 16),
                        static_cast<uint8_t>(v4 >> 8), static_cast<uint8_t>(v4)};
    std::memcpy(&result.host, bytes, 4);  // ENet keeps the host in network byte order
    result.port = address.port;
    return result;
}

IpAddress fromEnetAddress(const ENetAddress& address) {
    uint8_t bytes[4];
    std::memcpy(bytes, &address.host, 4);
    uint32_t v4 = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) |
                  (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
    return ipv4Address(v4, address.port);
}

// Texts reach logs and screens: printable ASCII only, cut to the field.
void copyEndText(char* out, std::string_view text) {
    size_t length = std::min(text.size(), kMaxEndTextBytes);
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        out[i] = (c >= 32 && c <= 126) ? c : '?';
    }
    out[length] = '\0';
}

Connection* visibleConnection(Sockets* sockets, ConnectionHandle handle) {
    auto found = sockets->connections.find(handle);
    if (found == sockets->connections.end()) return nullptr;
    Connection* connection = found->second.get();
    if (!connection->announced || connection->detached) return nullptr;
    return connection;
}

// The connection behind a handle the caller may use, found without the lock once it was looked
// up before. Called only from the caller's calls.
Connection* callerConnection(Sockets* sockets, ConnectionHandle handle) {
    auto known = sockets->callerView.find(handle);
    if (known != sockets->callerView.end()) return known->second;
    std::lock_guard<std::mutex> lock(sockets->mutex);
    Connection* connection = visibleConnection(sockets, handle);
    if (connection != nullptr) sockets->callerView.emplace(handle, connection);
    return connection;
}

bool readable(int socket) {
    pollfd fd{socket, POLLIN, 0};
    return poll(&fd, 1, 0) > 0;
}

void queueStatus(Sockets* sockets, Connection* connection, ConnectionState oldState) {
    if (!connection->announced || connection->detached || connection->callback == nullptr) return;
    QueuedStatus queued;
    queued.change.connection = connection->handle;
    queued.change.listenSocket = connection->listenSocket;
    queued.change.oldState = oldState;
    queued.change.state = connection->state;
    queued.change.endReason = connection->endReason;
    std::memcpy(queued.change.endText, connection->endText, sizeof(queued.change.endText));
    queued.change.remote = connection->remote;
    queued.callback = connection->callback;
    queued.user = connection->user;
    sockets->statusQueue.push_back(queued);
    sockets->statusQueued.store(true, std::memory_order_release);
}

// Lets go of the ENet peer the way ENet wants: a peer that never connected is reset at once
// and produces no disconnect event, so it must be forgotten here.
void disconnectPeer(Connection* connection, enet_uint32 reason, bool linger) {
    ENetPeer* peer = connection->peer;
    if (peer == nullptr) return;
    if (linger) {
        enet_peer_disconnect_later(peer, reason);
    } else {
        enet_peer_disconnect(peer, reason);
    }
    enet_host_flush(peer->host);
    if (peer->state == ENET_PEER_STATE_DISCONNECTED) {
        peer->data = nullptr;
        connection->peer = nullptr;
        connection->sendable.store(false, std::memory_order_relaxed);
    }
}

// A connection the application never saw (a client that failed its hello) goes away quietly.
void detach(Connection* connection, int64_t now) {
    connection->detached = true;
    connection->sendable.store(false, std::memory_order_relaxed);
    connection->deadline = now + kLingerMicroseconds;
}

void endConnection(Sockets* sockets, Connection* connection, ConnectionState state, int32_t reason,
                   std::string_view text, bool tellPeer) {
    if (connection->phase == Phase::Ended) return;
    ConnectionState oldState = connection->state;
    connection->phase = Phase::Ended;
    connection->sendable.store(false, std::memory_order_relaxed);
    connection->state = state;
    connection->endReason = reason;
    copyEndText(connection->endText, text);
    wipeHandshake(&connection->handshake);
    if (tellPeer) disconnectPeer(connection, static_cast<enet_uint32>(reason), false);
    if (!connection->announced) {
        detach(connection, nowMicroseconds());
        return;
    }
    queueStatus(sockets, connection, oldState);
}

void endWithReason(Sockets* sockets, Connection* connection, ConnectionState state, int32_t reason,
                   bool tellPeer) {
    endConnection(sockets, connection, state, reason, endReasonText(reason), tellPeer);
}

// Hands a finished wire frame to ENet and pushes it out at once (the callers send without
// delay). Takes ownership of the packet.
bool sendPacket(Sockets* sockets, Connection* connection, bool reliable, ENetPacket* packet) {
    if (connection->peer == nullptr) {
        enet_packet_destroy(packet);
        return false;
    }
    if (sockets->tap != nullptr) {
        OutboundFrame frame;
        frame.connection = connection->handle;
        frame.reliable = reliable;
        frame.bytes.assign(packet->data, packet->data + packet->dataLength);
        sockets->tap(frame, sockets->tapUser);
        if (frame.drop) {
            enet_packet_destroy(packet);
            return true;
        }
        ENetPacket* replaced =
            enet_packet_create(frame.bytes.data(), frame.bytes.size(),
                               packet->flags & ~enet_uint32{ENET_PACKET_FLAG_NO_ALLOCATE});
        enet_packet_destroy(packet);
        if (replaced == nullptr) return false;
        packet = replaced;
    }
    const size_t size = packet->dataLength;
    if (enet_peer_send(connection->peer, reliable ? kReliableChannel : kUnreliableChannel,
                       packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    enet_host_flush(connection->peer->host);
    connection->traffic.packetsOut += 1;
    connection->traffic.bytesOut += size;
    return true;
}

ENetPacket* createPacket(size_t size, bool reliable) {
    return enet_packet_create(nullptr, size,
                              reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
}

void releaseCallerFrame(ENetPacket* packet) {
    auto* sockets = static_cast<Sockets*>(packet->userData);
    std::lock_guard<std::mutex> lock(sockets->releasedMutex);
    sockets->released.push_back(packet->data);
    sockets->anyReleased.store(true, std::memory_order_release);
}

// Frees, on the caller's thread, the frames ENet has let go of since the last call.
void freeReleasedFrames(Sockets* sockets) {
    if (!sockets->anyReleased.load(std::memory_order_acquire)) return;
    std::vector<uint8_t*> frames;
    {
        std::lock_guard<std::mutex> lock(sockets->releasedMutex);
        frames.swap(sockets->released);
        sockets->anyReleased.store(false, std::memory_order_relaxed);
    }
    for (uint8_t* frame : frames)
        std::free(frame);
    // Handed back for the next batch, so that freeing allocates nothing.
    frames.clear();
    std::lock_guard<std::mutex> lock(sockets->releasedMutex);
    if (sockets->released.empty()) sockets->released.swap(frames);
}

// A packet for a frame the caller seals. ENet lets go of a reliable frame on whichever thread
// takes its acknowledgement, usually the service thread, while the caller allocates the next
// ones: freed there, every frame of a stream would make the two threads take turns at the
// caller's heap. Its memory therefore goes back to the caller's thread to be freed.
ENetPacket* callerPacket(Sockets* sockets, size_t size, bool reliable) {
    freeReleasedFrames(sockets);
    auto* data = static_cast<uint8_t*>(std::malloc(std::max<size_t>(size, 1)));
    if (data == nullptr) return nullptr;
    ENetPacket* packet =
        enet_packet_create(data, size,
                           (reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED) |
                               ENET_PACKET_FLAG_NO_ALLOCATE);
    if (packet == nullptr) {
        std::free(data);
        return nullptr;
    }
    packet->userData = sockets;
    packet->freeCallback = releaseCallerFrame;
    return packet;
}

int sendSealed(Sockets* sockets, Connection* connection, FrameKind kind,
               std::span<const uint8_t> plain) {
    const bool reliable = kind != FrameKind::Unreliable;
    ENetPacket* packet = createPacket(plain.size() + kSealOverheadBytes, reliable);
    if (packet == nullptr) return kResultLimitExceeded;
    if (!sealFrame(&connection->keys, kind, plain, {packet->data, packet->dataLength})) {
        enet_packet_destroy(packet);
        return kResultLimitExceeded;
    }
    return sendPacket(sockets, connection, reliable, packet) ? kResultOk : kResultInvalidState;
}

bool sendPlain(Sockets* sockets, Connection* connection, std::span<const uint8_t> bytes) {
    ENetPacket* packet = createPacket(bytes.size(), true);
    if (packet == nullptr) return false;
    std::memcpy(packet->data, bytes.data(), bytes.size());
    return sendPacket(sockets, connection, true, packet);
}

// Called with the lock held. The connections are still there: only the caller queues, and it
// drains before any call that could let a connection go.
void drainPending(Sockets* sockets) {
    {
        std::lock_guard<std::mutex> lock(sockets->pendingMutex);
        if (sockets->pending.empty()) return;
        sockets->draining.swap(sockets->pending);
    }
    for (const PendingSend& send : sockets->draining) {
        Connection* connection = send.connection;
        if (connection->phase == Phase::Open && connection->peer != nullptr) {
            sendPacket(sockets, connection, send.reliable, send.packet);
        } else {
            enet_packet_destroy(send.packet);
        }
    }
    sockets->draining.clear();
}

bool hasPending(Sockets* sockets) {
    std::lock_guard<std::mutex> lock(sockets->pendingMutex);
    return !sockets->pending.empty();
}

uint32_t readU32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint64_t frameCounter(std::span<const uint8_t> frame) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= uint64_t{frame[1 + i]} << (8 * i);
    return value;
}

void deliver(Sockets* sockets, Connection* connection, std::vector<uint8_t>&& plain,
             bool reliable) {
    const uint64_t size = plain.size();
    if (connection->inboxBytes + size > kMaxQueuedReceiveBytes ||
        connection->inbox.size() >= kMaxQueuedReceiveMessages) {
        connection->droppedFrames += 1;
        wipeBytes(plain);
        // A reliable message cannot be dropped without breaking the stream's promise.
        if (reliable) {
            endWithReason(sockets, connection, ConnectionState::ProblemDetectedLocally,
                          kEndMiscReceiveQueueFull, true);
        }
        return;
    }
    Message message;
    message.data = std::move(plain);
    message.connection = connection->handle;
    message.reliable = reliable;
    message.messageNumber = connection->nextReceivedNumber++;
    connection->inbox.push_back(std::move(message));
    connection->inboxBytes += size;
    connection->queued.store(static_cast<uint32_t>(connection->inbox.size()),
                             std::memory_order_release);
}

void onClientHello(Sockets* sockets, Connection* connection, uint8_t channel,
                   std::span<const uint8_t> frame) {
    auto listener = sockets->listeners.find(connection->listenSocket);
    if (listener == sockets->listeners.end() || channel != kReliableChannel) {
        endWithReason(sockets, connection, ConnectionState::ProblemDetectedLocally,
                      kEndRemoteProtocolViolation, true);
        return;
    }
    std::array<uint8_t, kServerHelloBytes> reply;
    HandshakeResult result =
        answerClientHello(listener->second->key, frame, &connection->keys, &reply);
    if (result != HandshakeResult::Ok) {
        int32_t reason = result == HandshakeResult::BadVersion  ? kEndRemoteBadProtocolVersion
                         : result == HandshakeResult::Malformed ? kEndRemoteProtocolViolation
                                                                : kEndRemoteBadCrypt;
        endWithReason(sockets, connection, ConnectionState::ProblemDetectedLocally, reason, true);
        return;
    }
    if (!sendPlain(sockets, connection, reply)) {
        endWithReason(sockets, connection, ConnectionState::ProblemDetectedLocally,
                      kEndMiscInternalError, true);
        return;
    }
    connection->phase = Phase::Open;
    connection->sendable.store(true, std::memory_order_release);
    connection->state = ConnectionState::Connected;
    connection->announced = true;
    queueStatus(sockets, connection, ConnectionState::Connecting);
}

void onServerHello(Sockets* sockets, Connection* connection, uint8_t channel,
                   std::span<const uint8_t> frame) {
    // Unreliable frames the server sent right after its proof may overtake it: they are lost,
    // as unreliable messages may be.
    if (channel != kReliableChannel) return;
    HandshakeResult result =
        finishClientHandshake(&connection->handshake, frame, &connection->keys);
    if (result == HandshakeResult::Malformed) {
        endWithReason(sockets, connection, ConnectionState::ProblemDetectedLocally,
                      kEndRemoteProtocolViolation, true);
        return;
    }
    if (result != HandshakeResult::Ok) {
        endWithReason(sockets, connection, ConnectionState::ProblemDetectedLocally,
                      kEndRemoteBadCert, true);
        return;
    }
    connection->phase = Phase::Open;
    connection->sendable.store(true, std::memory_order_release);
    connection->state = ConnectionState::Connected;
    queueStatus(sockets, connection, ConnectionState::Connecting);
}

void onSealedFrame(Sockets* sockets, Connection* connection, uint8_t channel,
                   std::span<const uint8_t> frame) {
    const bool onUnreliable = channel == kUnreliableChannel;
    const bool unreliableKind = frame[0] == static_cast<uint8_t>(FrameKind::Unreliable);
    std::vector<uint8_t> plain;
    FrameKind kind = FrameKind::Reliable;
    OpenResult result = onUnreliable == unreliableKind
                            ? openFrame(&connection->keys, frame, &kind, &plain)
                            : OpenResult::Malformed;
    if (result != OpenResult::Ok) {
        connection->droppedFrames += 1;
        // Anyone on the path can spoil an unreliable datagram; dropping it is all it costs.
        // A spoilt reliable frame has already been acknowledged, so the stream has a hole.
        if (!onUnreliable) {
            endWithReason(sockets, connection, ConnectionState::ProblemDetectedLocally,
                          kEndRemoteBadCrypt, true);
        }
        return;
    }
    connection->traffic.framesAccepted += 1;
    connection->traffic.highestCounter =
        std::max(connection->traffic.highestCounter, frameCounter(frame));
    if (kind == FrameKind::Close) {
        int32_t reason = kEndAppGeneric;
        std::string_view text = endReasonText(kEndAppGeneric);
        if (plain.size() >= kCloseHeadBytes) {
            int32_t sent = static_cast<int32_t>(readU32(plain.data()));
            if (isKnownEndReason(sent)) reason = sent;
            std::string_view sentText(reinterpret_cast<const char*>(plain.data()) + kCloseHeadBytes,
                                      plain.size() - kCloseHeadBytes);
            sentText = sentText.substr(0, sentText.find('\0'));
            text = sentText.empty() ? endReasonText(reason) : sentText;
        }
        endConnection(sockets, connection, ConnectionState::ClosedByPeer, reason, text, false);
        wipeBytes(plain);
        return;
    }
    deliver(sockets, connection, std::move(plain), kind == FrameKind::Reliable);
}

void onFrame(Sockets* sockets, Connection* connection, uint8_t channel,
             std::span<const uint8_t> frame) {
    if (connection->detached || connection->phase == Phase::Ended) return;
    connection->traffic.packetsIn += 1;
    connection->traffic.bytesIn += frame.size();
    if (frame.empty()) {
        if (channel == kUnreliableChannel) return;
        endWithReason(sockets, connection, ConnectionState::ProblemDetectedLocally,
                      kEndRemoteProtocolViolation, true);
        return;
    }
    switch (connection->phase) {
        case Phase::AwaitingClientHello:
            onClientHello(sockets, connection, channel, frame);
            break;
        case Phase::AwaitingServerHello:
            onServerHello(sockets, connection, channel, frame);
            break;
        case Phase::Open:
            onSealedFrame(sockets, connection, channel, frame);
            break;
        case Phase::EnetConnecting:
        case Phase::Ended:
            break;
    }
}

// ENet's packet throttle discards unreliable frames at random whenever one round trip runs
// long, so a busy moment on either machine would thin out the flight-input stream while the
// link itself loses nothing. The throttle is kept wide open: a frame is lost only on the way.
void keepThrottleOpen(ENetPeer* peer) {
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                 ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
}

void onConnected(Sockets* sockets, Connection* connection) {
    if (connection->detached || connection->phase != Phase::EnetConnecting) return;
    std::array<uint8_t, kClientHelloBytes> hello;
    if (!startClientHandshake(connection->handshake.serverPublicKey, &connection->handshake,
                              &hello) ||
        !sendPlain(sockets, connection, hello)) {
        endWithReason(sockets, connection, ConnectionState::ProblemDetectedLocally,
                      kEndMiscInternalError, true);
        return;
    }
    // Not before now: ENet refuses a connection whose throttle changed while it was verified.
    keepThrottleOpen(connection->peer);
    connection->phase = Phase::AwaitingServerHello;
}

// The listener's peers from this address that have not said hello yet; the port does not count,
// since a sender picks ports at will.
uint32_t pendingHellosFrom(Sockets* sockets, const Listener* listener, const IpAddress& remote) {
    uint32_t count = 0;
    for (const auto& [handle, connection] : sockets->connections) {
        if (connection->listenSocket == listener->handle && !connection->detached &&
            connection->phase == Phase::AwaitingClientHello &&
            ipv4Of(connection->remote) == ipv4Of(remote)) {
            ++count;
        }
    }
    return count;
}

void onIncomingPeer(Sockets* sockets, Listener* listener, ENetPeer* peer) {
    const IpAddress remote = fromEnetAddress(peer->address);
    const bool refused =
        pendingHellosFrom(sockets, listener, remote) >= listener->maxPendingHellosPerAddress;
    auto connection = std::make_unique<Connection>();
    connection->handle = takeHandle(sockets);
    connection->listenSocket = listener->handle;
    connection->host = &listener->host;
    connection->peer = peer;
    connection->phase = Phase::AwaitingClientHello;
    connection->deadline = nowMicroseconds() + listener->helloTimeout;
    connection->callback = listener->callback;
    connection->user = listener->user;
    connection->remote = remote;
    connection->windowStartTime = nowMicroseconds();
    enet_peer_timeout(peer, 0, kPeerTimeoutMinimumMs, kPeerTimeoutMaximumMs);
    keepThrottleOpen(peer);
    peer->data = connection.get();
    Connection* raw = connection.get();
    sockets->connections.emplace(raw->handle, std::move(connection));
    // Told why and let go at once; never announced, like any peer that fails its hello.
    if (refused) {
        endWithReason(sockets, raw, ConnectionState::ProblemDetectedLocally,
                      kEndMiscTooManyHandshakes, true);
    }
}

void onPeerGone(Sockets* sockets, Connection* connection, enet_uint32 data) {
    connection->peer = nullptr;
    connection->sendable.store(false, std::memory_order_relaxed);
    if (connection->detached || connection->phase == Phase::Ended) return;
    const int32_t reason = static_cast<int32_t>(data);
    if (data != 0 && isKnownEndReason(reason)) {
        endWithReason(sockets, connection, ConnectionState::ClosedByPeer, reason, false);
    } else if (data != 0) {
        endWithReason(sockets, connection, ConnectionState::ClosedByPeer, kEndAppGeneric, false);
    } else if (connection->phase == Phase::Open) {
        endWithReason(sockets, connection, ConnectionState::ProblemDetectedLocally,
                      kEndRemoteTimeout, false);
    } else {
        endWithReason(sockets, connection, ConnectionState::ProblemDetectedLocally, kEndMiscTimeout,
                      false);
    }
}

void serviceHost(Sockets* sockets, Host* host) {
    if (host->enet == nullptr) return;
    Listener* listener = host->listener;
    ENetEvent event;
    // One pass over the socket; what it brought is then dispatched without asking the socket
    // again.
    for (int got = enet_host_service(host->enet, &event, 0); got > 0;
         got = enet_host_check_events(host->enet, &event)) {
        Connection* connection = static_cast<Connection*>(event.peer->data);
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (listener != nullptr && connection == nullptr) {
                    onIncomingPeer(sockets, listener, event.peer);
                } else if (connection != nullptr) {
                    onConnected(sockets, connection);
                } else {
                    // Someone connected to the port of a connection we opened.
                    enet_peer_disconnect_now(event.peer, kEndRemoteProtocolViolation);
                }
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                if (connection != nullptr) {
                    onFrame(sockets, connection, event.channelID,
                            {event.packet->data, event.packet->dataLength});
                }
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                event.peer->data = nullptr;
                if (connection != nullptr) onPeerGone(sockets, connection, event.data);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
}

void updateRates(Connection* connection, int64_t now) {
    const int64_t elapsed = now - connection->windowStartTime;
    if (elapsed < kRateWindowMicroseconds) return;
    const Traffic& a = connection->windowStart;
    const Traffic& b = connection->traffic;
    const float seconds = static_cast<float>(elapsed) / 1e6f;
    connection->inPacketsPerSecond = static_cast<float>(b.packetsIn - a.packetsIn) / seconds;
    connection->inBytesPerSecond = static_cast<float>(b.bytesIn - a.bytesIn) / seconds;
    connection->outPacketsPerSecond = static_cast<float>(b.packetsOut - a.packetsOut) / seconds;
    connection->outBytesPerSecond = static_cast<float>(b.bytesOut - a.bytesOut) / seconds;
    // Every frame of the peer takes the next counter, so counters skipped over are frames lost
    // on the way (only unreliable ones can be).
    const uint64_t span = b.highestCounter - a.highestCounter;
    if (span > 0) {
        const uint64_t accepted = b.framesAccepted - a.framesAccepted;
        connection->qualityLocal =
            std::min(1.0f, static_cast<float>(accepted) / static_cast<float>(span));
    }
    connection->windowStart = b;
    connection->windowStartTime = now;
}

void destroyConnection(Connection* connection) {
    if (connection->peer != nullptr) {
        connection->peer->data = nullptr;
        enet_peer_reset(connection->peer);
        connection->peer = nullptr;
    }
    if (connection->own.enet != nullptr) {
        enet_host_destroy(connection->own.enet);
        connection->own.enet = nullptr;
    }
}

void housekeeping(Sockets* sockets) {
    const int64_t now = nowMicroseconds();
    for (auto it = sockets->connections.begin(); it != sockets->connections.end();) {
        Connection* connection = it->second.get();
        const bool handshaking = connection->phase == Phase::EnetConnecting ||
                                 connection->phase == Phase::AwaitingServerHello ||
                                 connection->phase == Phase::AwaitingClientHello;
        if (!connection->detached && handshaking && now > connection->deadline) {
            endWithReason(sockets, connection, ConnectionState::ProblemDetectedLocally,
                          kEndMiscTimeout, true);
        }
        if (connection->detached && (connection->peer == nullptr || now > connection->deadline)) {
            if (connection->own.enet != nullptr) sockets->hostsGeneration += 1;
            destroyConnection(connection);
            it = sockets->connections.erase(it);
            continue;
        }
        updateRates(connection, now);
        ++it;
    }
}

bool callerPolls(const Host& host, int64_t now) {
    return host.callerPollingUntil->load(std::memory_order_relaxed) > now;
}

// Hosts the caller polls are left to it, except on the tick that keeps ENet's timers running.
void serviceAll(Sockets* sockets, bool tick) {
    const int64_t now = nowMicroseconds();
    // Collected first: servicing may add connections.
    std::vector<Host*>& hosts = sockets->serviceScratch;
    hosts.clear();
    for (auto& [handle, listener] : sockets->listeners)
        hosts.push_back(&listener->host);
    for (auto& [handle, connection] : sockets->connections) {
        if (connection->own.enet != nullptr) hosts.push_back(&connection->own);
    }
    for (Host* host : hosts) {
        if (tick || !callerPolls(*host, now)) serviceHost(sockets, host);
    }
    housekeeping(sockets);
}

// Called with the lock held, after any pass that may have added or removed hosts.
void refreshWatched(Sockets* sockets) {
    if (sockets->watchedGeneration == sockets->hostsGeneration) return;
    sockets->watched.clear();
    auto watch = [&](const Host& host) {
        sockets->watched.push_back({host.enet->socket, host.callerPollingUntil});
    };
    for (auto& [handle, listener] : sockets->listeners)
        watch(listener->host);
    for (auto& [handle, connection] : sockets->connections) {
        if (connection->own.enet != nullptr) watch(connection->own);
    }
    sockets->watchedGeneration = sockets->hostsGeneration;
}

// The sockets to wait on and for how long (microseconds), without the lock: a host the caller
// polls stays out of the set until the caller stops, and the tick bounds the wait. A socket
// closed since the list was made ends the wait at once, and the pass that follows renews the list.
int64_t collectPollSet(Sockets* sockets, int64_t now, std::vector<pollfd>* fds) {
    fds->clear();
    fds->push_back({sockets->wakeFd, POLLIN, 0});
    // Sockets left unread while held would end every poll at once.
    if (sockets->held.load(std::memory_order_relaxed)) return kServiceTickMicroseconds;
    int64_t wait = std::max<int64_t>(sockets->lastTick + kServiceTickMicroseconds - now, 0);
    for (const WatchedHost& host : sockets->watched) {
        const int64_t until = host.callerPollingUntil->load(std::memory_order_relaxed);
        if (until > now) {
            wait = std::min(wait, until - now);
        } else {
            fds->push_back({host.socket, POLLIN, 0});
        }
    }
    return wait;
}

void serviceLoop(Sockets* sockets) {
    std::vector<pollfd> fds;
    {
        std::lock_guard<std::mutex> lock(sockets->mutex);
        refreshWatched(sockets);
    }
    while (!sockets->stopping.load(std::memory_order_acquire)) {
        const int64_t wait = collectPollSet(sockets, nowMicroseconds(), &fds);
        const timespec timeout{static_cast<time_t>(wait / 1'000'000),
                               static_cast<long>(wait % 1'000'000) * 1000};
        ppoll(fds.data(), fds.size(), &timeout, nullptr);
        bool work = false;
        for (const pollfd& fd : fds)
            work = work || fd.revents != 0;
        if (fds[0].revents & POLLIN) {
            uint64_t count = 0;
            ssize_t got = read(sockets->wakeFd, &count, sizeof(count));
            (void)got;
        }
        const int64_t now = nowMicroseconds();
        const bool tick = now - sockets->lastTick >= kServiceTickMicroseconds;
        // The wait also ends where a caller's polling window would; a caller still polling has
        // moved it on, and the thread goes back to waiting without touching the lock it uses.
        if (!work && !tick) continue;
        std::unique_lock<std::mutex> lock(sockets->mutex);
        drainPending(sockets);
        if (!sockets->held.load(std::memory_order_relaxed)) {
            if (tick) sockets->lastTick = now;
            serviceAll(sockets, tick);
        }
        refreshWatched(sockets);
        // A send that found the lock taken left its frame queued without waking anyone: the
        // holder sends it. Checked again after letting go, since the caller may have queued
        // just before.
        for (;;) {
            drainPending(sockets);
            lock.unlock();
            std::atomic_thread_fence(std::memory_order_seq_cst);
            if (!hasPending(sockets)) break;
            lock.lock();
        }
    }
}

std::vector<uint8_t> closePayload(int32_t reason, const char* text) {
    std::vector<uint8_t> payload(kCloseHeadBytes);
    const uint32_t value = static_cast<uint32_t>(reason);
    for (int i = 0; i < 4; ++i)
        payload[i] = static_cast<uint8_t>(value >> (8 * i));
    if (text != nullptr) {
        char cleaned[kMaxEndTextBytes + 1];
        copyEndText(cleaned, std::string_view(text, strnlen(text, kMaxEndTextBytes)));
        payload.insert(payload.end(), cleaned, cleaned + std::strlen(cleaned));
    }
    return payload;
}

}  // namespace

void wipeBytes(std::vector<uint8_t>& bytes) {
    // The bytes past the size are the buffer's too: a message that was cleared for reuse keeps
    // its last content there.
    bytes.resize(bytes.capacity());
    sodium_memzero(bytes.data(), bytes.size());
    bytes.clear();
}

Message& Message::operator=(Message&& other) noexcept {
    if (this != &other) {
        wipeBytes(data);
        data = std::move(other.data);
        connection = other.connection;
        reliable = other.reliable;
        messageNumber = other.messageNumber;
    }
    return *this;
}

Message& Message::operator=(const Message& other) {
    if (this != &other) {
        wipeBytes(data);
        data = other.data;
        connection = other.connection;
        reliable = other.reliable;
        messageNumber = other.messageNumber;
    }
    return *this;
}

Message::~Message() {
    wipeBytes(data);
}

Sockets* init(std::string* errorText) {
    auto fail = [&](const char* text) -> Sockets* {
        if (errorText != nullptr) *errorText = text;
        return nullptr;
    };
    if (sodium_init() < 0) return fail("libsodium could not be initialised");
    if (enet_initialize() != 0) return fail("ENet could not be initialised");
    auto sockets = std::make_unique<Sockets>();
    sockets->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (sockets->wakeFd < 0) return fail("the transport could not create its wake-up event");
    try {
        sockets->service = std::thread(serviceLoop, sockets.get());
    } catch (const std::system_error&) {
        close(sockets->wakeFd);
        return fail("the transport could not start its service thread");
    }
    return sockets.release();
}

void kill(Sockets* sockets) {
    if (sockets == nullptr) return;
    sockets->stopping.store(true, std::memory_order_release);
    wake(sockets);
    sockets->service.join();
    {
        std::lock_guard<std::mutex> lock(sockets->mutex);
        drainPending(sockets);
        for (auto& [handle, connection] : sockets->connections) {
            if (connection->peer != nullptr) {
                connection->peer->data = nullptr;
                enet_peer_disconnect_now(connection->peer, kEndMiscTransportShutdown);
                connection->peer = nullptr;
            }
            destroyConnection(connection.get());
        }
        sockets->connections.clear();
        for (auto& [handle, listener] : sockets->listeners)
            enet_host_destroy(listener->host.enet);
        sockets->listeners.clear();
        sockets->statusQueue.clear();
        sockets->callerView.clear();
    }
    freeReleasedFrames(sockets);
    close(sockets->wakeFd);
    delete sockets;
}

ConnectionHandle connectByIPAddress(Sockets* sockets, const IpAddress& address,
                                    const ConnectOptions& options) {
    if (sockets == nullptr || address.port == 0 || isUnspecified(address)) {
        return kInvalidConnection;
    }
    std::lock_guard<std::mutex> lock(sockets->mutex);
    auto connection = std::make_unique<Connection>();
    Connection* raw = connection.get();
    raw->handle = takeHandle(sockets);
    raw->host = &raw->own;
    raw->announced = true;
    raw->callback = options.onStatusChanged;
    raw->user = options.user;
    raw->remote = address;
    raw->handshake.serverPublicKey = options.serverPublicKey;
    raw->deadline = nowMicroseconds() + std::max<int64_t>(options.connectTimeoutMicroseconds, 0);
    raw->windowStartTime = nowMicroseconds();
    sockets->connections.emplace(raw->handle, std::move(connection));

    if (!isIpv4Mapped(address)) {
        endWithReason(sockets, raw, ConnectionState::ProblemDetectedLocally,
                      kEndLocalAddressUnsupported, false);
        return raw->handle;
    }
    if (sodium_is_zero(options.serverPublicKey.data(), options.serverPublicKey.size())) {
        endWithReason(sockets, raw, ConnectionState::ProblemDetectedLocally, kEndLocalNoServerKey,
                      false);
        return raw->handle;
    }
    const ENetAddress local = toEnetAddress(sockets->localAddress);
    raw->own.enet = enet_host_create(isUnspecified(sockets->localAddress) ? nullptr : &local, 1,
                                     kChannelCount, 0, 0);
    if (raw->own.enet == nullptr) {
        endWithReason(sockets, raw, ConnectionState::ProblemDetectedLocally, kEndLocalNetworkConfig,
                      false);
        return raw->handle;
    }
    raw->own.enet->maximumPacketSize = kMaxWirePacketBytes;
    sockets->hostsGeneration += 1;
    ENetAddress target = toEnetAddress(address);
    raw->peer = enet_host_connect(raw->own.enet, &target, kChannelCount, 0);
    if (raw->peer == nullptr) {
        endWithReason(sockets, raw, ConnectionState::ProblemDetectedLocally, kEndMiscInternalError,
                      false);
        return raw->handle;
    }
    raw->peer->data = raw;
    enet_peer_timeout(raw->peer, 0, kPeerTimeoutMinimumMs, kPeerTimeoutMaximumMs);
    enet_host_flush(raw->own.enet);
    wake(sockets);
    return raw->handle;
}

bool closeConnection(Sockets* sockets, ConnectionHandle handle, int32_t reason,
                     const char* debugText, bool linger) {
    if (sockets == nullptr) return false;
    std::lock_guard<std::mutex> lock(sockets->mutex);
    drainPending(sockets);
    Connection* connection = visibleConnection(sockets, handle);
    if (connection == nullptr) return false;
    const int32_t sentReason =
        (reason >= kEndAppGeneric && reason <= kEndAppExceptionMax) ? reason : kEndAppGeneric;
    if (connection->phase == Phase::Open && connection->peer != nullptr) {
        std::vector<uint8_t> payload = closePayload(sentReason, debugText);
        sendSealed(sockets, connection, FrameKind::Close, payload);
    }
    // ENet drops whatever it has not handed out yet when a disconnect arrives, so the close
    // frame would be lost behind an immediate disconnect. Messages already sent therefore go
    // out first either way; the linger deadline bounds how long that may take.
    (void)linger;
    disconnectPeer(connection, static_cast<enet_uint32>(sentReason), true);
    connection->inbox.clear();  // each message wipes its bytes
    connection->inboxBytes = 0;
    connection->queued.store(0, std::memory_order_relaxed);
    detach(connection, nowMicroseconds());
    sockets->callerView.erase(handle);
    wake(sockets);
    return true;
}

int sendMessageToConnection(Sockets* sockets, ConnectionHandle handle, const void* data,
                            uint32_t size, int flags, int64_t* messageNumber) {
    if (sockets == nullptr) return kResultInvalidParam;
    if (data == nullptr && size > 0) return kResultInvalidParam;
    Connection* connection = callerConnection(sockets, handle);
    if (connection == nullptr) return kResultNoConnection;
    const bool reliable = (flags & kSendReliable) != 0;
    if (size > (reliable ? kMaxReliableMessageBytes : kMaxUnreliableMessageBytes)) {
        return kResultLimitExceeded;
    }
    // The send side of the keys belongs to the caller's calls once the connection is open:
    // sealing needs no lock, and counters are taken in the order the frames are queued.
    if (!connection->sendable.load(std::memory_order_acquire)) return kResultInvalidState;
    uint64_t counter = 0;
    if (!takeSendCounter(&connection->keys, &counter)) return kResultLimitExceeded;
    ENetPacket* packet = callerPacket(sockets, size + kSealOverheadBytes, reliable);
    if (packet == nullptr) return kResultLimitExceeded;
    sealFrameWithCounter(
        connection->keys.sendKey, counter, reliable ? FrameKind::Reliable : FrameKind::Unreliable,
        {static_cast<const uint8_t*>(data), size}, {packet->data, packet->dataLength});
    {
        std::lock_guard<std::mutex> lock(sockets->pendingMutex);
        sockets->pending.push_back({connection, packet, reliable});
    }
    // Goes out now unless the service thread is busy with the instance; then it sends the frame
    // once it lets go (see serviceLoop), and the caller neither waits for it nor wakes it.
    std::unique_lock<std::mutex> lock(sockets->mutex, std::defer_lock);
    if (sockets->tapped.load(std::memory_order_relaxed)) {
        lock.lock();
    } else {
        // Pairs with the fence in serviceLoop: either this finds the lock free or the holder
        // finds the frame queued.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        lock.try_lock();
    }
    if (lock.owns_lock()) drainPending(sockets);
    if (messageNumber != nullptr) *messageNumber = connection->nextSentNumber;
    connection->nextSentNumber += 1;
    return kResultOk;
}

int receiveMessagesOnConnection(Sockets* sockets, ConnectionHandle handle, Message* out,
                                int maxMessages) {
    if (sockets == nullptr) return -1;
    Connection* connection = callerConnection(sockets, handle);
    if (connection == nullptr) return -1;
    if (out == nullptr || maxMessages <= 0) return 0;
    freeReleasedFrames(sockets);
    std::unique_lock<std::mutex> lock(sockets->mutex, std::defer_lock);
    if (connection->queued.load(std::memory_order_acquire) == 0) {
        // Whatever the socket holds is taken on this thread rather than handed to the service
        // thread and back. The socket is read at once, not asked first: a read that finds nothing
        // costs what asking would, and one that finds something saves the question. The lock is
        // only tried: a service thread holding it is taking the traffic itself, and the call then
        // waits for it only if the socket holds something.
        Host* host = connection->host;
        if (host->enet == nullptr) return 0;
        host->callerPollingUntil->store(nowMicroseconds() + kCallerPollMicroseconds,
                                        std::memory_order_relaxed);
        if (sockets->held.load(std::memory_order_relaxed)) return 0;
        if (!lock.try_lock()) {
            if (!readable(host->enet->socket)) return 0;
            lock.lock();
        }
        drainPending(sockets);
        if (!sockets->held.load(std::memory_order_relaxed)) serviceHost(sockets, host);
        // Servicing may have ended the connection, but it never removes it.
        if (connection->inbox.empty()) return 0;
    } else {
        lock.lock();
    }
    int count = 0;
    while (count < maxMessages && !connection->inbox.empty()) {
        connection->inboxBytes -= connection->inbox.front().data.size();
        out[count++] = std::move(connection->inbox.front());
        connection->inbox.pop_front();
    }
    connection->queued.store(static_cast<uint32_t>(connection->inbox.size()),
                             std::memory_order_relaxed);
    return count;
}

void runCallbacks(Sockets* sockets) {
    if (sockets == nullptr) return;
    // The caller runs this every frame: with nothing queued it does not wait for the lock.
    if (!sockets->statusQueued.load(std::memory_order_acquire)) return;
    std::vector<QueuedStatus> batch;
    {
        std::lock_guard<std::mutex> lock(sockets->mutex);
        batch.swap(sockets->statusQueue);
        sockets->statusQueued.store(false, std::memory_order_relaxed);
    }
    for (const QueuedStatus& queued : batch) {
        {
            // A callback earlier in the batch may have closed this connection.
            std::lock_guard<std::mutex> lock(sockets->mutex);
            if (visibleConnection(sockets, queued.change.connection) == nullptr) continue;
        }
        queued.callback(queued.change, queued.user);
    }
}

int getConnectionRealTimeStatus(Sockets* sockets, ConnectionHandle handle, RealTimeStatus* status) {
    if (sockets == nullptr || status == nullptr) return kResultInvalidParam;
    std::lock_guard<std::mutex> lock(sockets->mutex);
    Connection* connection = visibleConnection(sockets, handle);
    if (connection == nullptr) return kResultNoConnection;
    RealTimeStatus result;
    result.state = connection->state;
    result.inPacketsPerSecond = connection->inPacketsPerSecond;
    result.inBytesPerSecond = connection->inBytesPerSecond;
    result.outPacketsPerSecond = connection->outPacketsPerSecond;
    result.outBytesPerSecond = connection->outBytesPerSecond;
    result.connectionQualityLocal = connection->qualityLocal;
    const ENetPeer* peer = connection->peer;
    if (peer != nullptr && connection->phase == Phase::Open) {
        result.pingMs = static_cast<int32_t>(peer->roundTripTime);
        result.maxJitterMicroseconds = static_cast<int32_t>(
            std::min<uint64_t>(uint64_t{peer->roundTripTimeVariance} * 1000, INT32_MAX));
        result.connectionQualityRemote =
            1.0f - static_cast<float>(peer->packetLoss) / float{ENET_PEER_PACKET_LOSS_SCALE};
        // ENet sends at most a throttled window per round trip.
        const double window = static_cast<double>(peer->windowSize) * peer->packetThrottle /
                              double{ENET_PEER_PACKET_THROTTLE_SCALE};
        const double rate = window * 1000.0 / std::max<enet_uint32>(peer->roundTripTime, 1);
        result.sendRateBytesPerSecond = static_cast<int32_t>(std::min(rate, double{INT32_MAX}));
        uint64_t pendingReliable = 0;
        uint64_t pendingUnreliable = 0;
        auto& commands = const_cast<ENetList&>(peer->outgoingCommands);
        for (ENetListIterator it = enet_list_begin(&commands); it != enet_list_end(&commands);
             it = enet_list_next(it)) {
            const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(it);
            if (command->command.header.command & ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE) {
                pendingReliable += command->fragmentLength;
            } else {
                pendingUnreliable += command->fragmentLength;
            }
        }
        result.pendingReliableBytes =
            static_cast<int32_t>(std::min<uint64_t>(pendingReliable, INT32_MAX));
        result.pendingUnreliableBytes =
            static_cast<int32_t>(std::min<uint64_t>(pendingUnreliable, INT32_MAX));
        result.sentUnackedReliableBytes = static_cast<int32_t>(peer->reliableDataInTransit);
        if (result.sendRateBytesPerSecond > 0) {
            result.queueTimeMicroseconds =
                static_cast<int64_t>((pendingReliable + pendingUnreliable) * 1'000'000ull /
                                     static_cast<uint64_t>(result.sendRateBytesPerSecond));
        }
    }
    *status = result;
    return kResultOk;
}

ListenSocketHandle createListenSocket(Sockets* sockets, const IpAddress& localAddress,
                                      const ListenOptions& options) {
    if (sockets == nullptr || options.maxConnections == 0 ||
        options.maxPendingHellosPerAddress == 0) {
        return kInvalidListenSocket;
    }
    if (!isIpv4Mapped(localAddress) && !isUnspecified(localAddress)) return kInvalidListenSocket;
    Key derived;
    if (!publicKeyOf(options.serverKey.secretKey, &derived) ||
        sodium_memcmp(derived.data(), options.serverKey.publicKey.data(), derived.size()) != 0) {
        return kInvalidListenSocket;  // a key pair that does not match could never prove itself
    }
    std::lock_guard<std::mutex> lock(sockets->mutex);
    ENetAddress bindAddress = toEnetAddress(localAddress);
    ENetHost* host = enet_host_create(
        &bindAddress, std::min<uint32_t>(options.maxConnections, 4095), kChannelCount, 0, 0);
    if (host == nullptr) return kInvalidListenSocket;
    host->maximumPacketSize = kMaxWirePacketBytes;
    host->duplicatePeers = kMaxPeersPerAddress;
    ENetAddress bound;
    if (enet_socket_get_address(host->socket, &bound) != 0) {
        enet_host_destroy(host);
        return kInvalidListenSocket;
    }
    auto listener = std::make_unique<Listener>();
    listener->handle = takeHandle(sockets);
    listener->host.enet = host;
    listener->host.listener = listener.get();
    listener->key = options.serverKey;
    listener->callback = options.onStatusChanged;
    listener->user = options.user;
    listener->port = bound.port;
    listener->helloTimeout = std::max<int64_t>(options.helloTimeoutMicroseconds, 0);
    listener->maxPendingHellosPerAddress = options.maxPendingHellosPerAddress;
    ListenSocketHandle handle = listener->handle;
    sockets->listeners.emplace(handle, std::move(listener));
    sockets->hostsGeneration += 1;
    wake(sockets);
    return handle;
}

uint16_t listenSocketPort(Sockets* sockets, ListenSocketHandle handle) {
    if (sockets == nullptr) return 0;
    std::lock_guard<std::mutex> lock(sockets->mutex);
    auto found = sockets->listeners.find(handle);
    return found == sockets->listeners.end() ? 0 : found->second->port;
}

bool closeListenSocket(Sockets* sockets, ListenSocketHandle handle) {
    if (sockets == nullptr) return false;
    std::lock_guard<std::mutex> lock(sockets->mutex);
    drainPending(sockets);
    auto found = sockets->listeners.find(handle);
    if (found == sockets->listeners.end()) return false;
    for (auto it = sockets->connections.begin(); it != sockets->connections.end();) {
        Connection* connection = it->second.get();
        if (connection->listenSocket != handle) {
            ++it;
            continue;
        }
        if (connection->peer != nullptr) {
            connection->peer->data = nullptr;
            enet_peer_disconnect_now(connection->peer, kEndMiscListenSocketClosed);
            connection->peer = nullptr;
        }
        sockets->callerView.erase(connection->handle);
        it = sockets->connections.erase(it);
    }
    enet_host_destroy(found->second->host.enet);
    sockets->listeners.erase(found);
    sockets->hostsGeneration += 1;
    wake(sockets);
    return true;
}

int64_t localTimestamp() {
    return nowMicroseconds();
}

void setOutboundTap(Sockets* sockets, OutboundTap tap, void* user) {
    std::lock_guard<std::mutex> lock(sockets->mutex);
    sockets->tap = tap;
    sockets->tapUser = user;
    sockets->tapped.store(tap != nullptr, std::memory_order_relaxed);
}

void holdService(Sockets* sockets, bool held) {
    {
        std::lock_guard<std::mutex> lock(sockets->mutex);
        sockets->held.store(held, std::memory_order_relaxed);
    }
    wake(sockets);
}

int injectFrame(Sockets* sockets, ConnectionHandle handle, bool reliable, const void* data,
                size_t size) {
    std::lock_guard<std::mutex> lock(sockets->mutex);
    drainPending(sockets);
    Connection* connection = visibleConnection(sockets, handle);
    if (connection == nullptr) return kResultNoConnection;
    ENetPacket* packet = createPacket(size, reliable);
    if (packet == nullptr) return kResultLimitExceeded;
    if (size > 0) std::memcpy(packet->data, data, size);
    return sendPacket(sockets, connection, reliable, packet) ? kResultOk : kResultInvalidState;
}

void setLocalAddress(Sockets* sockets, const IpAddress& local) {
    std::lock_guard<std::mutex> lock(sockets->mutex);
    sockets->localAddress = local;
}

bool sendRawDatagram(const IpAddress& to, const void* data, size_t size) {
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL) return false;
    ENetAddress address = toEnetAddress(to);
    ENetBuffer buffer;
    buffer.data = const_cast<void*>(data);
    buffer.dataLength = size;
    const int sent = enet_socket_send(socket, &address, &buffer, 1);
    enet_socket_destroy(socket);
    return sent >= 0;
}

}  // namespace halcyra::transport
