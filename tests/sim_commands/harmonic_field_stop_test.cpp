// A control word asking to stop in a harmonic field: inside the field the ship is held still,
// the server is told once per stay and the pilot sees the notice once; anywhere else, or with
// the word not asking, the ship flies.
#include <gtest/gtest.h>

#include "client/game_client.h"
#include "net/messages/zone_layout.h"
#include "net/wire/message_framing.h"
#include "sim/flight/flight_controls.h"
#include "sim/flight/own_ship_step.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra::testing {
namespace {

constexpr char kStopNotice[] = "HARMONIC FIELD  WEAPONS INHIBITED  ALL STOP";
constexpr float kFrame = 1.0f / 60;
constexpr FlightControlBits kStopAndThrust = kStopInHarmonicField | kThrust;

struct HarmonicFieldStop : CommandClient {
    ServerLink link;

    void SetUp() override {
        CommandClient::SetUp();
        ASSERT_TRUE(goOnline(link));
        net.zoneLayoutPresent = 1;
        // A harmonic field of radius 300 around the origin, where the own ship starts.
        net.zoneLayout.areas.push_back(ZoneArea{1, 0, 0, 0.0f, 0.0f, 300.0f, 300.0f, 0.0f});
        ZoneEntity& own = client.entities[0];
        own.vx = 80;
        own.vy = -40;
        own.thrust = 1;
        client.inputHoldTimer = 0.5f;
    }
    ZoneEntity& own() { return client.entities[0]; }
    size_t stopsSent(size_t atLeast) {
        return link.received(MessageType::HarmonicFieldStop, atLeast).size();
    }
};

TEST_F(HarmonicFieldStop, InsideTheFieldTheShipIsHeldAndEachStayIsToldOnce) {
    stepOwnShip(&client, kFrame, kStopAndThrust);
    EXPECT_EQ(own().vx, 0.0f);
    EXPECT_EQ(own().vy, 0.0f);
    EXPECT_EQ(own().thrust, 0);
    EXPECT_EQ(own().x, 0.0f) << "held, not flown";
    EXPECT_EQ(client.inputHoldTimer, 0.0f);
    EXPECT_EQ(client.noticeText, kStopNotice);
    EXPECT_FLOAT_EQ(client.noticeTimer, 2.2f);
    const auto first = link.received(MessageType::HarmonicFieldStop, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].size(), 16u);
    EXPECT_EQ(u32At(first[0], 12), kCommandZoneInstance);

    // The same stay: nothing sent again, the notice not posted again.
    client.noticeText = "SOMETHING ELSE";
    stepOwnShip(&client, kFrame, kStopAndThrust);
    EXPECT_EQ(client.noticeText, "SOMETHING ELSE");
    EXPECT_EQ(stopsSent(1), 1u);

    // A frame that flies ends the stay; the next stop is a new one.
    own().vx = 50;
    stepOwnShip(&client, kFrame, kThrust);
    EXPECT_GT(own().x, 0.0f) << "flown";
    stepOwnShip(&client, kFrame, kStopAndThrust);
    EXPECT_EQ(own().vx, 0.0f);
    EXPECT_EQ(client.noticeText, kStopNotice);
    EXPECT_EQ(stopsSent(2), 2u);
}

TEST_F(HarmonicFieldStop, TheShipFliesOutsideTheFieldOrWithoutTheStopWord) {
    const struct {
        const char* what;
        float x;
        FlightControlBits controls;
    } cases[] = {
        {"outside the field", 900.0f, kStopAndThrust},
        {"inside, not asking to stop", 0.0f, kThrust},
    };
    for (const auto& c : cases) {
        own().x = c.x;
        own().y = 0;
        own().vx = 80;
        client.noticeText.clear();
        stepOwnShip(&client, kFrame, c.controls);
        EXPECT_NE(own().vx, 0.0f) << c.what;
        EXPECT_NE(own().x, c.x) << c.what;
        EXPECT_TRUE(client.noticeText.empty()) << c.what;
    }
    EXPECT_EQ(stopsSent(0), 0u);
}

TEST_F(HarmonicFieldStop, ADockedShipStaysAtItsBerth) {
    dockAtNexus();
    stepOwnShip(&client, kFrame, kStopAndThrust);
    EXPECT_EQ(own().y, 78.0f) << "pinned below the Nexus";
    EXPECT_TRUE(client.noticeText.empty());
    EXPECT_EQ(stopsSent(0), 0u);
}

}  // namespace
}  // namespace halcyra::testing
