/*
 * Exercises the timed transfer between zones: how it starts at a gate, runs through numbered
 * stages, and ends in the new zone or in an abort. Tests put the client in a known state, start a
 * transfer through transitStep or beginTransit, and advance it with transferWaitStep, so simulated
 * seconds replace real time. A good offline switch goes from stage 3 to stage 5, while a failed
 * one goes to stage 4 and waits there before the abort. Online, the client sends a request and
 * leaves the switch to the server. The last tests cover the unknown portal, which swaps the
 * surroundings at once without stages.
 */
#include <gtest/gtest.h>

#include "net/wire/message_framing.h"
#include "sim/flight/flight_controls.h"
#include "sim/travel/zone_travel.h"
#include "sim/zones/local_zone.h"
#include "sim/zones/zone_generator.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

constexpr int32_t kGateId = 77;

struct Transfer : CommandClient {
    // Zone 0 live and zone 1 stored, as a world reset leaves the layer zones.
    void makeLayerZones() {
        // Reseeding starts the random sequence at the same point on every call, so a test that
        // builds the zones repeatedly starts each round alike.
        client.rng.seed(321u);
        for (int i = 0; i < 2; ++i) {
            generateZone(&client, 0.0f, -1);
            ZoneRecord record;
            // Records are appended, so a caller that wants exactly two zones on a second call must
            // clear client.zones first.
            client.zones.push_back(std::move(resetZoneRecord(&client, record)));
        }
        // ASSERT_TRUE needs a void function, and a failure leaves only this helper, not the test
        // that called it.
        ASSERT_TRUE(activateLocalZone(&client, 0));
    }

    // The autopilot heading for a gate of the live zone at `distance` east of the own ship.
    void approachGate(float distance) {
        // Clearing first keeps the new gate at index 0 however often this is called, which the
        // selectedGateIndex check relies on.
        client.gates.clear();
        ZoneGate gate;
        gate.x = distance;
        gate.y = 0;
        gate.id = kGateId;
        client.gates.push_back(gate);
        client.autopilot.mode = NavWaypoint;
        client.autopilot.gateId = kGateId;
        // The order must carry the current instance as well as the gate id; a mismatch makes
        // transitStep ignore the gate.
        client.autopilot.zoneInstance = client.zoneInstanceId;
    }

    // Steps until the stage changes; returns the new stage and the seconds it took.
    std::pair<int32_t, float> runStage() {
        const int32_t from = client.zoneTransitionState;
        float elapsed = 0;
        // The cap of 4000 steps of 0.01 is 40 simulated seconds, twice the longest wait tested. A
        // stage that never ends therefore returns its own number instead of hanging the test.
        for (int i = 0; i < 4000 && client.zoneTransitionState == from; ++i) {
            transferWaitStep(&client, 0.01f);
            elapsed += 0.01f;
        }
        return {client.zoneTransitionState, elapsed};
    }
};

TEST_F(Transfer, TransitStartsOnlyWithinReachOfTheTargetGate) {
    struct Case {
        const char* name;
        float distance;
        float cooldown;
        uint8_t docked;
        int32_t stage;
    };
    // The first two rows bracket the reach between 57 and 59. The other two stand at 20, well
    // inside it, so only the cool-down or the docked flag can refuse them.
    const Case cases[] = {
        {"57 Rz", 57.0f, 0.0f, 0, 1},
        {"59 Rz", 59.0f, 0.0f, 0, 0},
        {"gate cool-down", 20.0f, 0.1f, 0, 0},
        {"docked", 20.0f, 0.0f, 1, 0},
    };
    for (const Case& c : cases) {
        // The first row leaves stage 1 behind, so every row starts again from idle.
        client.zoneTransitionState = 0;
        client.gateCooldown = c.cooldown;
        client.docked = c.docked;
        approachGate(c.distance);
        transitStep(&client);
        EXPECT_EQ(client.zoneTransitionState, c.stage) << c.name;
        if (c.stage == 1) {
            EXPECT_FLOAT_EQ(client.zoneTransitionTimer, 0.78f) << c.name;
            EXPECT_EQ(client.zoneTransitionKind, 0) << c.name;
            EXPECT_EQ(client.selectedGateIndex, 0u) << c.name;
        }
    }
}

TEST_F(Transfer, TransitIgnoresAGateOfAnotherZoneInstance) {
    approachGate(20.0f);
    // At 20 the gate is in reach, so the instance number, off by one, is the only reason to
    // refuse.
    client.autopilot.zoneInstance = client.zoneInstanceId + 1;
    transitStep(&client);
    EXPECT_EQ(client.zoneTransitionState, 0);
}

