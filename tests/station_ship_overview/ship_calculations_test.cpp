/*
 * Turns ship records into game clients and checks what the calculations popup derives from them:
 * the breakdown rows, the card heights and the shares of the capacity chart. A row test shapes a
 * ShipRecord, hands it to clientFlying, which applies it as a server snapshot, and reads the rows
 * back as plain strings through calculationRows or valueOf. The allocation test takes the same
 * route to capacityAllocation, while card heights and chart sectors are fed bare numbers. Changes
 * to a record have to come before clientFlying, because the rows are built from the client. No
 * client is shared between tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "rules/item_stats.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "sim/events/server_ship_snapshot.h"
#include "station/ship_overview/calculations_popup.h"
#include "station/ship_overview/capacity_chart.h"
#include "station/ship_overview/ship_overview_rows.h"
#include "tests/rules/test_ships.h"
#include "tests/station_ship_overview/overview_ships.h"
#include "tests/support/allocation_counter.h"

namespace halcyra {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;
using Labels = std::vector<std::string>;

// Single precision is enough here: the angles built from it are compared with a tolerance of 1e-4.
constexpr float kPi = 3.1415927f;

// The returned pointer owns the client, so a test keeps it in a local for as long as it uses
// client.get() or a reference into the client, such as its shipSystems.
std::unique_ptr<GameClient> clientFlying(const ShipRecord& ship) {
    auto client = std::make_unique<GameClient>();
    applyServerShipSnapshot(client.get(), ship, true);
    return client;
}

// Copies the built rows into owned strings, in the order they were built, so that the result
// outlives the local ShipCalculationRows and can be compared with ==.
Rows calculationRows(const GameClient* client, int32_t category) {
    ShipCalculationRows out;
    buildShipCalculationRows(client, category, out);
    Rows rows;
    // Only the first count entries belong to the result; the array behind them is not read.
    for (int32_t i = 0; i < out.count; ++i) {
        const ShipStatRow& row = out.rows[static_cast<size_t>(i)];
        rows.emplace_back(std::string(row.label), row.value);
    }
    return rows;
}

// The category's own list in the same form as calculationRows gives, so that rows of the two can
// be compared as whole pairs.
Rows statRows(const GameClient* client, int32_t category) {
    ShipStatList list;
    buildShipStatList(client, category, true, list);
    Rows rows;
    for (int32_t i = 0; i < list.count; ++i) {
        const ShipStatRow& row = list.rows[static_cast<size_t>(i)];
        rows.emplace_back(std::string(row.label), row.value);
    }
    return rows;
}

// Looks a label up within one category, which matters because ENERGY and SHIELDS both have a
// CAPACITY TUNING and a MODULE CAPACITY row. The first match wins.
std::string valueOf(const GameClient* client, int32_t category, std::string_view label) {
    for (const auto& [l, v] : calculationRows(client, category))
        if (l == label) return v;
    // A missing row becomes a text instead of a failure, so a mismatch prints it and a case can
    // also expect it, as the one for "Target locks" does.
    return "(no row)";
}

// The breakdown rows around each category's own list, for a stock small hull and a large hull
// with modules in several categories: the list rows sit between the two groups, unchanged,
// except that SENSORS drops its own "Target locks" for its three lock rows.
TEST(ShipCalculationRows, EachCategoryWrapsItsStatListInItsBreakdownRows) {
    // Only the labels of the added rows are listed; their values are checked by
    // BreakdownRowsReadTheirShipSystemsAndShares. With both groups empty, as for WEAPONS, the
    // result has to equal the stat list itself.
    struct Shape {
        int32_t category;
        Labels front;
        Labels end;
    };
    const Shape shapes[] = {
        {kOverviewHull, {"INTRINSIC FRAME", "HULL PLATING", "TOTAL DURABILITY"}, {}},
        {kOverviewEnergy,
         {"CAPACITOR BASE", "CAPACITY TUNING", "MODULE CAPACITY"},
         {"CAPACITOR REACTOR LOAD", "RECHARGE EFFICIENCY", "STABILIZER MULTIPLIER", "BASE RECHARGE",
          "CHARGE TUNING", "CHARGE RULE"}},
        {kOverviewPropulsion,
         {},
         {"DRIVE CRUISE", "MODULE CRUISE", "THRUST", "TORQUE", "FRAME MASS", "FIT + CARGO MASS"}},
        {kOverviewSystemModules, {}, {}},
        {kOverviewSensors,
         {"BASE TARGET LOCKS", "ORACLE BONUS", "TOTAL TARGET LOCKS"},
         {"MAXIMUM", "ACQUISITION BASE", "ORACLE TIME REDUCTION"}},
        {kOverviewWeapons, {}, {}},
        {kOverviewShields,
         {"GENERATOR BASE", "CAPACITY TUNING", "MODULE CAPACITY"},
         {"RECHARGE BASE", "RECHARGE TUNING", "MODULE RECHARGE"}},
    };
    // The same labels are expected of both ships, so a breakdown row stays in place when no module
    // contributes to it and shows a zero share instead of vanishing.
    const std::pair<const char*, ShipRecord> ships[] = {
        {"stock VIPER", testing::validShip(1)},
        {"fitted DREADLANCE", testing::fittedDreadlance()},
    };
    for (const auto& [name, ship] : ships) {
        const auto client = clientFlying(ship);
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(::testing::Message() << name << ", category " << shape.category);
            const Rows rows = calculationRows(client.get(), shape.category);
            Rows middle = statRows(client.get(), shape.category);
            // Runs for every category, and a list without that label passes through unchanged.
            // Without it the SENSORS count would be one too high and the rows after the dropped
            // one would be compared out of step.
            std::erase_if(middle, [](const auto& row) { return row.first == "Target locks"; });
            // An ASSERT, since the loops below index rows without a bounds check and a short
            // result would be read past its end.
            ASSERT_EQ(rows.size(), shape.front.size() + middle.size() + shape.end.size());
            // One cursor runs through the three groups. For SENSORS the front labels take rows 0
            // to 2, the list starts at 3 and the end labels take the last three.
            size_t at = 0;
            for (const std::string& label : shape.front)
                EXPECT_EQ(rows[at++].first, label);
            // Compares label and value together, so a list row that is reformatted on its way into
            // the popup fails too.
            for (const auto& row : middle)
                EXPECT_EQ(rows[at++], row);
            for (const std::string& label : shape.end)
                EXPECT_EQ(rows[at++].first, label);
        }
        // CARGO is drawn as a chart and has no rows, and a category of -1, which names none, must
        // give an empty result as well.
        EXPECT_TRUE(calculationRows(client.get(), kOverviewCargo).empty()) << name;
        EXPECT_TRUE(calculationRows(client.get(), -1).empty()) << name;
    }
}

// The unit brings its own leading space where one is wanted: " HP" has it, "%" does not. Expected
// texts go through formatNumber too, so a case pins the figure, its decimals and its unit, not the
// formatter.
std::string fixed(float value, int decimals, std::string_view unit) {
    return formatNumber(static_cast<double>(value), decimals) + std::string(unit);
}

// Which item and which of its figures each row reads, at the row's decimals and unit.
TEST(ShipCalculationRows, BreakdownRowsReadTheirShipSystemsAndShares) {
    // The two splits differ so that a row reading the wrong one shows up. The expected tunings fit
    // 75% + 50% x split for capacity and 150% - 100% x split for recharge: 0.2 gives the capacitor
    // 85% and 130%, 0.9 gives the shields 120% and 60%.
    ShipRecord ship = testing::fittedDreadlance();
    ship.capacitorSplit = 0.2f;
    ship.shieldSplit = 0.9f;
    // Slot 7 keeps its capacitor and fire-speed upgrade while slot 9 gets one for shield recharge.
    // With two upgrades fitted, each MODULE row has to pick out the bonus that concerns it.
    ship.fittedSlots[6] = testing::moduleItem(kind::QuantumStabilizer, 80);
    ship.fittedSlots[9] = testing::upgradeModule(6, 100);  // shield recharge
    const auto client = clientFlying(ship);
    // Taken from the client because the rows are built from it. The positions matter: 0 is the
    // drive, 1 the plating, 3 the capacitor, 4 the shield generator and 5 the sensors.
    const std::array<ItemRecord, 7>& systems = client->shipSystems;
    const ItemStats plating = computeItemStats(systems[1], 0);
    const ItemStats capacitor = computeItemStats(systems[3], 0);
    const ItemStats drive = computeItemStats(systems[0], 0);
    const ItemStats shield = computeItemStats(systems[4], 0);
    const ItemStats sensors = computeItemStats(systems[5], 0);
    struct Case {
        int32_t category;
        std::string_view label;
        std::string value;
    };
    // Figures that depend on item rolls are computed from the stats above, while those fixed by
    // the setup are written out. Thrust is divided by 1,000 and torque by 1,000,000 to suit their
    // larger units.
    const Case cases[] = {
        {kOverviewHull, "INTRINSIC FRAME", fixed(intrinsicFrameHp(13), 1, " HP")},
        {kOverviewHull, "HULL PLATING", fixed(plating.main, 1, " HP")},
        {kOverviewHull, "TOTAL DURABILITY", fixed(client->shipMaxima.maxHull, 1, " HP")},
        {kOverviewEnergy, "CAPACITOR BASE", fixed(capacitor.main, 1, " MJ")},
        {kOverviewEnergy, "CAPACITY TUNING", "85%"},
        // The upgrade's capacitor share at quality 100.
        {kOverviewEnergy, "MODULE CAPACITY",
         fixed(upgradeModuleBonuses(ship.fittedSlots[7]).capacitor * 100.0f, 0, "%")},
        {kOverviewEnergy, "CAPACITOR REACTOR LOAD", fixed(capacitor.reactorLoad, 0, " LOAD")},
        {kOverviewEnergy, "RECHARGE EFFICIENCY",
         fixed(capacitor.rate / capacitor.reactorLoad, 2, " MJ/s PER LOAD")},
        {kOverviewEnergy, "STABILIZER MULTIPLIER",
         fixed(stabilizerRechargeMultiplier(80), 2, "\xC3\x97")},
        {kOverviewEnergy, "BASE RECHARGE", fixed(capacitor.rate, 1, " MJ/s")},
        {kOverviewEnergy, "CHARGE TUNING", "130%"},
        {kOverviewEnergy, "CHARGE RULE", "RATED RECHARGE BEFORE DRAW"},
        {kOverviewPropulsion, "DRIVE CRUISE", fixed(drive.main, 0, " Rz/s")},
        {kOverviewPropulsion, "MODULE CRUISE", "0%"},
        {kOverviewPropulsion, "THRUST", fixed(drive.rate / 1000.0f, 1, " kt\xC2\xB7Rz/s\xC2\xB2")},
        {kOverviewPropulsion, "TORQUE",
         fixed(drive.torque / 1000000.0f, 2, " Mt\xC2\xB7Rz\xC2\xB2/s\xC2\xB2")},
        {kOverviewPropulsion, "FRAME MASS", fixed(shipClassFrameMass(13), 1, " t")},
        {kOverviewSensors, "BASE TARGET LOCKS", fixed(sensors.locks, 0, " TARGETS")},
        {kOverviewSensors, "ORACLE BONUS",
         fixed(static_cast<float>(ship.fittedSlots[8].extraTargetSlots()), 0, " TARGETS")},
        {kOverviewSensors, "TOTAL TARGET LOCKS",
         fixed(static_cast<float>(ship.maxTargetLocks()), 0, " TARGETS")},
        {kOverviewSensors, "MAXIMUM", "5 TARGETS"},
        {kOverviewSensors, "ACQUISITION BASE", fixed(sensors.rate, 2, " s")},
        {kOverviewSensors, "ORACLE TIME REDUCTION",
         fixed(ship.fittedSlots[8].lockTimeReduction() * 100.0f, 0, "%")},
        {kOverviewShields, "GENERATOR BASE", fixed(shield.main, 1, " SP")},
        {kOverviewShields, "CAPACITY TUNING", "120%"},
        {kOverviewShields, "MODULE CAPACITY", "0%"},
        {kOverviewShields, "RECHARGE BASE", fixed(shield.rate, 1, " SP/s")},
        {kOverviewShields, "RECHARGE TUNING", "60%"},
        {kOverviewShields, "MODULE RECHARGE",
         fixed(upgradeModuleBonuses(ship.fittedSlots[9]).shieldRecharge * 100.0f, 0, "%")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueOf(client.get(), c.category, c.label), c.value) << c.label;
    // The fit and the cargo are what the loaded ship weighs beyond its frame.
    ShipRecord record = ship;
    // Kept out of the table because it needs the whole ship's mass, not one item's figure: the row
    // is the total less the class's frame mass.
    EXPECT_EQ(valueOf(client.get(), kOverviewPropulsion, "FIT + CARGO MASS"),
              fixed(record.totalMass() - shipClassFrameMass(13), 1, " t"));
}

TEST(ShipCalculationRows, EdgeCasesOfTheBreakdown) {
    struct Case {
        const char* name;
        // A lambda without captures converts to this plain function pointer; an empty one leaves
        // the stock ship as it is.
        void (*change)(ShipRecord&);
        int32_t category;
        std::string_view label;
        std::string value;
    };
    const Case cases[] = {
        // No capacitor loads nothing; its efficiency divides by one, never by zero.
        {"capacitor without load", [](ShipRecord& s) { s.shipSystems[3].present = 0; },
         kOverviewEnergy, "RECHARGE EFFICIENCY", "0.00 MJ/s PER LOAD"},
        {"no oracle fitted: no bonus", [](ShipRecord&) {}, kOverviewSensors, "ORACLE BONUS",
         "0 TARGETS"},
        {"no oracle fitted: no reduction", [](ShipRecord&) {}, kOverviewSensors,
         "ORACLE TIME REDUCTION", "0%"},
        {"the cap stands alone", [](ShipRecord&) {}, kOverviewSensors, "MAXIMUM", "5 TARGETS"},
        {"no list row of its own", [](ShipRecord&) {}, kOverviewSensors, "Target locks",
         "(no row)"},
        {"the list's other rows stay", [](ShipRecord&) {}, kOverviewSensors, "Range", "12,000 Rz"},
        {"without a stabilizer", [](ShipRecord&) {}, kOverviewEnergy, "STABILIZER MULTIPLIER",
         fixed(stabilizerRechargeMultiplier(0), 2, "\xC3\x97")},
    };
    for (const Case& c : cases) {
        // A new ship for each case keeps one case's change, such as the removed capacitor, out of
        // the next.
        ShipRecord ship = testing::validShip(1);
        c.change(ship);
        const auto client = clientFlying(ship);
        EXPECT_EQ(valueOf(client.get(), c.category, c.label), c.value) << c.name;
    }
}

TEST(ShipCalculationRows, ACloakedShipChargesNothing) {
    const auto client = clientFlying(testing::validShip(1));
    // A partly raised cloak is already enough to replace the rule; it need not reach 1.
    client->phaseCloakLevel = 0.4f;
    EXPECT_EQ(valueOf(client.get(), kOverviewEnergy, "CHARGE RULE"),
              "CLOAKED \xC2\xB7 NO RECHARGE");
    // Back at zero the usual text returns on the same client, so the rule follows the current
    // level and nothing remembers the cloak.
    client->phaseCloakLevel = 0.0f;
    EXPECT_EQ(valueOf(client.get(), kOverviewEnergy, "CHARGE RULE"), "RATED RECHARGE BEFORE DRAW");
}

TEST(ShipCalculationRows, AWarmRebuildOfEveryCategoryAllocatesNothing) {
    const auto client = clientFlying(testing::fittedDreadlance());
    // Declared outside the measured lambda so that storage gained by its values in earlier passes
    // can be reused. The client is made outside as well, which keeps its own allocations out of
    // the count.
    ShipCalculationRows rows;
    EXPECT_EQ(testing::allocationsOnceWarm([&] {
                  for (int32_t category = 0; category < kOverviewCategoryCount; ++category)
                      buildShipCalculationRows(client.get(), category, rows);
              }),
              0);
}

// A card keeps what its sheet needs unless that would run past 0.91 of the page.
TEST(ShipCalculationCards, ACardEndsBy91HundredthsOfThePage) {
    // The height is the smaller of sheet and 0.91 - top, in fractions of the page. From 0.16 there
    // is room for 0.75, so a sheet of 0.9 is cut to that; from 0.575 only 0.335 is left for a
    // sheet of 0.5.
    struct Case {
        float sheet;
        float top;
        float height;
    };
    const Case cases[] = {
        {0.4f, 0.16f, 0.4f},     // fits
        {0.75f, 0.16f, 0.75f},   // ends exactly there
        {0.9f, 0.16f, 0.75f},    // cut
        {0.5f, 0.575f, 0.335f},  // a second card below a first of 0.4
    };
    // Compared with a tolerance because 0.91 - top is not exact in floats.
    for (const Case& c : cases)
        EXPECT_NEAR(calculationCardHeight(c.sheet, c.top), c.height, 1e-6f)
            << c.sheet << " from " << c.top;
}

using Amounts = std::array<int32_t, kCapacityUseCount>;
// Indexes into Amounts, in the order capacityAllocation fills them. The enum is unscoped and based
// on size_t so that its names can index the array without a cast; a use inserted in the allocation
// has to be inserted here at the same place.
enum : size_t { kHull, kPropulsion, kEnergy, kShields, kSensors, kCargo, kReserved, kFree };

// The eight uses of a stock VIPER's capacity, and how each edge of the table moves them.
TEST(CapacityAllocation, TheEightUsesOfTheHullsCapacity) {
    const ShipRecord stock = testing::validShip(1);
    const auto stockClient = clientFlying(stock);
    const CapacityAllocation base = capacityAllocation(stockClient.get());
    ASSERT_EQ(base.capacity, hullCapacity(1));
    const std::array<ItemRecord, 7>& systems = stockClient->shipSystems;
    // The plating is counted by its computed capacityUnits, cut to a whole number, whereas the
    // other systems count by their size.
    EXPECT_EQ(base.amounts[kHull],
              static_cast<int32_t>(computeItemStats(systems[1], 1).capacityUnits));
    EXPECT_EQ(base.amounts[kPropulsion], systems[0].size);
    // Energy joins two ship systems, 2 and 3, in one use; leaving either out would make its share
    // too small.
    EXPECT_EQ(base.amounts[kEnergy], systems[2].size + systems[3].size);
    EXPECT_EQ(base.amounts[kShields], systems[4].size);
    EXPECT_EQ(base.amounts[kSensors], systems[5].size);
    EXPECT_EQ(base.amounts[kCargo], 0);
    EXPECT_EQ(base.amounts[kReserved], 0);
    // The chart's free share has to agree with the figure the ship record itself gives for free
    // cargo capacity.
    EXPECT_EQ(base.amounts[kFree], stock.freeCargoCapacity());

    struct Case {
        const char* name;
        void (*change)(ShipRecord&);
        size_t use;
        int32_t amount;
    };
    const Case cases[] = {
        {"no hull plating", [](ShipRecord& s) { s.shipSystems[1].present = 0; }, kHull, 0},
        {"two empty stacks reserve two units",
         [](ShipRecord& s) {
             // Two stacks hold no rounds and one holds 12. Only the empty ones are reserved, one
             // unit each, which gives 2.
             s.cargo[0] = testing::ammoStack(kind::RailgunSlugs, 0);
             s.cargo[1] = testing::ammoStack(kind::BasicMissiles, 0);
             s.cargo[2] = testing::ammoStack(kind::BasicMissiles, 12);
             s.cargoCount = 3;
         },
         kReserved, 2},
        // The full stack counts under Cargo only; the empty ones come off it.
        {"and come off the cargo",
         [](ShipRecord& s) {
             // The same hold seen from the other side: three stacks take three units, two of them
             // move to the reserved use and 1 stays under cargo. Counting the empty ones in both
             // uses would make the chart's total too large.
             s.cargo[0] = testing::ammoStack(kind::RailgunSlugs, 0);
             s.cargo[1] = testing::ammoStack(kind::BasicMissiles, 0);
             s.cargo[2] = testing::ammoStack(kind::BasicMissiles, 12);
             s.cargoCount = 3;
         },
         kCargo, 3 - 2},
        {"an overfull hold leaves nothing free",
         [](ShipRecord& s) {
             // Fills each cargo entry up to the stack limit with a module. The free use must stop
             // at zero, since a negative amount would give its sector a negative sweep.
             for (int i = 0; i < kCargoStackLimit; ++i)
                 s.cargo[static_cast<size_t>(i)] = testing::moduleItem(kind::PointDefense);
             s.cargoCount = kCargoStackLimit;
         },
         kFree, 0},
    };
    for (const Case& c : cases) {
        // Starts again from the stock record, and only the use named by the case is compared after
        // the change.
        ShipRecord ship = stock;
        c.change(ship);
        const auto client = clientFlying(ship);
        EXPECT_EQ(capacityAllocation(client.get()).amounts[c.use], c.amount) << c.name;
    }
}

TEST(CapacityAllocation, SectorsSweepTheirShareOfTheCapacityFromTheTop) {
    struct Case {
        const char* name;
        int32_t capacity;
        float perUnit;
    };
    // One unit sweeps a full turn divided by the capacity: at 40 that is 9 degrees, so the first
    // amount of 3 sweeps 27. Capacity 0 is treated as 1, which avoids a division by zero. At
    // capacity 1 these amounts sweep 20 full turns, so a sweep is not clamped to one.
    const Case cases[] = {
        {"capacity 40", 40, 2.0f * kPi / 40.0f},
        {"capacity 1 counts as itself", 1, 2.0f * kPi},
        {"capacity 0 counts as 1", 0, 2.0f * kPi},
    };
    // The amounts add up to 20. The zero in the middle must give a sweep of 0 and leave the next
    // sector starting at the same angle.
    const Amounts amounts = {3, 1, 2, 0, 1, 5, 2, 6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sectors = capacitySectors({c.capacity, amounts});
        // A quarter turn before angle zero, which is the top of the chart.
        float start = -0.5f * kPi;
        for (size_t i = 0; i < sectors.size(); ++i) {
            EXPECT_NEAR(sectors[i].start, start, 1e-4f) << i;
            EXPECT_NEAR(sectors[i].sweep, static_cast<float>(amounts[i]) * c.perUnit, 1e-4f) << i;
            // Advances by the sweep that was returned, not the expected one, so the start check
            // tests that each sector begins where the one before it ended.
            start += sectors[i].sweep;
        }
    }
    // Not stretched to close the ring: uses of 20 of 40 units end half way round.
    const auto half = capacitySectors({40, {5, 5, 5, 5, 0, 0, 0, 0}});
    // Four uses of 5 units sweep 45 degrees each, 180 in all, so the fourth ends at -90 + 180 = 90
    // degrees. Had the sectors been scaled to the sum of the uses, it would end a full turn from
    // the start.
    EXPECT_NEAR(half[3].start + half[3].sweep, 0.5f * kPi, 1e-4f);
}

}  // namespace
}  // namespace halcyra
