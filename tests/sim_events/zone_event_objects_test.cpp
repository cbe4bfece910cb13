// The snapshot's objects in the world, the pickup warnings, and the entity events, relocations
// and pickups that reach into mining and the escort convoy.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/game_client.h"
#include "net/network_client_impl.h"
#include "rules/ship_classes.h"
#include "sim/events/zone_events.h"
#include "sim/modules/mining.h"
#include "sim/station_steps/cargo_capacity.h"
#include "sim/zones/snapshot_objects.h"
#include "sim/zones/zone_bounds.h"
#include "tests/support/message_builder.h"
#include "tests/support/network_client_access.h"
#include "tests/support/zone_fixtures.h"
#include "tests/support/zone_layout_messages.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// A snapshot of the fixture instance holding only objects: `wrecks` asteroids, then `pickups`
// pickups (the second one not present) and `fields` effect fields.
MessageBuilder objectSnapshot(uint32_t sequence, size_t wrecks, size_t pickups, size_t fields) {
    // The size follows from the counts because the receiver checks one against the other: a head
    // of 28 bytes, then 35 for an asteroid, 41 for a pickup and 25 for a field. With 1, 2 and 1 of
    // them that makes 28 + 35 + 82 + 25 = 170 bytes, and the records start at 28, 63, 104 and 145.
    MessageBuilder m(MessageType::ZoneSnapshot, 28 + 35 * wrecks + 41 * pickups + 25 * fields);
    m.u32(8, sequence).u32(12, kFixtureInstance);
    m.u16(22, static_cast<uint16_t>(wrecks)).u16(24, static_cast<uint16_t>(pickups));
    m.u16(26, static_cast<uint16_t>(fields));
    size_t at = 28;
    for (size_t i = 0; i < wrecks; ++i, at += 35) {
        // The helper writes a whole record first and the values the tests compare are then put
        // over it, so the order must stay. Radius and minerals are not set here; ids count up from
        // 9.
        writeZoneWreck(m, at);
        m.u32(at, 9 + static_cast<uint32_t>(i)).f32(at + 4, 120).f32(at + 8, -30);
        m.f32(at + 16, 0.5f).f32(at + 20, 0.1f).f32(at + 24, 55).u8(at + 29, 12).u8(at + 30, 1);
    }
    for (size_t i = 0; i < pickups; ++i, at += 41) {
        writeZonePickup(m, at);
        m.u32(at, 11 + static_cast<uint32_t>(i)).f32(at + 4, 40).f32(at + 8, 60);
        // Byte 13 of the record is the present flag. It is 0 for index 1 alone, so of two pickups
        // only id 11 may reach the world.
        m.u8(at + 12, 4).u8(at + 13, i == 1 ? 0 : 1).u8(at + 14, 255);
    }
    for (size_t i = 0; i < fields; ++i, at += 25) {
        writeEffectField(m, at);
        m.f32(at + 4, -500).f32(at + 8, 250);
    }
    return m;
}

// Snapshots enter through the client's own receive path, and applySnapshotObjects then copies what
// the network side kept. The net reference points into client, so client has to be declared above
// it to exist when the reference is bound.
struct SnapshotObjects : ::testing::Test {
    GameClient client;
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    void SetUp() override {
        // The bounds are a global rather than part of the client, so they are set before and put
        // back after every test; otherwise one test's zone would leak into the next. The instance
        // id matches the one objectSnapshot writes.
        zoneBounds = kOpenZoneBounds;
        net.zoneInstanceId = kFixtureInstance;
        net.ownPilotId = kFixturePilotId;
    }
    void TearDown() override { zoneBounds = kOpenZoneBounds; }
    void feed(const MessageBuilder& m) { net.receiveMessage(m.span()); }
};

