/*
 * Exercises how the client takes in zone state sent by the server, from hand-built binary payloads
 * to the lists and values the client then reports. Builder functions write little count-prefixed
 * record lists, a fixture wraps them as finished transfers and passes them to applyStateTransfer,
 * and the tests read back both internal state and public accessors. ZoneTransfers works without a
 * connection and sets the zone flags by hand, while Baseline attaches a server link and goes
 * through layout and acknowledgement first, because a baseline's answer is checked on the wire.
 * Ticks order everything: an update has to be newer than the baseline and than what the client
 * already holds.
 */
#include "net/receive/zone_transfers.h"

#include <gtest/gtest.h>

#include <functional>

#include "net/network_client_impl.h"
#include "tests/support/server_link.h"
#include "tests/support/transfer_chunks.h"
#include "tests/support/transfer_payloads.h"
#include "tests/support/zone_layout_messages.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Differs from the ids 7 and 8 used for other pilots, so a record's id alone decides whether it
// goes to the own pilot or into the list.
constexpr uint32_t kOwnPilot = 99;
constexpr uint32_t kInstance = kFixtureLayoutInstance;
// The floor for later updates: tests send 1100 and up to be accepted, and 999 to be refused.
constexpr uint32_t kBaselineTick = 1000;

// Fills one 97-byte pilot update record starting at `at`; the last field, two bytes at 95, ends
// exactly at the record's end. The values are distinct enough for a test to recognise them after
// they move to other offsets in the client's own pilot record.
void writePilotState(MessageBuilder& m, size_t at, uint32_t pilotId, uint64_t burst = 0) {
    m.u32(at + 11, pilotId);
    m.f32(at + 19, 10).f32(at + 23, 20);
    m.f32(at + 43, 50).f32(at + 47, 60).f32(at + 51, 5);
    m.f32(at + 55, 100).f32(at + 59, 100).f32(at + 63, 100).f32(at + 67, 120);
    m.u64(at + 71, burst);
    m.u8(at + 87, 1).u32(at + 91, 12345).u16(at + 95, 42);
}

std::vector<uint8_t> pilotStates(std::initializer_list<uint32_t> ids, uint64_t burst = 0) {
    // The size must match the count exactly, since one spare byte gets the payload rejected. Two
    // ids give 4 + 2 * 97 = 198 bytes, with the second record at 101.
    MessageBuilder m = payloadBuilder(4 + 97 * ids.size());
    m.u32(0, static_cast<uint32_t>(ids.size()));
    size_t at = 4;
    for (uint32_t id : ids) {
        writePilotState(m, at, id, burst);
        at += 97;
    }
    return m.bytes;
}

std::vector<uint8_t> ships(std::initializer_list<uint32_t> ids, float x = -300) {
    MessageBuilder m = payloadBuilder(4 + 50 * ids.size());
    m.u32(0, static_cast<uint32_t>(ids.size()));
    size_t at = 4;
    for (uint32_t id : ids) {
        writeReplicatedShip(m, at, id);
        // Written after writeReplicatedShip so that the caller's x replaces the one from the
        // fixture record.
        m.f32(at + 4, x);
        at += 50;
    }
    return m.bytes;
}

// One shot of id 5 at (x, 0) flying with velocity (vx, 0).
std::vector<uint8_t> shots(float x, float vx, uint8_t kind = 0) {
    MessageBuilder m = payloadBuilder(4 + 47);
    m.u32(0, 1);
    writeZoneShot(m, 4);
    m.f32(4 + 8, x).f32(4 + 12, 0).f32(4 + 16, vx).f32(4 + 20, 0);
    // A non-zero kind turns the fixture shot into one whose trail is tracked, as the trail tests
    // use with kind 2. With kind 0 both bytes keep their fixture values.
    if (kind != 0) m.u8(4 + 33, 0).u8(4 + 39, kind);
    return m.bytes;
}

// One 27-byte removal record. Kind 1 names a ship and 2 a shot. Action 1 marks a ship live again,
// whereas 2 takes it out. For equal ticks, removalSequence decides which of two records about the
// same entity is newer.
struct Removal {
    uint32_t removalSequence, tick, id;
    uint8_t kind, action, cause;
};

