/*
 * Checks how applyServerShipSnapshot turns a ShipRecord from the server into live client state.
 * The sample ship is applied to a client whose own entity already has a place and a velocity, and
 * the tests read back what was replaced, kept or reset. The last argument chooses between a
 * fitting result (false), which leaves the flight alone, and an uplink restore (true), which docks
 * the ship at rest. buildActiveShipRecord goes the opposite way and serves to compare the two
 * forms.
 */
#include "sim/events/server_ship_snapshot.h"

#include <gtest/gtest.h>

#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "station/active_ship_record.h"

namespace halcyra {
namespace {

// The fields get nonzero values, and the eight params differ from each other, so a dropped or
// swapped one shows up in the round trip.
ItemRecord item(uint8_t kindCode, uint8_t quality) {
    ItemRecord r;
    r.kind = kindCode;
    r.quality = quality;
    r.size = 2;
    r.present = 1;
    r.reactorLoad = 40;
    r.params = {1, 2, 3, 4, 5, 6, 7, 8};
    r.flags = 4;
    return r;
}

// A ship whose every field the live state holds differs from the defaults.
ShipRecord sampleShip() {
    ShipRecord ship;
    ship.locationIndex = 3;
    ship.designDigits = {2, 1, 0, 2};
    ship.hullClass = 4;
    ship.shields = 61;
    ship.hull = 55;
    ship.capacitor = 90;
    ship.weaponMode = 2;
    ship.weaponModeTime = 12.5f;
    ship.kills = 7;
    ship.resources = {1500, 0, 250, 0};
    ship.seekerShotCount = 9;
    ship.maxShields = 120;
    ship.maxCapacitor = 150;
    ship.maxHull = 95;
    ship.fittedSlots[0] = item(kind::CadencePulseCannon, 60);
    // The same kind as slot 0 but with another cooldown, which gives the longest-cooldown test two
    // values to choose from. Slots 1, 3 and 4 stay empty.
    ship.fittedSlots[2] = item(kind::CadencePulseCannon, 70);
    ship.fittedSlots[5] = item(kind::MiningLasers, 50);
    // Has to match the number of cargo entries filled in below.
    ship.cargoCount = 2;
    ship.cargo[0] = item(kind::Reactor, 40);
    ship.cargo[1] = item(kind::Capacitor, 45);
    ship.slotCooldowns[0] = 12;
    ship.slotCooldowns[2] = 30;
    ship.slotCooldowns[5] = 4;
    ship.overchargeTime = 3;
    ship.phaseCloakTime = 0.5f;
    ship.shipSystems[6] = item(kind::HullPlating, 80);
    ship.shieldPriority = 70;
    ship.capacitorPriority = 20;
    ship.powerMode = 1;
    ship.shieldSplit = 0.25f;
    ship.capacitorSplit = 0.75f;
    ship.missileStockTarget = 300;
    ship.slugStockTarget = 800;
    ship.ammoProduction = 2;
    return ship;
}

struct SnapshotTest : ::testing::Test {
    GameClient client;
    void SetUp() override {
        ZoneEntity& own = client.entities[0];
        own.x = 120;
        own.y = -40;
        own.vx = 30;
        own.vy = -5;
    }
};

TEST_F(SnapshotTest, RecordRoundTripsThroughLiveState) {
    const ShipRecord ship = sampleShip();
    applyServerShipSnapshot(&client, ship, false);
    ShipRecord rebuilt;
    buildActiveShipRecord(&client, rebuilt);
    // Comparing the encoded bytes covers the whole record without naming its fields. A new field
    // is only tested once sampleShip gives it a value other than its default.
    EXPECT_EQ(encodeShipRecord(rebuilt), encodeShipRecord(ship));
}

TEST_F(SnapshotTest, SlotsAndCargoOfThePreviousShipAreGone) {
    // Slot 3 is empty in the sample ship, and no slot of it holds point defense, so both the
    // module and the cooldown of its kind must vanish rather than be merged.
    client.moduleSlots[3] = {kind::PointDefense, 50, 1, 1, 10, {}, 0};
    client.cargoEntries.assign(5, item(kind::Reactor, 10));
    client.kindCooldowns[kind::PointDefense] = 9;
    const ShipRecord ship = sampleShip();
    applyServerShipSnapshot(&client, ship, false);
    EXPECT_EQ(client.moduleSlots[3].present, 0);
    EXPECT_EQ(client.cargoEntries.size(), 2u);
    EXPECT_EQ(client.kindCooldowns[kind::PointDefense], 0);
}

TEST_F(SnapshotTest, KindCooldownIsTheLongestOfItsSlots) {
    applyServerShipSnapshot(&client, sampleShip(), false);
    // The two cannon slots hold 12 and 30, and the kind takes the larger one, not their sum of 42.
    EXPECT_EQ(client.kindCooldowns[kind::CadencePulseCannon], 30);
    EXPECT_EQ(client.kindCooldowns[kind::MiningLasers], 4);
}

TEST_F(SnapshotTest, FittingResultKeepsPlaceAndVelocity) {
    client.screenTab = 3;
    // Dead beforehand, so the check for 1 below proves that the snapshot revives the own entity.
    client.entities[0].alive = 0;
    applyServerShipSnapshot(&client, sampleShip(), false);
    const ZoneEntity& own = client.entities[0];
    EXPECT_EQ(own.x, 120);
    EXPECT_EQ(own.y, -40);
    EXPECT_EQ(own.vx, 30);
    EXPECT_EQ(own.vy, -5);
    EXPECT_EQ(own.alive, 1);
    EXPECT_EQ(client.screenTab, 3);
    EXPECT_EQ(client.docked, 0);
}

TEST_F(SnapshotTest, UplinkRestoreArrivesDockedAtRest) {
    // Leftovers of the zone the pilot came from; the restore has to drop them, with -1 meaning no
    // transition target.
    client.inAlienWreckageField = 1;
    client.zoneTransitionTarget = 4;
    applyServerShipSnapshot(&client, sampleShip(), true);
    const ZoneEntity& own = client.entities[0];
    // The place is kept even on a restore; only the velocity is zeroed.
    EXPECT_EQ(own.x, 120);
    EXPECT_EQ(own.vx, 0);
    EXPECT_EQ(own.vy, 0);
    EXPECT_EQ(client.docked, 1);
    EXPECT_EQ(client.uplinkArrival, 1);
    EXPECT_EQ(client.inAlienWreckageField, 0);
    EXPECT_EQ(client.zoneTransitionTarget, -1);
}

TEST_F(SnapshotTest, SpeedValuesStartFromNeutral) {
    ShipRecord ship = sampleShip();
    // Both values differ from neutral, yet the client must start at factor 1 and bonus 0: the
    // record's speed values are not taken over.
    ship.speedFactor = 0.5f;
    ship.speedBonus = 3;
    applyServerShipSnapshot(&client, ship, false);
    EXPECT_EQ(client.speedFactor, 1.0f);
    EXPECT_EQ(client.speedBonus, 0.0f);
}

}  // namespace
}  // namespace halcyra
