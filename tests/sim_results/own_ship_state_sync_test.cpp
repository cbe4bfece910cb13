/*
 * Checks syncOwnShipState in both directions: what the client takes over from the latest
 * OwnShipState message, and the autopilot reports it sends back. StateWorld covers the first with
 * bytes copied straight into the network client's state. EchoClient adds a server link so that
 * sent reports can be read. Three values gate the inbound side: the sequence for the whole state,
 * the zone instance and lock revision for the locks, and the autopilot flag, which brings its
 * locks regardless of the other two. Reports need an active zone and a held state of that zone.
 */
#include "sim/events/own_ship_state_sync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "client/game_client.h"
#include "tests/support/message_builder.h"
#include "tests/support/network_client_access.h"
#include "tests/support/server_link.h"

namespace halcyra {

namespace {

using namespace halcyra::testing;

constexpr uint32_t kInstance = 4242;

// One lock entry as the message carries it; an id of 0 is an empty entry.
struct Lock {
    uint32_t id;
    uint8_t kind;
};

// An OwnShipState of the given sequence, zone instance and lock revision with up to five lock
// entries.
MessageBuilder ownShipState(uint32_t sequence, uint32_t instance, uint32_t revision,
                            std::vector<Lock> locks) {
    MessageBuilder m(MessageType::OwnShipState, 144);
    // Offset 55 is the cruise percentage, part of the autopilot block; withOrbit overwrites it.
    m.u32(8, sequence).u32(12, instance).f32(55, 40.0f);
    // An entry takes 9 bytes: id, kind and a float. Five entries from 64 end at 109, exactly where
    // the revision starts, so a sixth would be overwritten in part by it.
    for (size_t i = 0; i < locks.size(); ++i)
        m.u32(64 + 9 * i, locks[i].id).u8(68 + 9 * i, locks[i].kind).f32(69 + 9 * i, 1.5f);
    m.u32(109, revision);
    return m;
}

// The autopilot part of a state: a server-side orbit of ship 31 at 600.
void withOrbit(MessageBuilder& m) {
    // Byte 26 is the flag that makes the rest count. Mode, target, point, heading, throttle,
    // range, percentage, distance and direction follow from 29 on.
    m.u8(26, 1).u8(29, NavOrbit).u32(30, 31).u8(34, kContactMachineShip);
    m.f32(35, 1200.0f).f32(39, -800.0f).f32(43, 1.25f).f32(47, 0.75f).f32(51, 600.0f);
    // 0xFF is the direction -1 as a signed byte.
    m.f32(55, 90.0f).f32(59, 2400.0f).u8(63, 0xFF);
}

// A client in zone `kInstance` with two locks, the second selected and engaged by two slots.
struct StateWorld {
    GameClient client;
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    StateWorld() {
        client.zoneInstanceId = kInstance;
        client.lockedTargets = {{5, kContactPilot}, {6, kContactMachineShip}};
        // Starts equal to the locks, as if the server already knew them, so a later difference
        // comes from the sync.
        client.sentTargetLocks = client.lockedTargets;
        client.selectedTarget = {6, kContactMachineShip};
        client.slotRequestState[2] = 1;
        client.slotRequestedTarget[2] = {6, kContactMachineShip};
        client.weaponTargets[4] = {6, kContactMachineShip};
    }
    // Overwrites the single latest state; there is no queue, so a second receive before a sync
    // hides the first. The message must fit the image, since memcpy does not check.
    void receive(const MessageBuilder& m) {
        std::memcpy(net.latestOwnShipState.data(), m.bytes.data(), m.bytes.size());
    }
    void sync(float dt = 0.016f) { syncOwnShipState(&client, dt); }
    // True only if the request, its target and the weapon target are all gone. A partial clearing
    // therefore counts as not cleared.
    bool slotsCleared() const {
        return client.slotRequestState[2] == 0 && client.slotRequestedTarget[2].id == 0 &&
               client.weaponTargets[4].id == 0;
    }
};

TEST(SyncOwnShipState, ANewLockRevisionOfTheZoneReplacesTheLocks) {
    struct Case {
        const char* what;
        uint32_t instance;
        uint32_t revision;
        std::vector<Lock> locks;
        std::vector<ContactRef> expected;
        ContactRef selected;
    };
    // The locks StateWorld starts with, expected again wherever the message must be ignored.
    const std::vector<ContactRef> before = {{5, kContactPilot}, {6, kContactMachineShip}};
    // Empty entries may stand between real ones: the expected lists close the gaps and keep the
    // order. Revision 0 is what a fresh client already holds, so it counts as unchanged.
    const Case cases[] = {
        {"the selection is kept when still locked",
         kInstance,
         3,
         {{9, kContactPilot}, {0, 0}, {6, kContactMachineShip}},
         {{9, kContactPilot}, {6, kContactMachineShip}},
         {6, kContactMachineShip}},
        {"else the first lock is selected",
         kInstance,
         3,
         {{0, 0}, {8, kContactAsteroid}, {9, kContactPilot}},
         {{8, kContactAsteroid}, {9, kContactPilot}},
         {8, kContactAsteroid}},
        {"no lock left, nothing selected", kInstance, 3, {}, {}, {}},
        {"another zone instance changes nothing",
         kInstance + 1,
         3,
         {{9, kContactPilot}},
         before,
         {6, kContactMachineShip}},
        {"the same revision changes nothing",
         kInstance,
         0,
         {{9, kContactPilot}},
         before,
         {6, kContactMachineShip}},
    };
    for (const Case& c : cases) {
        // A new world for each case, because the sequence and revision taken in one would make the
        // next message look old.
        StateWorld w;
        w.receive(ownShipState(7, c.instance, c.revision, c.locks));
        w.sync();
        EXPECT_EQ(w.client.lockedTargets, c.expected) << c.what;
        EXPECT_EQ(w.client.selectedTarget, c.selected) << c.what;
        EXPECT_EQ(w.client.sentTargetLocks, c.expected) << c.what << ": the server holds them";
        // Slots are released whenever the locks are replaced, even in the first case, where their
        // target 6 stays locked and selected.
        EXPECT_EQ(w.slotsCleared(), c.expected != before) << c.what;
        // The image is stored even when its locks are ignored, so a wrong zone or an old revision
        // does not hold back the rest of the state.
        EXPECT_EQ(w.client.ownShipState, w.net.latestOwnShipState) << c.what << ": taken whole";
    }
}

TEST(SyncOwnShipState, TheSameSequenceIsTakenOverOnce) {
    StateWorld w;
    w.receive(ownShipState(7, kInstance, 3, {{9, kContactPilot}}));
    w.sync();
    // A local change made after the first sync. It would be undone if sequence 7 were applied
    // again.
    w.client.lockedTargets = {{5, kContactPilot}};
    w.sync();
    EXPECT_EQ(w.client.lockedTargets, (std::vector<ContactRef>{{5, kContactPilot}}));
    // Sequence 8 gets past the first gate, but revision 3 is already held, so the local lock still
    // survives.
    w.receive(ownShipState(8, kInstance, 3, {{9, kContactPilot}}));
    w.sync();
    EXPECT_EQ(w.client.lockedTargets, (std::vector<ContactRef>{{5, kContactPilot}}))
        << "a new sequence with the revision already held";
}

TEST(SyncOwnShipState, TheWorkshopsProductionComesWithTheState) {
    StateWorld w;
    MessageBuilder m = ownShipState(7, kInstance, 3, {});
    m.u8(117, 1).u8(118, 4).f32(119, 0.25f).f32(123, 0.75f);
    w.receive(m);
    w.sync();
    EXPECT_EQ(w.client.ammunitionProductionStatus, (std::array<uint8_t, 2>{1, 4}))
        << "missiles fabricating, slugs paused with the hold full";
    EXPECT_EQ(w.client.ammunitionCycleProgress, (std::array<float, 2>{0.25f, 0.75f}));
    // Same lock revision as before and zeros for production: the workshop values follow the
    // sequence alone and do not wait for a new revision.
    w.receive(ownShipState(8, kInstance, 3, {}));
    w.sync();
    EXPECT_EQ(w.client.ammunitionProductionStatus, (std::array<uint8_t, 2>{0, 0}))
        << "each state says it anew";
}

TEST(SyncOwnShipState, TheServersAutopilotIsTakenOverWithItsLocks) {
    StateWorld w;
    GameClient& client = w.client;
    client.autopilot.mode = NavCruise;
    client.autopilot.courseHeading = 0.5f;
    client.autopilotEcho.sent = 1;
    // Another zone instance and the lock revision already held: the autopilot still brings
    // its locks.
    MessageBuilder m = ownShipState(7, kInstance + 1, 0, {{31, kContactMachineShip}});
    withOrbit(m);
    w.receive(m);
    w.sync();
    const AutopilotState& a = client.autopilot;
    EXPECT_EQ(a.mode, NavOrbit);
    EXPECT_EQ(a.target, (ContactRef{31, kContactMachineShip}));
    // The message names kInstance + 1, but the autopilot is bound to the zone the client is in.
    EXPECT_EQ(a.zoneInstance, kInstance);
    EXPECT_FLOAT_EQ(a.targetPoint.x, 1200.0f);
    EXPECT_FLOAT_EQ(a.targetPoint.y, -800.0f);
    EXPECT_FLOAT_EQ(a.headingTarget, 1.25f);
    EXPECT_FLOAT_EQ(a.cruiseThrottle, 0.75f);
    EXPECT_FLOAT_EQ(a.range, 600.0f);
    EXPECT_FLOAT_EQ(a.cruisePercentage, 90.0f);
    EXPECT_FLOAT_EQ(a.startDistance, 2400.0f);
    EXPECT_EQ(a.orbitDirection, -1);
    EXPECT_FLOAT_EQ(a.courseHeading, -1.0f) << "the old course marker is cleared";
    // The remembered report described the old autopilot, so it is dropped together with it.
    EXPECT_EQ(client.autopilotEcho.sent, 0);
    EXPECT_EQ(client.lockedTargets, (std::vector<ContactRef>{{31, kContactMachineShip}}));
    // The old selection, 6, is not among the new locks, so the first lock is selected.
    EXPECT_EQ(client.selectedTarget, (ContactRef{31, kContactMachineShip}));
    EXPECT_TRUE(w.slotsCleared());
}

TEST(SyncOwnShipState, WithoutTheAutopilotFlagTheAutopilotStays) {
    StateWorld w;
    w.client.autopilot.mode = NavCruise;
    w.client.autopilot.courseHeading = 0.5f;
    MessageBuilder m = ownShipState(7, kInstance, 0, {});
    withOrbit(m);
    // Only the flag is taken back; the orbit values stay in the message and must be ignored.
    m.u8(26, 0);
    w.receive(m);
    w.sync();
    EXPECT_EQ(w.client.autopilot.mode, NavCruise);
    EXPECT_FLOAT_EQ(w.client.autopilot.courseHeading, 0.5f);
}

// The autopilot reports reach a game server stand-in over a real connection.
struct EchoClient : ::testing::Test {
    // Must stay the first member, because client and net are references into it. The link,
    // declared last, is destroyed before the client it is attached to.
    StateWorld w;
    GameClient& client = w.client;
    NetworkClientAccess::State& net = w.net;
    ServerLink link;
    void sync() { w.sync(); }
    // Connects and prepares everything a report needs: an active zone and a received state of the
    // same instance. The state is only taken over at the next sync. Callers assert the result so
    // that a test stops when the connection fails.
    bool online() {
        std::string error;
        if (!link.attach(client.network, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        net.zoneActive = 1;
        net.zoneInstanceId = kInstance;
        w.receive(ownShipState(7, kInstance, 0, {}));
        return true;
    }
    // Counts are cumulative over the connection: after one earlier report, a second one makes the
    // size 2.
    std::vector<std::vector<uint8_t>> reports(size_t atLeast) {
        return link.received(MessageType::LogoutRequest, atLeast);
    }
};

TEST_F(EchoClient, TheAutopilotIsReportedWhenItChanges) {
    ASSERT_TRUE(online());
    client.autopilot.mode = NavApproach;
    client.autopilot.target = {31, kContactMachineShip};
    client.autopilot.targetPoint = {100.0f, -50.0f};
    client.autopilot.headingTarget = 0.5f;
    client.autopilot.cruiseThrottle = 0.4f;
    client.autopilot.range = 800.0f;
    client.autopilot.startDistance = 1500.0f;
    client.autopilot.orbitDirection = 1;
    sync();
    auto sent = reports(1);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 52u);
    EXPECT_EQ(sent[0][16], 0) << "code 0: the autopilot report";
    MessageBuilder expected(MessageType::LogoutRequest, 52);
    expected.u8(17, NavApproach).u32(18, 31).u8(22, kContactMachineShip);
    // The report repeats the state's autopilot fields in the same order, 12 bytes earlier: mode at
    // 17 instead of 29, direction at 51 instead of 63. The 40 at offset 43 is the cruise
    // percentage, which the test does not set.
    expected.f32(23, 100.0f).f32(27, -50.0f).f32(31, 0.5f).f32(35, 0.4f).f32(39, 800.0f);
    expected.f32(43, 40.0f).f32(47, 1500.0f).u8(51, 1);
    // Compared from byte 17 on; the code at 16 is checked above and the header is left out.
    EXPECT_TRUE(std::equal(sent[0].begin() + 17, sent[0].end(), expected.bytes.begin() + 17));

    sync();
    sync();
    EXPECT_EQ(reports(0).size(), 1u) << "unchanged: nothing more is sent";
    client.autopilot.range = 700.0f;
    sync();
    EXPECT_EQ(reports(2).size(), 2u) << "a changed range is reported";
    // The step from 700 to 0 is the third report. The change to -0 differs in its bits but
    // compares equal, so the comparison goes by value and the count stays at 3.
    client.autopilot.range = 0.0f;
    sync();
    client.autopilot.range = -0.0f;
    sync();
    EXPECT_EQ(reports(3).size(), 3u) << "0 and -0 are the same value";
}

TEST_F(EchoClient, ANanIsAlwaysReportedAgain) {
    ASSERT_TRUE(online());
    // NaN is unequal to itself, so the comparison with the last report never succeeds and both
    // syncs send.
    client.autopilot.headingTarget = std::numeric_limits<float>::quiet_NaN();
    sync();
    sync();
    EXPECT_EQ(reports(2).size(), 2u);
}

TEST_F(EchoClient, NoReportWithoutAHeldStateOfTheZone) {
    ASSERT_TRUE(online());
    // Undoes the state online() delivered before any sync has seen it, so the client holds none at
    // all.
    client.lastOwnShipStateSequence = 0;
    net.latestOwnShipState = defaultMessageImage<MessageType::OwnShipState>();
    client.ownShipState = net.latestOwnShipState;
    sync();
    client.ownShipState = defaultMessageImage<MessageType::OwnShipState>();
    // Now a state is held, but for another instance, which must not open the way for reports
    // either. The check below covers both syncs.
    w.receive(ownShipState(9, kInstance + 1, 0, {}));
    sync();
    EXPECT_TRUE(reports(0).empty());
}

TEST_F(EchoClient, LeavingTheZoneForgetsTheReport) {
    ASSERT_TRUE(online());
    sync();
    ASSERT_EQ(reports(1).size(), 1u);
    EXPECT_EQ(client.autopilotEcho.sent, 1);
    // Losing the zone clears the sent mark, which is why the unchanged autopilot goes out again on
    // return.
    net.zoneActive = 0;
    sync();
    EXPECT_EQ(client.autopilotEcho.sent, 0);
    net.zoneActive = 1;
    sync();
    EXPECT_EQ(reports(2).size(), 2u) << "the same autopilot is reported again in the zone";
}

}  // namespace
}  // namespace halcyra
