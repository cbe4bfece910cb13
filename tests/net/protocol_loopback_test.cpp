// Game messages over the real transport on loopback: what the server fake sends arrives whole
// and in order, passes or fails the frame tests as it should, and a chunked transfer reassembles
// into the payload the server cut up; the client's acknowledgement reaches the server intact.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "net/receive/transfer_assembler.h"
#include "net/wire/message_framing.h"
#include "tests/support/game_server_fake.h"
#include "tests/support/transfer_chunks.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;
using namespace std::chrono_literals;

// State shared between the fixture and the status callback: SetUp fills in the sockets and the
// connection, and onClientStatus reaches the struct through the `user` pointer to raise
// `connected`.
struct ClientSide {
    transport::Sockets* sockets = nullptr;
    transport::ConnectionHandle connection = transport::kInvalidConnection;
    bool connected = false;
};

// The flag is raised here and not cleared on a later state, so `connected` means the connection
// was established once, not that it still stands.
void onClientStatus(const transport::ConnectionStatusChange& change, void* user) {
    auto* client = static_cast<ClientSide*>(user);
    if (change.state == transport::ConnectionState::Connected) client->connected = true;
}

class ProtocolLoopback : public ::testing::Test {
protected:
    // The server starts first because the connect call needs its address and the options take its
    // public key. A fatal failure here skips the test body, but TearDown still runs.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
        client.sockets = transport::init(&error);
        ASSERT_NE(client.sockets, nullptr) << error;
        transport::ConnectOptions options;
        options.onStatusChanged = onClientStatus;
        // The transport keeps this pointer for later callbacks, so it must point at something that
        // lasts until TearDown ends the sockets; a member of the fixture does.
        options.user = &client;
        options.serverPublicKey = server.key.publicKey;
        client.connection =
            transport::connectByIPAddress(client.sockets, server.address(), options);
        ASSERT_NE(client.connection, transport::kInvalidConnection);
        // Both ends must have seen the connection: the tests take `server.clients.front()`
        // straight away, which is undefined on an empty list.
        ASSERT_TRUE(waitFor([&] { return client.connected && !server.clients.empty(); }));
    }

    // The null test covers a SetUp that failed before the client's sockets existed.
    void TearDown() override {
        if (client.sockets) transport::kill(client.sockets);
        server.stop();
    }

    // Drives both ends from one thread: each round runs the client's callbacks, pumps the server
    // and then tests `done`, so nothing arrives unless someone is waiting here. After five seconds
    // without success it returns false.
    bool waitFor(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < giveUp) {
            transport::runCallbacks(client.sockets);
            server.pump();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // Receives 16 at a time, as the client's receive loop does, until `count` have arrived.
    std::vector<std::vector<uint8_t>> receive(size_t count) {
        std::vector<std::vector<uint8_t>> out;
        // The result of the wait is ignored on purpose: on a timeout the messages that did arrive
        // are returned, and the caller's size check reports the shortfall. A whole batch is
        // appended at once, so more than `count` can come back.
        waitFor([&] {
            transport::Message batch[16];
            const int n = transport::receiveMessagesOnConnection(client.sockets, client.connection,
                                                                 batch, 16);
            for (int i = 0; i < n; ++i)
                out.push_back(std::move(batch[i].data));
            return out.size() >= count;
        });
        return out;
    }

    GameServerFake server;
    ClientSide client;
};

TEST_F(ProtocolLoopback, FramesArriveWholeAndAreJudged) {
    const transport::ConnectionHandle to = server.clients.front();
    MessageBuilder presence(MessageType::ServerPresence, 16);
    presence.u32(8, 1).u16(12, 40);
    MessageBuilder oldVersion = presence;
    // The variants are copies of the valid message with one field changed. The version at offset 4
    // leads to UpdateRequired, while a wrong first byte of the magic leads to a plain Drop.
    oldVersion.u16(4, 138);
    MessageBuilder wrongMagic = presence;
    wrongMagic.u8(0, 'h');
    ASSERT_TRUE(server.send(to, presence.span()));
    ASSERT_TRUE(server.send(to, wrongMagic.span()));
    ASSERT_TRUE(server.send(to, oldVersion.span()));
    // Unreliable, as the flight traffic goes.
    ASSERT_TRUE(server.send(to, presence.span(), false));

    // The verdicts below go by index, so they depend on arrival in the order of sending, with the
    // unreliable message last.
    const auto got = receive(4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], presence.bytes);
    EXPECT_EQ(checkReceivedFrame(got[0]).verdict, FrameVerdict::Accept);
    EXPECT_EQ(checkReceivedFrame(got[1]).verdict, FrameVerdict::Drop);
    EXPECT_EQ(checkReceivedFrame(got[2]).verdict, FrameVerdict::UpdateRequired);
    EXPECT_EQ(checkReceivedFrame(got[3]).verdict, FrameVerdict::Accept);
}

TEST_F(ProtocolLoopback, ChunkedTransferAndItsAcknowledgement) {
    const transport::ConnectionHandle to = server.clients.front();
    std::vector<uint8_t> payload(5000);
    // Neighbouring bytes differ by 13 modulo 256, so shifted data shows up: byte 19 is 248 and
    // byte 20 wraps to 5.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i * 13 + 1);
    TransferFields fields;
    fields.kind = static_cast<uint8_t>(TransferKind::ZoneBaseline);
    const auto chunks = transferChunks(fields, payload);
    ASSERT_EQ(chunks.size(), 5u);
    // The last chunk first, and one chunk twice before the transfer is whole.
    for (size_t index : {4, 0, 1, 1, 2, 3})
        ASSERT_TRUE(server.send(to, chunks[index]));

    // Declared outside the loop because partial data must last from one chunk to the next, and
    // `done` is read after the loop.
    TransferAssembler assembler;
    CompletedTransfer single, assembled;
    const CompletedTransfer* done = nullptr;
    for (const auto& message : receive(6)) {
        const FrameResult frame = checkReceivedFrame(message);
        ASSERT_EQ(frame.type, MessageType::StateTransferChunk);
        // The result is null while chunks are still outstanding, so `done` keeps the completed
        // transfer.
        if (const CompletedTransfer* t =
                receiveStateTransferChunk(assembler, single, assembled, message))
            done = t;
    }
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->payload, payload);
    // Once the transfer is complete its bytes no longer count against what the assembler holds.
    EXPECT_EQ(assembler.transferBytesHeld, 0u);

    // The head names the transfer being acknowledged; its kind comes back at byte 28 and the
    // second argument, 0, at byte 29.
    const auto ack = encodeTransferAck(done->head, 0);
    ASSERT_TRUE(ack);
    ASSERT_EQ(transport::sendMessageToConnection(client.sockets, client.connection, ack->data(),
                                                 static_cast<uint32_t>(ack->size()),
                                                 transport::kSendReliable, nullptr),
              transport::kResultOk);
    ASSERT_TRUE(waitFor([&] { return !server.received.empty(); }));
    const std::vector<uint8_t>& sent = server.received.front().data;
    ASSERT_EQ(sent.size(), kTransferAckSize);
    EXPECT_TRUE(hasMessageHeader(sent, MessageType::TransferAck));
    EXPECT_EQ(sent[28], static_cast<uint8_t>(TransferKind::ZoneBaseline));
    EXPECT_EQ(sent[29], 0);
}

}  // namespace
}  // namespace halcyra