TEST_F(SnapshotObjects, AValidSnapshotFillsTheWorldLists) {
    feed(objectSnapshot(5, 1, 2, 1));
    const uint32_t revision = client.network.snapshotObjectRevision();
    // The client's held revision is 0 until something has been copied, so a received snapshot must
    // not be numbered 0, or it would look as if it were already held.
    ASSERT_NE(revision, 0u);
    applySnapshotObjects(&client);
    EXPECT_EQ(client.heldSnapshotRevision, revision);

    ASSERT_EQ(client.obstacles.size(), 1u);
    const WorldObstacle& rock = client.obstacles[0];
    EXPECT_EQ(rock.id, 9);
    EXPECT_EQ(rock.x, 120);
    EXPECT_EQ(rock.y, -30);
    EXPECT_EQ(rock.radius, 50);
    EXPECT_EQ(rock.angle, 0.5f);
    EXPECT_EQ(rock.spin, 0.1f);
    EXPECT_EQ(rock.hitPoints, 55);
    EXPECT_EQ(rock.active, 1);
    EXPECT_EQ(rock.shapeKind, 12);
    EXPECT_EQ(rock.placed, 1);
    EXPECT_EQ(rock.variantFlag, 0);
    EXPECT_EQ(rock.mineralsLeft, 100u);

    ASSERT_EQ(client.localPickups.size(), 1u) << "the pickup that is not present is left out";
    const LocalPickup& p = client.localPickups[0];
    EXPECT_EQ(p.id, 11);
    EXPECT_EQ(p.kind, 4);
    EXPECT_EQ(p.active, 1);
    EXPECT_EQ(p.amount, 500);
    EXPECT_EQ(p.life, 60);
    EXPECT_EQ(p.integrity, 50);
    EXPECT_EQ(p.itemKind, 255);

    ASSERT_EQ(client.fieldZones.size(), 1u);
    const FieldZone& f = client.fieldZones[0];
    EXPECT_EQ(f.x, -500);
    EXPECT_EQ(f.y, 250);
    EXPECT_EQ(f.radius, 200);
    EXPECT_EQ(f.secondsLeft, 10);
    EXPECT_EQ(f.level, 50);
}

// A snapshot is taken only when its length equals what its three counts announce. A refused one
// leaves the revision alone, and with it the lists in the world.
TEST_F(SnapshotObjects, SnapshotsOfTheWrongSizeChangeNothing) {
    feed(objectSnapshot(5, 1, 1, 0));
    applySnapshotObjects(&client);
    const uint32_t revision = client.network.snapshotObjectRevision();

    // Two asteroids need 28 + 70 = 98 bytes, so these messages are one byte short and one byte
    // long. Their sequence numbers are newer than the accepted 5, so age cannot be what gets them
    // refused.
    MessageBuilder shortOne = objectSnapshot(6, 2, 0, 0);
    shortOne.bytes.resize(shortOne.bytes.size() - 1);
    MessageBuilder longOne = objectSnapshot(7, 2, 0, 0);
    longOne.bytes.push_back(0);
    MessageBuilder miscounted = objectSnapshot(8, 2, 0, 0);
    miscounted.u16(22, 3);  // three wrecks announced, two sent
    // Twenty bytes end before the counts, which start at byte 22, so the length has to be checked
    // before any count is read.
    MessageBuilder headOnly(MessageType::ZoneSnapshot, 20);
    for (const MessageBuilder* m : {&shortOne, &longOne, &miscounted, &headOnly}) {
        feed(*m);
        EXPECT_EQ(client.network.snapshotObjectRevision(), revision);
    }
    applySnapshotObjects(&client);
    EXPECT_EQ(client.obstacles.size(), 1u);
    EXPECT_EQ(client.localPickups.size(), 1u);
}

// The copy runs once per revision. In between, the world's lists belong to the simulation, and
// copying again would undo what it changed, here hit points lowered from 55 to 3.
TEST_F(SnapshotObjects, AnUnchangedRevisionKeepsTheWorldCopy) {
    feed(objectSnapshot(5, 1, 1, 1));
    applySnapshotObjects(&client);
    client.obstacles[0].hitPoints = 3;  // changed by the world since
    applySnapshotObjects(&client);
    EXPECT_EQ(client.obstacles[0].hitPoints, 3);

    feed(objectSnapshot(6, 2, 0, 0));
    // While this flag is set the copy is skipped and the new revision must not be marked as held.
    // That is why the same snapshot, without being sent again, still arrives once the flag is
    // cleared.
    client.inAlienWreckageField = 1;
    applySnapshotObjects(&client);
    EXPECT_EQ(client.obstacles.size(), 1u) << "the wreckage field keeps its own objects";
    client.inAlienWreckageField = 0;
    applySnapshotObjects(&client);
    EXPECT_EQ(client.obstacles.size(), 2u);
    // A copy replaces the lists instead of adding to them, so a snapshot without pickups and
    // fields empties both.
    EXPECT_TRUE(client.localPickups.empty());
    EXPECT_TRUE(client.fieldZones.empty());
}