std::vector<uint8_t> removals(std::initializer_list<Removal> list) {
    MessageBuilder m = payloadBuilder(4 + 27 * list.size());
    m.u32(0, static_cast<uint32_t>(list.size()));
    size_t at = 4;
    for (const Removal& r : list) {
        m.u32(at, r.removalSequence).u32(at + 4, r.tick).u32(at + 8, r.id);
        // The place where the object ended; a tracked shot's last trail segment is expected to end
        // at this x of 40.
        m.f32(at + 16, 40).f32(at + 20, 0);
        m.u8(at + 24, r.kind).u8(at + 25, r.action).u8(at + 26, r.cause);
        at += 27;
    }
    return m.bytes;
}

float shipX(const ReplicatedShip& s) {
    return recordF32(s, 4);
}

// A headless client; `enterZone` puts it into the active zone, as a completed entry would.
struct ZoneTransfers : ::testing::Test {
    NetworkClient client;
    NetworkClientAccess::State& s = NetworkClientAccess::state(client);

    void SetUp() override { s.ownPilotId = kOwnPilot; }

    // Ships are tracked under entity kind 1, the same number removals use for them; pilots are
    // under kind 0.
    uint8_t shipLive(uint32_t id) { return s.entitySequences.entities[EntityKey{1, id}].live; }

    void enterZone() {
        s.zoneLayout = fixtureLayout();
        s.zoneLayoutPresent = s.layoutAcknowledged = 1;
        s.baselineApplied = s.baselineAcknowledged = s.zoneActive = 1;
        s.zoneInstanceId = kInstance;
        s.baselineTick = s.ownPilotFloorTick = kBaselineTick;
        // Sets the floor for all entity kinds at once, so an entity without a tick of its own is
        // still measured against the baseline.
        s.entitySequences.floorTicks.fill(kBaselineTick);
    }
    // Skips chunk assembly and hands over a finished transfer. Kinds are 1 baseline, 2 pilots, 3
    // ships, 4 shots, 5 scenery and 9 removals; `sequence` is the tick the update is judged by.
    // The payload must agree with the kind, as nothing here checks it.
    void apply(uint8_t kind, uint32_t sequence, std::span<const uint8_t> payload, uint8_t flags = 0,
               uint32_t transferId = 50) {
        s.applyStateTransfer(completedTransfer(
            {kind, transferId, kInstance, sequence, kFixtureLayoutId, flags}, payload));
    }
};

// Brings a client to the point where a baseline is expected: link attached, layout received as
// transfer 7, layout acknowledged. The order matters, because the layout must be there before it
// can be acknowledged. The layout's own TransferAck is the first the server sees, so a baseline's
// answer is number 2.
struct Baseline : ZoneTransfers {
    ServerLink link;
    void SetUp() override {
        ZoneTransfers::SetUp();
        std::string error;
        ASSERT_TRUE(link.attach(client, &error)) << error;
        s.applyStateTransfer(completedTransfer({0, 7}, zoneLayoutMessage(fixtureLayout())));
        ASSERT_TRUE(client.acknowledgeZoneLayout(kInstance, kFixtureLayoutId));
    }
    // The status of the last TransferAck the server has seen after `count` of them.
    uint8_t lastAckStatus(size_t count) {
        const auto acks = link.received(MessageType::TransferAck, count);
        // The status is the byte at offset 29: 0 for accepted, 1 for rejected. 255 stands for too
        // few acks, so a missing answer matches neither.
        return acks.size() >= count ? acks.back().at(29) : 255;
    }
};

