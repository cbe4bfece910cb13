#pragma once
// A bare transport client for tests of the server side: it connects to a GameServerFake with
// the fake's key, sends raw game messages and keeps what arrives and how the connection ended.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/transport/transport.h"
#include "tests/support/game_server_fake.h"

namespace halcyra::testing {

struct LoopbackClient {
    transport::Sockets* sockets = nullptr;
    transport::ConnectionHandle connection = transport::kInvalidConnection;
    bool connected = false;
    bool ended = false;
    int32_t endReason = 0;
    std::string endText;
    std::vector<std::vector<uint8_t>> received;

    LoopbackClient() = default;
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;
    ~LoopbackClient() {
        if (sockets) transport::kill(sockets);
    }

    static void onStatus(const transport::ConnectionStatusChange& change, void* user) {
        auto* self = static_cast<LoopbackClient*>(user);
        if (change.state == transport::ConnectionState::Connected) self->connected = true;
        if (change.state == transport::ConnectionState::ClosedByPeer ||
            change.state == transport::ConnectionState::ProblemDetectedLocally) {
            self->ended = true;
            self->endReason = change.endReason;
            self->endText = change.endText;
        }
    }

    // Starts connecting to `server`; false with a reason in `error`.
    bool connect(const GameServerFake& server, std::string* error) {
        if (!sockets) sockets = transport::init(error);
        if (!sockets) return false;
        transport::ConnectOptions options;
        options.onStatusChanged = onStatus;
        options.user = this;
        options.serverPublicKey = server.key.publicKey;
        connection = transport::connectByIPAddress(sockets, server.address(), options);
        if (connection == transport::kInvalidConnection && error) *error = "connect refused";
        return connection != transport::kInvalidConnection;
    }

    // Runs the status callbacks and takes every waiting message, also those that arrived
    // before the server ended the connection.
    void pump() {
        if (!sockets) return;
        transport::runCallbacks(sockets);
        if (connection == transport::kInvalidConnection) return;
        transport::Message batch[16];
        int n = 0;
        while ((n = transport::receiveMessagesOnConnection(sockets, connection, batch, 16)) > 0)
            for (int i = 0; i < n; ++i)
                received.push_back(std::move(batch[i].data));
    }

    bool send(std::span<const uint8_t> message, bool reliable = true) {
        return transport::sendMessageToConnection(
                   sockets, connection, message.data(), static_cast<uint32_t>(message.size()),
                   reliable ? transport::kSendReliable : transport::kSendNoDelay,
                   nullptr) == transport::kResultOk;
    }
};

}  // namespace halcyra::testing
