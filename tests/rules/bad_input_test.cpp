// Records as the server may send them, before validation: every rule must answer without
// reading outside a table (the sanitizer build runs these too).

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "rules/byte_codec.h"
#include "rules/cargo_rules.h"
#include "rules/fitting_rules.h"
#include "rules/hull_shapes.h"
#include "rules/item_rolls.h"
#include "rules/item_stats.h"
#include "rules/ship_performance.h"
#include "rules/ship_record.h"

namespace halcyra {
namespace {

// Random bytes, with kinds and small fields often near their valid ranges so that deep
// paths are reached, not only the first refusal.
ItemRecord randomItem(std::mt19937& rng) {
    std::array<uint8_t, kItemRecordSize> bytes;
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(rng());
    if (rng() % 2) bytes[0] = static_cast<uint8_t>(rng() % 60);
    if (rng() % 2) bytes[3] = static_cast<uint8_t>(rng() % 2);
    return decodeItemRecord(bytes);
}

// Decoding and judging are separate steps: a full-size buffer must decode whatever its bytes say,
// and isValid refuses the record later.
ShipRecord randomShip(std::mt19937& rng) {
    std::array<uint8_t, kShipRecordSize> bytes;
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(rng());
    if (rng() % 2) bytes[10] = static_cast<uint8_t>(rng() % 23);
    if (rng() % 2) bytes[410] = static_cast<uint8_t>(rng() % 52);
    ShipRecord ship;
    EXPECT_TRUE(decodeShipRecord(bytes, ship));
    // Each of the first eight fitted slots and cargo stacks has an even chance of a randomItem
    // record. The others keep the raw bytes, so one ship mixes plausible items with noise.
    for (int i = 0; i < 8; ++i) {
        if (rng() % 2) ship.fittedSlots[static_cast<size_t>(i)] = randomItem(rng);
        if (rng() % 2) ship.cargo[static_cast<size_t>(i)] = randomItem(rng);
    }
    return ship;
}

TEST(BadInput, ItemRulesAnswerForAnyRecord) {
    // The seed is fixed so that a failing record comes back on the next run. Where one call draws
    // several arguments from rng, their order is up to the compiler, so another compiler may test
    // other combinations.
    std::mt19937 rng(20261217);
    for (int n = 0; n < 20000; ++n) {
        const ItemRecord item = randomItem(rng);
        // The cast comes before the subtraction because rng() is unsigned; the range is -20 to
        // 279, with negative classes included.
        const int hullClass = static_cast<int>(rng() % 300) - 20;
        (void)item.isValid(true);
        (void)item.isValid(false);
        (void)computeItemStats(item, hullClass);
        (void)itemMass(item);
        (void)item.averageQuality();
        (void)recycleYield(item);
        (void)saleRefusal(item);
        (void)npcBuybackPrice(item);
        (void)upgradeModuleBonuses(item);
        (void)moduleReactorLoad(item.kind, item.quality);
        (void)kindCooldownSeconds(item.kind, item.quality);
        (void)slotAcceptsItemKind(hullClass, static_cast<int>(rng() % 40) - 5, item.kind);
        (void)itemKindName(item.kind);
        (void)shipSystemVariantName(item.kind, item.variant());
        (void)rarityName(item.quality);
        (void)makeStockSystemItem(item.kind, hullClass, item.params[0] - 100);
        (void)makeSystemItem(item.kind, item.variant(), item.tier(),
                             {item.params[0], 300, -5, 0, 1, 2, 3, 4});
        (void)forgeStockItem(static_cast<int>(rng() % 40) - 10);
        (void)hullShape(hullClass);
        (void)entityShape(static_cast<int>(rng() % 300) - 50);
        (void)buildHullPolygon(static_cast<int>(rng() % 10) - 2, static_cast<int>(rng() % 30) - 5,
                               0.3f, rng() % 2, rng() % 2, rng() % 2, static_cast<int>(rng()));
        HullDescriptor d;
        d.flags = item.flags;
        d.variant = item.params[0];
        d.entityType = item.params[1];
        d.sizeClass = item.params[2];
        d.hullClass = item.params[3];
        // Subtracting after the conversion to float lets the shield value go below zero, as when
        // params[4] is 40 and the result is -60.
        d.shieldValue = static_cast<float>(item.params[4]) - 100.0f;
        (void)entityHullPolygon(d);
    }
}

TEST(BadInput, ShipRulesAnswerForAnyRecord) {
    std::mt19937 rng(7);
    for (int n = 0; n < 3000; ++n) {
        ShipRecord ship = randomShip(rng);
        EXPECT_FALSE(ship.isValid());  // random floats and reserved bytes never all pass
        (void)ship.isFitValid();
        (void)ship.totalMass();
        (void)ship.cargoUnitsUsed();
        (void)ship.freeCargoCapacity();
        (void)ship.maxTargetLocks();
        (void)ship.targetAcquisitionTime();
        (void)cargoHash(ship);
        (void)computeShipStatSheet(ship, static_cast<uint32_t>(rng()));
        // The calls below change the ship, so the copy is renewed before each group. Otherwise a
        // later rule would see a record already altered by an earlier one.
        ShipRecord copy = ship;
        (void)copy.forgeOfferRefusal(static_cast<int>(rng() % 22) - 2,
                                     static_cast<int>(rng() % 8) - 1);
        copy = ship;
        (void)setAmmoStockTarget(copy, static_cast<int>(rng() % 3), rng() % 60000, rng() % 2000);
        copy = ship;
        (void)addAmmoToCargo(copy, rng() % 2 ? 41 : 47, rng() % 100000, rng() % 2000);
        copy = ship;
        (void)addItemToCargoStacks(copy.cargo, copy.cargoCount, randomItem(rng));
        copy = ship;
        copy.removeCargoStack(static_cast<int>(rng() % 300));
        // These last two share one copy, so the starter fit also runs on a ship whose power
        // priority has just been advanced.
        copy = ship;
        advancePowerPriority(copy, 0.25f);
        applyForgeStarterFit(copy, static_cast<int>(rng() % 6));
    }
}

TEST(BadInput, PilotStorageDecodesAndRejects) {
    std::mt19937 rng(99);
    std::vector<uint8_t> bytes(kPilotStorageSize);
    for (int n = 0; n < 20; ++n) {
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(rng());
        PilotStorage storage;
        ByteReader in(bytes);
        // ASSERT ends the test here on failure, since the checks below would otherwise run on a
        // storage that was not filled.
        ASSERT_TRUE(readPilotStorage(in, storage));
        EXPECT_FALSE(storage.isValid());
        (void)saleCandidateHash(storage, static_cast<int32_t>(rng()), nullptr);
        (void)vaultExpansionPrice(storage);
        (void)hangarHasFreeBay(storage);
        // The second entry names target 3 with its learned flag at 0, which is what a lookup for
        // class 4 compares with, as targets are one below the class. The first has a random target
        // and seldom matches.
        const std::array<KnowledgeEntry, 2> knowledge = {
            {{1, static_cast<uint32_t>(rng()), 1}, {1, 3, 0}}};
        // Classes from -2 to 24 run past both ends of the real range, 1 to 21.
        for (int c = -2; c < 25; ++c) {
            (void)isShipBlueprintLearned(storage, knowledge, c);
            (void)canBuildShipClassHere(storage, knowledge, static_cast<int32_t>(rng()), c);
        }
    }
}

}  // namespace
}  // namespace halcyra