TEST_F(Baseline, ReplacesEveryListAndTakesTheOwnPilot) {
    auto payload = baselinePayload(kInstance, kBaselineTick, {2, 1, 1, 1, 1, 1});
    // The second pilot record is the own pilot.
    MessageBuilder m = payloadBuilder(0);
    m.bytes = payload;
    // Pilot records follow the 32-byte head and take 174 bytes, so the second starts at 206 and
    // its id sits at 216. The own pilot's burst balance, layer value and squad number go to the
    // client's own fields, which leaves one pilot in the list.
    m.u32(32 + 174 + 10, kOwnPilot).u64(32 + 174 + 124, 777).u32(32 + 174 + 43, 23456);
    m.u16(32 + 174 + 172, 12);
    apply(1, 1100, m.bytes, 0, 8);
    EXPECT_EQ(s.baselineAcknowledged, 1);
    EXPECT_EQ(lastAckStatus(2), 0);
    ASSERT_EQ(client.zonePilots().size(), 1u);
    EXPECT_EQ(recordU32(client.zonePilots()[0], kZonePilotIdOffset), kFixturePilotId);
    EXPECT_EQ(s.receivedPilots.size(), 1u);
    EXPECT_EQ(client.burstBalance(), 777u);
    EXPECT_EQ(client.currentLayerValue(), 23456u);
    EXPECT_EQ(client.ownSquadNumber(), 12);
    EXPECT_EQ(client.zoneShips().size(), 1u);
    EXPECT_EQ(client.zoneAsteroids().size(), 1u);
    EXPECT_EQ(client.zonePickups().size(), 1u);
    EXPECT_EQ(client.zoneEffectFields().size(), 1u);
    // The tick comes from the payload's head, not from the transfer: the transfer carries 1100,
    // yet the baseline tick, the entity floors and the snapshot sequence all become 1000.
    EXPECT_EQ(s.baselineTick, kBaselineTick);
    EXPECT_EQ(s.entitySequences.floorTicks[5], kBaselineTick);
    EXPECT_EQ(client.lastSnapshotSequence(), kBaselineTick);
    EXPECT_EQ(s.baselineTransferId, 8u);
}

TEST_F(Baseline, OfAnotherInstanceIsRejectedWithStatusOne) {
    ::testing::internal::CaptureStderr();
    // The payload's head names the next instance while the transfer around it names the current
    // one, so the mismatch can be found only by looking into the payload.
    apply(1, 1100, baselinePayload(kInstance + 1, kBaselineTick), 0, 8);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Rejected zone baseline transfer 8 for instance 4242\n");
    EXPECT_EQ(lastAckStatus(2), 1);
    EXPECT_EQ(s.baselineApplied, 0);
    EXPECT_TRUE(client.zoneShips().empty());
}