TEST_F(Transfer, OfflineLayerTransferRunsEveryStageForItsTime) {
    makeLayerZones();
    client.entities[0].x = 300.0f;
    client.entities[0].angle = 1.25f;
    client.docked = 1;
    beginTransit(&client, 1, 1);
    struct Stage {
        int32_t next;
        float seconds;
    };
    // Each row holds the stage entered and the seconds spent in the one before it: stage 1 lasts
    // 0.78, then stage 2 lasts 0.42. Stage 4 is absent because the switch succeeds. The tolerance
    // below is one 0.01 step plus rounding.
    const Stage stages[] = {{2, 0.78f}, {3, 0.42f}, {5, 1.5f}, {6, 0.52f}, {7, 0.78f}, {0, 1.5f}};
    for (const Stage& s : stages) {
        const auto [stage, took] = runStage();
        EXPECT_EQ(stage, s.next);
        EXPECT_NEAR(took, s.seconds, 0.011f) << "into stage " << s.next;
        if (stage == 3) {
            EXPECT_EQ(client.currentZoneKind, 1) << "the switch happens on the way into stage 3";
            EXPECT_EQ(client.entities[0].x, 300.0f) << "the ship keeps its place";
            EXPECT_EQ(client.entities[0].angle, 1.25f);
            EXPECT_EQ(client.docked, 0);
            EXPECT_FLOAT_EQ(client.gateCooldown, 2.2f);
        }
    }
    EXPECT_EQ(client.zoneTransitionKind, 0);
    EXPECT_EQ(client.zoneTransitionTarget, -1);
    EXPECT_EQ(client.zoneTransitionSucceeded, 0);
    EXPECT_EQ(client.uplinkFailureScreen, 0);
}

TEST_F(Transfer, TheShipIsHeldWhileAStageRuns) {
    beginTransit(&client, 1, 1);
    client.entities[0].vx = 40.0f;
    client.entities[0].thrust = 1;
    client.thrustHeld = 1;
    EXPECT_TRUE(transferWaitStep(&client, 0.1f));
    EXPECT_EQ(client.entities[0].vx, 0.0f);
    EXPECT_EQ(client.entities[0].thrust, 0);
    EXPECT_EQ(client.thrustHeld, 0);
    // One step of 0.1 taken from the opening 0.78 leaves 0.68, so the stage is still running and
    // the call returns true.
    EXPECT_NEAR(client.zoneTransitionTimer, 0.68f, 1e-5f);
    client.zoneTransitionState = 0;
    EXPECT_FALSE(transferWaitStep(&client, 0.1f));
}

TEST_F(Transfer, AFailedSwitchWaitsTwentySecondsThenAbortsTheTransfer) {
    struct Case {
        const char* name;
        uint8_t kind;
        int32_t target;
    };
    // The layer rows fail on the target: 7 and -3 are out of range, and 5 is in range but only
    // zones 0 and 1 exist. The last row fails because no gate is selected.
    const Case cases[] = {
        {"layer index past the seven layers", 1, 7},
        {"negative layer index", 1, -3},
        {"layer zone never made", 1, 5},
        {"no gate selected", 0, -1},
    };
    for (const Case& c : cases) {
        // The previous row's abort set this to 1; without the reset the final check would pass on
        // a stale value.
        client.uplinkFailureScreen = 0;
        client.zones.clear();
        makeLayerZones();
        // The largest value stands for no selected gate, which the kind 0 row needs in order to
        // fail.
        client.selectedGateIndex = UINT64_MAX;
        beginTransit(&client, c.kind, c.target);
        // These two calls pass through stages 1 and 2; the third ends stage 3, where the outcome
        // shows as stage 4.
        runStage();
        runStage();
        ASSERT_EQ(runStage().first, 4) << c.name;
        EXPECT_EQ(client.currentZoneKind, 0) << c.name;
        const auto [stage, took] = runStage();
        EXPECT_EQ(stage, 0) << c.name;
        EXPECT_NEAR(took, 20.0f, 0.02f) << c.name;
        EXPECT_EQ(client.uplinkFailureScreen, 1) << c.name << ": the transfer is aborted";
    }
}

TEST_F(Transfer, AGateWhoseZoneCannotBeMadeRestoresTheZoneLeft) {
    makeLayerZones();
    // The target is changed in both the stored zone and the live gate list, so the two copies
    // agree whichever one the switch reads.
    client.zones[0].gates.at(0).targetZoneIndex = 40;  // a zone that does not exist
    client.gates.at(0).targetZoneIndex = 40;
    client.selectedGateIndex = 0;
    client.entities[0].x = 123.0f;
    // Counted before the transfer, so the later comparison shows the old zone's obstacles are back
    // after the failed attempt.
    const size_t obstacles = client.obstacles.size();
    beginTransit(&client, 0, -1);
    runStage();
    runStage();
    EXPECT_EQ(runStage().first, 4);
    EXPECT_EQ(client.currentZoneKind, 0);
    EXPECT_EQ(client.obstacles.size(), obstacles);
    EXPECT_EQ(client.entities[0].x, 123.0f);
}