TEST_F(SnapshotObjects, NothingReceivedCopiesNothing) {
    // The obstacle put in by hand is the witness: a copy made before any snapshot arrived would
    // replace it with an empty list.
    client.obstacles.push_back(WorldObstacle{});
    applySnapshotObjects(&client);
    EXPECT_EQ(client.obstacles.size(), 1u);
    EXPECT_EQ(client.heldSnapshotRevision, 0u);
}

// A ship whose hold has `freeUnits` capacity units left, at the origin.
struct PickupWarnings : ::testing::Test {
    GameClient client;
    void SetUp() override {
        zoneBounds = kOpenZoneBounds;
        client.activeShipClass = 1;
        client.entities[0].alive = 1;
    }
    void TearDown() override { zoneBounds = kOpenZoneBounds; }
    // Whole units of the resources, alloy last, so that `freeUnits` capacity units stay free.
    void leaveFree(int64_t freeUnits) {
        int64_t left = (freeCargoCapacityNow(&client) - freeUnits) * 1000;
        const int64_t limit = resourceHoldLimit(client.activeShipClass);
        // Each resource is filled up to the class's limit, from index 3 down to alloy at index 0,
        // and the next one takes what is left. Amounts are in thousandths of a capacity unit,
        // hence the factor of 1000 above.
        for (int r = 3; r >= 0; --r) {
            const int64_t amount = std::min(left, limit);
            client.resourceAmounts[static_cast<size_t>(r)] = static_cast<int32_t>(amount);
            left -= amount;
        }
        // A remainder means the limits were reached before the hold was full enough, and the case
        // would run with more room than it names. A failed assertion leaves only this helper, not
        // the test that called it.
        ASSERT_EQ(left, 0) << "the hold limits leave room in the cargo";
    }
    // Distance is varied through x alone; y stays as LocalPickup starts it. The default item kind
    // 255 is the one the snapshot's resource pickup carries as well.
    LocalPickup pickup(int32_t kind, float x, int32_t amount = 1, uint8_t itemKind = 255) {
        LocalPickup p;
        p.kind = kind;
        p.x = x;
        p.active = 1;
        p.amount = amount;
        p.itemKind = itemKind;
        return p;
    }
};

TEST_F(PickupWarnings, TextsByPickupRoomAndReach) {
    struct Case {
        const char* name;
        int64_t freeUnits;
        LocalPickup pickup;
        const char* text;
    };
    PickupWarnings& f = *this;
    // An item is warned about when it needs more units than are free: item 32 needs 3, items 34
    // and 36 need 2, item 1 needs 1, so one free unit is just enough for the last. Items are
    // judged within 72 units and resources within 126, which is why alloy at 120 counts and
    // plutonium at 127 does not. 999 alloy, or one mega alloy counted as 100, still fits in a free
    // unit of 1000.
    const Case cases[] = {
        {"propulsion item, one unit free", 1, f.pickup(9, 50, 1, 32), "COMPONENT NEEDS 3 CU"},
        {"reactor item, one unit free", 1, f.pickup(9, 50, 1, 34), "COMPONENT NEEDS 2 CU"},
        {"shield generator, no room", 0, f.pickup(9, 50, 1, 36), "COMPONENT NEEDS 2 CU"},
        {"small item, no room", 0, f.pickup(9, 50, 1, 1), "COMPONENT NEEDS 1 CU"},
        {"small item, one unit free", 1, f.pickup(9, 50, 1, 1), ""},
        {"reactor item, two units free", 2, f.pickup(9, 50, 1, 34), ""},
        {"item beyond 72 units", 0, f.pickup(9, 73, 1, 1), ""},
        {"alloy over the last unit", 0, f.pickup(0, 120, 1),
         "CARGO FULL  RESOURCE NEEDS A STACK SLOT"},
        {"alloy that fits", 1, f.pickup(0, 120, 999), ""},
        {"mega alloy counts as 100", 1, f.pickup(8, 120, 1), ""},
        {"plutonium beyond 126 units", 0, f.pickup(5, 127, 1), ""},
        {"a supply find is never refused", 0, f.pickup(12, 10, 1), ""},
    };
    for (const Case& c : cases) {
        leaveFree(c.freeUnits);
        EXPECT_EQ(pickupWarningText(&client, c.pickup), c.text) << c.name;
    }
    // At distance 10, needing 3 units with none free, this pickup would be refused if it were
    // active. Only the cleared flag keeps it silent.
    LocalPickup gone = pickup(9, 10, 1, 32);
    gone.active = 0;
    leaveFree(0);
    EXPECT_EQ(pickupWarningText(&client, gone), "");
}