// A baseline with one invalid record in any of its lists is rejected whole; the last record of
// each list is broken, as the lists are tested whole before any is taken.
TEST_F(Baseline, AnInvalidRecordInAnyListRejectsTheBaseline) {
    // The offset of the second (last) record of each list in a payload of two records each.
    constexpr size_t kPilots = 32 + 174, kShips = 32 + 2 * 174 + 50, kShots = kShips + 50 + 47,
                     kWrecks = kShots + 47 + 35, kPickups = kWrecks + 35 + 41,
                     kFields = kPickups + 41 + 25;
    // The lists follow each other as pilots, ships, shots, wrecks, pickups and fields, with
    // records of 174, 50, 47, 35, 41 and 25 bytes. With two records each, the last ones start at
    // 206, 430, 527, 609, 685 and 751. These offsets must move together if a record size changes.
    // The name case fills all 20 bytes of the name, leaving no room for its terminator.
    struct Case {
        const char* what;
        std::function<void(MessageBuilder&)> breakRecord;
    } cases[] = {
        {"pilot state 3", [](MessageBuilder& m) { m.u8(kPilots, 3); }},
        {"pilot name without NUL", [](MessageBuilder& m) { m.fill(kPilots + 152, 20, 'A'); }},
        {"ship id 0", [](MessageBuilder& m) { m.u32(kShips, 0); }},
        {"shot of instance 0", [](MessageBuilder& m) { m.u32(kShots + 28, 0); }},
        {"wreck flags 4", [](MessageBuilder& m) { m.u8(kWrecks + 30, 4); }},
        {"pickup kind 1", [](MessageBuilder& m) { m.u8(kPickups + 12, 1); }},
        {"pickup with an invalid item",
         [](MessageBuilder& m) { m.u8(kPickups + 12, 9).u8(kPickups + 14, 200); }},
        {"effect field of instance 0", [](MessageBuilder& m) { m.u32(kFields + 20, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case so that one wrongly accepted baseline does not make the following cases
        // fail too.
        s.baselineApplied = 0;
        MessageBuilder m = payloadBuilder(0);
        m.bytes = baselinePayload(kInstance, kBaselineTick, {2, 2, 2, 2, 2, 2});
        c.breakRecord(m);
        ::testing::internal::CaptureStderr();
        apply(1, 1100, m.bytes, 0, 8);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.baselineApplied, 0);
        EXPECT_TRUE(client.zoneShips().empty());
    }
    // The same payload unbroken is applied.
    apply(1, 1100, baselinePayload(kInstance, kBaselineTick, {2, 2, 2, 2, 2, 2}), 0, 8);
    // Shows that the rejections above come from the broken records and not from the payload's size
    // or layout.
    EXPECT_EQ(s.baselineApplied, 1);
    EXPECT_EQ(client.zoneShips().size(), 2u);
}

// A pilot count of 2^31 makes 174 x P wrap to 0 in 32 bits, so a 32-byte payload would seem
// to hold exactly the head.
TEST_F(Baseline, CountsThatOverflow32BitsAreRejected) {
    MessageBuilder m = payloadBuilder(32);
    // 174 * 2^31 equals 87 * 2^32, whose low 32 bits are zero. The size therefore has to be
    // computed in a wider type before it is compared with the payload length.
    m.u32(0, kInstance).u32(4, kBaselineTick).u32(8, 0x80000000u);
    ::testing::internal::CaptureStderr();
    apply(1, 1100, m.bytes, 0, 8);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lastAckStatus(2), 1);
    EXPECT_EQ(s.baselineApplied, 0);
}

TEST_F(ZoneTransfers, UpdatesBeforeTheZoneIsActiveAreRefusedAndCounted) {
    apply(2, 1100, pilotStates({7}));
    apply(3, 1100, ships({77}));
    apply(4, 1100, shots(0, 100));
    // Scenery starts with three counts, so twelve bytes are a complete message without records.
    apply(5, 1100, MessageBuilder(payloadBuilder(12)).bytes);
    apply(9, 1100, removals({{1, 1100, 77, 1, 2, 0}}));
    EXPECT_EQ(s.rejectedStateUpdates, 4u) << "kinds 2 to 5 count, removals do not";
    EXPECT_TRUE(s.receivedPilots.empty());
    EXPECT_TRUE(s.receivedShips.empty());
    EXPECT_TRUE(s.zoneShots.empty());
}

// Tick 999 lies behind the baseline at 1000. A second update at 1100 is refused as well, because
// equal ticks do not count as newer; had it been merged, ship 78 would make the list two long.
TEST_F(ZoneTransfers, UpdatesBehindTheBaselineOrTheLastUpdateAreRefused) {
    enterZone();
    apply(3, kBaselineTick - 1, ships({77}));
    EXPECT_EQ(s.rejectedStateUpdates, 1u);
    apply(3, 1100, ships({77}));
    apply(3, 1100, ships({78}));
    EXPECT_EQ(s.rejectedStateUpdates, 2u);
    EXPECT_EQ(s.receivedShips.size(), 1u);
}

TEST_F(ZoneTransfers, PilotUpdatesFillOtherPilotsAndTakeTheOwnPilotAlways) {
    enterZone();
    // The own pilot's entity tick is ahead of the update; it is taken all the same.
    s.entitySequences.entities[{0, kOwnPilot}] = {2000, 1, 0};
    PilotRosterEntry roster{};
    // A roster entry has the id at offset 0 and the name at 13. The update record carries no name,
    // so the client has to look it up here by id.
    ByteWriter(std::span<uint8_t>(roster)).u32(7);
    std::memcpy(roster.data() + 13, "NOVA", 4);
    s.pilotRoster.push_back(roster);
    apply(2, 1100, pilotStates({kOwnPilot, 7}, 5000));

    EXPECT_EQ(s.ownPilotStatePending, 1);
    EXPECT_EQ(s.ownPilotStateTick, 1100u);
    EXPECT_EQ(client.burstBalance(), 5000u);
    EXPECT_EQ(client.currentLayerValue(), 12345u);
    ASSERT_EQ(s.receivedPilots.size(), 1u);
    const ZonePilot& other = s.receivedPilots[0];
    EXPECT_EQ(recordU32(other, kZonePilotIdOffset), 7u);
    // Values change place between the update record and the client's pilot record: 19 becomes 14,
    // 55 becomes 140, 91 becomes 43 and 95 becomes 172. The zone id at 34 is not among the fields
    // writePilotState fills.
    EXPECT_EQ(recordF32(other, 14), 10);
    EXPECT_EQ(recordF32(other, 140), 100);
    EXPECT_EQ(recordU32(other, 34), kFixtureZoneId);
    EXPECT_EQ(recordU32(other, 43), 12345u);
    EXPECT_EQ(recordU16(other, 172), 42);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(other.data() + 152)), "NOVA");
    EXPECT_EQ(s.lastPilotUpdateTick, 1100u);

    // The same pilot's entity tick now is the update's: an older update of it is refused.
    s.entitySequences.entities[{0, 7}].tick = 1300;
    apply(2, 1200, pilotStates({7}));
    // The update as a whole still moves the tick on to 1200, although its single record is behind
    // the entity tick of 1300.
    EXPECT_EQ(s.lastPilotUpdateTick, 1200u);
    EXPECT_EQ(recordF32(s.receivedPilots[0], 14), 10);
}