TEST_F(Transfer, OnlineTransitAsksTheServerAndADisconnectEndsInTheAbort) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // Cargo and resources are filled only to show at the end that the abort leaves them alone.
    const std::vector<ItemRecord> cargo(2);
    client.cargoEntries = cargo;
    client.resourceAmounts = {1000, 0, 2000, 0};
    approachGate(30.0f);
    transitStep(&client);
    ASSERT_EQ(client.zoneTransitionState, 1);
    EXPECT_NE(client.pendingTransitRequestId, 0u);
    EXPECT_EQ(client.pendingTransitInstance, kCommandZoneInstance);
    const auto sent = link.received(MessageType::TransitRequest, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32At(sent[0], 12), static_cast<uint32_t>(kGateId));

    // The link drops: no zone entry arrives, so the transfer waits out its last stage and aborts.
    net.connectionState = ConnectionState::NetOffline;
    EXPECT_EQ(runStage().first, 2);
    EXPECT_EQ(runStage().first, 3);
    EXPECT_EQ(client.currentZoneKind, 0) << "online the client never switches the zone itself";
    EXPECT_EQ(runStage().first, 4);
    EXPECT_EQ(runStage().first, 0);
    EXPECT_EQ(client.uplinkFailureScreen, 1);
    EXPECT_EQ(client.pendingTransitRequestId, 0u);
    EXPECT_EQ(client.cargoEntries.size(), cargo.size()) << "the hold is the server's";
    EXPECT_EQ(client.resourceAmounts[2], 2000);
}

TEST_F(Transfer, AnUnsentTransitStopsTheShipAndSaysSo) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // Only the network side loses its instance. The client's own number still matches the
    // autopilot order, so the transit passes the gate checks and fails at sending.
    net.zoneInstanceId = 0;  // the sender refuses a request without a zone instance
    approachGate(30.0f);
    transitStep(&client);
    EXPECT_EQ(client.zoneTransitionState, 0);
    EXPECT_EQ(client.noticeText, "TRANSIT LINK FAILED");
    EXPECT_EQ(client.autopilot.mode, NavAllStop);
}

TEST_F(Transfer, UnknownPortalLinkFailuresChangeNothing) {
    // No link is opened in this test, so both calls fail: entering leaves the field flag at 0 and
    // collapsing leaves it at 1.
    client.unknownPortalFlag = 1;
    client.unknownPortalPoint = {40.0f, 0.0f};
    enterUnknownPortal(&client);
    EXPECT_EQ(client.noticeText, "UNKNOWN PORTAL LINK FAILED");
    EXPECT_EQ(client.inAlienWreckageField, 0);
    client.inAlienWreckageField = 1;
    collapseUnknownPortal(&client);
    EXPECT_EQ(client.noticeText, "RETURN PORTAL LINK FAILED");
    EXPECT_EQ(client.inAlienWreckageField, 1);
}

TEST_F(Transfer, ThePortalOpensTheWreckageFieldAndCollapsesBackToWhereItStood) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    client.unknownPortalFlag = 1;
    client.unknownPortalPoint = {640.0f, -220.0f};
    // A live entity and a gate are planted so that their removal on entry can be seen.
    client.entities[5].alive = 1;
    client.gates.push_back({});
    enterUnknownPortal(&client);
    EXPECT_EQ(client.inAlienWreckageField, 1);
    EXPECT_EQ(client.noticeText, "ANCIENT ALIEN WRECKAGE FIELD");
    EXPECT_EQ(client.entities[0].x, 110.0f);
    EXPECT_EQ(client.entities[5].alive, 0);
    EXPECT_TRUE(client.gates.empty());
    EXPECT_FLOAT_EQ(client.gateCooldown, 2.2f);
    // The portal point is overwritten on entry, yet the collapse returns the ship to 640, -220, so
    // the return position has to be kept apart from this field.
    EXPECT_EQ(client.unknownPortalPoint.x, 0.0f);
    ASSERT_EQ(client.obstacles.size(), 18u);
    for (const WorldObstacle& o : client.obstacles) {
        const float d = std::hypot(o.x, o.y);
        EXPECT_GE(d, 350.0f);
        EXPECT_LE(d, 1551.0f);
        EXPECT_GE(o.radius, 52.0f);
        EXPECT_LE(o.radius, 82.0f);
        EXPECT_EQ(o.active, 1);
    }
    collapseUnknownPortal(&client);
    EXPECT_EQ(client.inAlienWreckageField, 0);
    EXPECT_EQ(client.unknownPortalFlag, 0);
    EXPECT_EQ(client.entities[0].x, 640.0f);
    EXPECT_EQ(client.entities[0].y, -220.0f);
    EXPECT_EQ(client.noticeText, "UNKNOWN PORTAL COLLAPSED");
    const auto sent = link.received(MessageType::PortalRequest, 1);
    EXPECT_EQ(sent.size(), 1u);
}

}  // namespace
}  // namespace halcyra