TEST_F(PickupWarnings, OneNoticeThenAPause) {
    leaveFree(0);
    // Alloy at 500 is out of reach, so the search goes on to the item at 30. The last pickup is
    // nearer, at 20, but comes later: list order decides, not distance.
    client.localPickups = {pickup(0, 500, 5), pickup(9, 30, 1, 32), pickup(4, 20, 5)};
    warnAboutUntakeablePickups(&client);
    EXPECT_EQ(client.noticeText, "COMPONENT NEEDS 3 CU") << "the first one in reach";
    EXPECT_FLOAT_EQ(client.zoneEventTimer, 1.5f);

    client.noticeText.clear();
    warnAboutUntakeablePickups(&client);
    EXPECT_TRUE(client.noticeText.empty()) << "the warning pauses";

    // Each check below blocks the warning by one condition only. The timer is back at 0 and the
    // ship is alive again before the wreckage flag is tried, so none of the results can come from
    // the pause.
    client.zoneEventTimer = 0;
    client.entities[0].alive = 0;
    warnAboutUntakeablePickups(&client);
    EXPECT_TRUE(client.noticeText.empty()) << "no warning for a lost ship";
    client.entities[0].alive = 1;
    client.inAlienWreckageField = 1;
    warnAboutUntakeablePickups(&client);
    EXPECT_TRUE(client.noticeText.empty()) << "none in the wreckage field";
}

// Copies the first image.size() bytes of a message into the fixed-size form the queues hold. The
// builder must have at least that many bytes, so callers create it with the size of the same type.
template <typename Image>
Image imageOf(const MessageBuilder& m) {
    Image image{};
    std::copy_n(m.bytes.begin(), image.size(), image.begin());
    return image;
}

// A client settled in the fixture layout's zone.
struct ConvoyAndMiningEvents : ::testing::Test {
    GameClient client;
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    // The layout is handed over first and adopted by applyZoneEvents, which needs the zone kind to
    // be set by then. The instance check stops the test early, because events are matched against
    // the instance and would otherwise be dropped. Pilot 500 is the receiver named in the
    // relocations and awards.
    void SetUp() override {
        zoneBounds = kOpenZoneBounds;
        net.applyStateTransfer(completedTransfer({0, 7}, zoneLayoutMessage(fixtureLayout())));
        net.ownPilotId = 500;
        client.currentZoneKind = static_cast<int32_t>(kFixtureZoneId);
        client.entities[0].alive = 1;
        applyZoneEvents(&client);
        ASSERT_EQ(client.zoneInstanceId, kFixtureLayoutInstance);
    }
    void TearDown() override { zoneBounds = kOpenZoneBounds; }

