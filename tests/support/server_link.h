#pragma once
// A headless NetworkClient given a real connection to a GameServerFake on loopback, without the
// login: a loopback peer connects with the fake's key and the client's state takes its
// connection and the online state, so the client's senders reach the fake.

#include <string>
#include <vector>

#include "net/network_client.h"
#include "platform/transport/transport.h"
#include "tests/support/game_server_fake.h"
#include "tests/support/loopback_client.h"
#include "tests/support/network_client_access.h"

namespace halcyra::testing {

struct ServerLink {
    GameServerFake server;
    LoopbackClient peer;
    NetworkClient* client = nullptr;

    ServerLink() = default;
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;
    // The client gives the connection back before the peer's transport ends.
    ~ServerLink() {
        if (!client) return;
        auto& s = NetworkClientAccess::state(*client);
        s.sockets = nullptr;
        s.connection = 0;
    }

    // Connects and plugs the connection into `c`; false with a reason in `error`.
    bool attach(NetworkClient& c, std::string* error) {
        if (!server.start(error) || !peer.connect(server, error)) return false;
        if (!server.waitFor([this] { return peer.connected && !server.clients.empty(); },
                            [this] { peer.pump(); })) {
            if (error) *error = "no connection to the game server fake";
            return false;
        }
        client = &c;
        auto& s = NetworkClientAccess::state(c);
        s.sockets = peer.sockets;
        s.connection = peer.connection;
        s.connectionState = ConnectionState::NetOnline;
        return true;
    }

    // Every message of `type` the fake has received so far, after waiting for at least `count`.
    std::vector<std::vector<uint8_t>> received(MessageType type, size_t count) {
        std::vector<std::vector<uint8_t>> out;
        const auto collect = [&] {
            out.clear();
            for (const transport::Message& m : server.received)
                if (m.data.size() >= 8 && (m.data[6] | (m.data[7] << 8)) == static_cast<int>(type))
                    out.push_back(m.data);
            return out.size() >= count;
        };
        if (count > 0) server.waitFor(collect);
        server.pump();
        collect();
        return out;
    }
};

}  // namespace halcyra::testing
