#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/transport/transport.h"

// Seams for the transport's own tests and benchmarks: they stand where an attacker on the path
// would, between the sealing layer and the wire. Production code never calls them.
namespace halcyra::transport {

struct OutboundFrame {
    ConnectionHandle connection = kInvalidConnection;
    bool reliable = false;
    std::vector<uint8_t> bytes;  // the frame exactly as it goes on the wire; may be changed
    bool drop = false;
};

// Called on the service thread or inside a send, with the instance locked: the tap must not
// call back into the transport. While a tap is set, a send reaches it before it returns.
using OutboundTap = void (*)(OutboundFrame& frame, void* user);
void setOutboundTap(Sockets* sockets, OutboundTap tap, void* user);

// While held, the instance takes nothing off the wire (no servicing on its thread or inside a
// receive), as a peer busy elsewhere would: what arrives waits in its sockets until released.
// Lets a test put several frames on the wire before the peer can answer the first of them.
void holdService(Sockets* sockets, bool held);

// Connections the instance opens from now on send from this local address (port 0 takes a free
// port), so that one machine can stand for several: every 127.0.0.x is a loopback address.
void setLocalAddress(Sockets* sockets, const IpAddress& local);

// Puts bytes on the connection's reliable or unreliable channel without sealing them.
int injectFrame(Sockets* sockets, ConnectionHandle connection, bool reliable, const void* data,
                size_t size);

// One UDP datagram from a fresh socket, for garbage that never forms an ENet connection.
bool sendRawDatagram(const IpAddress& to, const void* data, size_t size);

}  // namespace halcyra::transport