    // Queues one event at the point (40, 50) and applies it at once, so a test reads the result on
    // its next line. The fields are packed without gaps: the id starts at byte 13, right after the
    // one-byte kind.
    void entityEvent(uint8_t kind, uint32_t id) {
        MessageBuilder m(MessageType::EntityEvent, sizeof(EntityEventMessage));
        m.u32(8, 3).u8(12, kind).u32(13, id).u32(17, kFixtureLayoutInstance).u32(21, 9);
        m.u32(25, kFixtureZoneId).f32(29, 40).f32(33, 50);
        net.entityEvents.push_back(imageOf<EntityEventMessage>(m));
        applyZoneEvents(&client);
    }
    void relocation(uint8_t kind) {
        MessageBuilder m(MessageType::OwnShipRelocation, sizeof(OwnShipRelocationMessage));
        m.u32(8, 4).u32(12, 500).u32(16, kFixtureLayoutInstance).u32(20, 9);
        m.u32(24, kFixtureZoneId).f32(28, 700).f32(32, -800).u8(40, kind);
        net.ownShipRelocations.push_back(imageOf<OwnShipRelocationMessage>(m));
        applyZoneEvents(&client);
    }
};

// The event names the ship and a point but no asteroid. The asteroid is found by position: the
// rock at (45, 50) lies 5 units from the event's point, and its id 31 ends up in the beam.
TEST_F(ConvoyAndMiningEvents, AnotherShipsMiningLaserShowsItsBeam) {
    WorldObstacle rock;
    rock.id = 31;
    rock.x = 45;
    rock.y = 50;
    rock.active = 1;
    rock.placed = 1;
    client.obstacles = {rock};
    entityEvent(7, 88);
    ASSERT_EQ(client.miningBeams.size(), 1u);
    EXPECT_EQ(client.miningBeams[0].shipId, 88u);
    EXPECT_EQ(client.miningBeams[0].asteroidId, 31u);
}

TEST_F(ConvoyAndMiningEvents, TheFreighterFlashesOnlyInAnEscortZone) {
    entityEvent(11, 1);
    EXPECT_EQ(client.freighterHitFlash, 0);
    // The first event is sent while no escort is running and must leave no flash. With the escort
    // set, the same event starts it.
    client.escortInstance = 1;
    entityEvent(11, 1);
    EXPECT_FLOAT_EQ(client.freighterHitFlash, 0.42f);
}

TEST_F(ConvoyAndMiningEvents, AConvoyLossIsTracedFromTheNearestRoutePoint) {
    entityEvent(3, 1);
    EXPECT_TRUE(client.beams.empty()) << "no route, no beam";
    // Seen from the loss at (40, 50), the points are about 961, 64 and 941 units away. The nearest
    // one stands in the middle of the list, so taking simply the first or the last point would
    // fail.
    client.midwayBasePoints = {{1000, 0}, {0, 0}, {-900, 0}};
    entityEvent(3, 1);
    ASSERT_EQ(client.beams.size(), 1u);
    const BeamEffect& b = client.beams[0];
    EXPECT_EQ(b.x1, 0);
    EXPECT_EQ(b.y1, 0);
    EXPECT_EQ(b.x2, 40);
    EXPECT_EQ(b.y2, 50);
    EXPECT_FLOAT_EQ(b.life, 0.38f);
    EXPECT_EQ(b.style, 0);
    EXPECT_EQ(b.beamNumber, 0u);
}

TEST_F(ConvoyAndMiningEvents, LossAndRevivalLetThePilotAskForRecoveryAgain) {
    const struct {
        uint8_t kind;
        uint8_t cleared;
    } cases[] = {{3, 1}, {4, 1}, {0, 0}, {5, 0}};
    for (const auto& c : cases) {
        // The flag is raised again for every case, since a loss or revival before it has cleared
        // it. Kinds 0 and 5 move the ship without ending a request.
        client.recoveryRequested = 1;
        relocation(c.kind);
        EXPECT_EQ(client.recoveryRequested, c.cleared ? 0 : 1) << int(c.kind);
    }
}

TEST_F(ConvoyAndMiningEvents, MinedPickupsJoinTheMiningTexts) {
    // Byte 24 tells a mined award from a collected one. Both credit kind 4 to resource 1, giving
    // 25 + 25 = 50, but only the mined one adds a floating text.
    for (uint8_t mined : {0, 1}) {
        MessageBuilder m(MessageType::ResourceAward, sizeof(ResourceAwardMessage));
        m.u32(8, 1).u32(12, 500).u8(24, mined).u8(25, 4).u32(26, 25);
        net.resourceAwards.push_back(imageOf<ResourceAwardMessage>(m));
    }
    applyZoneEvents(&client);
    EXPECT_EQ(client.resourceAmounts[1], 50);
    ASSERT_EQ(client.miningTexts.size(), 1u) << "only the mined one";
    EXPECT_NE(client.miningTexts[0].text.find("+25"), std::string::npos);
}