// Pilot 7 is well formed in the first payload but is not stored either, since all records are
// checked before any is taken. In the second, the count calls for 101 bytes and the payload has
// 102.
TEST_F(ZoneTransfers, PilotStateRecordsAreValidatedWhole) {
    enterZone();
    auto payload = pilotStates({7, 8});
    payload[4 + 97 + 87] = 22;  // hull class of the second record
    apply(2, 1100, payload);
    EXPECT_TRUE(s.receivedPilots.empty());
    payload = pilotStates({7});
    payload.push_back(0);  // one byte more than the count says
    apply(2, 1100, payload);
    EXPECT_TRUE(s.receivedPilots.empty());
}

TEST_F(ZoneTransfers, AFullShipListKeepsAShipRestatedLater) {
    enterZone();
    apply(3, 1100, ships({77, 78}));
    ASSERT_EQ(s.receivedShips.size(), 2u);
    // Absence from a full list removes a ship only if the list is newer than what is known of it.
    // At tick 1200 the list cannot speak for a ship restated at 1500, so 78 stays.
    s.entitySequences.entities[{1, 78}] = {1500, 1, 0};  // restated at tick 1500
    s.shipStateAge = 0.5f;
    apply(3, 1200, ships({77}, 900), kShipFullListFlag);
    ASSERT_EQ(s.receivedShips.size(), 2u);
    EXPECT_EQ(shipX(s.receivedShips[0]), 900);
    EXPECT_EQ(recordU32(s.receivedShips[1], 0), 78u);
    EXPECT_EQ(client.zoneShips().size(), 2u) << "stale ships are replaced by the received list";

    // Without the flag the list is merged by id.
    apply(3, 1300, ships({79}));
    EXPECT_EQ(s.receivedShips.size(), 3u);
    // A full list drops a ship it no longer lists.
    apply(3, 1400, ships({77}), kShipFullListFlag);
    // Ship 79, last stated at 1300, is dropped by the list of 1400, while 78 is still protected by
    // its tick of 1500. That takes the three ships down to 77 and 78.
    EXPECT_EQ(s.receivedShips.size(), 2u);
}

