#pragma once
// A headless NetworkClient online to the game server fake over loopback, for tests of the
// request senders: the zone state a sender looks at is set directly, and what the fake received
// is read back byte for byte. `settle` proves that nothing else is on its way: a marker that the
// client never sends on its own goes out on the same reliable channel behind every earlier
// request, and once the fake holds it, the fake holds all of them.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/network_client.h"
#include "tests/support/message_builder.h"
#include "tests/support/network_client_access.h"
#include "tests/support/server_link.h"

namespace halcyra::testing {

// A zero-filled message of `type`'s fixed size with a valid head.
inline MessageBuilder requestMessage(MessageType type) {
    return MessageBuilder(type, kMessageTypes[static_cast<size_t>(type)].size);
}

struct RequestLink {
    NetworkClient client;
    NetworkClientAccess::State& s = NetworkClientAccess::state(client);
    ServerLink link;
    uint32_t markers = 0;

    // Online over a live connection, outside any zone; false with a reason in `error`.
    bool attach(std::string* error) { return link.attach(client, error); }

    void enterZone(uint32_t instance) {
        s.zoneActive = 1;
        s.zoneInstanceId = instance;
    }

    // Waits until every request sent so far has reached the fake.
    bool settle() {
        // OwnShipStatus uses the message head but never travels, so it cannot be mistaken for a
        // request.
        MessageBuilder marker(MessageType::OwnShipStatus, 12);
        marker.u32(8, ++markers);
        if (transport::sendMessageToConnection(s.sockets, s.connection, marker.bytes.data(),
                                               static_cast<uint32_t>(marker.bytes.size()),
                                               transport::kSendReliable,
                                               nullptr) != transport::kResultOk)
            return false;
        return link.received(MessageType::OwnShipStatus, markers).size() == markers;
    }

    // Every message of `type` the fake holds, after `settle`.
    std::vector<std::vector<uint8_t>> sent(MessageType type) {
        if (!settle()) return {};
        return link.received(type, 0);
    }

    // Runs `send` and checks its answer (non-zero when sent), the move of the kind's `counter`
    // and, when something went out, that the fake received exactly `expected` as the next
    // message of its type and nothing else of it.
    void expectRequest(const std::string& what, MessageType type, const uint32_t& counter,
                       const std::function<uint32_t()>& send, bool sentExpected,
                       uint32_t counterDelta, const std::vector<uint8_t>& expected) {
        SCOPED_TRACE(what);
        const size_t before = sent(type).size();
        const uint32_t counterBefore = counter;
        EXPECT_EQ(send() != 0, sentExpected);
        EXPECT_EQ(counter - counterBefore, counterDelta);
        const auto after = sent(type);
        ASSERT_EQ(after.size(), before + (sentExpected ? 1 : 0));
        if (sentExpected) {
            EXPECT_EQ(after.back(), expected);
        }
    }

    // Points the client at a connection the transport does not know, so every send fails while
    // the client still believes itself online; `restore` undoes it.
    void breakConnection() {
        heldConnection = s.connection;
        s.connection = s.connection + 1000;
    }
    void restore() { s.connection = heldConnection; }

private:
    uint32_t heldConnection = 0;
};

// The fixture of the sender tests: online to the fake, in an active zone of `kInstance`.
struct RequestLinkTest : ::testing::Test {
    static constexpr uint32_t kInstance = 0x0A0B0C0D;
    RequestLink r;
    NetworkClient& client = r.client;
    NetworkClientAccess::State& s = r.s;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(r.attach(&error)) << error;
        r.enterZone(kInstance);
    }
};

}  // namespace halcyra::testing