// The convoy's route comes with the escort zone's layout: its midway bases in layout order, the
// cargo pickup (the asteroid belt stands in for it only in an escort zone) and the delivery.
TEST(ZoneLayoutAdoption, AnEscortZoneNamesItsRoute) {
    const struct {
        uint8_t zoneClass;
        WorldPoint pickup;
    } cases[] = {{1, {-15000.0f, 300.0f}}, {0, {-20520.0f, 0.0f}}};
    for (const auto& c : cases) {
        GameClient client;
        ZoneLayout layout = fixtureLayout();
        layout.zoneClass = c.zoneClass;
        // The zone is made wide enough for the sites below, which reach 19000 from the centre. Two
        // midway bases, kind 3, are kept apart by a belt, kind 12, and the delivery, kind 5, so
        // the route has to be picked out by kind while keeping layout order: -8000, then 7000.
        layout.halfWidth = 25000.0f;
        layout.halfHeight = 14000.0f;
        layout.sites.push_back({10, 3, 0, -8000.0f, 100.0f, 300.0f});
        layout.sites.push_back({11, 12, 0, -15000.0f, 300.0f, 900.0f});
        layout.sites.push_back({12, 5, 0, 19000.0f, -50.0f, 300.0f});
        layout.sites.push_back({13, 3, 0, 7000.0f, -200.0f, 300.0f});
        NetworkClientAccess::state(client.network)
            .applyStateTransfer(completedTransfer({0, 7}, zoneLayoutMessage(layout)));
        applyZoneEvents(&client);
        ASSERT_EQ(client.zoneInstanceId, kFixtureLayoutInstance);
        ASSERT_EQ(client.midwayBasePoints.size(), 2u);
        EXPECT_EQ(client.midwayBasePoints[0].x, -8000.0f);
        EXPECT_EQ(client.midwayBasePoints[1].x, 7000.0f);
        EXPECT_EQ(client.escortPickupPoint.x, c.pickup.x) << int(c.zoneClass);
        EXPECT_EQ(client.escortPickupPoint.y, c.pickup.y) << int(c.zoneClass);
        EXPECT_EQ(client.escortDeliveryPoint.x, 19000.0f);
    }
    // Adopting a layout changes the shared bounds, and these tests have no fixture to put them
    // back.
    zoneBounds = kOpenZoneBounds;
}

// The depth every rift label and the chart's title read comes with the zone's layout.
TEST(ZoneLayoutAdoption, TheRiftDepthComesWithTheLayout) {
    const struct {
        uint8_t levelLow, levelHigh;
        uint8_t depth;
    } cases[] = {{0, 0, 0}, {3, 5, 3}, {1, 10, 1}};
    // The depth is the lower level of the range, so 3 to 5 gives 3 and 1 to 10 gives 1. A layout
    // without levels gives 0, and that too must replace the 7 left behind, or the old depth would
    // stay on the labels.
    for (const auto& c : cases) {
        GameClient client;
        client.riftDepth = 7;  // left from the zone before
        ZoneLayout layout = fixtureLayout();
        layout.classA = layout.classB = c.levelLow == 0 ? 255 : 2;
        layout.levelLow = c.levelLow;
        layout.levelHigh = c.levelHigh;
        NetworkClientAccess::state(client.network)
            .applyStateTransfer(completedTransfer({0, 7}, zoneLayoutMessage(layout)));
        applyZoneEvents(&client);
        ASSERT_EQ(client.zoneInstanceId, kFixtureLayoutInstance) << int(c.levelLow);
        EXPECT_EQ(client.riftDepth, c.depth) << int(c.levelLow);
    }
    zoneBounds = kOpenZoneBounds;
}

}  // namespace
}  // namespace halcyra
