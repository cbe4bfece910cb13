/*
 * Checks which rows each overview category lists for a ship, and how the stored selection is
 * turned into one of them. Most tests load a ship record into a client with
 * applyServerShipSnapshot and then read the rows back; others hand the record straight to
 * shipOverviewRowIds. A row id below 1000 is a fitted slot's index, and ids from 1000 up stand for
 * the ship's built-in systems. The snapshot must be applied before any client query, since the
 * rows come from the ship it loaded.
 */
#include "station/ship_overview/ship_overview_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "sim/events/server_ship_snapshot.h"
#include "tests/rules/test_ships.h"
#include "tests/station_ship_overview/overview_ships.h"

namespace halcyra {
namespace {

// Copies only the first count entries; whatever the fixed array holds after them is not part of
// the list.
std::vector<int32_t> rowList(const GameClient* client, int32_t category) {
    const ShipOverviewRows rows = shipOverviewRowIds(client, category);
    return {rows.ids.begin(), rows.ids.begin() + rows.count};
}

TEST(ShipOverviewRows, EachCategoryListsItsSystemsThenItsModules) {
    struct Case {
        const char* name;
        ShipRecord ship;
        std::array<std::vector<int32_t>, kOverviewCategoryCount> rows;
    };
    // Rows are in category order. The stock VIPER lists hardpoints 0 to 2 although nothing is
    // fitted, while empty bays give no row. One module may appear in several categories, as slot 6
    // of the DREADLANCE does, and slot 11 appears under WEAPONS but not among the system modules.
    const Case cases[] = {
        {"stock VIPER",
         testing::validShip(1),
         {{{1001}, {1002, 1003}, {1000}, {}, {1005}, {0, 1, 2}, {1004}, {}}}},
        {"fitted DREADLANCE",
         testing::fittedDreadlance(),
         {{{1001, 5},
           {1002, 1003, 6, 7},
           {1000, 10},
           {5, 6, 7, 8, 9, 10},
           {1005, 8},
           {0, 1, 2, 3, 4, 6, 7, 11},
           {1004, 9},
           {}}}},
    };
    for (const Case& c : cases) {
        auto client = std::make_unique<GameClient>();
        applyServerShipSnapshot(client.get(), c.ship, true);
        for (int32_t category = 0; category < kOverviewCategoryCount; ++category)
            EXPECT_EQ(rowList(client.get(), category), c.rows[static_cast<size_t>(category)])
                << c.name << ", category " << category;
        // The values just outside the valid range, -1 and the category count, give an empty list.
        EXPECT_TRUE(rowList(client.get(), -1).empty()) << c.name;
        EXPECT_TRUE(rowList(client.get(), kOverviewCategoryCount).empty()) << c.name;
    }
}

// An upgrade module joins a category by the bonus it rolled, and always the system modules.
TEST(ShipOverviewRows, AnUpgradeModuleJoinsTheCategoriesOfItsBonus) {
    struct Case {
        uint8_t bonusCode;
        std::vector<int32_t> categories;
    };
    const Case cases[] = {
        {1, {kOverviewSystemModules, kOverviewShields}},
        {2, {kOverviewSystemModules, kOverviewWeapons}},
        {3, {kOverviewEnergy, kOverviewSystemModules}},
        {4, {kOverviewPropulsion, kOverviewSystemModules}},
        {5, {kOverviewPropulsion, kOverviewSystemModules}},
        {6, {kOverviewSystemModules, kOverviewShields}},
        {7, {kOverviewSystemModules, kOverviewShields}},
        {0, {kOverviewSystemModules}},
    };
    for (const Case& c : cases) {
        ShipRecord ship = testing::validShip(1);
        // Slot 4 is a bay, past the VIPER's three hardpoints, so the module's row id is 4.
        ship.fittedSlots[4] = testing::upgradeModule(c.bonusCode, 0);
        std::vector<int32_t> joined;
        for (int32_t category = 0; category < kOverviewCategoryCount; ++category) {
            const ShipOverviewRows rows = shipOverviewRowIds(ship, category);
            // Other rows are passed over. Categories are visited in ascending order, so the
            // expected lists must be ascending too.
            for (int32_t r = 0; r < rows.count; ++r)
                if (rows.ids[static_cast<size_t>(r)] == 4) joined.push_back(category);
        }
        EXPECT_EQ(joined, c.categories) << "bonus code " << int{c.bonusCode};
    }
}

TEST(ShipOverviewRows, AnEmptySlotOrAStaleKindListsNothing) {
    ShipRecord ship = testing::validShip(1);
    ship.fittedSlots[4] = testing::moduleItem(kind::TargetingOracle);
    // Only the present flag is cleared and the kind stays in the slot, so a lister that looked at
    // the kind alone would still show the module.
    ship.fittedSlots[4].present = 0;
    // The one row left is the built-in sensor system's own.
    EXPECT_EQ(shipOverviewRowIds(ship, kOverviewSensors).count, 1);
    EXPECT_EQ(shipOverviewRowIds(ship, kOverviewSystemModules).count, 0);
}

TEST(ShipOverviewRows, TheSelectedRowIsClampedToTheCategory) {
    auto client = std::make_unique<GameClient>();
    applyServerShipSnapshot(client.get(), testing::fittedDreadlance(), true);
    struct Case {
        int32_t tab;
        int32_t row;
        int32_t id;
    };
    // A row is a position in the list and not a slot index: in WEAPONS rows 0 to 4 are the
    // hardpoints, and row 5 is slot 6 because slot 5 holds nothing for that category.
    const Case cases[] = {
        {-1, 0, -1},                  // no category chosen
        {kOverviewCargo, 0, -1},      // a category without rows
        {kOverviewWeapons, 0, 0},     // the first hardpoint
        {kOverviewWeapons, 5, 6},     // the first system bay after the hardpoints
        {kOverviewWeapons, 40, 11},   // past the end: the last row
        {kOverviewEnergy, -3, 1002},  // below the start: the first row
        {kOverviewSystemModules, 2, 7},
    };
    for (const Case& c : cases) {
        client->shipOverviewTab = c.tab;
        client->shipOverviewRow = c.row;
        EXPECT_EQ(selectedOverviewRowId(client.get()), c.id) << c.tab << " / " << c.row;
    }
}

TEST(ShipOverviewRows, OccupiedSystemBaysCountOnlyTheBaysPastTheHardpoints) {
    auto client = std::make_unique<GameClient>();
    applyServerShipSnapshot(client.get(), testing::validShip(1), true);
    EXPECT_EQ(occupiedSystemBays(client.get()), 0);

    ShipRecord viper = testing::validShip(1);
    viper.fittedSlots[0] = testing::weaponItem(kind::CadencePulseCannon);
    // Slot 7 is a bay and counts; the cannon in hardpoint 0 does not, so the result is 1.
    viper.fittedSlots[7] = testing::moduleItem(kind::ShieldShunt);
    applyServerShipSnapshot(client.get(), viper, true);
    EXPECT_EQ(occupiedSystemBays(client.get()), 1);

    applyServerShipSnapshot(client.get(), testing::fittedDreadlance(), true);
    // Slots 5 to 11 are all filled. That is one more than the six rows of the system modules
    // category, because slot 11 counts as occupied here.
    EXPECT_EQ(occupiedSystemBays(client.get()), 7);
}

}  // namespace
}  // namespace halcyra
