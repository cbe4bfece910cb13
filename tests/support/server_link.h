#pragma once
// A headless NetworkClient given a real connection to a GameServerFake on loopback, without the
// login: the test's own transport instance connects with the fake's key and the client's state
// takes the connection and the online state, so its senders reach the fake. The link takes the
// connection back before the client goes away.

#include <string>
#include <vector>

#include "net/network_client.h"
#include "platform/transport/transport.h"
#include "tests/support/game_server_fake.h"
#include "tests/support/network_client_access.h"

namespace halcyra::testing {

struct ServerLink {
    GameServerFake server;
    transport::Sockets* sockets = nullptr;
    transport::ConnectionHandle connection = transport::kInvalidConnection;
    NetworkClient* client = nullptr;
    bool connected = false;

    ServerLink() = default;
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;
    ~ServerLink() {
        if (client) {
            auto& s = NetworkClientAccess::state(*client);
            s.sockets = nullptr;
            s.connection = 0;
        }
        if (sockets) transport::kill(sockets);
    }

    static void onStatus(const transport::ConnectionStatusChange& change, void* user) {
        if (change.state == transport::ConnectionState::Connected)
            static_cast<ServerLink*>(user)->connected = true;
    }

    // Connects and plugs the connection into `c`; false with a reason in `error`.
    bool attach(NetworkClient& c, std::string* error) {
        if (!server.start(error)) return false;
        sockets = transport::init(error);
        if (!sockets) return false;
        transport::ConnectOptions options;
        options.onStatusChanged = onStatus;
        options.user = this;
        options.serverPublicKey = server.key.publicKey;
        connection = transport::connectByIPAddress(sockets, server.address(), options);
        if (!server.waitFor([this] { return connected && !server.clients.empty(); },
                            [this] { transport::runCallbacks(sockets); })) {
            if (error) *error = "no connection to the game server fake";
            return false;
        }
        client = &c;
        auto& s = NetworkClientAccess::state(c);
        s.sockets = sockets;
        s.connection = connection;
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
