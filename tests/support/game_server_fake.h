#pragma once
// A game server stand-in for tests: it listens on loopback through the real transport (with
// its own server key), accepts clients, sends them framed game messages and keeps what they
// send. Everything runs on the test's thread through pump().

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/transport/transport.h"

namespace halcyra::testing {

struct GameServerFake {
    transport::Sockets* sockets = nullptr;
    transport::KeyPair key;
    transport::ListenSocketHandle listenSocket = transport::kInvalidListenSocket;
    uint16_t port = 0;
    // Clients in the order the transport reported them connected; closed ones stay listed.
    std::vector<transport::ConnectionHandle> clients;
    std::vector<transport::ConnectionHandle> closedClients;
    // Every message a client sent, oldest first.
    std::vector<transport::Message> received;

    GameServerFake() = default;
    GameServerFake(const GameServerFake&) = delete;
    GameServerFake& operator=(const GameServerFake&) = delete;
    ~GameServerFake();

    // Listens on 127.0.0.1 at a free port; false with a reason in `error`.
    bool start(std::string* error);
    void stop();
    // Delivers status changes and takes every waiting client message.
    void pump();
    // Sends one game message; true when the transport took it.
    bool send(transport::ConnectionHandle client, std::span<const uint8_t> message,
              bool reliable = true);
    // The address a client connects to.
    transport::IpAddress address() const;
};

}  // namespace halcyra::testing
