#include "tests/support/game_server_fake.h"

#include <algorithm>

namespace halcyra::testing {

namespace {

void onServerStatus(const transport::ConnectionStatusChange& change, void* user) {
    auto* server = static_cast<GameServerFake*>(user);
    if (change.state == transport::ConnectionState::Connected) {
        server->clients.push_back(change.connection);
    } else if (change.state == transport::ConnectionState::ClosedByPeer ||
               change.state == transport::ConnectionState::ProblemDetectedLocally) {
        server->closedClients.push_back(change.connection);
    }
}

}  // namespace

GameServerFake::~GameServerFake() {
    stop();
}

bool GameServerFake::start(std::string* error) {
    sockets = transport::init(error);
    if (!sockets) return false;
    if (!transport::generateKeyPair(&key)) {
        if (error) *error = "server key could not be made";
        stop();
        return false;
    }
    transport::ListenOptions options;
    options.onStatusChanged = onServerStatus;
    options.user = this;
    options.serverKey = key;
    listenSocket =
        transport::createListenSocket(sockets, transport::ipv4Address(0x7F000001, 0), options);
    port = listenSocket ? transport::listenSocketPort(sockets, listenSocket) : 0;
    if (port == 0) {
        if (error) *error = "game server fake could not listen on loopback";
        stop();
        return false;
    }
    return true;
}

void GameServerFake::stop() {
    if (!sockets) return;
    transport::kill(sockets);
    sockets = nullptr;
    listenSocket = transport::kInvalidListenSocket;
    port = 0;
}

void GameServerFake::pump() {
    if (!sockets) return;
    transport::runCallbacks(sockets);
    for (transport::ConnectionHandle client : clients) {
        if (std::find(closedClients.begin(), closedClients.end(), client) != closedClients.end())
            continue;
        transport::Message batch[16];
        int n = 0;
        while ((n = transport::receiveMessagesOnConnection(sockets, client, batch, 16)) > 0) {
            for (int i = 0; i < n; ++i)
                received.push_back(std::move(batch[i]));
        }
    }
}

bool GameServerFake::send(transport::ConnectionHandle client, std::span<const uint8_t> message,
                          bool reliable) {
    if (!sockets) return false;
    const int flags = reliable ? transport::kSendReliable : transport::kSendNoDelay;
    return transport::sendMessageToConnection(sockets, client, message.data(),
                                              static_cast<uint32_t>(message.size()), flags,
                                              nullptr) == transport::kResultOk;
}

transport::IpAddress GameServerFake::address() const {
    return transport::ipv4Address(0x7F000001, port);
}

}  // namespace halcyra::testing