TEST_F(ZoneTransfers, ShotUpdatesSmoothOnlySmallForwardCorrections) {
    struct Case {
        const char* what;
        float newX;
        float newVx;
        float offset;
    };
    // The shot is first held at x 0 with velocity 100. The offset is the old position minus the
    // new one, so a move to 90 gives -90 and the shot is still drawn at 90 - 90 = 0. A move of 100
    // is too large to smooth and is drawn at 100 straight away. The last case goes against the
    // velocity the shot already had; its new velocity of -100 points along the move.
    const Case cases[] = {
        {"moved 90 forward", 90, 100, -90},
        {"moved 100", 100, 100, 0},
        {"moved 90 against its flight", -90, -100, 0},
    };
    for (const Case& c : cases) {
        // A new client per case keeps trail offsets from carrying over, and lets the ticks start
        // again at 1100 after the previous case ended at 1200.
        NetworkClient fresh;
        auto& st = NetworkClientAccess::state(fresh);
        st.zoneLayout = fixtureLayout();
        st.zoneActive = 1;
        st.zoneInstanceId = kInstance;
        st.baselineTick = kBaselineTick;
        st.applyStateTransfer(
            completedTransfer({4, 50, kInstance, 1100, kFixtureLayoutId}, shots(0, 100)));
        st.applyStateTransfer(
            completedTransfer({4, 51, kInstance, 1200, kFixtureLayoutId}, shots(c.newX, c.newVx)));
        ASSERT_EQ(st.zoneShots.size(), 1u) << c.what;
        EXPECT_EQ(recordF32(st.zoneShots[0], 8), c.newX) << c.what;
        EXPECT_EQ(st.shotTrails[5].x, c.offset) << c.what;
        // Drawn where it was shown, easing towards the server's position.
        EXPECT_EQ(recordF32(fresh.displayedShots()[0], 8), c.newX + c.offset) << c.what;
    }
}

TEST_F(ZoneTransfers, ADisplayedShotStaysWhereItsWayTouchesABlockingCell) {
    enterZone();
    apply(4, 1100, shots(150, 100));
    // The offset would put the shot at (250, 148), inside the cell, so it is drawn at its stored x
    // of 150 instead. Trails are keyed by shot id, here 5.
    s.shotTrails[5] = {100, 148};  // towards the blocking cell at x 200-300, y 100-200
    EXPECT_EQ(recordF32(client.displayedShots()[0], 8), 150);
    // This way is free of blocking cells, so the offset is applied in full: 150 - 100 = 50.
    s.shotTrails[5] = {-100, 0};
    EXPECT_EQ(recordF32(client.displayedShots()[0], 8), 50);
}

TEST_F(ZoneTransfers, SceneryUpdatesUpsertById) {
    enterZone();
    MessageBuilder m = payloadBuilder(12 + 35 * 2 + 41);
    // The first count is wrecks at 35 bytes each and the second pickups at 41, so the records
    // start at 12, 47 and 82. The second wreck is given id 10 to keep it apart from wreck 9.
    m.u32(0, 2).u32(4, 1).u32(8, 0);
    writeZoneWreck(m, 12);
    writeZoneWreck(m, 12 + 35);
    m.u32(12 + 35, 10);
    writeZonePickup(m, 12 + 70);
    apply(5, 1100, m.bytes);
    EXPECT_EQ(client.zoneAsteroids().size(), 2u);
    EXPECT_EQ(client.zonePickups().size(), 1u);
    m.u32(0, 1).u32(4, 0);
    // The buffer is cut to the head and one wreck to agree with the new counts. Wreck 10 is no
    // longer mentioned but stays, because scenery updates add or replace and do not remove.
    m.bytes.resize(12 + 35);
    m.f32(12 + 12, 80);  // wreck 9 grows
    apply(5, 1200, m.bytes);
    ASSERT_EQ(client.zoneAsteroids().size(), 2u);
    EXPECT_EQ(recordF32(client.zoneAsteroids()[0], 12), 80);
}

