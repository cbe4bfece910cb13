/*
 * Checks the labelled values the overview shows for each category, as finished text with units. A
 * ship record goes into a client through applyServerShipSnapshot, buildShipStatList fills a list
 * from that client, and small helpers turn the list into strings to compare. Live settings such as
 * the shield switches and power priority are changed on the client after the snapshot, and the
 * next build must pick them up. The last test reuses one list to show that rebuilding it needs no
 * heap memory.
 */
#include "station/ship_overview/ship_stat_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "sim/events/server_ship_snapshot.h"
#include "station/ship_overview/ship_overview_rows.h"
#include "tests/rules/test_ships.h"
#include "tests/station_ship_overview/overview_ships.h"
#include "tests/support/allocation_counter.h"

namespace halcyra {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Adds " (P)" to the label of a primary row, so comparing the text also checks that flag. The text
// is copied, since the list it comes from ends with this function.
Rows statRows(const GameClient* client, int32_t category, bool withDetails) {
    ShipStatList list;
    buildShipStatList(client, category, withDetails, list);
    Rows rows;
    for (int32_t i = 0; i < list.count; ++i) {
        const ShipStatRow& row = list.rows[static_cast<size_t>(i)];
        rows.emplace_back(std::string(row.label) + (row.primary ? " (P)" : ""), row.value);
    }
    return rows;
}

// Returns a client that already has the ship loaded, so a test can go straight to reading its
// values.
std::unique_ptr<GameClient> clientFlying(const ShipRecord& ship) {
    auto client = std::make_unique<GameClient>();
    applyServerShipSnapshot(client.get(), ship, true);
    return client;
}

// The damaged stock VIPER the value tables read: pools part drained, one slug stack, one missile
// stack and one empty missile stack in the hold.
ShipRecord damagedViper() {
    ShipRecord ship = testing::validShip(1);
    // The fractions show the rounding to whole units: 50.4 reads 50, 12.6 reads 13 and 99.5 reads
    // 100.
    ship.hull = 50.4f;
    ship.shields = 12.6f;
    ship.capacitor = 99.5f;
    ship.cargo[0] = testing::ammoStack(kind::RailgunSlugs, 300);
    ship.cargo[1] = testing::ammoStack(kind::BasicMissiles, 40);
    // A stack of zero still holds its place: it shows as 1 CU of empty reservations, and the free
    // space is 50 - 2 - 1 = 47 CU.
    ship.cargo[2] = testing::ammoStack(kind::BasicMissiles, 0);
    // Must agree with the number of stacks written above.
    ship.cargoCount = 3;
    return ship;
}

TEST(ShipStatList, EveryCategoryOfAStockViperWithAndWithoutDetails) {
    const auto client = clientFlying(damagedViper());
    // Indexed by category, with the rows in display order. Some values derive from others, such as
    // the coverage diameter of 24,000, twice the range of 12,000.
    const std::array<Rows, kOverviewCategoryCount> expected = {{
        {{"Durability (P)", "50 / 1,080 HP"},
         {"Nanite repair (P)", "0.0 HP/s"},
         {"Capacitor draw", "0.0 MJ/s"},
         {"Projectile resist", "0.0%"},
         {"Missile resist", "0.0%"},
         {"Loaded mass", "302.5 t"},
         {"Length / width / depth", "100 / 100 / 20 Rz"}},
        {{"Current capacitor charge (P)", "100 / 180 MJ"},
         {"Capacitor recharge rate (P)", "6.0 MJ/s"},
         {"Reactor load (P)", "112 / 660 LOAD"},
         {"Weapon demand", "0.0 MJ/s"},
         {"Shield recharge cost", "5.0 MJ/s"},
         {"Power priority", "COMBAT"}},
        {{"Max cruise (P)", "300 Rz/s"},
         {"Acceleration (P)", "98.3 Rz/s\xC2\xB2"},
         {"Turn rate (P)", "150.1 \xC2\xB0/s"},
         {"Full-speed stop", "3.1 s"},
         {"Turn acceleration", "150.1 \xC2\xB0/s\xC2\xB2"},
         {"Loaded mass", "302.5 t"}},
        {{"Optional bays (P)", "0 / 5"},
         {"Active modules", "0"},
         {"Passive modules", "0"},
         {"Reactor load", "0 LOAD"}},
        {{"Range (P)", "12,000 Rz"},
         {"Target locks (P)", "2"},
         {"Acquisition (P)", "2.00 s"},
         {"Coverage diameter", "24,000 Rz"}},
        {{"Hardpoints (P)", "0 / 3"},
         {"Damage rate (P)", "0.0 DP/s"},
         {"Capacitor demand (P)", "0.0 MJ/s"},
         {"Railgun slugs", "300"},
         {"Missiles", "40"}},
        {{"Strength (P)", "13 / 120 SP"},
         {"Recharge (P)", "4.0 SP/s"},
         {"Diameter (P)", "149 Rz"},
         {"Capacitor draw", "5.0 MJ/s"},
         {"State", "ON"},
         {"Capacity preference", "50%"}},
        {{"Free space (P)", "47 CU"},
         {"Hold capacity (P)", "50 CU"},
         {"Occupied cargo", "2 CU"},
         {"Empty reservations", "1 CU"}},
    }};
    for (int32_t category = 0; category < kOverviewCategoryCount; ++category) {
        const Rows& all = expected[static_cast<size_t>(category)];
        EXPECT_EQ(statRows(client.get(), category, true), all) << "category " << category;
        // The shorter list is derived from the full one, so without details the same primary rows
        // must appear, in the same order and with the same values.
        Rows primary;
        for (const auto& row : all)
            if (row.first.ends_with(" (P)")) primary.push_back(row);
        EXPECT_EQ(statRows(client.get(), category, false), primary) << "category " << category;
    }
    // Categories just outside the range give no rows, even with details asked for.
    EXPECT_TRUE(statRows(client.get(), -1, true).empty());
    EXPECT_TRUE(statRows(client.get(), kOverviewCategoryCount, true).empty());
}

// Finds a row by its label whatever its position, so tests that use it don't depend on the order
// of the rows.
std::string valueOf(const GameClient* client, int32_t category, std::string_view label) {
    ShipStatList list;
    buildShipStatList(client, category, true, list);
    for (int32_t i = 0; i < list.count; ++i)
        if (list.rows[static_cast<size_t>(i)].label == label)
            return list.rows[static_cast<size_t>(i)].value;
    // Differs from any value the tests expect, so a missing label fails with a message that says
    // so.
    return "(no row)";
}

TEST(ShipStatList, ModulesInSeveralCategoriesOfALargeHull) {
    const auto client = clientFlying(testing::fittedDreadlance());
    struct Case {
        int32_t category;
        std::string_view label;
        std::string value;
    };
    // All seven bays are filled, yet active and passive modules add up to 3 + 3 = 6, because the
    // railgun in a bay is counted with the hardpoints. Ammunition rows stay in the list when the
    // hold has none, and read 0.
    const Case cases[] = {
        {kOverviewSystemModules, "Optional bays", "7 / 7"},
        // POINT DEFENSE, the upgrade and the TARGETING ORACLE are passive; the OVERCHARGE REACTOR,
        // SHIELD SHUNT and EMERGENCY OVERDRIVE are activated. The railgun is no system module.
        {kOverviewSystemModules, "Active modules", "3"},
        {kOverviewSystemModules, "Passive modules", "3"},
        {kOverviewSystemModules, "Reactor load", "120 LOAD"},
        // The railgun in a bay counts as fitted: only hardpoint-takers count, wherever they sit.
        {kOverviewWeapons, "Hardpoints", "3 / 5"},
        {kOverviewWeapons, "Railgun slugs", "0"},
        {kOverviewWeapons, "Missiles", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueOf(client.get(), c.category, c.label), c.value) << c.label;
}

TEST(ShipStatList, ShieldStateAndPowerPriorityFollowTheLiveSettings) {
    const auto client = clientFlying(testing::validShip(1));
    struct StateCase {
        uint8_t armed;
        uint8_t awaiting;
        std::string state;
    };
    // The armed switch is decided first: with shields off, waiting for clearance still reads OFF.
    // Waiting shows as BLOCKED only once they are armed.
    const StateCase states[] = {{0, 0, "OFF"}, {0, 1, "OFF"}, {1, 1, "BLOCKED"}, {1, 0, "ON"}};
    for (const StateCase& c : states) {
        client->shieldsArmed = c.armed;
        client->shieldsAwaitingClearance = c.awaiting;
        EXPECT_EQ(valueOf(client.get(), kOverviewShields, "State"), c.state)
            << int{c.armed} << int{c.awaiting};
    }
    const std::string_view modes[] = {"COMBAT", "DEFENSE", "REPAIR"};
    // The mode number indexes the names, so their order in the array is part of what is checked.
    for (uint8_t mode = 0; mode < 3; ++mode) {
        client->powerPriority.mode = mode;
        EXPECT_EQ(valueOf(client.get(), kOverviewEnergy, "Power priority"), modes[mode]);
    }
    // The preference is held in percent and shown unchanged, 85 as 85%; a stock ship shows 50%.
    client->powerPriority.shieldPriority = 85;
    EXPECT_EQ(valueOf(client.get(), kOverviewShields, "Capacity preference"), "85%");
}

// Each armour answers its own kind of hit; the hull card's resists read them apart.
TEST(ShipStatList, ArmourShowsAsTheResistOfItsDamageKind) {
    struct Case {
        uint8_t armour;
        std::string projectile;
        std::string missile;
    };
    const Case cases[] = {
        {kind::ReactiveArmor, "35.4%", "0.0%"},
        {kind::BallisticArmor, "0.0%", "35.4%"},
    };
    for (const Case& c : cases) {
        ShipRecord ship = testing::validShip(1);
        // Slot 4 is one of the VIPER's bays. A fresh ship is used for each armour, so the two
        // never add up.
        ship.fittedSlots[4] = testing::moduleItem(c.armour);
        const auto client = clientFlying(ship);
        // Both resists are read for each armour, so one that raised the wrong value, or both,
        // would fail.
        EXPECT_EQ(valueOf(client.get(), kOverviewHull, "Projectile resist"), c.projectile)
            << int{c.armour};
        EXPECT_EQ(valueOf(client.get(), kOverviewHull, "Missile resist"), c.missile)
            << int{c.armour};
    }
}

// Allocations are counted only after a warm-up, so the first build may still grow storage that
// later builds reuse.
TEST(ShipStatList, AWarmListRebuildsEveryCategoryWithoutAllocating) {
    const auto client = clientFlying(testing::fittedDreadlance());
    // Gives the hold something to count, so the ammunition and cargo rows are built from a real
    // stack.
    client->cargoEntries.push_back(testing::ammoStack(kind::RailgunSlugs, 1000));
    client->entities[0].hull = 123456.7f;  // a long value pair
    // Declared outside the lambda so that the passes share it; a new list for each pass would have
    // no storage left over from the warm-up.
    ShipStatList list;
    const int64_t allocations = testing::allocationsOnceWarm([&] {
        for (int32_t category = 0; category < kOverviewCategoryCount; ++category)
            buildShipStatList(client.get(), category, true, list);
    });
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace halcyra
