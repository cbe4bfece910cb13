/*
 * Tests for logic that advances by elapsed seconds: pilot flag syncing, the spectator camera, the
 * control lock, and the training grounds' turrets and ring-out strikes. The step is passed in, so
 * a test moves a timer by choosing a number and need not wait. The server's part is played by
 * writing its records into the network state before a call. Where their mode does not apply, the
 * camera and turret updates reset the state they work on, so several tests check what is left
 * behind as well as what is computed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "net/login/sealed_login.h"
#include "net/messages/zone_snapshot.h"
#include "sim/missions/training_arena.h"
#include "sim/zones/world_hazards.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr uint8_t kTrainingGroundsKind = 15;

struct FrameTimers : CommandClient {
    // The server's pilot flags state: its sequence, five flags and the confirmed byte.
    void holdFlagsState(uint32_t sequence, std::array<uint8_t, 5> flags, uint8_t confirmed) {
        // The sequence ties a state to a request: when it equals the client's pendingId, the state
        // is the answer to that update, and the confirmed byte tells acceptance from refusal.
        putU32(net.pilotFlagsState, 8, sequence);
        for (size_t i = 0; i < flags.size(); ++i)
            net.pilotFlagsState[kPilotFlagsStateFlagsOffset + i] = flags[i];
        net.pilotFlagsState[kPilotFlagsStateConfirmedOffset] = confirmed;
        net.pilotFlagsPresent = 1;
    }

    ZonePilot zonePilot(uint32_t id, float x, float y, uint32_t zone, uint8_t flags) {
        ZonePilot p{};
        putU32(p, kZonePilotIdOffset, id);
        putF32(p, kZonePilotXOffset, x);
        putF32(p, kZonePilotYOffset, y);
        putU32(p, kZonePilotZoneNumberOffset, zone);
        p[kZonePilotFlagsOffset] = flags;
        return p;
    }
};

// The first state is copied and leaves nothing to send. A local change marked dirty is then sent
// and sets pendingId, and a refusal with that same number clears pendingId and marks the flags
// dirty again.
TEST_F(FrameTimers, PilotFlagsAreTakenSentAndResentAfterARefusal) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    holdFlagsState(10, {0, 1, 0, 0, 1}, 1);
    syncPilotFlags(&client, 0.016f);
    // This refers to the client's own record, so the checks below see what each call changed.
    PilotFlagSync& sync = client.pilotFlagSync;
    ASSERT_EQ(sync.taken, 1);
    EXPECT_EQ(sync.flags, (PilotFlagBytes{0, 1, 0, 0, 1}));
    EXPECT_EQ(sync.dirty, 0);

    sync.flags[0] = 1;
    sync.dirty = 1;
    syncPilotFlags(&client, 0.016f);
    const uint32_t first = sync.pendingId;
    ASSERT_NE(first, 0u);
    EXPECT_EQ(sync.dirty, 0);
    EXPECT_FLOAT_EQ(sync.resendTimer, kPilotFlagsSendSpacingSeconds);
    auto sent = link.received(MessageType::PilotFlagsUpdate, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][12], 1) << "the changed flag goes out";

    // The server refuses: the flags go out again 3 s later, not before.
    holdFlagsState(first, {0, 1, 0, 0, 1}, 0);
    syncPilotFlags(&client, 0.0f);
    EXPECT_EQ(sync.pendingId, 0u);
    EXPECT_EQ(sync.dirty, 1);
    EXPECT_FLOAT_EQ(sync.resendTimer, kPilotFlagsRefusedResendSeconds);
    // After 2.9 s there is still 0.1 s of the three left, so nothing may go out; the next 0.2 s
    // use that up.
    syncPilotFlags(&client, 2.9f);
    EXPECT_EQ(sync.pendingId, 0u) << "still waiting";
    syncPilotFlags(&client, 0.2f);
    EXPECT_NE(sync.pendingId, 0u) << "resent";
    EXPECT_EQ(link.received(MessageType::PilotFlagsUpdate, 2).size(), 2u);
}

// The confirmed state is merged, not copied. In the first four flags a 1 on either side wins: {1,
// 0, 1, 0} and {0, 1, 0, 1} give {1, 1, 1, 1}. A plain copy would take back flags set locally. The
// fifth keeps the client's 0 although the server holds 1.
TEST_F(FrameTimers, AConfirmedStateOnlyRaisesTheFlags) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    holdFlagsState(10, {0, 0, 0, 0, 0}, 1);
    syncPilotFlags(&client, 0.0f);
    PilotFlagSync& sync = client.pilotFlagSync;
    sync.flags = {1, 0, 1, 0, 0};
    sync.dirty = 1;
    syncPilotFlags(&client, 0.0f);
    ASSERT_NE(sync.pendingId, 0u);
    holdFlagsState(sync.pendingId, {0, 1, 0, 1, 1}, 1);
    syncPilotFlags(&client, 0.0f);
    EXPECT_EQ(sync.pendingId, 0u);
    EXPECT_EQ(sync.flags, (PilotFlagBytes{1, 1, 1, 1, 0})) << "the fifth flag is the client's";
    EXPECT_EQ(sync.dirty, 0);
}

// Without a state the sync is forgotten, so taken falls back to 0. The timer of 0.5 s less a step
// of 1 s stops at zero.
TEST_F(FrameTimers, PilotFlagsAreDroppedWithoutAState) {
    client.pilotFlagSync.taken = 1;
    client.pilotFlagSync.suppress = 1;
    client.pilotFlagSync.resendTimer = 0.5f;
    syncPilotFlags(&client, 1.0f);
    EXPECT_EQ(client.pilotFlagSync.taken, 0);
    EXPECT_EQ(client.pilotFlagSync.suppress, 0);
    EXPECT_EQ(client.pilotFlagSync.resendTimer, 0.0f) << "timers never go below zero";
}

TEST_F(FrameTimers, TheSpectatorViewEndsOffline) {
    client.spectatorView = 1;
    client.spectatorFollowShips = 1;
    client.spectatorFollowPilot = 9;
    client.thrustHeld = 1;
    updateSpectatorCamera(&client, 0.016f);
    EXPECT_EQ(client.spectatorView, 0);
    EXPECT_EQ(client.spectatorFollowShips, 0);
    EXPECT_EQ(client.spectatorFollowPilot, 0u);
    EXPECT_EQ(client.spectatorSelection, -1);
    EXPECT_EQ(client.thrustHeld, 0);
}

TEST_F(FrameTimers, TheSpectatorCameraFollowsAPresentPilotAndKeepsItsZoomFloor) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    const WorldPoint centre = trainingGroundsLayout(&client).centre;
    net.zonePilots = {zonePilot(5, centre.x + 300, centre.y - 200, 0, 1),
                      zonePilot(6, centre.x + 900, centre.y, 0, 0)};
    client.spectatorView = 1;
    client.spectatorScale = 0.001f;
    updateSpectatorCamera(&client, 0.016f);
    // The floor is the smaller of 720 / 17600 = 0.0409 and 1280 / 24600 = 0.0520, the scale at
    // which both sides of the arena fit the view. The 0.001 set above is raised to it.
    EXPECT_FLOAT_EQ(client.spectatorScale, std::min(720.0f / 17600.0f, 1280.0f / 24600.0f));
    // Closer in, the arena no longer fills the view and the camera is free to follow.
    client.spectatorScale = 0.2f;
    // At 0.2 the view covers 6400 by 3600 world units, so a pilot 300 and 200 off the arena's
    // centre can be centred exactly.
    client.spectatorFollowPilot = 5;
    updateSpectatorCamera(&client, 0.016f);
    EXPECT_FLOAT_EQ(client.spectatorScale, 0.2f);
    EXPECT_FLOAT_EQ(client.spectatorCentre.x, centre.x + 300);
    EXPECT_FLOAT_EQ(client.spectatorCentre.y, centre.y - 200);
    client.spectatorFollowPilot = 6;  // not present
    updateSpectatorCamera(&client, 0.016f);
    EXPECT_EQ(client.spectatorFollowPilot, 0u);
}

// Speed is counted in screen heights, so the world distance shrinks as the view closes in: one
// height is 720 / 0.05 = 14400 units at the first zoom and 3600 at the second. The input {1, 1}
// has length 1.41, yet the distance must match the plain rate, so diagonals are no faster.
TEST_F(FrameTimers, PanningMovesByScreenHeightsAtAnyZoomAndStopsFollowing) {
    for (float zoom : {0.05f, 0.2f}) {
        SCOPED_TRACE(zoom);
        client.spectatorScale = zoom;
        client.spectatorCentre = {0, 0};
        client.spectatorFollowPilot = 5;
        panSpectatorCamera(&client, {1.0f, 1.0f}, 1.0f);
        const float screenHeights =
            std::hypot(client.spectatorCentre.x, client.spectatorCentre.y) * zoom / 720.0f;
        EXPECT_NEAR(screenHeights, kSpectatorPanHeightsPerSecond, 1e-4f);
        EXPECT_EQ(client.spectatorFollowPilot, 0u);
    }
    client.spectatorFollowPilot = 5;
    panSpectatorCamera(&client, {0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(client.spectatorFollowPilot, 5u) << "no key, still following";
}

// A countdown above zero is not enough: the front end and the disconnect screen each override it.
TEST_F(FrameTimers, TheControlLockHoldsOnlyInTheWorld) {
    struct Case {
        const char* name;
        float countdown;
        uint8_t outOfWorld;
        uint8_t disconnect;
        bool active;
    };
    const Case cases[] = {
        {"running", 1.0f, 0, 0, true},
        {"done", 0.0f, 0, 0, false},
        {"front end", 1.0f, 1, 0, false},
        {"disconnect screen", 1.0f, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.controlLockCountdown = c.countdown;
        client.outOfWorld = c.outOfWorld;
        client.serverDisconnectScreen = c.disconnect;
        EXPECT_EQ(isControlLockCountdownActive(&client), c.active);
    }
}

TEST_F(FrameTimers, TheTurretsRestWhereTheyDoNotMatter) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer.
        void (*set)(GameClient&);
    };
    const Case cases[] = {
        {"front end", [](GameClient& c) { c.outOfWorld = 1; }},
        {"escort mission", [](GameClient& c) { c.escortMode = 1; }},
        {"wreckage field", [](GameClient& c) { c.inAlienWreckageField = 1; }},
        {"deep layer", [](GameClient& c) { c.currentZoneKind = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameClient fresh;
        // This has to come before the case's own change, or it would undo the front end case.
        fresh.outOfWorld = 0;
        c.set(fresh);
        fresh.ringOutStrikes.resize(2);
        fresh.boundaryTurretAngles = {1, 2, 3};
        fresh.controlLockCountdown = 3;
        updateTrainingGroundsTurrets(&fresh, 0.016f);
        EXPECT_TRUE(fresh.ringOutStrikes.empty());
        EXPECT_TRUE(fresh.boundaryTurretAngles.empty());
        EXPECT_EQ(fresh.controlLockCountdown, 0.0f);
    }
}

TEST_F(FrameTimers, TheCountdownHoldsTheShipAndKeepsItsHeading) {
    client.trainingArenaActive = 1;
    client.entities[0].angle = 0.5f;
    updateTrainingGroundsTurrets(&client, 0.016f);
    EXPECT_FLOAT_EQ(client.controlLockHeading, 0.5f) << "stored while no countdown runs";

    client.controlLockCountdown = 1.0f;
    client.entities[0].angle = 1.5f;
    client.thrustHeld = 1;
    updateTrainingGroundsTurrets(&client, 0.4f);
    EXPECT_FLOAT_EQ(client.controlLockHeading, 0.5f) << "kept while it runs";
    EXPECT_FLOAT_EQ(client.controlLockCountdown, 0.6f);
    EXPECT_EQ(client.thrustHeld, 0) << "the thrust stops";
    updateTrainingGroundsTurrets(&client, 1.0f);
    EXPECT_EQ(client.controlLockCountdown, 0.0f);
}

TEST_F(FrameTimers, ARingOutStrikeLandsOnceAndIsDroppedLater) {
    RingOutStrike strike;
    strike.targetX = 100;
    strike.sizeValue = 60;
    client.ringOutStrikes = {strike};
    updateTrainingGroundsTurrets(&client, 0.2f);
    EXPECT_EQ(client.ringOutStrikes[0].struck, 0);
    EXPECT_TRUE(client.blastRings.empty());
    updateTrainingGroundsTurrets(&client, 0.05f);
    EXPECT_EQ(client.ringOutStrikes[0].struck, 1);
    const size_t rings = client.blastRings.size();
    EXPECT_GT(rings, 0u) << "the explosion is spawned";
    updateTrainingGroundsTurrets(&client, 1.0f);
    EXPECT_EQ(client.blastRings.size() >= rings, true);
    ASSERT_EQ(client.ringOutStrikes.size(), 1u);
    updateTrainingGroundsTurrets(&client, 1.2f);
    EXPECT_TRUE(client.ringOutStrikes.empty()) << "older than 2.4 s";
}

TEST_F(FrameTimers, TurretsTurnTowardTheNearestShipAtTheirRate) {
    const std::vector<ArenaMarker>& markers = trainingGroundsLayout(&client).markers;
    ASSERT_FALSE(markers.empty());
    const ArenaMarker& m = markers[0];
    client.trainingArenaActive = 1;
    // The own ship stands 1000 away from the first marker, a quarter turn off its resting aim.
    const float toShip = m.angle + kPi / 2;
    client.entities[0].x = m.x + 1000 * std::cos(toShip);
    client.entities[0].y = m.y + 1000 * std::sin(toShip);
    // A step of zero lets the angles be built without any turning yet.
    updateTrainingGroundsTurrets(&client, 0.0f);
    ASSERT_EQ(client.boundaryTurretAngles.size(), markers.size());
    EXPECT_NEAR(client.boundaryTurretAngles[0], m.angle, 1e-4f) << "rebuilt from the markers";
    updateTrainingGroundsTurrets(&client, 0.1f);
    EXPECT_NEAR(std::remainder(client.boundaryTurretAngles[0] - m.angle, 2 * kPi), 0.28f, 1e-3f);
    for (int i = 0; i < 10; ++i)
        updateTrainingGroundsTurrets(&client, 0.1f);
    EXPECT_NEAR(std::remainder(client.boundaryTurretAngles[0] - toShip, 2 * kPi), 0.0f, 1e-3f);

    // Out of reach, the turret returns to its resting aim.
    client.entities[0].x = m.x + 3000 * std::cos(toShip);
    client.entities[0].y = m.y + 3000 * std::sin(toShip);
    for (int i = 0; i < 10; ++i)
        updateTrainingGroundsTurrets(&client, 0.1f);
    EXPECT_NEAR(std::remainder(client.boundaryTurretAngles[0] - m.angle, 2 * kPi), 0.0f, 1e-3f);
}

TEST_F(FrameTimers, DockedAtTheTrainingGroundsNeedsItsSiteInRange) {
    struct Case {
        const char* name;
        uint8_t kind;
        uint8_t docked;
        bool expected;
    };
    const Case cases[] = {
        {"docked there", kTrainingGroundsKind, 1, true},
        {"in flight", kTrainingGroundsKind, 0, false},
        {"a resource depot", 8, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // placeSite adds to the list, so without this the training grounds of the earlier cases
        // would still be in range when the depot is tested.
        net.zoneLayout.sites.clear();
        placeSite(21, c.kind, 0, 0, 300);
        client.networkStarted = 1;
        client.docked = c.docked;
        EXPECT_EQ(isDockedAtTrainingGrounds(&client), c.expected);
    }
}

}  // namespace
}  // namespace halcyra
