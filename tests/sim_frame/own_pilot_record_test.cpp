// The own ship reconciled with the server's own-pilot record: the unacknowledged inputs flown
// again through the flight model, the snap and ease thresholds, the glide of a
// resynchronisation, and the state the record hands over besides the pose.

#include "sim/events/own_pilot_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "net/messages/own_pilot_replay.h"
#include "net/requests/flight_input_history.h"
#include "sim/events/network_step.h"
#include "sim/flight/own_ship_step.h"
#include "tests/sim_frame/frame_fixture.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using Access = testing::NetworkClientAccess;

// Written into each record as the last input the server has applied, and also the start of the
// client's input history. The two have to match for the replay to begin at the right input.
constexpr uint32_t kApplied = 10;
constexpr FlightControlBits kThrustWord = kThrust | (kThrottleSteps << kThrottleShift);

// The cases below fill this by position, so the field order is part of their meaning: {0, 0, 180}
// is a velocity of 180 along x, and a fifth value is the heading.
struct ServerPose {
    float x = 0;
    float y = 0;
    float vx = 0;
    float vy = 0;
    float heading = 0;
};

// The defaults describe a living, undocked ship at rest at the origin. Engine 0 lets
// unacknowledged inputs be replayed; tests that want the record's values untouched by a replay set
// it to 1.
struct ServerState {
    ServerPose pose;
    uint8_t flags = kOwnPilotAlive;
    uint8_t training = kTrainingNone;
    uint8_t engine = 0;
    float shields = 80;
    float hull = 90;
    float capacitor = 60;
};

// Copies the float's bytes because the record's fields sit at odd offsets such as 3 and 19, where
// a direct float store would be misaligned. There is no bounds check: at + 4 must stay within the
// record.
void put(BaselinePilot& r, size_t at, float v) {
    std::memcpy(r.data() + at, &v, 4);
}

// Builds the record byte by byte at fixed offsets, so a change of the record's layout has to be
// repeated here. Bytes not written stay zero from the initialiser. The maxima and the design
// digits differ enough from the defaults that a swapped field shows up in the assertions.
BaselinePilot ownPilotRecord(const ServerState& s) {
    BaselinePilot r{};
    r[1] = s.training;
    r[2] = s.engine;
    put(r, 3, 4.0f);  // orientation seconds
    put(r, 7, 2.5f);  // exit seconds
    std::memcpy(r.data() + 15, &kApplied, 4);
    put(r, 19, s.pose.x);
    put(r, 23, s.pose.y);
    put(r, 27, s.pose.vx);
    put(r, 31, s.pose.vy);
    put(r, 35, s.pose.heading);
    put(r, 43, s.shields);
    put(r, 47, s.hull);
    put(r, 51, s.capacitor);
    put(r, 55, 150);  // maxima: shields, hull, capacitor
    put(r, 59, 160);
    put(r, 63, 170);
    // The four design digits, expected back in this order as {2, 1, 0, 2}.
    r[83] = 2;
    r[84] = 1;
    r[85] = 0;
    r[86] = 2;
    r[90] = s.flags;
    const uint16_t squad = 77;
    std::memcpy(r.data() + 95, &squad, 2);
    return r;
}

// Hands the record to the network client as a pilot update would and runs the reconciliation.
void deliverRecord(GameClient& client, const ServerState& s) {
    // Calls the reconciliation directly instead of going through networkStep, so the tests depend
    // only on the record and the client's state, not on the step's own conditions. The tick is 100
    // on each delivery.
    Access::State& net = Access::state(client.network);
    net.ownPilotState = ownPilotRecord(s);
    net.ownPilotStateTick = 100;
    net.ownPilotStatePending = 1;
    applyOwnPilotRecord(&client, 1.0f / 60.0f);
}