namespace halcyra {
namespace {

// A run-time offset that reaches past the record (a row index the server sent) reads 0, never
// the bytes after the record.
TEST(BadInput, RunTimeOffsetsOutsideTheRecordReadZero) {
    const std::array<uint8_t, 10> bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::span<const uint8_t> b(bytes);
    // The loads are little-endian: the byte at the offset is the lowest. The reads at 8 and 2 end
    // exactly at byte 10 and must still succeed.
    EXPECT_EQ(loadU32At(b, 0), 0x04030201u);
    EXPECT_EQ(loadU16At(b, 8), 0x0a09u);
    EXPECT_EQ(loadU64At(b, 2), 0x0a09080706050403ull);
    struct Case {
        size_t at;
    };
    // Offset 7 leaves three bytes, and a partly covered read gives 0 rather than those bytes.
    // SIZE_MAX - 2 plus 4 wraps round to 1, so a check written as offset plus size against the
    // length would wrongly accept it.
    for (const Case c : {Case{7}, Case{10}, Case{11}, Case{SIZE_MAX - 2}}) {
        EXPECT_EQ(loadU32At(b, c.at), 0u) << c.at;
        EXPECT_EQ(loadU64At(b, c.at), 0u) << c.at;
    }
    EXPECT_EQ(loadU8At(b, 10), 0u);
    EXPECT_EQ(loadU8At(b, 9), 10u);
}

}  // namespace
}  // namespace halcyra
