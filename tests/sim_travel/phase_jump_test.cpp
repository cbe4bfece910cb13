/*
 * Checks the client's side of a Phase Jump: the rules that refuse one, how the ship is held,
 * turned and moved, the screen fade and the timeout of an unanswered request. Most tests write a
 * report into the client's network state with reportJump and then call phaseJumpStep, which
 * applies it to the ship and the local countdown. The last test sends its reports through the fake
 * server instead. A new state needs a new sequence number, since a repeated one does not restart
 * the countdown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "net/wire/message_framing.h"
#include "rules/byte_codec.h"
#include "sim/travel/phase_jump.h"
#include "tests/sim_travel/travel_fixture.h"

namespace halcyra::testing {
namespace {

// Starts from a state in which a jump is just allowed: the waypoint is exactly 5,000 Rz away and
// 150 of 200 MJ is exactly 75%. Each test then changes what it needs.
struct PhaseJump : TravelClient {
    ServerLink link;
    std::string blocker() {
        // The string starts out filled, so an empty result proves that the call clears it when
        // nothing blocks the jump.
        std::string reason = "a stale reason";
        phaseJumpBlocker(&client, reason);
        return reason;
    }
    void SetUp() override {
        TravelClient::SetUp();
        ASSERT_TRUE(goOnline(link));
        // At about 42,426 Rz from the ship, this Nexus is too far off to cancel the effect of a
        // Stasis field.
        placeSite(1, 1, -30000.0f, -30000.0f, 500.0f);  // a Nexus far away
        client.shipMaxima.maxCapacitor = 200.0f;
        client.entities[0].capacitor = 150.0f;
        client.waypointSet = 1;
        client.waypointZoneInstance = kCommandZoneInstance;
        client.waypointPosition = {5000.0f, 0.0f};
    }
};

// Pins the limits themselves as well as the order in which the rules answer, because the pilot
// sees one reason at a time.
TEST_F(PhaseJump, BlockerRulesMeetAtTheirEdges) {
    EXPECT_EQ(blocker(), "");  // exactly 5,000 Rz and exactly 75% pass
    client.waypointPosition = {4999.9f, 0.0f};
    EXPECT_EQ(blocker(), "The destination must be at least 5,000 Rz away.");
    client.waypointPosition = {8000.0f, 0.0f};
    client.entities[0].capacitor = 149.9f;
    EXPECT_EQ(blocker(), "Requires 75% capacitor: 150.0 MJ needed / 149.9 MJ available.");
    client.entities[0].capacitor = 150.0f;

    client.fieldZones.push_back({0.0f, 0.0f, 300.0f, 5.0f, 5.0f, 0});
    EXPECT_EQ(blocker(), "");  // a field without strength holds nothing
    client.fieldZones.back().level = 35;
    EXPECT_EQ(blocker(), "Leave the Stasis field before starting a Phase Jump.");
    // The field still covers the ship with strength 35, yet a Nexus 3,000 Rz away is near enough
    // to lift the rule.
    net.zoneLayout.sites[0].x = 3000.0f;  // near the Nexus the field does not count
    net.zoneLayout.sites[0].y = 0.0f;
    EXPECT_EQ(blocker(), "");

    // From here on the faults pile up and none is taken back. Each new message therefore shows
    // that its rule is asked before those of the faults added earlier, ending with the dead ship,
    // which outranks them.
    client.waypointZoneInstance = 1;
    EXPECT_EQ(blocker(), "Select a waypoint in this system.");
    client.waypointSet = 0;
    EXPECT_EQ(blocker(), "Select a destination waypoint first.");
    client.docked = 1;
    EXPECT_EQ(blocker(), "Undock before starting a Phase Jump.");
    client.serverNavigationActive = 1;
    EXPECT_EQ(blocker(), "A Phase Jump is already in progress.");
    client.routeCalibration = 2;
    EXPECT_EQ(blocker(), "Finish or cancel the current countdown first.");
    net.zoneLayout.zoneClass = 1;
    EXPECT_EQ(blocker(), "Phase Jump is available in surface systems only.");
    client.escortMode = 1;
    EXPECT_EQ(blocker(), "Phase Jump is unavailable during Training or Escort.");
    client.entities[0].alive = 0;
    EXPECT_EQ(blocker(), "An active ship is required.");
    EXPECT_FALSE(canStartPhaseJump(&client));
}

// The logout countdown gives the same reason as a route calibration. Status 1 blocks the jump,
// while 2 must not, or a cancelled logout would keep the pilot from jumping.
TEST_F(PhaseJump, TheServersLogoutCountdownHoldsOffTheJump) {
    client.ownShipState[24] = 1;  // counting down
    EXPECT_EQ(blocker(), "Finish or cancel the current countdown first.");
    client.ownShipState[24] = 2;  // the server cancelled it
    EXPECT_EQ(blocker(), "");
}

// The ship moves at 12,000 Rz a second whatever time the report gives. A step of 0.1 s would cover
// 1,200 Rz, but the destination is 100 away, so the move is cut short there and the speed drops to
// zero.
TEST_F(PhaseJump, JumpingLandsOnTheDestinationAndStops) {
    client.entities[0].x = 1000.0f;
    reportJump(1, 3, 5.0f, 1100.0f, 0.0f);
    phaseJumpStep(&client, 0.1f);
    EXPECT_FLOAT_EQ(client.entities[0].x, 1100.0f);
    EXPECT_EQ(client.entities[0].vx, 0.0f);

    // Standing on the destination the ship stays put and nothing turns into a NaN.
    phaseJumpStep(&client, 0.1f);
    EXPECT_FLOAT_EQ(client.entities[0].x, 1100.0f);
    EXPECT_FLOAT_EQ(client.entities[0].y, 0.0f);
    EXPECT_EQ(client.entities[0].vx, 0.0f);
    EXPECT_EQ(client.entities[0].vy, 0.0f);

    // Half a second at 12,000 covers 6,000 of the 12,000 Rz. Spreading the distance over the
    // reported 5 s would have given only 1,200.
    reportJump(2, 3, 5.0f, 1100.0f + 12000.0f, 0.0f);
    phaseJumpStep(&client, 0.5f);
    EXPECT_FLOAT_EQ(client.entities[0].x, 1100.0f + 6000.0f);
    EXPECT_FLOAT_EQ(client.entities[0].vx, 12000.0f);
}

// The steps add up to 12 s, longer than the 8 s reported, and the ship still has not moved: a
// countdown that runs out does not start the jump by itself. The destination lies along +y, so the
// ship ends up at an angle of pi / 2.
TEST_F(PhaseJump, CalibrationHoldsTheShipAndTurnsItTowardTheDestination) {
    client.entities[0].vx = 50.0f;
    client.entities[0].angle = 0.0f;
    client.entities[0].thrust = 1;
    reportJump(1, 1, 8.0f, 0.0f, 9000.0f);
    for (int i = 0; i < 120; ++i)
        phaseJumpStep(&client, 0.1f);
    EXPECT_EQ(client.entities[0].vx, 0.0f);
    EXPECT_EQ(client.entities[0].thrust, 0);
    EXPECT_NEAR(client.entities[0].angle, static_cast<float>(M_PI / 2), 0.02f);
    EXPECT_EQ(client.entities[0].x, 0.0f);
}

// The fade runs over 0.8 s. In state 2 it rises as time runs out, 1 - 0.4 / 0.8 = 0.5; in state 4
// it falls again, 0.4 / 0.8 = 0.5. State 3 keeps it at 1 and state 0 at 0.
TEST_F(PhaseJump, ReportsDriveTheLocalCountdownAndTheFade) {
    reportJump(1, 2, 0.8f, 9000.0f, 0.0f);
    phaseJumpStep(&client, 0.4f);
    EXPECT_FLOAT_EQ(client.jumpStateTimeLeft, 0.4f);
    EXPECT_FLOAT_EQ(jumpTransitionFade(&client), 0.5f);
    // The same sequence again changes only the countdown, which stops a second past the report.
    for (int i = 0; i < 10; ++i)
        phaseJumpStep(&client, 0.4f);
    EXPECT_FLOAT_EQ(client.jumpStateTimeLeft, 0.0f);
    EXPECT_EQ(client.lastJumpSequence, 1u);

    reportJump(2, 4, 0.4f, 9000.0f, 0.0f);
    // A step of zero seconds takes in the new report without using up any of its time.
    phaseJumpStep(&client, 0.0f);
    EXPECT_FLOAT_EQ(jumpTransitionFade(&client), 0.5f);
    reportJump(3, 3, 2.0f, 9000.0f, 0.0f);
    phaseJumpStep(&client, 0.0f);
    EXPECT_FLOAT_EQ(jumpTransitionFade(&client), 1.0f);
    reportJump(4, 0, 0.0f, 0.0f, 0.0f);
    phaseJumpStep(&client, 0.0f);
    EXPECT_FLOAT_EQ(jumpTransitionFade(&client), 0.0f);
}

// The limit is passed only beyond 4 s: at 2 + 2 the request is still pending, and the next 0.1 s
// ends it. Giving up clears the pending flag, which would otherwise go on blocking a new jump.
TEST_F(PhaseJump, APendingRequestWithoutAnswerTimesOutAfterFourSeconds) {
    client.serverNavigationActive = 1;
    client.entities[0].vx = 30.0f;
    phaseJumpStep(&client, 2.0f);
    EXPECT_EQ(client.entities[0].vx, 0.0f);  // held still while waiting
    phaseJumpStep(&client, 2.0f);
    EXPECT_EQ(client.serverNavigationActive, 1);
    phaseJumpStep(&client, 0.1f);
    EXPECT_EQ(client.serverNavigationActive, 0);
    EXPECT_EQ(client.noticeText, "PHASE JUMP LINK TIMED OUT");
}

// State 3 would move the ship if the report applied. Because the instance differs, the ship is not
// even held, and its speed of 30 survives.
TEST_F(PhaseJump, AReportForAnotherInstanceLeavesTheShipAlone) {
    client.entities[0].vx = 30.0f;
    reportJump(1, 3, 1.0f, 9000.0f, 0.0f, kCommandZoneInstance + 1);
    phaseJumpStep(&client, 0.1f);
    EXPECT_EQ(client.entities[0].x, 0.0f);
    EXPECT_EQ(client.entities[0].vx, 30.0f);
}

TEST_F(PhaseJump, RequestedAcceptedAndArrivedThroughTheServer) {
    client.serverNavigationActive = 1;
    ASSERT_TRUE(client.network.sendNavigationCommand(0, 0, 1, 9000.0f, 0.0f));
    ASSERT_EQ(link.received(MessageType::NavigationCommand, 1).size(), 1u);
    const auto to = link.server.newestOpenClient();
    // Builds the report in wire order. After the header the fields fall on the same offsets that
    // reportJump writes: sequence at 8, instance at 12, state at 16, time at 17 and the
    // destination at 21 and 25.
    const auto deliver = [&](uint32_t sequence, uint8_t state, float timeLeft) {
        MessageImage<MessageType::NavigationState> m{};
        ByteWriter out(m);
        writeMessageHeader(out, MessageType::NavigationState);
        out.u32(sequence);
        out.u32(kCommandZoneInstance);
        out.u8(state);
        out.f32(timeLeft);
        out.f32(9000.0f);
        out.f32(0.0f);
        ASSERT_TRUE(link.server.send(to, m));
        // Messages are taken in until the report carries this sequence; a step made earlier would
        // still act on the previous report.
        ASSERT_TRUE(link.server.waitFor([&] {
            net.receiveMessages();
            return phaseJumpReport(&client).sequence == sequence;
        }));
    };
    deliver(1, 1, 2.0f);  // accepted: calibrating
    phaseJumpStep(&client, 0.1f);
    // Any accepted report answers the request, so the pending flag goes and the timeout no longer
    // applies.
    EXPECT_EQ(client.serverNavigationActive, 0);
    EXPECT_EQ(client.entities[0].x, 0.0f);
    deliver(2, 3, 1.0f);  // jumping
    // At 1,200 Rz a step the 9,000 are covered in the eighth; the last two check that the ship
    // stays there.
    for (int i = 0; i < 10; ++i)
        phaseJumpStep(&client, 0.1f);
    EXPECT_FLOAT_EQ(client.entities[0].x, 9000.0f);
    deliver(3, 0, 0.0f);  // arrived
    phaseJumpStep(&client, 0.1f);
    EXPECT_FLOAT_EQ(client.entities[0].x, 9000.0f);
    EXPECT_FALSE(isPilotSessionActive(&client));
}

}  // namespace
}  // namespace halcyra::testing
