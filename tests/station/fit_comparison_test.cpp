/*
 * These tests drive fitComparison with hand-built ships, storages and candidates, then read back
 * the FitComparison it fills: blockers, notes, stat rows, a headline, and the current and proposed
 * copies of the ship. A candidate that fails on its item, destination or source ends with one
 * blocker and nothing else. Later problems, such as hull space or reactor load, add blockers while
 * the rows are still produced. Most tests reuse one result for several calls, so they also depend
 * on each call replacing what the last one left. Small helpers build the usual ship and candidate
 * and search the result.
 */
#include "station/items/fit_comparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "rules/item_rolls.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "rules/ship_performance.h"
#include "tests/rules/test_ships.h"

namespace halcyra {
namespace {

using testing::moduleItem;
using testing::validShip;
using testing::weaponItem;

// A VIPER (8 slots, hardpoints 0-2) with a pulse cannon on hardpoint 0 and a module in bay 3.
ShipRecord fittedViper() {
    // Slots 1 and 2 stay free as weapon hardpoints and 4 to 7 as empty bays. Many cases below
    // count on that to fit something without replacing anything.
    ShipRecord ship = validShip(1);
    ship.fittedSlots[0] = weaponItem(16);
    ship.fittedSlots[3] = moduleItem(2);
    // The timers are given nonzero values so that the test on copies can tell a cleared timer from
    // one that was never set.
    ship.slotCooldowns.fill(1.5f);
    ship.overchargeTime = 3;
    ship.phaseCloakTime = 4;
    return ship;
}

// The source number decides what is checked or noted: 0 looks the item up in cargo, 1 in the
// vault, 3 charges its recycle yield against the carried resources, 4 adds the purchase notes, and
// 2 brings no source blocker or note in these tests, so it suits cases about the fit itself. A
// slot of -1 goes with ship systems, which need no slot chosen; a module with -1 is refused.
FitCandidate candidate(const ItemRecord& item, int32_t source, int32_t index, int32_t slot) {
    FitCandidate c;
    c.item = item;
    c.source = source;
    c.sourceIndex = index;
    c.destinationSlot = slot;
    return c;
}

// Keeps the rows' own order, which the order check relies on.
std::vector<std::string> labels(const FitComparison& r) {
    std::vector<std::string> out;
    for (const StatComparisonRow& row : r.rows)
        out.push_back(row.label);
    return out;
}

// Returns null when the row was left out, which is how a test sees that a figure did not change.
// The pointer leads into r's rows, so read it before r is passed to fitComparison again.
const StatComparisonRow* findRow(const FitComparison& r, std::string_view label) {
    for (const StatComparisonRow& row : r.rows)
        if (row.label == label) return &row;
    return nullptr;
}

// Matches the whole note, separator bytes included; part of a note is not enough.
bool hasNote(const FitComparison& r, std::string_view note) {
    return std::find(r.notes.begin(), r.notes.end(), note) != r.notes.end();
}

// Each case breaks one check. The blocker list is compared as a whole, so a second blocker, or one
// left from the previous case, fails the test just as a wrong text does.
TEST(FitComparison, ARefusedCandidateDestinationOrSourceStopsAtItsOneBlocker) {
    struct Case {
        const char* name;
        ShipRecord ship;
        FitCandidate candidate;
        const char* blocker;
    };
    // Only cargo entry 0 is in use. The three cargo cases then miss in different ways: a different
    // item at index 0, the right item at index 1 past the count, and an index below 0.
    ShipRecord withCargo = fittedViper();
    withCargo.cargo[0] = weaponItem(18);
    withCargo.cargoCount = 1;
    ShipRecord boundSlot = validShip(19);
    boundSlot.fittedSlots[0].kind = kind::DeadbandAccelerator;  // a damaged record
    // The present flag is what makes this slot count as occupied. The next test leaves it alone
    // and expects no blocker.
    boundSlot.fittedSlots[0].present = 1;
    ItemRecord absent = weaponItem(18);
    absent.present = 0;
    ItemRecord outOfRange = weaponItem(18);
    outOfRange.quality = 20;
    // The destination cases sit at the edges of the VIPER's layout: slot 4 is a bay and not one of
    // hardpoints 0-2, and slot 8 is one past its last slot, 7.
    const Case cases[] = {
        {"railgun slugs", fittedViper(), candidate(testing::ammoStack(41, 100), 2, 0, 1),
         "ITEM CANNOT BE FITTED"},
        {"missiles", fittedViper(), candidate(testing::ammoStack(47, 100), 2, 0, 1),
         "ITEM CANNOT BE FITTED"},
        {"a ship blueprint", fittedViper(), candidate(testing::knowledgeItem(52, 1, 3), 2, 0, 3),
         "ITEM CANNOT BE FITTED"},
        {"frequency tuning", fittedViper(),
         candidate(testing::knowledgeItem(53, 1, 11869), 2, 0, 3), "ITEM CANNOT BE FITTED"},
        {"the accelerator", validShip(19),
         candidate(makeStockSystemItem(kind::DeadbandAccelerator, 19, 1), 2, 0, 16),
         "ITEM CANNOT BE FITTED"},
        {"an absent item", fittedViper(), candidate(absent, 2, 0, 1), "ITEM CANNOT BE FITTED"},
        {"a quality out of range", fittedViper(), candidate(outOfRange, 2, 0, 1),
         "ITEM CANNOT BE FITTED"},
        {"a weapon into a system bay", fittedViper(), candidate(weaponItem(18), 2, 0, 4),
         "NO COMPATIBLE DESTINATION"},
        {"the slot count", fittedViper(), candidate(moduleItem(2), 2, 0, 8),
         "NO COMPATIBLE DESTINATION"},
        {"no slot", fittedViper(), candidate(moduleItem(2), 2, 0, -1), "NO COMPATIBLE DESTINATION"},
        {"a shipbound item in the way", boundSlot, candidate(weaponItem(17), 2, 0, 0),
         "SHIPBOUND SLOT CANNOT BE REPLACED"},
        {"a cargo stack that changed", withCargo, candidate(weaponItem(18, 60), 0, 0, 1),
         "CARGO ITEM CHANGED"},
        {"a cargo stack that moved away", withCargo, candidate(weaponItem(18), 0, 1, 1),
         "CARGO ITEM CHANGED"},
        {"a negative cargo index", withCargo, candidate(weaponItem(18), 0, -1, 1),
         "CARGO ITEM CHANGED"},
        {"a vault entry that changed", fittedViper(), candidate(weaponItem(18, 60), 1, 0, 1),
         "VAULT ITEM CHANGED"},
        {"a vault entry past the count", fittedViper(), candidate(weaponItem(18), 1, 1, 1),
         "VAULT ITEM CHANGED"},
    };
    PilotStorage storage;
    storage.vault[0] = weaponItem(18);
    // Entry 1 holds exactly the item its candidate names, but vaultCount is 1. The case therefore
    // passes only if the index is checked against the count and not just the contents.
    storage.vault[1] = weaponItem(18);
    storage.vaultCount = 1;
    FitComparison result;
    for (const Case& c : cases) {
        fitComparison(result, c.ship, storage, c.candidate);
        EXPECT_EQ(result.blockers, std::vector<std::string>{c.blocker}) << c.name;
        // Rows, notes and headline must be empty too, because a caller would otherwise show
        // figures for a fit that was turned down.
        EXPECT_TRUE(result.rows.empty()) << c.name;
        EXPECT_TRUE(result.notes.empty()) << c.name;
        EXPECT_TRUE(result.headline.empty()) << c.name;
    }
}

TEST(FitComparison, AnEmptySlotIsNeverShipbound) {
    ShipRecord ship = validShip(19);
    ship.fittedSlots[0].kind = kind::DeadbandAccelerator;  // a stale kind in an empty slot
    FitComparison result;
    fitComparison(result, ship, PilotStorage{}, candidate(weaponItem(17), 2, 0, 0));
    EXPECT_TRUE(result.blockers.empty());
    // The replaced item must read as Empty and not carry over the stale kind, or the preview would
    // appear to take off something that was never fitted.
    EXPECT_EQ(result.replaced.kind, kind::Empty);
    EXPECT_EQ(result.proposed.fittedSlots[0].kind, 17);
}

TEST(FitComparison, WorksOnCopiesWithTheTimersCleared) {
    // The ship is const and has one stack in cargo, the same item the candidate names, so the
    // source check passes and the move out of cargo can be followed in both copies.
    const ShipRecord ship = [] {
        ShipRecord s = fittedViper();
        s.cargo[0] = weaponItem(18);
        s.cargoCount = 1;
        return s;
    }();
    FitComparison result;
    fitComparison(result, ship, PilotStorage{}, candidate(weaponItem(18), 0, 0, 1));
    EXPECT_TRUE(result.blockers.empty());
    // The current copy still holds the stack while the proposed one has 0, so the item is taken
    // from the proposed ship alone.
    EXPECT_EQ(result.current.cargoCount, 1);
    for (float t : result.current.slotCooldowns)
        EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(result.current.overchargeTime, 0.0f);
    EXPECT_EQ(result.current.phaseCloakTime, 0.0f);
    EXPECT_EQ(result.proposed.cargoCount, 0) << "the stack is taken from cargo";
    // Lowering the count is not enough: the entry the stack left must be emptied as well.
    EXPECT_EQ(result.proposed.cargo[0].kind, kind::Empty);
    EXPECT_EQ(result.proposed.fittedSlots[1].kind, 18);
    EXPECT_EQ(ship.slotCooldowns[0], 1.5f) << "the ship passed in is untouched";
}

TEST(FitComparison, TheReplacedItemReturnsToCargoUnlessItIsThePlating) {
    struct Case {
        const char* name;
        ShipRecord ship;
        FitCandidate candidate;
        // The proposed ship's cargo count. A replaced weapon takes it from 0 to 1, an empty bay or
        // the hull plating leaves it at 0, and a full list stays at its limit because the returned
        // item finds no entry.
        int cargoAfter;
        const char* note;  // nullptr: no return note
        bool listFull;
    };
    // Every cargo entry is taken, so the pulse cannon coming off hardpoint 0 has nowhere to go.
    // That raises a blocker, yet the note about the returned item is still expected.
    ShipRecord fullHold = fittedViper();
    fullHold.cargoCount = kCargoStackLimit;
    for (int i = 0; i < kCargoStackLimit; ++i)
        fullHold.cargo[static_cast<size_t>(i)] = testing::ammoStack(41, 0);
    ShipRecord platingFitted = fittedViper();
    const ItemRecord plating = makeStockSystemItem(kind::HullPlating, 1, 2);
    const ItemRecord sensors = makeStockSystemItem(kind::SensorArray, 1, 2);
    // The note differs by what is replaced: a slot item has to be moved to cargo by hand before
    // fitting, while a ship system returns there by itself.
    const Case cases[] = {
        {"a weapon for a weapon", fittedViper(), candidate(weaponItem(18), 2, 0, 0), 1,
         "PREVIEW: REMOVE CURRENT ITEM TO CARGO BEFORE FITTING", false},
        {"a module into an empty bay", fittedViper(), candidate(moduleItem(4), 2, 0, 4), 0, nullptr,
         false},
        {"a ship system for a ship system", fittedViper(), candidate(sensors, 2, 0, -1), 1,
         "REPLACED ITEM RETURNS TO CARGO", false},
        {"a hull plating for a hull plating", platingFitted, candidate(plating, 2, 0, -1), 0,
         nullptr, false},
        {"a full cargo list", fullHold, candidate(weaponItem(18), 2, 0, 0), kCargoStackLimit,
         "PREVIEW: REMOVE CURRENT ITEM TO CARGO BEFORE FITTING", true},
    };
    FitComparison result;
    for (const Case& c : cases) {
        fitComparison(result, c.ship, PilotStorage{}, c.candidate);
        EXPECT_EQ(result.proposed.cargoCount, c.cargoAfter) << c.name;
        // Either wording counts as a return, so the cases without a note fail if any return is
        // announced, not only the expected one.
        const bool returned =
            hasNote(result, "REPLACED ITEM RETURNS TO CARGO") ||
            hasNote(result, "PREVIEW: REMOVE CURRENT ITEM TO CARGO BEFORE FITTING");
        EXPECT_EQ(returned, c.note != nullptr) << c.name;
        if (c.note != nullptr) {
            EXPECT_TRUE(hasNote(result, c.note)) << c.name;
        }
        const bool full = std::find(result.blockers.begin(), result.blockers.end(),
                                    "CARGO ITEM LIST IS FULL") != result.blockers.end();
        EXPECT_EQ(full, c.listFull) << c.name;
        EXPECT_FALSE(result.rows.empty())
            << c.name << ": the rows follow every blocker after the source";
    }
    // Runs the first case again, since result now holds the full-list case, and checks that the
    // item in cargo is the one taken off and not the candidate.
    fitComparison(result, fittedViper(), PilotStorage{}, candidate(weaponItem(18), 2, 0, 0));
    EXPECT_EQ(result.proposed.cargo[0].kind, 16) << "the pulse cannon taken off";
    EXPECT_EQ(result.replaced.kind, 16);
}

TEST(FitComparison, SourcesAddTheirNotes) {
    ShipRecord ship = fittedViper();
    const ItemRecord sensors = makeStockSystemItem(kind::SensorArray, 1, 3);
    const ResourceAmounts yield = recycleYield(sensors);
    FitComparison result;

    PilotStorage storage;
    storage.vault[0] = moduleItem(4);
    storage.vaultCount = 1;
    // Bay 4 is empty, so no return note joins in and the vault's own note must be the only one.
    fitComparison(result, ship, storage, candidate(moduleItem(4), 1, 0, 4));
    EXPECT_EQ(result.notes, std::vector<std::string>{
                                "WITHDRAW TO CARGO AT NEXUS \xC2\xB7 CARRY TO A FACTION FORGE"});

    // The yield is in thousandths, as the carried resources are.
    for (size_t i = 0; i < 4; ++i)
        ship.resources[i] = yield.amounts[i] + 5u;
    // Each resource holds its cost plus 5 thousandths, so a leftover of exactly 5 in all four
    // shows that the full yield was charged once.
    fitComparison(result, ship, storage, candidate(sensors, 3, 0, -1));
    EXPECT_FALSE(hasNote(result, "INSUFFICIENT CARRIED RESOURCES \xC2\xB7 HYPOTHETICAL FIT"));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(result.proposed.resources[i], 5u) << i;
    // One thousandth short in a single resource is enough for the note. The amounts are unsigned,
    // so this step needs a yield of at least 1 here; from 0 the subtraction would wrap to a huge
    // amount and no shortage would appear.
    ship.resources[2] = yield.amounts[2] - 1u;
    fitComparison(result, ship, storage, candidate(sensors, 3, 0, -1));
    EXPECT_TRUE(hasNote(result, "INSUFFICIENT CARRIED RESOURCES \xC2\xB7 HYPOTHETICAL FIT"));
    EXPECT_EQ(result.proposed.resources[2], 0u) << "never below 0";

    // A fresh ship drops the resources set above, which would otherwise count against the room for
    // the purchase.
    ship = fittedViper();
    fitComparison(result, ship, storage, candidate(moduleItem(4), 4, 0, 4));
    EXPECT_EQ(result.notes,
              std::vector<std::string>{"PURCHASE TO CARGO \xC2\xB7 REFIT AT A FACTION FORGE"});
    // ALLOY up to the hold's capacity leaves no room for the purchase.
    const int free = ship.freeCargoCapacity() - ship.cargoUnitsUsed();
    // Resources are kept in thousandths of a unit, so 20 free units would take 20000. The hold
    // ends up exactly full, and any purchase with a size lacks room.
    ship.resources[0] = static_cast<uint32_t>(free) * 1000u;
    fitComparison(result, ship, storage, candidate(moduleItem(4), 4, 0, 4));
    const std::vector<std::string> purchase = {
        "PURCHASE TO CARGO \xC2\xB7 REFIT AT A FACTION FORGE",
        "PURCHASE NEEDS " + formatNumberWithUnit(moduleItem(4).cargoUnits(), "CU", 0) +
            " FREE IN CARGO FIRST"};
    EXPECT_EQ(result.notes, purchase);
    // Only the count is raised, which is enough for the missing-entry note. The hold is still
    // full, so the room note stays and this one comes third.
    ship.cargoCount = kCargoStackLimit;
    fitComparison(result, ship, storage, candidate(moduleItem(4), 4, 0, 4));
    // Stops the test here when the count is off, so that notes[2] is never read past the end.
    ASSERT_EQ(result.notes.size(), 3u);
    EXPECT_EQ(result.notes[2], "PURCHASE NEEDS AN AVAILABLE CARGO ITEM ENTRY");
}

TEST(FitComparison, TheFitsOwnLimitsAddBlockersBesideTheRows) {
    FitComparison result;
    // A hold over its room by 7 units.
    ShipRecord ship = fittedViper();
    // The module goes into an empty bay and puts nothing in cargo, so the excess stays at the 7
    // units set here and the blocker can be written out in full.
    ship.resources[0] = static_cast<uint32_t>(ship.freeCargoCapacity() + 7) * 1000u;
    fitComparison(result, ship, PilotStorage{}, candidate(moduleItem(4), 2, 0, 4));
    EXPECT_EQ(result.blockers, std::vector<std::string>{"FREE 7 CU IN SHIP CARGO"});
    EXPECT_FALSE(result.rows.empty());

    // A drive that fills the hull exactly leaves the whole cargo to clear; a bigger one
    // exceeds the hull.
    std::array<int, 8> values;
    values.fill(31);
    const ItemRecord filling = makeSystemItem(kind::PropulsionSystem, 2, 4, values);
    values.fill(1);
    const ItemRecord oversized = makeSystemItem(kind::PropulsionSystem, 2, 7, values);
    ship = fittedViper();
    ship.cargo[0] = weaponItem(18);
    ship.cargo[1] = moduleItem(4);
    ship.cargoCount = 2;
    fitComparison(result, ship, PilotStorage{}, candidate(filling, 2, 0, -1));
    // Confirms the premise before the blocker is judged: the systems use the hull to the last
    // unit, which leaves no room for cargo, so the amount to free is everything in the hold.
    ASSERT_EQ(result.proposed.systemBaysCapacityUse(), hullCapacity(1));
    // Read from the proposed ship and not from the one passed in, because a replaced ship system
    // lands in that hold as well.
    const int cargoUse = result.proposed.cargoUnitsUsed();
    EXPECT_EQ(result.blockers,
              std::vector<std::string>{"FREE " + formatNumberWithUnit(cargoUse, "CU", 0) +
                                       " IN SHIP CARGO"});
    fitComparison(result, ship, PilotStorage{}, candidate(oversized, 2, 0, -1));
    const int over = result.proposed.systemBaysCapacityUse() - hullCapacity(1);
    ASSERT_GT(over, 0);
    ASSERT_FALSE(result.blockers.empty());
    // Only the first blocker is fixed here. Others may follow it, but the hull excess has to lead.
    EXPECT_EQ(result.blockers[0],
              "FITTING EXCEEDS HULL CAPACITY BY " + formatNumberWithUnit(over, "CU", 0));
    EXPECT_FALSE(result.rows.empty());

    // Heavy modules past the reactor's output.
    ship = fittedViper();
    // Bays 4 to 7 are filled here and the candidate takes bay 3, so all five bays of the proposed
    // ship carry a heavy module.
    for (int n = 4; n < 8; ++n)
        ship.fittedSlots[static_cast<size_t>(n)] = moduleItem(2, 60, 160);
    fitComparison(result, ship, PilotStorage{}, candidate(moduleItem(4, 60, 160), 2, 0, 3));
    // The expected excess comes from the proposed ship's own sheet, so the test follows changes to
    // the rules. The assertion after it makes sure the load really is above the output.
    const ShipStatSheet sheet = computeShipStatSheet(result.proposed, kScreenPerformanceFlags);
    ASSERT_LT(sheet.reactorOutput, sheet.reactorLoad);
    ASSERT_FALSE(result.blockers.empty());
    EXPECT_EQ(result.blockers[0],
              "REACTOR LOAD EXCEEDS CAPACITY BY " +
                  formatNumberWithUnit(sheet.reactorLoad - sheet.reactorOutput, "LOAD", 0));

    // A record the server would refuse, with no other blocker.
    ship = fittedViper();
    // The same module in bay 4 raised only the cargo blocker at the top of this test, so the
    // version alone accounts for the message here.
    ship.formatVersion = 10;
    fitComparison(result, ship, PilotStorage{}, candidate(moduleItem(4), 2, 0, 4));
    EXPECT_EQ(result.blockers, std::vector<std::string>{"RESULTING SHIP FIT IS UNAVAILABLE"});

    // A hull class past the catalogue reads class 1's figures and still gets its rows.
    ship = fittedViper();
    ship.hullClass = 40;
    fitComparison(result, ship, PilotStorage{},
                  candidate(makeStockSystemItem(kind::SensorArray, 1, 3), 2, 0, -1));
    ASSERT_FALSE(result.blockers.empty());
    EXPECT_EQ(result.blockers[0], "SHIP CLASS EXCEEDS THIS FORGE'S SERVICES");
    EXPECT_FALSE(result.rows.empty());
}

TEST(FitComparison, RowsFollowTheTableOrderAndOnlyWeaponsAddSlotRows) {
    // The full table, of which a result holds a part: rows whose figures are equal before and
    // after are left out. A row added to the table needs its label here at the same place, or the
    // order check fails.
    const std::vector<std::string> order = {"MAXIMUM HULL",
                                            "NANITE REPAIR",
                                            "REPAIR CAPACITOR DRAW",
                                            "SHIELD CAPACITY",
                                            "SHIELD RECHARGE",
                                            "SHIELD CAPACITOR DRAW",
                                            "CAPACITOR CAPACITY",
                                            "CAPACITOR RECHARGE",
                                            "REACTOR CAPACITY",
                                            "REACTOR LOAD USED",
                                            "FITTED SYSTEM SPACE",
                                            "FREE CARGO",
                                            "ITEM MASS",
                                            "LOADED SHIP MASS",
                                            "CRUISE SPEED",
                                            "ACCELERATION / BRAKING",
                                            "TURN ACCELERATION",
                                            "MAXIMUM TURN RATE",
                                            "SENSOR RANGE",
                                            "TARGET LOCK CAPACITY",
                                            "TARGET ACQUISITION",
                                            "ALL WEAPONS DAMAGE RATE",
                                            "ALL WEAPONS CAP DRAW",
                                            "PROJECTILE DAMAGE TAKEN",
                                            "MISSILE DAMAGE TAKEN",
                                            "SLOT DAMAGE / SHOT",
                                            "SLOT FIRE RATE",
                                            "SLOT RANGE",
                                            "SLOT PROJECTILE VELOCITY",
                                            "SLOT ACTIVATION COST",
                                            "SLOT GUIDANCE",
                                            "SLOT SEEKER RANGE"};
    // Walks the table once with a cursor that never moves back. Labels may be skipped but not
    // swapped: after SENSOR RANGE at 18, a SHIELD CAPACITY row, which sits at 3, would run the
    // cursor to the end and return false. A label not in the table fails the same way.
    const auto inOrder = [&](const FitComparison& r) {
        size_t at = 0;
        for (const std::string& label : labels(r)) {
            while (at < order.size() && order[at] != label)
                ++at;
            if (at == order.size()) return false;
        }
        return true;
    };
    FitComparison result;
    // A missile rack for the pulse cannon: every weapon figure changes.
    fitComparison(result, fittedViper(), PilotStorage{}, candidate(weaponItem(17), 2, 0, 0));
    EXPECT_TRUE(inOrder(result));
    // This row weighs the two items against each other, the one taken off and the candidate; the
    // ship as a whole has its own row, LOADED SHIP MASS.
    const StatComparisonRow* mass = findRow(result, "ITEM MASS");
    ASSERT_NE(mass, nullptr);
    EXPECT_DOUBLE_EQ(mass->current, itemMass(weaponItem(16)));
    EXPECT_DOUBLE_EQ(mass->proposed, itemMass(weaponItem(17)));
    EXPECT_EQ(mass->decimals, 1);
    EXPECT_EQ(mass->lowerIsBetter, 1);
    const StatComparisonRow* guidance = findRow(result, "SLOT GUIDANCE");
    ASSERT_NE(guidance, nullptr);
    // Weapon figures depend on the ship that carries the weapon, so the expected value is worked
    // out on the proposed ship.
    EXPECT_DOUBLE_EQ(guidance->proposed,
                     weaponStatsForShip(result.proposed, weaponItem(17)).guidance);
    EXPECT_NE(findRow(result, "SLOT FIRE RATE"), nullptr);

    // A module into an empty bay and a ship system change no slot figure.
    fitComparison(result, fittedViper(), PilotStorage{}, candidate(moduleItem(4), 2, 0, 4));
    EXPECT_TRUE(inOrder(result));
    EXPECT_EQ(findRow(result, "SLOT DAMAGE / SHOT"), nullptr);
    fitComparison(result, fittedViper(), PilotStorage{},
                  candidate(makeStockSystemItem(kind::SensorArray, 1, 3), 2, 0, -1));
    EXPECT_NE(findRow(result, "SENSOR RANGE"), nullptr);
    EXPECT_EQ(findRow(result, "SLOT RANGE"), nullptr);

    // The same cannon out of the ship's own cargo changes nothing.
    ShipRecord ship = fittedViper();
    // One cannon leaves cargo and an equal one comes back from hardpoint 0, so mass, free cargo
    // and weapon figures all end where they began.
    ship.cargo[0] = weaponItem(16);
    ship.cargoCount = 1;
    fitComparison(result, ship, PilotStorage{}, candidate(weaponItem(16), 0, 0, 0));
    // The streamed text is evaluated only when the expectation fails, that is when there is at
    // least one row, so front() is not called on an empty list.
    EXPECT_TRUE(result.rows.empty()) << labels(result).front();
    EXPECT_TRUE(result.blockers.empty());
}

TEST(FitComparison, TheOnlyNaniteRepairSetsTheHeadline) {
    const ItemRecord nanite = makeStockSystemItem(kind::NaniteRepair, 1, 1);
    const ItemRecord stronger = makeStockSystemItem(kind::NaniteRepair, 1, 3);
    ShipRecord bare = fittedViper();
    // Guards the premise that nothing else on the ship repairs the hull. With another source of
    // repair, fitting the item would not take the rate from zero to something, and no headline
    // would be due.
    ASSERT_EQ(computeShipStatSheet(bare, kScreenPerformanceFlags).performance.hullRepair, 0.0f);
    ShipRecord repaired = fittedViper();
    repaired.fittedSlots[4] = nanite;

    struct Case {
        const char* name;
        // Held by reference, so bare and repaired must outlive the table and stay unchanged while
        // it is used.
        const ShipRecord& ship;
        ItemRecord item;
        const char* headline;
        uint8_t positive;
    };
    // The headline marks repair appearing or disappearing, not its strength: going from one
    // nonzero rate to another leaves it empty.
    const Case cases[] = {
        {"fitting it", bare, nanite, "ADDS POWERED NANITE REPAIR", 1},
        {"replacing it", repaired, moduleItem(4), "REMOVES POWERED NANITE REPAIR", 0},
        {"changing its rate", repaired, stronger, "", 0},
    };
    FitComparison result;
    for (const Case& c : cases) {
        fitComparison(result, c.ship, PilotStorage{}, candidate(c.item, 2, 0, 4));
        EXPECT_EQ(result.headline, c.headline) << c.name;
        // The flag is 0 both for a loss and for no headline at all, so it means something only
        // together with the text.
        EXPECT_EQ(result.headlinePositive, c.positive) << c.name;
    }
}

}  // namespace
}  // namespace halcyra
