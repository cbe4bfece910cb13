/*
 * Tests for what hazard fields do to a ship, for the shelter the Nexus gives from them, and for
 * the reset of world state. A test writes zones, sites and flags straight into the fixture's
 * client and network records, calls the function and reads the numbers back. Shelter is checked
 * twice at each point, by the range test and by the field's effect, so the two must agree. Tables
 * loop over one client, so each pass rewrites the values that differ between cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "rules/ship_performance.h"
#include "sim/flight/flight_model.h"
#include "sim/missions/training_arena.h"
#include "sim/zones/world_hazards.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

using Hazards = CommandClient;

constexpr uint8_t kNexusKind = 1;

// Between levels 35 and 100 the strength follows a straight line. Level 67 lies 32 of 65 steps up,
// so the slowdown is 0.8 + 0.15 * 0.492 = 0.874, which leaves a speed factor of 0.126, and the
// drain share is 0.059.
TEST_F(Hazards, FieldZonesSlowAndDrainByLevel) {
    struct Case {
        const char* name;
        uint8_t level;
        float secondsLeft;
        WorldPoint at;
        float speedFactor;
        float drainPerSecond;  // share of the maximum capacitor
    };
    const Case cases[] = {
        {"level 100", 100, 5.0f, {0, 0}, 0.05f, 0.10f},
        {"level 35", 35, 5.0f, {0, 0}, 0.20f, 0.02f},
        {"level 67.5 halfway",
         67,
         5.0f,
         {0, 0},
         1.0f - (0.8f + 0.15f * 32.0f / 65.0f),
         0.02f + 0.08f * 32.0f / 65.0f},
        {"outside the radius", 100, 5.0f, {501, 0}, 1.0f, 0.0f},
        {"spent field", 100, 0.0f, {0, 0}, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.fieldZones = {FieldZone{0, 0, 500, c.secondsLeft, 10, c.level}};
        ShipPerformance performance;
        performance.speedFactor = 0.7f;  // every call starts again from full speed
        ShipEnergy energy;
        energy.capacitor = 100.0f;
        applyHazardFieldEffects(&client, performance, energy, c.at, 1.0f);
        EXPECT_NEAR(performance.speedFactor, c.speedFactor, 1e-5f);
        // The share is taken of the maximum of 125, not of the 100 now held: level 100 takes 12.5
        // in one second and leaves 87.5.
        EXPECT_NEAR(energy.capacitor, 100.0f - c.drainPerSecond * 125.0f, 1e-3f);
    }
}

TEST_F(Hazards, TheStrongestFieldWinsAndTheCapacitorStopsAtZero) {
    // The stronger field is listed second, so taking the first match would fail, and multiplying
    // both factors would give 0.01 instead of 0.05. The drain of 12.5 exceeds the 1.0 held and
    // must end at exactly zero.
    client.fieldZones = {FieldZone{0, 0, 500, 5, 10, 35}, FieldZone{10, 0, 500, 5, 10, 100}};
    ShipPerformance performance;
    ShipEnergy energy;
    energy.capacitor = 1.0f;
    applyHazardFieldEffects(&client, performance, energy, {0, 0}, 1.0f);
    EXPECT_NEAR(performance.speedFactor, 0.05f, 1e-5f);
    EXPECT_EQ(energy.capacitor, 0.0f);
}

// Range includes the limit itself and is measured the short way round the wrapped zone. From 4500
// the plain distance to -4500 is 9000, but across the seam it is 10000 - 9000 = 1000.
TEST_F(Hazards, TheNexusOfASurfaceSystemShelters) {
    struct Case {
        const char* name;
        uint8_t online;
        uint8_t riftDepth;
        WorldPoint at;
        bool sheltered;
    };
    // The Nexus stands at x -4500 of a zone 10000 wide that wraps on both axes.
    const Case cases[] = {
        {"beside it", 1, 0, {-4000, 0}, true},   {"at 4000 exactly", 1, 0, {-500, 0}, true},
        {"just beyond", 1, 0, {-400, 0}, false}, {"across the seam", 1, 0, {4500, 0}, true},
        {"offline", 0, 0, {-4000, 0}, false},    {"in a rift", 1, 1, {-4000, 0}, false},
    };
    placeSite(7, kNexusKind, -4500, 0, 200);
    net.zoneLayout.halfWidth = 5000;
    net.zoneLayout.halfHeight = 5000;
    net.zoneLayout.flags = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.networkStarted = c.online;
        client.riftDepth = c.riftDepth;
        EXPECT_EQ(isWithinNexusRange(&client, c.at), c.sheltered);
        // The field is centred on the ship's own point, so only the shelter can keep the speed
        // factor at 1.
        client.fieldZones = {FieldZone{c.at.x, c.at.y, 500, 5, 10, 100}};
        ShipPerformance performance;
        ShipEnergy energy;
        energy.capacitor = 50.0f;
        applyHazardFieldEffects(&client, performance, energy, c.at, 1.0f);
        EXPECT_EQ(performance.speedFactor == 1.0f, c.sheltered);
    }
}

TEST_F(Hazards, OnlyASurfaceSystemHasANexusSite) {
    placeSite(3, 4, 0, 0, 100);
    EXPECT_EQ(nexusSite(&client, client.network.zoneLayout()), nullptr) << "no kind 1 site";
    placeSite(7, kNexusKind, 10, 0, 100);
    placeSite(8, kNexusKind, 20, 0, 100);
    const ZoneSite* site = nexusSite(&client, client.network.zoneLayout());
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->id, 7u) << "the first one";
    // The kind 1 sites are still in place; the zone class alone makes the lookup return null.
    net.zoneLayout.zoneClass = 0;
    EXPECT_EQ(nexusSite(&client, client.network.zoneLayout()), nullptr);
    EXPECT_EQ(nexusSite(&client, nullptr), nullptr);
}

TEST_F(Hazards, ResetPutsTheShipBackToItsStartingState) {
    client.shipMaxima = {300, 400, 500};
    client.shieldRepairLevel = 3;
    client.ownWeaponDamageKind = 2;
    client.cargoEntries.resize(4);
    client.moduleSlots[5] = ModuleSlot{12, 40, 2, 1};
    client.kindCooldowns[9] = 2;
    client.slotCooldowns[3] = 1;
    client.killCount = 7;
    client.pendingShipyardAction = 2;
    client.entities[0].powerUpKind = 2;
    client.entities[0].shields = 4;
    // The three lists are refilled on each pass because only the second call may empty them. The
    // other values are set once, above the loop, so the second pass checks that they hold.
    for (bool clearLists : {false, true}) {
        SCOPED_TRACE(clearLists);
        client.fieldZones = {FieldZone{}};
        client.pulseWaves.resize(1);
        client.empPulseRings.resize(1);
        resetWorldTuning(&client, clearLists);
        EXPECT_EQ(client.shipMaxima.maxShields, 100);
        EXPECT_EQ(client.shipMaxima.maxCapacitor, 125);
        EXPECT_EQ(client.shipMaxima.maxHull, 100);
        EXPECT_EQ(client.shieldRepairLevel, 0);
        EXPECT_EQ(client.ownWeaponDamageKind, 0);
        EXPECT_TRUE(client.cargoEntries.empty());
        for (const ModuleSlot& slot : client.moduleSlots) {
            EXPECT_EQ(slot.kind, 0);
            EXPECT_EQ(slot.size, 1);
            EXPECT_EQ(slot.present, 0);
        }
        EXPECT_EQ(client.kindCooldowns[9], 0);
        EXPECT_EQ(client.slotCooldowns[3], 0);
        EXPECT_EQ(client.killCount, 0);
        // The resting value is 255, so plain zeroing would not do.
        EXPECT_EQ(client.pendingShipyardAction, 255);
        EXPECT_EQ(client.entities[0].powerUpKind, 0u);
        EXPECT_EQ(client.entities[0].shields, 100);
        EXPECT_EQ(client.entities[0].capacitor, 125);
        EXPECT_EQ(client.entities[0].hull, 100);
        EXPECT_EQ(client.fieldZones.empty(), clearLists);
        EXPECT_EQ(client.pulseWaves.empty(), clearLists);
        EXPECT_EQ(client.empPulseRings.empty(), clearLists);
    }
}

}  // namespace
}  // namespace halcyra
