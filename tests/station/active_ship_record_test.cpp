/*
 * Checks how a ship record is built from a live GameClient, kept within range, encoded and hashed,
 * and how the module level and detection range are read from the same client. A test usually
 * changes a default client, builds a record from it and compares the fields. The table-driven
 * tests make a fresh client for each row, so a change made by one row cannot affect the next. The
 * loadout hash, module level and detection range functions take the client directly and need no
 * record first.
 */
#include "station/active_ship_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "rules/item_stats.h"
#include "rules/ship_classes.h"
#include "tests/support/allocation_counter.h"

namespace halcyra {
namespace {

// The params all differ and the other fields are non-zero, so an item that loses or swaps a field
// on the way into the record fails a whole-item comparison.
ItemRecord cargoItem(uint8_t kind, uint8_t quality) {
    ItemRecord item;
    item.kind = kind;
    item.quality = quality;
    item.size = 1;
    item.present = 1;
    item.reactorLoad = 300;
    item.params = {1, 2, 3, 4, 5, 6, 7, 8};
    item.flags = 4;
    return item;
}

// The values differ from those in cargoItem, so slot data and cargo data cannot be mistaken for
// each other. The load 0x1234 has two different bytes, so dropping or swapping one changes the
// result.
ModuleSlot fittedSlot(uint8_t kind, uint8_t quality) {
    ModuleSlot slot;
    slot.kind = kind;
    slot.quality = quality;
    slot.size = 2;
    slot.present = 1;
    slot.reactorLoad = 0x1234;
    slot.params = {9, 8, 7, 6, 5, 4, 3, 2};
    slot.flags = 5;
    return slot;
}

// Starts from a new record, so the result depends only on the client. The test about building over
// an old record calls buildActiveShipRecord itself, because it needs the same record twice.
ShipRecord built(const GameClient& client) {
    ShipRecord record;
    buildActiveShipRecord(&client, record);
    return record;
}

// Every live source lands in its own field, and the encoded bytes sit where the server reads them.
TEST(ActiveShipRecord, CopiesEachLiveValueIntoItsField) {
    GameClient client;
    client.currentZoneKind = 4;
    client.designDigits = {2, 0, 1, 2};
    client.activeShipClass = 9;
    // Shields, hull, capacitor and the power-up come from entity 0, not from the client's own
    // fields. The three amounts differ, so crossing two of them in the build would fail a check
    // below.
    ZoneEntity& own = client.entities[0];
    own.shields = 40;
    own.hull = 55;
    own.capacitor = 70;
    own.powerUpKind = 2;
    own.powerUpTime = 12.5f;
    client.killCount = 17;
    client.resourceAmounts = {1000, 2000, 3000, 4000};
    client.seekerShotCounter = 6;
    // The order is shields, capacitor, hull: 175 comes back as maxCapacitor and 160 as maxHull.
    // Reading this array in the order of the entity fields above would swap those two.
    client.shipMaxima = {150, 175, 160};
    client.speedFactor = 0.75f;
    client.speedBonus = 30;
    client.moduleSlots[3] = fittedSlot(kind::OverchargeReactor, 77);
    client.cargoEntries = {cargoItem(kind::RailgunSlugs, 35), cargoItem(kind::EmpI, 60)};
    client.slotCooldowns[21] = 2.5f;
    client.overchargeTimer = 8;
    client.phaseCloakLevel = 1;
    client.shipSystems[6] = cargoItem(kind::NaniteRepair, 40);
    // The five values become shieldPriority 80, capacitorPriority 20, powerMode 2, shieldSplit
    // 0.25 and capacitorSplit 0.75, in that order.
    client.powerPriority = {80, 20, 2, 0.25f, 0.75f};
    client.missileReserve = 1200;
    client.slugReserve = 3000;
    client.ammunitionFlags = 3;

    const ShipRecord r = built(client);
    EXPECT_EQ(r.formatVersion, 11);
    EXPECT_EQ(r.locationIndex, 4u);
    EXPECT_EQ(r.designDigits, client.designDigits);
    EXPECT_EQ(r.hullClass, 9);
    EXPECT_EQ(r.shields, 40);
    EXPECT_EQ(r.hull, 55);
    EXPECT_EQ(r.capacitor, 70);
    EXPECT_EQ(r.weaponMode, 2);
    EXPECT_EQ(r.weaponModeTime, 12.5f);
    EXPECT_EQ(r.kills, 17);
    EXPECT_EQ(r.resources, (std::array<uint32_t, 4>{1000, 2000, 3000, 4000}));
    EXPECT_EQ(r.reserved, (std::array<uint8_t, 10>{}));
    EXPECT_EQ(r.seekerShotCount, 6);
    EXPECT_EQ(r.maxShields, 150);
    EXPECT_EQ(r.maxCapacitor, 175);
    EXPECT_EQ(r.maxHull, 160);
    EXPECT_EQ(r.speedFactor, 0.75f);
    EXPECT_EQ(r.speedBonus, 30);
    EXPECT_EQ(r.fittedSlots[3].kind, kind::OverchargeReactor);
    EXPECT_EQ(r.fittedSlots[3].reactorLoad, 0x1234);
    EXPECT_EQ(r.fittedSlots[3].params, client.moduleSlots[3].params);
    EXPECT_EQ(r.fittedSlots[3].flags, 5);
    EXPECT_EQ(r.cargoCount, 2);
    EXPECT_EQ(r.cargo[1], client.cargoEntries[1]);
    EXPECT_EQ(r.slotCooldowns[21], 2.5f);
    EXPECT_EQ(r.overchargeTime, 8);
    EXPECT_EQ(r.phaseCloakTime, 1);
    EXPECT_EQ(r.shipSystems, client.shipSystems);
    EXPECT_EQ(r.shieldPriority, 80);
    EXPECT_EQ(r.capacitorPriority, 20);
    EXPECT_EQ(r.powerMode, 2);
    EXPECT_EQ(r.shieldSplit, 0.25f);
    EXPECT_EQ(r.capacitorSplit, 0.75f);
    EXPECT_EQ(r.missileStockTarget, 1200);
    EXPECT_EQ(r.slugStockTarget, 3000);
    EXPECT_EQ(r.ammoProduction, 3);

    // Field checks alone would miss a shifted layout, so a few offsets are pinned as well. Fitted
    // slots start at byte 80 and take 15 bytes each, which puts the kind of slot 3 at 80 + 45 =
    // 125. Byte 410 is 80 + 15 * 22, just after slot 21, and holds the cargo count of 2.
    const auto bytes = encodeShipRecord(r);
    EXPECT_EQ(bytes[2], 4);
    EXPECT_EQ(bytes[10], 9);
    EXPECT_EQ(bytes[80 + 15 * 3], kind::OverchargeReactor);
    EXPECT_EQ(bytes[410], 2);
    EXPECT_EQ(bytes[1364], 2);
    EXPECT_EQ(bytes[1377], 3);
}

// Live values the simulation may push past what a record may hold.
TEST(ActiveShipRecord, ClampsLiveValuesToTheRecordsRanges) {
    // live edits a default client before the build and expect checks the finished record. They are
    // std::function and not plain function pointers because the first row's lambdas capture miner
    // and oreHold.
    struct Case {
        const char* about;
        std::function<void(GameClient&)> live;
        std::function<void(const ShipRecord&)> expect;
    };
    const int miner = 16;
    // holdValue counts thousands, so a value of 90 would mean a limit of 90000. Taking it from the
    // class table keeps the test right when a hold size changes. The larger limit is checked on
    // resource 0.
    const uint32_t oreHold = static_cast<uint32_t>(shipClass(miner).holdValue) * 1000u;
    const std::vector<Case> cases = {
        {"mining hull over its ore hold",
         [&](GameClient& c) {
             c.activeShipClass = static_cast<uint8_t>(miner);
             c.resourceAmounts = {2'000'000'000, 5, 0, 0};
         },
         [&](const ShipRecord& r) {
             EXPECT_EQ(r.resources[0], oreHold);
             EXPECT_EQ(r.resources[1], 5u);
         }},
        {"frigate with 75000 of ALLOY",
         [](GameClient& c) {
             // The limit itself is allowed: 75000 is cut to 60000, while the 60000 beside it
             // passes unchanged.
             c.activeShipClass = 2;
             c.resourceAmounts = {75000, 60000, 0, 0};
         },
         [](const ShipRecord& r) {
             EXPECT_EQ(r.resources[0], 60000u);
             EXPECT_EQ(r.resources[1], 60000u);
         }},
        {"hull class outside the table reads the first class",
         [](GameClient& c) {
             // The class is used to look up a limit, so an index past the table has to fall back
             // instead of reading out of bounds. The result is 60000, as for class 2.
             c.activeShipClass = 40;
             c.resourceAmounts = {75000, 0, 0, 0};
         },
         [](const ShipRecord& r) { EXPECT_EQ(r.resources[0], 60000u); }},
        {"negative resource and kill counter",
         [](GameClient& c) {
             // The record's amounts are unsigned, so -1 converted without a clamp would turn into
             // 4294967295. Each amount is clamped separately, which is why the 3 survives next to
             // the negative ones.
             c.resourceAmounts = {-1, 0, -70000, 3};
             c.killCount = -4;
         },
         [](const ShipRecord& r) {
             EXPECT_EQ(r.resources, (std::array<uint32_t, 4>{0, 0, 0, 3}));
             EXPECT_EQ(r.kills, 0);
         }},
        {"weapon upgrade of 90 s", [](GameClient& c) { c.entities[0].powerUpTime = 90; },
         [](const ShipRecord& r) { EXPECT_EQ(r.weaponModeTime, 60); }},
        {"negative weapon upgrade time", [](GameClient& c) { c.entities[0].powerUpTime = -2; },
         [](const ShipRecord& r) { EXPECT_EQ(r.weaponModeTime, 0); }},
        {"seeker counter past 1000", [](GameClient& c) { c.seekerShotCounter = 70000; },
         [](const ShipRecord& r) { EXPECT_EQ(r.seekerShotCount, 1000); }},
        {"negative seeker counter", [](GameClient& c) { c.seekerShotCounter = -1; },
         [](const ShipRecord& r) { EXPECT_EQ(r.seekerShotCount, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        GameClient client;
        c.live(client);
        c.expect(built(client));
    }
}

TEST(ActiveShipRecord, OnlyPresentSlotsAreFittedAndEveryCopiedItemIsPresent) {
    GameClient client;
    client.moduleSlots[0] = fittedSlot(kind::PhaseCloak, 50);
    client.moduleSlots[0].present = 0;  // a kind left behind in an emptied slot
    client.moduleSlots[1] = fittedSlot(kind::PhaseCloak, 51);
    // present is tested for being non-zero and then written as 1, so the 7 does not reach the
    // record.
    client.moduleSlots[1].present = 7;
    client.cargoEntries = {cargoItem(kind::EmpII, 45)};
    // Cargo follows another rule than slots: being listed in cargoEntries is enough. The entry is
    // copied although its own present is 0, and the copy is marked present.
    client.cargoEntries[0].present = 0;

    const ShipRecord r = built(client);
    // The whole slot falls back to a default item, so the old quality, load, params and flags go
    // along with the kind.
    EXPECT_EQ(r.fittedSlots[0], ItemRecord{});
    EXPECT_EQ(r.fittedSlots[0].kind, kind::Empty);
    EXPECT_EQ(r.fittedSlots[1].present, 1);
    EXPECT_EQ(r.fittedSlots[1].quality, 51);
    EXPECT_EQ(r.cargo[0].present, 1);
    EXPECT_EQ(r.cargo[0].kind, kind::EmpII);
}

TEST(ActiveShipRecord, CargoPastFiftyCellsIsLeftOut) {
    GameClient client;
    // Adds one entry more than the 50 cells. The quality equals the index, so a quality of 49 in
    // the last cell shows that the first fifty were kept and entry 50 was the one dropped.
    for (int i = 0; i < 51; ++i)
        client.cargoEntries.push_back(cargoItem(kind::RailgunSlugs, static_cast<uint8_t>(i)));
    const ShipRecord r = built(client);
    EXPECT_EQ(r.cargoCount, 50);
    EXPECT_EQ(r.cargo[0].quality, 0);
    EXPECT_EQ(r.cargo[49].quality, 49);
}

TEST(ActiveShipRecord, ABuildOverAnOldRecordStartsFromTheDefaults) {
    GameClient client;
    client.cargoEntries = {cargoItem(kind::EmpI, 50), cargoItem(kind::EmpI, 51)};
    ShipRecord record;
    buildActiveShipRecord(&client, record);
    // The second build has one item fewer. If the record were not reset first, cargoCount would be
    // 1 but cell 1 would still hold the item of quality 51 from the first build.
    client.cargoEntries.pop_back();
    buildActiveShipRecord(&client, record);
    EXPECT_EQ(record.cargoCount, 1);
    EXPECT_EQ(record.cargo[1], ItemRecord{});
}

TEST(ActiveShipRecord, CargoHashSeesTheHoldAndNothingElse) {
    GameClient client;
    // Count byte 0 and sixteen zero bytes from the program's own basis.
    EXPECT_EQ(built(client).cargoHash(), 0x1D68BE8548CE35D9ull);

    client.cargoEntries = {cargoItem(kind::EmpI, 50)};
    ShipRecord a = built(client);
    ShipRecord b = a;
    // cargoCount stays 1, so the hash has to stop after cell 0. Hashing all the cells would let
    // contents beyond the count change the result.
    b.cargo[1] = cargoItem(kind::EmpII, 90);  // past the count
    b.slotCooldowns[0] = 4;
    EXPECT_EQ(a.cargoHash(), b.cargoHash());

    // Resources belong to the hold too. Changing the fourth amount from 0 to 1 catches a hash that
    // stops before the last of the sixteen resource bytes. The items are the same as in a, so
    // nothing else can cause the difference.
    client.resourceAmounts[3] = 1;
    EXPECT_NE(built(client).cargoHash(), a.cargoHash());
}

TEST(ActiveShipLoadoutHash, ChangesWithTheLoadoutAndTheShipOnly) {
    struct Case {
        const char* about;
        void (*change)(GameClient&);
        bool changes;
    };
    // The reactor load row turns 0x1234 into 0x1334, so a hash that reads only the low byte would
    // miss it. The system bay row flips one bit in the last of the eight params. The stale kind
    // row leaves present at its default, so the slot still counts as empty and the hash must not
    // move.
    const Case cases[] = {
        {"another active ship id", [](GameClient& c) { c.pilotStorage.activeShipId = 8; }, true},
        {"another hull class", [](GameClient& c) { c.activeShipClass = 3; }, true},
        {"a module fitted", [](GameClient& c) { c.moduleSlots[5] = fittedSlot(kind::EmpI, 40); },
         true},
        {"a module's reactor load high byte",
         [](GameClient& c) { c.moduleSlots[2].reactorLoad ^= 0x100; }, true},
        {"a system bay's roll", [](GameClient& c) { c.shipSystems[4].params[7] ^= 1; }, true},
        {"an emptied slot's stale kind",
         [](GameClient& c) { c.moduleSlots[7] = ModuleSlot{.kind = kind::EmpII}; }, false},
        {"cargo and resources",
         [](GameClient& c) {
             c.cargoEntries.push_back(cargoItem(kind::EmpI, 70));
             c.resourceAmounts[0] = 5000;
         },
         false},
        {"timers and power settings",
         [](GameClient& c) {
             c.slotCooldowns[2] = 3;
             c.overchargeTimer = 1;
             c.powerPriority.mode = 1;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        GameClient client;
        client.pilotStorage.activeShipId = 7;
        client.activeShipClass = 2;
        // Slot 2 has to be fitted before the first hash, because the reactor load row edits it and
        // an empty slot does not count towards the hash.
        client.moduleSlots[2] = fittedSlot(kind::PhaseCloak, 60);
        const uint64_t before = activeShipLoadoutHash(&client);
        c.change(client);
        // Comparing the two booleans checks both directions: a row marked false fails when the
        // hash moves, and a row marked true fails when it stays the same.
        EXPECT_EQ(activeShipLoadoutHash(&client) != before, c.changes);
    }
}

// The HUD and the docked screens build the record many times a frame.
TEST(ActiveShipRecord, BuildingAndHashingAllocateNothing) {
    GameClient client;
    // The client is filled before the counter is read, since push_back allocates. Fifty entries
    // fill every cargo cell, so the longest cargo copy is measured.
    for (int i = 0; i < 50; ++i)
        client.cargoEntries.push_back(cargoItem(kind::RailgunSlugs, 40));
    client.moduleSlots[0] = fittedSlot(kind::EmpI, 40);
    ShipRecord record;
    // Adding up the results puts every call to use, and the final check reads the sum. One
    // allocation in any of the 100 passes would make the counter difference non-zero.
    uint64_t sum = 0;
    const int64_t before = testing::heapAllocations();
    for (int i = 0; i < 100; ++i) {
        sum += buildActiveShipRecord(&client, record).cargoHash();
        sum += activeShipLoadoutHash(&client);
    }
    EXPECT_EQ(testing::heapAllocations() - before, 0);
    EXPECT_NE(sum, 0u);
}

TEST(FittedModuleLevel, TakesTheFirstPresentSlotOfTheKind) {
    struct Case {
        const char* about;
        // Each pair is a slot index and its contents, and the list need not follow slot order. One
        // row lists slot 9 with quality 90 before slot 4 with 41 and still expects 41, so neither
        // the order of fitting nor the higher quality decides.
        std::vector<std::pair<size_t, ModuleSlot>> slots;
        int expected;
    };
    // If only the kind were compared, this item in slot 0 would give 90. Skipping it leads on to
    // slot 21 and its 35.
    ModuleSlot emptied = fittedSlot(kind::SalvageConverter, 90);
    emptied.present = 0;
    const std::vector<Case> cases = {
        {"nothing fitted", {}, 0},
        {"another kind only", {{0, fittedSlot(kind::EmpI, 80)}}, 0},
        {"one fitted", {{12, fittedSlot(kind::SalvageConverter, 64)}}, 64},
        {"the first in slot order wins",
         {{9, fittedSlot(kind::SalvageConverter, 90)}, {4, fittedSlot(kind::SalvageConverter, 41)}},
         41},
        {"an emptied slot is skipped",
         {{0, emptied}, {21, fittedSlot(kind::SalvageConverter, 35)}},
         35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        GameClient client;
        for (const auto& [index, slot] : c.slots)
            client.moduleSlots[index] = slot;
        EXPECT_EQ(fittedModuleLevel(&client, kind::SalvageConverter), c.expected);
    }
}

TEST(ActiveShipDetectionRange, TheSensorArrayInTheBayDecides) {
    const ItemRecord stock = makeStockSystemItem(kind::SensorArray, 1, 1);
    const ItemRecord upgraded = makeStockSystemItem(kind::SensorArray, 1, 3);
    const float stockReach = computeItemStats(stock, 0).main;
    const float upgradedReach = computeItemStats(upgraded, 0).main;
    // If both arrays had the same reach, the rows below could not tell which one was read, so the
    // test stops here in that case.
    ASSERT_GT(upgradedReach, stockReach);
    struct Case {
        const char* about;
        ItemRecord bay;
        uint8_t hullClass, escort, wreckage;
        float range;
    };
    // Class 1 and class 9 give the same reach with the same array, so the hull does not matter.
    // The last two rows give a fixed 4400 whatever is in the bay: one has the better array fitted
    // and the other has none, which would otherwise mean 0.
    const Case cases[] = {
        {"the stock array", stock, 1, 0, 0, stockReach},
        {"a better array fitted", upgraded, 1, 0, 0, upgradedReach},
        {"the array fitted, not the hull's stock one", stock, 9, 0, 0, stockReach},
        {"no array", ItemRecord{}, 1, 0, 0, 0.0f},
        {"an escort run", upgraded, 1, 1, 0, 4400.0f},
        {"the alien wreckage field", ItemRecord{}, 1, 0, 1, 4400.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        GameClient client;
        client.shipSystems[kSensorArrayBay] = c.bay;
        client.activeShipClass = c.hullClass;
        client.escortMode = c.escort;
        client.inAlienWreckageField = c.wreckage;
        EXPECT_FLOAT_EQ(activeShipDetectionRange(&client), c.range);
    }
}

}  // namespace
}  // namespace halcyra