// A fresh client in the open zone whose flight-input history starts at the record's input.
struct FreshClient {
    // Must be declared before the reference below it: members are initialised in declaration
    // order, and client binds to a part of world.
    testing::FrameWorld world;
    GameClient& client = world.client;
    FreshClient() { resetInputHistory(Access::state(client.network).inputHistory, kApplied); }
};

// A client flying in the open zone, online in a zone whose flight-input history starts at input
// 10; its own ship rests at the origin.
struct Reconciling : ::testing::Test {
    testing::FrameWorld world;
    GameClient& client = world.client;
    Access::State& net = Access::state(client.network);
    ZoneEntity& own = client.entities[0];

    void SetUp() override {
        client.networkStarted = 1;
        net.networkingStarted = 1;
        net.zoneActive = 1;
        net.connectionState = ConnectionState::NetOnline;
        resetInputHistory(net.inputHistory, kApplied);
        // Equals the default shields in ServerState, so a default record is no change of shields
        // and causes neither flash nor notice in tests about something else.
        client.lastOwnShields = 80;
    }
    void deliver(const ServerState& s) { deliverRecord(client, s); }
    // Steps the ship at 60 frames a second with the same controls held throughout; 15 frames make
    // 0.25 s of flight.
    void flyLocally(int frames, FlightControlBits word) {
        for (int i = 0; i < frames; ++i)
            stepOwnShip(&client, 1.0f / 60.0f, word);
    }
};

