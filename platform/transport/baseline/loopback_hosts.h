#pragma once

#include <enet/enet.h>

// The two plain ENet hosts every benchmark pair starts from: a server on a free loopback port and
// a client whose connection to it is started, both taking messages as large as the transport's.
namespace halcyra::transport::baseline {

struct LoopbackHosts {
    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    ENetPeer* clientPeer = nullptr;  // the client's view of the server, connecting
};

// On failure destroys what it made and leaves out empty.
bool createLoopbackHosts(LoopbackHosts* out);

}  // namespace halcyra::transport::baseline
