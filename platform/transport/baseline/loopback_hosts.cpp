/*
 * Builds a server and a client ENet host in one process and starts the connection between them,
 * all or nothing. The handshake is not finished on return: the caller has to service both hosts
 * until it completes, and owns them from then on.
 */
#include "platform/transport/baseline/loopback_hosts.h"

namespace halcyra::transport::baseline {

bool createLoopbackHosts(LoopbackHosts* out) {
    *out = {};
    if (enet_initialize() != 0) return false;
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    enet_address_set_host_ip(&address, "127.0.0.1");
    // Port 0 lets the system choose a free port, which is read back from the socket below for the
    // client to connect to.
    address.port = 0;
    LoopbackHosts hosts;
    hosts.server = enet_host_create(&address, 4, 2, 0, 0);
    hosts.client = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress bound;
    if (hosts.server != nullptr && hosts.client != nullptr &&
        enet_socket_get_address(hosts.server->socket, &bound) == 0) {
        hosts.server->maximumPacketSize = 64u << 20;
        hosts.client->maximumPacketSize = 64u << 20;
        // This only queues the connection request; it leaves once the client host is serviced or
        // flushed.
        hosts.clientPeer = enet_host_connect(hosts.client, &bound, 2, 0);
    }
    // A null peer stands for a failure at any step above, since the connection is tried only after
    // both hosts and the bound address are there.
    if (hosts.clientPeer == nullptr) {
        if (hosts.client != nullptr) enet_host_destroy(hosts.client);
        if (hosts.server != nullptr) enet_host_destroy(hosts.server);
        return false;
    }
    *out = hosts;
    return true;
}

}  // namespace halcyra::transport::baseline