TEST_F(Reconciling, SmallDifferencesEaseAndLargeOnesSnap) {
    struct Case {
        std::string what;
        ServerPose server;
        uint64_t hard;
        uint64_t soft;
        bool eased;  // the shown ship stays where it was
    };
    // The position limit is bracketed from both sides, 96 against 96.01, and so is the speed
    // limit, 180 against 181. The heading 6.2 is nearly a full turn: 6.2832 - 6.2 = 0.0832 rad,
    // small enough to ease, while 0.56 needs no wrapping and snaps.
    const Case cases[] = {
        {"under a hundredth is no correction", {0.005f}, 0, 0, true},
        {"10 units ease", {10}, 0, 1, true},
        {"96 units still ease", {96}, 0, 1, true},
        {"96.01 units snap", {96.01f}, 1, 0, false},
        {"180 Rz/s still ease", {0, 0, 180}, 0, 1, true},
        {"181 Rz/s snap", {0, 0, 181}, 1, 0, false},
        {"a heading 6.2 rad away is 0.083 after wrapping", {0, 0, 0, 0, 6.2f}, 0, 1, true},
        {"a heading 0.56 rad away snaps", {0, 0, 0, 0, 0.56f}, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new client for each case, because the correction counts accumulate and an earlier pose
        // or offset would change the next measured error.
        FreshClient fresh;
        GameClient& cl = fresh.client;
        deliverRecord(cl, {c.server});

        const ZoneEntity& e = cl.entities[0];
        EXPECT_EQ(cl.correctionCounts.hard, c.hard);
        EXPECT_EQ(cl.correctionCounts.soft, c.soft);
        EXPECT_EQ(e.x, c.server.x) << "the simulated ship is on the server's pose";
        EXPECT_EQ(e.vx, c.server.vx);
        // The correction is the offset added to the simulated pose to get the shown one. With the
        // ship at 0 and the server at 10, the simulated x becomes 10 and the offset -10, so the
        // sum stays 0. After a snap the offset is zero and the shown ship jumps.
        const PoseCorrection& k = cl.poseCorrection;
        if (c.eased) {
            EXPECT_NEAR(e.x + k.x, 0, 1e-4) << "the shown ship has not moved";
            EXPECT_NEAR(e.vx + k.vx, 0, 1e-4);
            // The sum of the angles may differ from zero by a full turn and still be the same
            // heading, so it is reduced to the nearest multiple first.
            EXPECT_NEAR(std::remainder(e.angle + k.angle, 6.2831855f), 0, 1e-4);
        } else {
            EXPECT_EQ(k.x, 0);
            EXPECT_EQ(k.vx, 0);
            EXPECT_EQ(k.angle, 0);
        }
    }
    // The error measured at the last record is kept for the diagnostics.
    FreshClient last;
    // A 3-4-5 triangle: offsets of 3 and 4 give a distance of 5. The heading error is stored
    // wrapped, about 0.083 and not 6.2.
    deliverRecord(last.client, {{3, 4, 0, 0, 6.2f}});
    EXPECT_NEAR(last.client.correctionError.position, 5, 1e-5);
    EXPECT_NEAR(last.client.correctionError.heading, 6.2831855f - 6.2f, 1e-5);
}

TEST_F(Reconciling, InputsTheServerHasNotSeenAreFlownAgainFromItsPose) {
    // A quarter second of full thrust flown here; the server still reports the ship at rest at
    // the origin, having applied none of it.
    flyLocally(15, kThrustWord);
    const float localX = own.x;
    const float localVx = own.vx;
    // Guards the comparison below: had the ship hardly moved, staying at the server's origin would
    // pass for a successful replay.
    ASSERT_GT(localX, 1.0f);
    deliver({});

    // The replay in 0.1 s steps through the same flight model lands where the frames did.
    EXPECT_NEAR(own.x, localX, 0.01f);
    EXPECT_NEAR(own.vx, localVx, 0.01f);
    EXPECT_LT(client.correctionError.position, 0.01f);
    EXPECT_EQ(client.correctionCounts.hard, 0u);
    EXPECT_EQ(own.thrust, 0) << "the drive flags are the server's";
}

TEST_F(Reconciling, AServerDrivenEngineStateTakesThePoseWithoutReplay) {
    flyLocally(15, kThrustWord);
    ServerState s;
    // With a nonzero engine state the 15 frames of thrust must not be flown again, or x and vx
    // would end above the record's 5 and 0. The offset stays zero too, although the 5-unit or
    // smaller difference would otherwise ease.
    s.engine = 1;
    s.pose = {5, 0, 0, 0, 0};
    deliver(s);
    EXPECT_EQ(own.x, 5);
    EXPECT_EQ(own.vx, 0);
    EXPECT_EQ(client.poseCorrection.x, 0);
    EXPECT_EQ(client.poseCorrection.vx, 0);
}

TEST_F(Reconciling, ASnapWithInputsInFlightStartsAResynchronisationThatGlides) {
    // Sets up a snap while an input is still in flight: the history is marked truncated and one
    // sent input waits, whose byte 8 holds 33. That number comes back as the sequence the
    // resynchronisation waits for.
    net.historyTruncated = 1;
    net.sentFlightInputs.push_back({});
    net.sentFlightInputs.back()[8] = 33;
    ServerState far;
    far.pose = {500, 0, 0, 0, 0};
    deliver(far);
    EXPECT_EQ(own.x, 500) << "the snap";
    EXPECT_EQ(client.correctionCounts.hard, 1u);
    EXPECT_EQ(net.resyncPending, 1);
    EXPECT_EQ(net.resyncSequence, 33u);

    // While the server has not acknowledged input 33, records move the ship 18 units each and
    // never count as hard.
    own.x = 0;
    client.poseCorrection = PoseCorrection{};
    far.pose = {500, 0, 100, 0, 1.0f};
    deliver(far);
    // One record moves each part of the pose by a limited amount: 18 of the 500 units, 15 of the
    // 100 in speed and 0.12 of the 1 rad.
    EXPECT_NEAR(own.x, 18, 1e-4);
    EXPECT_NEAR(own.vx, 15, 1e-4);
    EXPECT_NEAR(own.angle, 0.12f, 1e-6);
    EXPECT_EQ(client.correctionCounts.hard, 1u);
    EXPECT_EQ(client.correctionCounts.soft, 1u);
    EXPECT_NEAR(own.x + client.poseCorrection.x, 0, 1e-4) << "the glide itself is eased";
}

TEST_F(Reconciling, TheRecordsOtherStateIsTakenOver) {
    // Starts armed so that the disarmed flag has something to change.
    client.shieldsArmed = 1;
    ServerState s;
    s.flags = kOwnPilotAlive | kOwnPilotThrust | kOwnPilotBoost | kOwnPilotShieldsDisarmed |
              kOwnPilotShieldsAwaitClearance;
    s.training = kTrainingSparring;
    s.engine = 1;  // no replay: the pools are the record's
    deliver(s);
    EXPECT_EQ(own.shields, 80);
    EXPECT_EQ(own.hull, 90);
    EXPECT_EQ(own.capacitor, 60);
    EXPECT_EQ(client.shipMaxima.maxShields, 150);
    EXPECT_EQ(client.shipMaxima.maxHull, 160);
    EXPECT_EQ(client.shipMaxima.maxCapacitor, 170);
    EXPECT_EQ(client.designDigits, (std::array<uint8_t, 4>{2, 1, 0, 2}));
    EXPECT_EQ(client.squadNumber, 77);
    EXPECT_EQ(client.trainingArenaActive, 1);
    EXPECT_EQ(client.trainingSparring, 1);
    EXPECT_EQ(client.arenaOrientationSeconds, 4.0f);
    EXPECT_EQ(client.trainingExitSeconds, 2.5f);
    EXPECT_EQ(client.shieldsArmed, 0);
    EXPECT_EQ(client.shieldsAwaitingClearance, 1);
    EXPECT_EQ(own.thrust, 1);
    EXPECT_EQ(own.reverse, 0);
    EXPECT_EQ(own.boost, 1);

    // The flags are replaced, not added to. The disarmed bit is an inverted one: its absence arms
    // the shields again, just as the missing thrust and boost bits clear those drive flags.
    s.flags = kOwnPilotAlive | kOwnPilotReverse;
    s.training = kTrainingFreeForAll;
    deliver(s);
    EXPECT_EQ(client.trainingArenaActive, 1);
    EXPECT_EQ(client.trainingSparring, 0);
    EXPECT_EQ(client.shieldsArmed, 1);
    EXPECT_EQ(client.shieldsAwaitingClearance, 0);
    EXPECT_EQ(own.thrust, 0);
    EXPECT_EQ(own.reverse, 1);
    EXPECT_EQ(own.boost, 0);
}

TEST_F(Reconciling, ShieldsRaisedFromNothingAreAnnouncedAndDropsFlash) {
    struct Case {
        float before;
        float after;
        float flash;
        bool notice;
    };
    // Rising from zero gives the strongest flash, 0.6, and the notice. A drop of 10 flashes at
    // 0.42, a drop of 0.005 is too small to show, and staying at zero does nothing.
    const Case cases[] = {
        {0, 5, 0.6f, true},
        {50, 49.995f, 0, false},
        {50, 40, 0.42f, false},
        {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        FreshClient fresh;
        GameClient& cl = fresh.client;
        cl.lastOwnShields = c.before;
        ServerState s;
        s.shields = c.after;
        deliverRecord(cl, s);
        EXPECT_FLOAT_EQ(cl.entities[0].shieldFlash, c.flash);
        EXPECT_EQ(cl.noticeText == "SHIELDS ENGAGED", c.notice);
        EXPECT_EQ(cl.lastOwnShields, c.after);
    }
}

TEST_F(Reconciling, ALostShipExplodesAndAsksForRecoveryOnceOutsideAnEscort) {
    constexpr std::string_view kRecovering = "SHIP DESTROYED  RECOVERING PILOT TO NEAREST STARBASE";
    for (const uint8_t escort : {0, 1}) {
        SCOPED_TRACE(escort);
        FreshClient fresh;
        GameClient& cl = fresh.client;
        cl.escortMode = escort;
        ServerState s;
        // Without the alive bit the record reports the ship as lost.
        s.flags = 0;
        deliverRecord(cl, s);
        EXPECT_EQ(cl.entities[0].alive, 0);
        // Passes if either kind of effect was spawned; it does not require both.
        EXPECT_FALSE(cl.explosionFlashes.empty() && cl.blastRings.empty()) << "it explodes here";
        EXPECT_EQ(cl.recoveryRequested, escort ? 0 : 1);
        EXPECT_EQ(cl.noticeText == kRecovering, escort == 0);

        // Revived, then lost again before the server's ship-loss event cleared the latch: no
        // second request.
        s.flags = kOwnPilotAlive;
        deliverRecord(cl, s);
        EXPECT_EQ(cl.entities[0].alive, 1);
        // Removes the text left by the first loss, so that the last check can only fail on a newly
        // posted notice.
        cl.noticeText.clear();
        s.flags = 0;
        deliverRecord(cl, s);
        EXPECT_EQ(cl.entities[0].alive, 0);
        EXPECT_NE(cl.noticeText, kRecovering);
    }
}

TEST_F(Reconciling, LeavingTheDockHaltsTheShipAndDropsTheOffset) {
    ServerState s;
    s.flags = kOwnPilotAlive | kOwnPilotDocked;
    deliver(s);
    EXPECT_EQ(client.docked, 1);
    // An active autopilot mode and a leftover offset are planted here so that undocking has
    // something to reset.
    client.autopilot.mode = NavApproach;
    client.poseCorrection.x = 3;
    s.flags = kOwnPilotAlive;
    s.pose.x = 2;  // a small difference that would otherwise ease
    deliver(s);
    EXPECT_EQ(client.docked, 0);
    EXPECT_EQ(client.autopilot.mode, NavAllStop);
    EXPECT_EQ(client.poseCorrection.x, 0);
}

TEST_F(Reconciling, TheCloakFollowsTheServer) {
    struct Case {
        float levelBefore;
        bool cloaked;
        float level;
        float timer;
    };
    const Case cases[] = {
        {0, true, 1.0f, 3.0f},
        {0.4f, true, 0.4f, 1.5f},  // running: unchanged
        {0.4f, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The cases share one client, so both cloak values are set afresh each time. A cloak that
        // is off starts at level 1 with a timer of 3; one already running keeps 0.4 and 1.5, so
        // repeated records do not restart it; losing the flag zeroes both.
        client.phaseCloakLevel = c.levelBefore;
        client.phaseCloakDrainTimer = c.levelBefore > 0 ? 1.5f : 0;
        ServerState s;
        if (c.cloaked) s.flags |= kOwnPilotCloaked;
        deliver(s);
        EXPECT_EQ(client.phaseCloakLevel, c.level) << c.levelBefore << c.cloaked;
        EXPECT_EQ(client.phaseCloakDrainTimer, c.timer) << c.levelBefore << c.cloaked;
    }
}

TEST_F(Reconciling, TheNetworkStepTakesTheRecordOnce) {
    client.networkStarted = 1;
    client.outOfWorld = 0;
    client.frontEndState = 3;
    ServerState s;
    s.pose = {7, 0, 0, 0, 0};
    // Stores the record without applying it, unlike deliver, so that the network step itself has
    // to find the pending flag and clear it.
    net.ownPilotState = ownPilotRecord(s);
    net.ownPilotStateTick = 100;
    net.ownPilotStatePending = 1;
    net.networkingStarted = 0;  // nothing to tick: the record is already held
    networkStep(&client, 1.0f / 60.0f, 0);
    EXPECT_EQ(net.ownPilotStatePending, 0);
    EXPECT_EQ(own.x, 7);
    // The 7 units lie between the hundredth that is ignored and the 96 that snap, so applying the
    // record counts as one soft correction.
    EXPECT_EQ(client.correctionCounts.soft, 1u);
    networkStep(&client, 1.0f / 60.0f, 0);
    EXPECT_EQ(client.correctionCounts.soft, 1u);
}

}  // namespace
}  // namespace halcyra
