#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/transport/end_reasons.h"
#include "platform/transport/ip_address.h"
#include "platform/transport/secure_session.h"

// The game's message transport: reliable-ordered and unreliable messages over UDP (ENet),
// encrypted, with the server authenticated by its static X25519 key. Calls keep the shape of the
// networking library the game was written against: integer handles, status changes delivered
// only from runCallbacks on the caller's thread, send results of 1 or a negative value.
//
// One Sockets instance runs one service thread that keeps every connection alive (resends,
// pings, time-outs, acknowledgements) between the caller's calls; all other functions may be
// called from one caller thread at a time. A caller that polls a connection takes its traffic
// on its own thread, and sends are sealed there, so a busy caller rarely waits for the service
// thread nor it for the caller.
namespace halcyra::transport {

using ConnectionHandle = uint32_t;
using ListenSocketHandle = uint32_t;
inline constexpr ConnectionHandle kInvalidConnection = 0;
inline constexpr ListenSocketHandle kInvalidListenSocket = 0;

enum class ConnectionState : int32_t {
    None = 0,
    Connecting = 1,
    Connected = 3,
    ClosedByPeer = 4,
    ProblemDetectedLocally = 5,
};

// Send flags: reliable decides the channel; the others are accepted for the callers' sake and
// change nothing, since every send goes out at once.
inline constexpr int kSendUnreliable = 0;
inline constexpr int kSendNoNagle = 1;
inline constexpr int kSendNoDelay = 4;
inline constexpr int kSendReliable = 8;

// Results: 1 on success, a negative value on every failure.
inline constexpr int kResultOk = 1;
inline constexpr int kResultNoConnection = -3;
inline constexpr int kResultInvalidParam = -8;
inline constexpr int kResultInvalidState = -11;
inline constexpr int kResultLimitExceeded = -25;

// An unreliable message must fit one datagram; a reliable one may be large.
inline constexpr uint32_t kMaxUnreliableMessageBytes = 1200;
inline constexpr uint32_t kMaxReliableMessageBytes = 16u << 20;
// Unread messages a connection may hold before unreliable ones are dropped and a reliable one
// ends the connection.
inline constexpr uint64_t kMaxQueuedReceiveBytes = 96ull << 20;
inline constexpr uint32_t kMaxQueuedReceiveMessages = 1u << 18;
inline constexpr int64_t kConnectTimeoutMicroseconds = 10'000'000;
inline constexpr int64_t kHelloTimeoutMicroseconds = 5'000'000;
inline constexpr uint32_t kMaxPeersPerAddress = 16;
inline constexpr uint32_t kMaxPendingHellosPerAddress = 4;

struct ConnectionStatusChange {
    ConnectionHandle connection = kInvalidConnection;
    ListenSocketHandle listenSocket = kInvalidListenSocket;  // 0 for connections we opened
    ConnectionState oldState = ConnectionState::None;
    ConnectionState state = ConnectionState::None;
    int32_t endReason = kEndInvalid;
    char endText[kMaxEndTextBytes + 1] = {};  // printable ASCII, NUL-terminated
    IpAddress remote;
};

using StatusCallback = void (*)(const ConnectionStatusChange& change, void* user);

struct ConnectOptions {
    StatusCallback onStatusChanged = nullptr;
    void* user = nullptr;
    Key serverPublicKey{};  // the only server the connection accepts
    // Until the server has proved itself; then ENet's own time-outs watch the link.
    int64_t connectTimeoutMicroseconds = kConnectTimeoutMicroseconds;
};

struct ListenOptions {
    StatusCallback onStatusChanged = nullptr;
    void* user = nullptr;
    KeyPair serverKey;  // copied; the transport wipes its copy when the socket closes
    uint32_t maxConnections = 64;
    // A peer that has not sent its hello by then is dropped, so silent peers cannot hold slots.
    int64_t helloTimeoutMicroseconds = kHelloTimeoutMicroseconds;
    // Peers of one address that may wait for their hello at once; more are refused at once (a
    // client says hello as soon as it is connected). Without the cap a few addresses could hold
    // every slot with silent peers, kMaxPeersPerAddress each, and lock everyone else out.
    uint32_t maxPendingHellosPerAddress = kMaxPendingHellosPerAddress;
};

// Overwrites every byte a buffer holds, up to its capacity, and leaves it empty with its
// capacity kept: what a received message carried may be a secret.
void wipeBytes(std::vector<uint8_t>& bytes);

// A received message, in the clear. A message may carry a secret (a login result carries a
// device passkey), so its bytes are wiped whenever it lets go of them: when it is destroyed and
// when another message or copy is assigned over it. A buffer moved out of it is the taker's to
// wipe.
struct Message {
    std::vector<uint8_t> data;
    ConnectionHandle connection = kInvalidConnection;
    bool reliable = false;
    int64_t messageNumber = 0;  // order of arrival on the connection, from 1

