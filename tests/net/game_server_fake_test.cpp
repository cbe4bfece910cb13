// The scripted game server fake: a script sends and expects in order over the real transport on
// loopback, passes over ignored message types, answers from the message it matched, ends the
// connection when told, and stops with a reason at the first message that is not the one
// expected.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "net/wire/message_framing.h"
#include "tests/support/game_server_fake.h"
#include "tests/support/loopback_client.h"
#include "tests/support/message_builder.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;
using T = MessageType;

MessageBuilder sessionHello() {
    MessageBuilder m(T::SessionHello, 44);
    m.u32(8, 1);
    return m;
}

// 197 bytes is the length the script accepts for ChatSend; a message one byte shorter is refused
// below. The sequence goes at offset 8, where sequenceOf() reads it back.
MessageBuilder chatSend(uint32_t sequence) {
    MessageBuilder m(T::ChatSend, 197);
    m.u32(8, sequence).text(20, "HELLO");
    return m;
}

MessageBuilder flightInput(uint32_t sequence) {
    MessageBuilder m(T::FlightInput, 28);
    m.u32(8, sequence).u32(12, 4242);
    return m;
}

// Reads the four bytes behind the 8-byte header. The message must hold at least 8 bytes, since
// subspan() past the end is undefined, and 12 for a real value.
uint32_t sequenceOf(std::span<const uint8_t> message) {
    ByteReader in(message.subspan(8));
    return in.u32();
}

class ScriptedServer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
    }

    void connectClient() {
        std::string error;
        ASSERT_TRUE(client.connect(server, &error)) << error;
    }

    // Hands the client's pump to the server's wait, so both ends can move during the wait. The
    // result says whether the condition came true, so callers assert it.
    bool waitFor(const std::function<bool()>& done) {
        return server.waitFor(done, [this] { client.pump(); });
    }

    // Declared before the client, so the client is destroyed first and its server is still there
    // at that moment.
    GameServerFake server;
    LoopbackClient client;
};

TEST_F(ScriptedServer, RunsItsStepsInOrderAndAnswersFromTheMatchedMessage) {
    ServerScript script;
    // The steps run as send, expect 7, respond, expect a chat with no check. respond() gets the
    // message that the expect before it matched, so the reply can echo its sequence.
    script.send(sessionHello().span())
        .expect(T::ChatSend, [](std::span<const uint8_t> m) { return sequenceOf(m) == 7; })
        .respond([](std::span<const uint8_t> matched) {
            MessageBuilder reply(T::SaleResult, 28);
            reply.u32(8, sequenceOf(matched));
            return reply.bytes;
        })
        .expect(T::ChatSend)
        .ignore(T::FlightInput);
    server.setScript(script);
    connectClient();

    // The greeting goes out as soon as the client is connected.
    ASSERT_TRUE(waitFor([&] { return !client.received.empty(); }));
    EXPECT_EQ(client.received.front(), sessionHello().bytes);
    EXPECT_EQ(server.scriptStep, 1u);

    // Flight input of an ignored type may come between the expected messages.
    ASSERT_TRUE(client.send(flightInput(1).span(), false));
    ASSERT_TRUE(client.send(chatSend(7).span()));
    ASSERT_TRUE(client.send(flightInput(2).span(), false));
    ASSERT_TRUE(waitFor([&] { return client.received.size() == 2; }));
    EXPECT_TRUE(hasMessageHeader(client.received[1], T::SaleResult));
    // The 7 comes from the matched chat. Had the responder been given the flight input sent before
    // it, this would read 1.
    EXPECT_EQ(sequenceOf(client.received[1]), 7u);

    ASSERT_TRUE(client.send(chatSend(8).span()));
    ASSERT_TRUE(waitFor([&] { return server.scriptDone(); })) << server.scriptFailure;
    EXPECT_EQ(server.lastMatched, chatSend(8).bytes);
    // Everything the client sent is still kept, ignored types included.
    EXPECT_EQ(server.received.size(), 4u);
}

