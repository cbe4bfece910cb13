#pragma once
// A NetworkClient online over a loopback connection to a GameServerFake, in an active zone, for
// tests of the request senders: what a sender handed to the connection is read back as the
// bytes the fake received, in order, and a refusal shows as a message that never arrives.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/network_client.h"
#include "net/network_client_impl.h"
#include "tests/support/message_builder.h"
#include "tests/support/network_client_access.h"
#include "tests/support/server_link.h"

namespace halcyra::testing {

inline constexpr uint32_t kSenderZoneInstance = 0x0A0B0C0D;

struct SenderLink : ::testing::Test {
    NetworkClient client;
    ServerLink link;
    NetworkClientAccess::State& net = NetworkClientAccess::state(client);
    size_t flushes = 0;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(link.attach(client, &error)) << error;
        net.zoneActive = 1;
        net.zoneInstanceId = kSenderZoneInstance;
    }

    uint32_t counter(MessageType type) { return *net.requestCounter(type); }

    // Every message of `type` the fake has received. A marker of an unused type goes out on
    // the same connection after whatever the senders handed over, so once it arrives nothing
    // sent before it is still on the way.
    std::vector<std::vector<uint8_t>> receivedOf(MessageType type) {
        const MessageBuilder marker(static_cast<MessageType>(5), kMessageHeaderSize);
        EXPECT_TRUE(link.peer.send(marker.span()));
        ++flushes;
        link.received(static_cast<MessageType>(5), flushes);
        return link.received(type, 0);
    }
};

}  // namespace halcyra::testing
