/*
 * Checks that a reset turns a client in whatever state into one fresh local world determined by
 * its generator's state. The expected values come from replaying the same random draws in the same
 * order: dust motes, debris flecks, design digits, then zones. A draw added or dropped along the
 * way therefore shifts what follows and shows up here. The later tests cover the digit draw alone,
 * start-up failure and retry, and the small resets of ship and controls.
 */
#include "shell/world_reset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

#include "client/game_client.h"
#include "sim/collision/obstacle_contact.h"
#include "sim/zones/zone_generator.h"

namespace halcyra {
namespace {

// resetClient and the reference generators must start from the same seed, or the replayed draws
// would not match.
constexpr uint32_t kSeed = 20261218u;

// Dropping eight bits leaves 24, which a float holds exactly, so the result stays below one: the
// draw 0x80000000 gives 0.5 and the largest gives 16777215/16777216. Converting all 32 bits could
// round up to 1.
float unitOf(uint32_t draw) {
    return static_cast<float>(draw >> 8) * 0x1p-24f;
}

// Generating seven zones is slow (much slower under the sanitizers): the tests reset few clients.
GameClient* resetClient(GameClient* client) {
    client->rng.seed(kSeed);
    resetWorld(client);
    return client;
}

void expectSevenLayerZones(const GameClient& c) {
    ASSERT_EQ(c.zones.size(), 7u);
    EXPECT_EQ(c.currentZoneKind, 0);
    // Zone 0 stays at zero; from zone 1 on the value starts at -0.08 and rises by 0.12 per zone,
    // up to the limit of 0.5.
    const float intensities[7] = {0.0f, -0.08f, 0.04f, 0.16f, 0.28f, 0.40f, 0.5f};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(c.zones[i].intensity, intensities[i], 1e-6f) << "zone " << i;
    EXPECT_EQ(c.zones[6].intensity, 0.5f);  // 0.52 before the clamp
    EXPECT_EQ(c.zoneIntensity, 0.0f);
    // The client's live fields have to describe zone 0, although six more zones are generated
    // after it.
    EXPECT_EQ(c.nexusDockPoint.x, c.zones[0].stationPoint.x);
    EXPECT_EQ(c.nexusDockPoint.y, c.zones[0].stationPoint.y);
    EXPECT_EQ(c.terrainTiles.size(), c.zones[0].terrainTiles.size());
    EXPECT_EQ(c.gates.size(), c.zones[0].gates.size());
}

// The draws the dust field and the design digits take before the zones are generated.
size_t drawsBeforeZones() {
    std::mt19937 reference(kSeed);
    // The motes take 420 * 4 = 1680 draws and the flecks 72 * 7 = 504, so the digits begin at draw
    // 2184.
    reference.discard(420 * 4 + 72 * 7);
    size_t count = 420 * 4 + 72 * 7;
    // A zero draw is counted but yields no digit. Without zeros the total is 2188.
    for (int digit = 0; digit < 4; ++count)
        if (reference() != 0) ++digit;
    return count;
}

// Every zone generation moves the own ship to that zone's start; the ship must be left at zone
// 0's, not at the last zone's start, which may lie in zone 0's rock.
void expectFreshOwnShipAtZoneZerosStart(const GameClient& c) {
    GameClient zoneZero;
    zoneZero.rng.seed(kSeed);
    // Skipping the earlier draws brings this generator to the point where the reset begins zone 0,
    // so generating just that zone gives the expected start.
    zoneZero.rng.discard(drawsBeforeZones());
    generateZone(&zoneZero, 0.0f, -1);
    const ZoneEntity& own = c.entities[0];
    EXPECT_EQ(own.x, zoneZero.entities[0].x);
    EXPECT_EQ(own.y, zoneZero.entities[0].y);
    EXPECT_FALSE(isPositionObstructed(&c, {own.x, own.y}, 60));
    EXPECT_EQ(own.vx, 0);
    EXPECT_EQ(own.vy, 0);
    EXPECT_EQ(own.angle, -std::numbers::pi_v<float> / 2);
    EXPECT_EQ(own.shields, 100);
    EXPECT_EQ(own.hull, 100);
    EXPECT_EQ(own.capacitor, 125);
    EXPECT_EQ(own.alive, 1);
    EXPECT_EQ(c.shipMaxima.maxShields, 100);
    EXPECT_EQ(c.shipMaxima.maxCapacitor, 125);
    EXPECT_EQ(c.shipMaxima.maxHull, 100);
    EXPECT_EQ(c.speedFactor, 1.0f);
    EXPECT_EQ(c.speedBonus, 0.0f);
}

void expectEmptyAssetsAndStartingKnowledge(const GameClient& c) {
    EXPECT_EQ(c.pilotStorage.formatVersion, 11);
    EXPECT_EQ(c.pilotStorage.vaultCapacity, 200);
    // There are more slots than the capacity of 200, and those beyond it must be empty too.
    EXPECT_EQ(c.pilotStorage.vault.size(), 1000u);
    for (const ItemRecord& item : c.pilotStorage.vault)
        ASSERT_EQ(item, ItemRecord{});
    EXPECT_EQ(c.pilotStorage.hangar.size(), 16u);
    EXPECT_TRUE(c.pilotStorage.isValid());
    EXPECT_EQ(c.pilotKnowledge.count, 1);
    EXPECT_EQ(c.pilotKnowledge.entries[0].type, 2);
    EXPECT_EQ(c.pilotKnowledge.entries[0].target, 11840u);
    EXPECT_EQ(c.pilotKnowledge.entries[0].flags, 3);
    EXPECT_EQ(c.pilotKnowledge.entries[1].type, 0);
}

// The motes first, then the flecks, then the design digits: each from its own draws in that order.
void expectDrawOrder(const GameClient& c) {
    std::mt19937 reference(kSeed);
    // The last eight cover the four digits and leave room for four zero draws.
    std::vector<uint32_t> draws(420 * 4 + 72 * 7 + 8);
    for (uint32_t& d : draws)
        d = static_cast<uint32_t>(reference());
    EXPECT_EQ(c.dustMotes[0].u, unitOf(draws[0]));
    EXPECT_EQ(c.dustMotes[0].depth, 0.28f + 0.9f * unitOf(draws[2]));
    // The last mote's fourth draw has index 419 * 4 + 3 = 1679, directly before the first fleck's.
    EXPECT_EQ(c.dustMotes[419].phase, 2 * std::numbers::pi_v<float> * unitOf(draws[1679]));
    EXPECT_EQ(c.debrisFlecks[0].u, unitOf(draws[1680]));
    // The last fleck's seventh draw is number 2183. The factor 3.999 keeps the truncated result at
    // 3 or below even for the largest draw.
    EXPECT_EQ(c.debrisFlecks[71].paletteIndex,
              static_cast<uint8_t>(3.999f * unitOf(draws[1680 + 71 * 7 + 6])));
    size_t next = 420 * 4 + 72 * 7;
    for (uint8_t digit : c.designDigits) {
        while (draws[next] == 0)
            ++next;
        EXPECT_EQ(digit, static_cast<uint8_t>((static_cast<uint64_t>(draws[next++]) * 3) >> 32));
    }
    for (const DebrisFleck& fleck : c.debrisFlecks) {
        EXPECT_LE(fleck.paletteIndex, 3);
        EXPECT_GE(fleck.size, 1.8f);
        EXPECT_LT(fleck.size, 6.8f);
        EXPECT_GE(fleck.spin, -0.09f);
        EXPECT_LT(fleck.spin, 0.09f);
    }
}

TEST(WorldReset, BuildsTheFreshLocalWorld) {
    GameClient client;
    resetClient(&client);
    expectSevenLayerZones(client);
    expectFreshOwnShipAtZoneZerosStart(client);
    expectEmptyAssetsAndStartingKnowledge(client);
    expectDrawOrder(client);
}

// A second client, full of state from a session, reset from the same generator state.
TEST(WorldReset, OneGeneratorStateGivesOneWorldAndLeavesNothingOfTheOld) {
    GameClient fresh;
    const GameClient& c = *resetClient(&fresh);
    GameClient other;
    // These values differ from a fresh world's, so the checks below can tell a field that the
    // reset missed.
    other.cargoEntries.resize(3);
    other.moduleSlots[4].present = 1;
    other.slotCooldowns[4] = 2;
    other.kindCooldowns[20] = 3;
    other.sparks.resize(5);
    other.blastRings.resize(2);
    // Nine is more than a reset produces, so merely appending or overwriting zones would not end
    // at seven.
    other.zones.resize(9);
    other.pilotStorage.vaultCount = 4;
    other.pilotStorage.activeShipId = 12;
    other.pilotStorageReceived = 1;
    other.pilotKnowledge.count = 9;
    other.pendingShipyardAction = 3;
    other.itemMenuState = 2;
    other.gameMenuPressed = 4;
    other.commsInputOpen = 1;
    other.controlLockCountdown = 3;
    other.undockRequested = 1;
    other.escortMode = 1;
    other.hangarStoreInFlight = 1;
    other.hangarStoreRequestId = 44;
    other.spectatorView = 1;
    other.selectedGateIndex = 1;
    other.killCount = 12;
    other.resourceAmounts = {5, 6, 7, 8};
    other.overchargeTimer = 4;
    other.shipMaxima.maxHull = 900;
    other.speedFactor = 0.5f;
    other.squadEditText = "12";
    resetClient(&other);

    // The phase comes from the last of a mote's four draws, so equal phases show that both clients
    // stayed in step.
    for (size_t i = 0; i < c.dustMotes.size(); ++i)
        ASSERT_EQ(other.dustMotes[i].phase, c.dustMotes[i].phase) << i;
    for (size_t i = 0; i < c.debrisFlecks.size(); ++i)
        ASSERT_EQ(other.debrisFlecks[i].spin, c.debrisFlecks[i].spin) << i;
    EXPECT_EQ(other.designDigits, c.designDigits);
    ASSERT_EQ(other.zones.size(), 7u);
    for (size_t z = 0; z < 7; ++z) {
        SCOPED_TRACE(z);
        const ZoneRecord& a = other.zones[z];
        const ZoneRecord& b = c.zones[z];
        EXPECT_EQ(a.stationPoint.x, b.stationPoint.x);
        EXPECT_EQ(a.stationPoint.y, b.stationPoint.y);
        EXPECT_EQ(a.pickups.size(), b.pickups.size());
        ASSERT_EQ(a.terrainTiles.size(), b.terrainTiles.size());
        for (size_t t = 0; t < a.terrainTiles.size(); ++t)
            ASSERT_EQ(a.terrainTiles[t].cells, b.terrainTiles[t].cells);
        ASSERT_EQ(a.gates.size(), b.gates.size());
        for (size_t g = 0; g < a.gates.size(); ++g)
            EXPECT_EQ(a.gates[g].x, b.gates[g].x);
        EXPECT_EQ(a.ships[5].x, b.ships[5].x);
        EXPECT_EQ(a.backdropPoints[100].y, b.backdropPoints[100].y);
    }
    EXPECT_EQ(other.entities[0].x, c.entities[0].x);
    EXPECT_EQ(other.entities[0].y, c.entities[0].y);

    EXPECT_TRUE(other.cargoEntries.empty());
    EXPECT_EQ(other.moduleSlots[4].present, 0);
    EXPECT_EQ(other.slotCooldowns[4], 0);
    EXPECT_EQ(other.kindCooldowns[20], 0);
    EXPECT_TRUE(other.blastRings.empty());
    EXPECT_EQ(other.pilotStorage.vaultCount, 0);
    EXPECT_EQ(other.pilotStorage.activeShipId, 0u);
    EXPECT_EQ(other.pilotStorageReceived, 0);
    EXPECT_EQ(other.pilotKnowledge.count, 1);
    // For some fields the idle value is not zero: 255 here, -1 for the menus and UINT64_MAX for
    // the gate. Clearing them to zero would select something.
    EXPECT_EQ(other.pendingShipyardAction, 255);
    EXPECT_EQ(other.itemMenuState, -1);
    EXPECT_EQ(other.gameMenuPressed, -1);
    EXPECT_EQ(other.commsInputOpen, 0);
    EXPECT_EQ(other.controlLockCountdown, 0);
    EXPECT_EQ(other.undockRequested, 0);
    EXPECT_EQ(other.escortMode, 0);
    EXPECT_EQ(other.hangarStoreInFlight, 0);
    EXPECT_EQ(other.hangarStoreRequestId, 0u);
    EXPECT_EQ(other.spectatorView, 0);
    EXPECT_EQ(other.selectedGateIndex, UINT64_MAX);
    EXPECT_EQ(other.killCount, 0);
    EXPECT_EQ(other.resourceAmounts, (std::array<int32_t, 4>{}));
    EXPECT_EQ(other.overchargeTimer, 0);
    EXPECT_EQ(other.shipMaxima.maxHull, 100);
    EXPECT_EQ(other.speedFactor, 1.0f);
    EXPECT_TRUE(other.squadEditText.empty());
}

// Plays back fixed draws and counts them in next. The checked access throws when more are taken
// than the script holds, so an unexpected redraw fails the test instead of reading past the end.
struct ScriptedDraws {
    std::vector<uint32_t> values;
    size_t next = 0;
    uint32_t operator()() { return values.at(next++); }
};

TEST(DesignDigit, IsTheHighWordOfThreeTimesTheDrawAndRedrawsAZeroLowWord) {
    struct Case {
        const char* about;
        std::vector<uint32_t> draws;
        uint8_t digit;
        size_t used;
    };
    // Three times 0x55555555 is 0xFFFFFFFF, whose high word is 0; one more gives 0x100000002 and
    // the digit 1. A zero draw is the only one with a zero low word, and leaving it out gives each
    // digit exactly 1431655765 draws.
    const Case cases[] = {
        {"largest draw", {0xFFFFFFFFu}, 2, 1},
        {"just below a third", {0x55555555u}, 0, 1},
        {"just above a third", {0x55555556u}, 1, 1},
        {"zero draw is drawn again", {0u, 0x80000000u}, 1, 2},
        {"two zero draws", {0u, 0u, 0xAAAAAAABu}, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        ScriptedDraws draws{c.draws};
        EXPECT_EQ(drawDesignDigit(draws), c.digit);
        EXPECT_EQ(draws.next, c.used);
    }
}

// The zone generator's error at start-up becomes the start-up error box's text.
TEST(StartLocalWorld, AZoneWithoutASafePointFailsStartUpWithItsReason) {
    GameClient client;
    // The second argument takes the place of the world generation, so the failure can be forced
    // without searching for a seed.
    EXPECT_FALSE(startLocalWorld(&client, [](GameClient*) {
        throw std::runtime_error("generated zone has no safe open point");
    }));
    EXPECT_EQ(
        client.startupError,
        "Unable to generate the local world.\n\nError: generated zone has no safe open point");

    GameClient fine;
    EXPECT_TRUE(startLocalWorld(&fine, [](GameClient*) {}));
    EXPECT_TRUE(fine.startupError.empty());
}

// Generator states whose first start point of some zone lay in a hollow with no room within
// reach for the station or a gate: the start used to fail for about one launch in 130.
TEST(StartLocalWorld, AStartInASmallHollowIsDrawnAgain) {
    for (const uint32_t seed : {212u, 256u, 360u}) {
        GameClient client;
        // The start has to continue from this state; a generator seeded anew inside would miss the
        // case being tested.
        client.rng.seed(seed);
        EXPECT_TRUE(startLocalWorld(&client)) << seed << ": " << client.startupError;
        expectSevenLayerZones(client);
    }
}

TEST(HaltOwnShip, StopsTheShipAndClearsTheAutopilot) {
    GameClient client;
    ZoneEntity& own = client.entities[0];
    // The position is set so that the test can show it is kept: halting stops the ship where it
    // is.
    own.x = 300;
    own.vx = 120;
    own.vy = -40;
    own.thrust = 1;
    own.boost = 1;
    own.reverse = 1;
    client.autopilot.mode = NavOrbit;
    client.autopilot.target = ContactRef{77, 1};
    client.autopilot.range = 900;
    client.autopilot.arrivalDistance = 250;
    client.poseCorrection.x = 5;
    client.commsInputOpen = 1;
    haltOwnShip(&client);
    EXPECT_EQ(own.x, 300);
    EXPECT_EQ(own.vx, 0);
    EXPECT_EQ(own.vy, 0);
    EXPECT_EQ(own.thrust + own.boost + own.reverse, 0);
    EXPECT_EQ(client.autopilot.mode, NavAllStop);
    EXPECT_EQ(client.autopilot.target.id, 0u);
    EXPECT_EQ(client.autopilot.range, 0);
    // The arrival distance goes back to its idle value of 40, unlike the range, which becomes
    // zero.
    EXPECT_EQ(client.autopilot.arrivalDistance, 40);
    EXPECT_EQ(client.poseCorrection.x, 0);
    EXPECT_EQ(client.commsInputOpen, 0);
}

TEST(ClearSparringState, ReleasesTheControlLock) {
    GameClient client;
    client.controlLockCountdown = 2.5f;
    clearSparringState(&client);
    EXPECT_EQ(client.controlLockCountdown, 0);
}

}  // namespace
}  // namespace halcyra