TEST_F(ScriptedServer, StopsAtTheFirstMessageThatIsNotTheExpectedOne) {
    struct Case {
        const char* what;
        std::vector<uint8_t> sent;
        MessageCheck check;
        std::string failure;
    };
    // 196 bytes instead of 197, with the header and type still right, so the length alone can be
    // at fault.
    MessageBuilder oneByteShort = chatSend(1);
    oneByteShort.bytes.pop_back();
    MessageBuilder oldVersion = chatSend(1);
    oldVersion.u16(4, 138);
    const Case cases[] = {
        {"another type",
         flightInput(1).bytes,
         {},
         "step 1: expected ChatSend (13), got FlightInput (45) of 28 bytes"},
        {"a wrong length",
         oneByteShort.bytes,
         {},
         "step 1: expected ChatSend (13), got ChatSend (13) of 196 bytes"},
        {"another protocol version",
         oldVersion.bytes,
         {},
         "step 1: expected ChatSend (13), got ChatSend (13) of 197 bytes with protocol version "
         "138"},
        {"a failed check", chatSend(1).bytes,
         [](std::span<const uint8_t> m) { return sequenceOf(m) == 2; },
         "step 1: expected ChatSend (13) (sequence 2), its check failed"},
    };
    // One connection serves the four cases, so it is set up before a script exists and nothing has
    // been sent to the client yet.
    connectClient();
    ASSERT_TRUE(waitFor([&] { return client.connected && !server.clients.empty(); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerScript script;
        script.expect(T::ChatSend, c.check, c.check ? "sequence 2" : "")
            .send(sessionHello().span());
        // A new script must also clear the failure of the case before it. Otherwise the wait below
        // would end at once and compare the old text.
        server.setScript(script);
        const size_t before = client.received.size();
        ASSERT_TRUE(client.send(c.sent));
        ASSERT_TRUE(waitFor([&] { return server.scriptFailed(); }));
        EXPECT_EQ(server.scriptFailure, c.failure);
        // The step index counts from zero, while the failure text counts from one: index 0 is
        // reported as step 1.
        EXPECT_EQ(server.scriptStep, 0u);
        // The steps after the failure never run.
        server.waitFor([] { return false; }, [this] { client.pump(); },
                       std::chrono::milliseconds(50));
        EXPECT_EQ(client.received.size(), before);
    }
}

TEST_F(ScriptedServer, EndsTheConnectionWithItsReasonAndText) {
    ServerScript script;
    script.expect(T::ChatSend).close(1234, "Scripted end");
    server.setScript(script);
    connectClient();
    ASSERT_TRUE(waitFor([&] { return client.connected; }));
    ASSERT_TRUE(client.send(chatSend(1).span()));
    ASSERT_TRUE(waitFor([&] { return client.ended; }));
    EXPECT_TRUE(server.scriptDone());
    EXPECT_EQ(client.endReason, 1234);
    EXPECT_EQ(client.endText, "Scripted end");
    // The closed connection stays listed in clients, so its handle can still be asked about, but
    // it no longer counts as open.
    EXPECT_TRUE(server.isClosed(server.clients.front()));
    EXPECT_EQ(server.newestOpenClient(), transport::kInvalidConnection);
}

TEST_F(ScriptedServer, AScriptWaitsForAClientAndFollowsTheNewestOne) {
    ServerScript first;
    first.send(sessionHello().span()).close(1001, "Go away");
    server.setScript(first);
    server.pump();
    EXPECT_EQ(server.scriptStep, 0u);  // no client yet: nothing is sent

    connectClient();
    ASSERT_TRUE(waitFor([&] { return client.ended; }));
    // The greeting sent just before the close still arrives; the close does not discard it.
    ASSERT_EQ(client.received.size(), 1u);

    // A reconnecting client gets the next script.
    ServerScript second;
    second.send(sessionHello().span());
    server.setScript(second);
    // A second client object starts with an empty received list. The wait is called on the server
    // directly because the fixture's helper pumps the first client.
    LoopbackClient again;
    std::string error;
    ASSERT_TRUE(again.connect(server, &error)) << error;
    ASSERT_TRUE(server.waitFor([&] { return !again.received.empty(); }, [&] { again.pump(); }));
    EXPECT_TRUE(server.scriptDone());
    EXPECT_EQ(server.scriptClient, server.clients.back());
}

}  // namespace
}  // namespace halcyra