    Message() = default;
    Message(Message&& other) noexcept = default;
    Message(const Message& other) = default;
    Message& operator=(Message&& other) noexcept;
    Message& operator=(const Message& other);
    ~Message();
};

struct RealTimeStatus {
    ConnectionState state = ConnectionState::None;
    int32_t pingMs = -1;
    float connectionQualityLocal = -1.0f;   // share of the peer's messages that reached us
    float connectionQualityRemote = -1.0f;  // share of our reliable packets the peer got
    float outPacketsPerSecond = 0.0f;
    float outBytesPerSecond = 0.0f;
    float inPacketsPerSecond = 0.0f;
    float inBytesPerSecond = 0.0f;
    int32_t sendRateBytesPerSecond = 0;
    int32_t pendingUnreliableBytes = 0;
    int32_t pendingReliableBytes = 0;
    int32_t sentUnackedReliableBytes = 0;
    int64_t queueTimeMicroseconds = 0;
    int32_t maxJitterMicroseconds = -1;
};

struct Sockets;

// sodium_init, ENet and the service thread. Null with a reason in errorText on failure.
Sockets* init(std::string* errorText);
// Ends every connection at once (no linger) and frees the instance.
void kill(Sockets* sockets);

// Starts a connection; its status changes go to options.onStatusChanged. 0 when the address is
// unusable (unspecified or port 0); an IPv6 address or a missing server key still gives a
// handle, whose attempt then ends with a reason saying so.
ConnectionHandle connectByIPAddress(Sockets* sockets, const IpAddress& address,
                                    const ConnectOptions& options);
// Ends the connection and frees the handle; no status change follows. The peer sees the reason
// (0 reads as kEndAppGeneric) and the text. Reliable messages already sent still go out first,
// with or without linger, for at most 3 s.
bool closeConnection(Sockets* sockets, ConnectionHandle connection, int32_t reason,
                     const char* debugText, bool linger);
int sendMessageToConnection(Sockets* sockets, ConnectionHandle connection, const void* data,
                            uint32_t size, int flags, int64_t* messageNumber);
// Moves up to maxMessages received messages, oldest first, into out; -1 for an unknown handle.
int receiveMessagesOnConnection(Sockets* sockets, ConnectionHandle connection, Message* out,
                                int maxMessages);
// Delivers the queued status changes on the calling thread.
void runCallbacks(Sockets* sockets);
int getConnectionRealTimeStatus(Sockets* sockets, ConnectionHandle connection,
                                RealTimeStatus* status);

// The server side. Binding port 0 takes a free port (listenSocketPort tells which).
ListenSocketHandle createListenSocket(Sockets* sockets, const IpAddress& localAddress,
                                      const ListenOptions& options);
uint16_t listenSocketPort(Sockets* sockets, ListenSocketHandle listenSocket);
// Ends every connection the socket accepted; their handles become invalid.
bool closeListenSocket(Sockets* sockets, ListenSocketHandle listenSocket);

// Monotonic microseconds.
int64_t localTimestamp();

}  // namespace halcyra::transport