TEST_F(ZoneTransfers, RemovalsRemoveAndQueueHits) {
    enterZone();
    apply(3, 1100, ships({77, 78}));
    MessageBuilder hit = payloadBuilder(0);
    hit.bytes = shots(0, 100);
    hit.u8(4 + 34, 1);  // a shot that hits
    apply(4, 1100, hit.bytes);
    // Both the ship and the shot go, but only the shot that hits is queued as destroyed. The third
    // record is skipped because its tick of 1000 is behind ship 78's 1100.
    apply(9, 1200,
          removals({{1, 1200, 77, 1, 2, 0}, {2, 1200, 5, 2, 3, 0}, {3, 1000, 78, 1, 2, 0}}));
    ASSERT_EQ(s.receivedShips.size(), 1u) << "the stale removal of ship 78 is skipped";
    EXPECT_EQ(recordU32(s.receivedShips[0], 0), 78u);
    EXPECT_TRUE(s.zoneShots.empty());
    const auto destroyed = client.takeDestroyedObjects();
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(recordU32(destroyed[0], 8), 5u);
    EXPECT_EQ(shipLive(77), 0);

    // The same entity tick from an older removal is late news; a newer one applies.
    apply(9, 1300, removals({{1, 1200, 77, 1, 1, 0}}));
    EXPECT_EQ(shipLive(77), 0);
    // The entity tick is 1200 in both records, so removal sequence 5 wins over the 1 already
    // applied, and action 1 makes the ship live again.
    apply(9, 1300, removals({{5, 1200, 77, 1, 1, 0}}));
    EXPECT_EQ(shipLive(77), 1);
}

TEST_F(ZoneTransfers, AShotRemovedWithoutHittingEndsItsTrailAndQueuesNothing) {
    enterZone();
    apply(4, 1100, shots(0, 100, 2));
    ASSERT_EQ(s.objectUpdates.trackedShots.size(), 1u);
    apply(9, 1200, removals({{1, 1200, 5, 2, 3, 0}}));
    EXPECT_TRUE(s.objectUpdates.trackedShots.empty());
    // The removal closes the trail with a segment up to the removal's own position, x 40, rather
    // than the last x of 0 from the shot update.
    ASSERT_EQ(s.objectUpdates.segments.size(), 1u);
    EXPECT_EQ(s.objectUpdates.segments[0].endX, 40);
    EXPECT_TRUE(client.takeDestroyedObjects().empty());
}

TEST_F(ZoneTransfers, ShotTrailsAreBoundedAndRestartPerInstance) {
    ObjectUpdates trails;
    ZoneShot shot{};
    MessageBuilder m = payloadBuilder(47);
    writeZoneShot(m, 0);
    m.u8(33, 0).u8(39, 2);
    std::copy(m.bytes.begin(), m.bytes.end(), shot.begin());
    for (uint32_t i = 1; i <= 4200; ++i) {
        // Moving the shot on each call gives every step a segment to record; a tick that rises
        // with it keeps the samples in order.
        m.f32(8, static_cast<float>(i));
        std::copy(m.bytes.begin(), m.bytes.end(), shot.begin());
        recordShotTrail(trails, shot, i);
    }
    EXPECT_LE(trails.segments.size(), kMaxShotTrailSegments);
    // Trimming may take the list up to 511 below the limit in one go, but must not empty it.
    EXPECT_GT(trails.segments.size(), kMaxShotTrailSegments - 512);
    recordShotTrail(trails, shot, 1);  // an older tick adds nothing
    // Offset 28 holds the instance id. A new instance discards the old segments, and its first
    // sample has no earlier point to draw from, so the list is empty.
    m.u32(28, kInstance + 1);
    std::copy(m.bytes.begin(), m.bytes.end(), shot.begin());
    recordShotTrail(trails, shot, 5000);
    EXPECT_TRUE(trails.segments.empty());
    EXPECT_EQ(trails.instanceId, kInstance + 1);
}

TEST_F(ZoneTransfers, ANewerTransferDropsAnOlderOneStillAssembling) {
    enterZone();
    const std::vector<uint8_t> big(3000, 1);
    TransferFields older;
    older.kind = 3;
    older.transferId = 40;
    older.scope = kInstance;
    // One chunk does not complete the 3000 bytes, so no transfer comes out and the received part
    // stays held in memory.
    ASSERT_FALSE(s.transfers.addChunk(transferChunk(older, big, 0)).has_value());
    // Transfer 41 has the same kind and instance as the unfinished 40, and its arrival makes that
    // one obsolete. The byte total must return to zero along with the entry, or the accounting
    // would keep charging for memory already released.
    apply(3, 1100, ships({77}), 0, 41);
    EXPECT_TRUE(s.transfers.transfers.empty());
    EXPECT_EQ(s.transfers.transferBytesHeld, 0u);
}

}  // namespace
}  // namespace halcyra
