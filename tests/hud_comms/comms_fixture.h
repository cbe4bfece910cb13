/*
 * Builds the client state, chat lines and location records that the comms tests start from.
 * CommsClient runs enterCommsFlight before each test, and a test that needs several clients can
 * call it on its own. A LocationSpec becomes record bytes in sharedLocation, and chatLine stores
 * such a record in a log line. The ship's zone, the network's zone layout, the default location
 * and the built lines all use the same layer, so they agree unless a test changes one.
 */
#pragma once
// The zone chart's client online in the surface system, there the shared zone of layer EMBER
// (zone 2), the own ship at (40, -25) and the pointer off the window; helpers for chat lines and
// shared location records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "hud/comms/comms_state.h"
#include "tests/hud_chart/chart_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/network_client_access.h"

namespace halcyra::testing {

inline constexpr uint32_t kCommsZoneInstance = kChartZoneInstance;
inline constexpr int32_t kCommsLayer = 2;  // EMBER

inline void enterCommsFlight(GameClient& client) {
    enterChartSurfaceSystem(client);
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);
    client.mouseX = -100;
    client.mouseY = -100;
    client.entities[0].x = 40.0f;
    client.entities[0].y = -25.0f;
    client.currentZoneKind = kCommsLayer;
    net.zoneLayout.zoneId = kCommsLayer;
    net.zoneLayout.classA = kCommsLayer;
    net.zoneLayout.classB = kCommsLayer;
}

struct LocationSpec {
    uint8_t bound = 0;
    uint8_t depth = 0;
    uint32_t zone = kCommsLayer;
    uint32_t instance = kCommsZoneInstance;
    float x = 300.0f;
    float y = -120.0f;
    std::string_view name = "RENDEZVOUS";
};

inline SharedLocation sharedLocation(const LocationSpec& s) {
    SharedLocation l{};
    // Offsets count from the start of a message, so the record is written behind a header and
    // copied out without it.
    MessageBuilder m(MessageType::ChatSend, kMessageHeaderSize + kSharedLocationSize);
    m.u8(8, 1).u8(9, s.bound).u8(10, s.depth).u32(11, s.zone).u32(15, s.instance);
    m.f32(19, s.x).f32(23, s.y).text(27, s.name);
    std::memcpy(l.data(), m.bytes.data() + kMessageHeaderSize, kSharedLocationSize);
    return l;
}

inline ChatLine chatLine(uint32_t id, ChatChannel channel, std::string_view label,
                         std::string_view text, const SharedLocation& location = {}) {
    ChatLine line;
    line.id = id;
    line.channel = channel;
    line.label = label;
    line.text = text;
    line.layer = kCommsLayer;
    line.location = location;
    return line;
}

struct CommsClient : ::testing::Test {
    GameClient client;
    // Refers into client.network, so it must stay declared after client: members are initialised
    // in declaration order.
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    void SetUp() override { enterCommsFlight(client); }
};

}  // namespace halcyra::testing
