/*
 * Pins the rules that turn a kind, variant, tier and seed into an item record, and those that
 * grade, colour, name and recycle the result. Records come from rollShipSystemItem with an
 * explicit seed, or from makeStockSystemItem with a ship class and level, and are then judged by
 * isValid, sameAs and their raw bytes. Exact figures are spelled out because the same seed has to
 * give the same item again.
 */
#include "rules/item_rolls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/item_stats.h"

namespace halcyra {
namespace {

// A parameter of 0 means no roll, so paramQuality reads the quality byte on its 35 to 100 scale; a
// non-zero parameter wins and is read on a 1 to 100 scale. Both scales clamp at the top: quality
// 200 and parameter 255 still give 1.
TEST(ItemRolls, ParamQualityFallsBackToQualityByte) {
    ItemRecord item;
    item.kind = 32;
    item.present = 1;
    item.quality = 35;
    EXPECT_EQ(item.paramQuality(0), 0.0f);
    item.quality = 100;
    EXPECT_EQ(item.paramQuality(0), 1.0f);
    item.quality = 200;
    EXPECT_EQ(item.paramQuality(0), 1.0f);
    item.params[0] = 1;
    EXPECT_EQ(item.paramQuality(0), 0.0f);
    item.params[0] = 100;
    EXPECT_EQ(item.paramQuality(0), 1.0f);
    item.params[0] = 255;
    EXPECT_EQ(item.paramQuality(0), 1.0f);
}

// Cases sit on both sides of an edge where a slip by one would show, such as 41 and 42, 48 and 49,
// 82 and 83, 97 and 98.
TEST(ItemRolls, RarityTiers) {
    struct Case {
        int quality;
        std::string_view name;
    };
    const std::vector<Case> cases = {
        {0, "MEDIOCRE"}, {41, "MEDIOCRE"}, {42, "SERVICEABLE"},  {48, "SERVICEABLE"},
        {49, "TUNED"},   {63, "SUPERIOR"}, {82, "EXALTED"},      {83, "LEGENDARY"},
        {93, "RELIC"},   {97, "MYTHIC"},   {98, "TRANSCENDENT"}, {255, "TRANSCENDENT"}};
    for (const Case& c : cases)
        EXPECT_EQ(rarityName(c.quality), c.name) << c.quality;
    EXPECT_EQ(rarityColour(98), (Rgba{1, 0.25f, 0.2f, 1}));
    EXPECT_EQ(rarityColour(10), (Rgba{0.48f, 0.5f, 0.53f, 1}));
}

TEST(ItemRolls, TierAndRollNames) {
    EXPECT_EQ(systemTierName(0), "MICRO");
    EXPECT_EQ(systemTierName(1), "FRIGATE");
    EXPECT_EQ(systemTierName(5), "DREADNOUGHT");
    EXPECT_EQ(systemTierName(6), "MASSIVE");
    EXPECT_EQ(systemTierName(9), "TITAN");
    EXPECT_EQ(shipSystemRollName(32, 2), "Turn rate");
    // An empty string means the kind has no named roll at that index: index 2 is named for kinds
    // 32 and 37 but not for 34.
    EXPECT_EQ(shipSystemRollName(34, 2), "");
    EXPECT_EQ(shipSystemRollName(37, 2), "Target locks");
    EXPECT_EQ(shipSystemRollName(40, 0), "");
    EXPECT_EQ(shipSystemRollName(40, 5), "Compactness");
    EXPECT_EQ(shipSystemRollName(33, 7), "");
    EXPECT_EQ(fitCategoryColour(4), (Rgba{0.62f, 0.72f, 0.77f, 1}));
    EXPECT_EQ(fitCategoryColour(5), (Rgba{0.98f, 0.32f, 0.29f, 1}));
}

TEST(ItemRolls, EachKindTakesItsCapacityCategorysColour) {
    struct Case {
        int kind;
        int category;
    };
    // A weapon (16, a pulse cannon) and the MINING LASERS share the weapons' colour; a module
    // that is neither a ship system nor a hardpoint item takes the modules' colour.
    const Case cases[] = {{33, 0}, {34, 1}, {35, 1}, {32, 2}, {37, 4},
                          {36, 6}, {16, 5}, {29, 5}, {2, 3},  {60, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(kindCategoryColour(c.kind), fitCategoryColour(c.category)) << c.kind;
}

// An xorshift generator started at 0 yields 0 forever, so seed 0 has to be replaced; it counts as
// 1.
TEST(ItemRolls, SeedZeroRollsLikeSeedOne) {
    for (int k = 32; k <= 37; ++k)
        EXPECT_TRUE(rollShipSystemItem(k, 0, 2, 0).sameAs(rollShipSystemItem(k, 0, 2, 1)));
}

TEST(ItemRolls, KnownRollIsStable) {
    // Seed 1: the xorshift draws are 270369, 67634689, 2647435461, ... (x mod 66 + 35).
    const ItemRecord r = rollShipSystemItem(36, 0, 1, 1);
    // The remainder is 0 to 65, so a draw lands in 35 to 100. Here the remainders are 33, 1 and
    // 33, giving 68, 36 and 68.
    EXPECT_EQ(r.params[0], 270369u % 66 + 35);
    EXPECT_EQ(r.params[1], 67634689u % 66 + 35);
    EXPECT_EQ(r.params[2], 2647435461u % 66 + 35);
    EXPECT_EQ(r.params[3], 0);  // inactive, although drawn
    // The shift binds tighter than the or: 0x80 marks a rolled record, tier 1 sits at bit 2 and
    // bit 0 is the extended mark, 0x85 together.
    EXPECT_EQ(r.flags, 0x80 | 1 << 2 | 1);
    EXPECT_TRUE(r.isValid(true));
}

TEST(ItemRolls, RollRanges) {
    int lowPropulsion = 0;
    for (uint32_t seed = 1; seed < 400; ++seed) {
        for (int k = 32; k <= 37; ++k) {
            const ItemRecord r = rollShipSystemItem(k, 0, 1, seed * 2654435761u);
            for (int i = 0; i < 8; ++i) {
                const uint8_t p = r.params[static_cast<size_t>(i)];
                if (p == 0) continue;
                if (k != 32) {
                    EXPECT_GE(p, 35);
                }
                if (k == 32 && p < 35) ++lowPropulsion;
            }
        }
    }
    // Drives are exempt from the floor of 35. This count proves the exemption is real, since a
    // drive parameter from 1 to 34 has to turn up.
    EXPECT_GT(lowPropulsion, 0);
}

// One argument is out of range in each call: variant 5 for kind 32, variant 2 for kind 33, tier 8,
// and kind 38, which cannot be rolled. A refusal comes back as an empty record, so callers have to
// look at present.
TEST(ItemRolls, RefusedRollsAreEmpty) {
    for (const ItemRecord& r : {rollShipSystemItem(32, 5, 1, 7), rollShipSystemItem(33, 2, 1, 7),
                                rollShipSystemItem(34, 0, 8, 7), rollShipSystemItem(38, 0, 1, 7)}) {
        EXPECT_EQ(r.kind, 255);
        EXPECT_EQ(r.present, 0);
    }
}

// Tiers up to 5 always fit a byte of capacity units; the largest drives of tiers 6 and 7
// can exceed 255 units and are then refused by validity like any other inconsistent record.
TEST(ItemRolls, RolledRecordsAreValid) {
    for (int k = 32; k <= 37; ++k)
        for (int v = 0; v < systemVariantCount(k); ++v)
            for (int tier = 0; tier <= 5; ++tier)
                for (uint32_t seed = 1; seed < 60; ++seed)
                    EXPECT_TRUE(rollShipSystemItem(k, v, tier, seed * 40503u).isValid(true))
                        << k << " " << v << " " << tier << " " << seed;
}

TEST(ItemRolls, StockItemsAreValidForEveryClass) {
    for (int c = 1; c <= 21; ++c) {
        for (int k = 32; k <= 39; ++k) {
            const ItemRecord item = makeStockSystemItem(k, c, 1);
            EXPECT_TRUE(item.isValid(true)) << c << " kind " << k;
        }
        const auto bays = makeStockShipSystems(c);
        // Bay i holds kind 32 + i; code that takes bay 2 for the reactor or bay 5 for the sensors
        // depends on this order.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(bays[static_cast<size_t>(i)].kind, 32 + i);
        EXPECT_EQ(bays[6].present, 0);
    }
    EXPECT_EQ(makeStockSystemItem(32, 0, 1).present, 0);
    EXPECT_EQ(makeStockSystemItem(32, 22, 1).present, 0);
}

TEST(ItemRolls, StockItemRules) {
    // Levels outside the range are pulled in for nanite repair: params[1] holds 1 for level 0 and
    // 3 for level 9.
    const ItemRecord nanite0 = makeStockSystemItem(39, 4, 0);
    EXPECT_EQ(nanite0.params[1], 1);
    EXPECT_EQ(nanite0.quality, 35);
    EXPECT_EQ(nanite0.size, 4);
    EXPECT_EQ(nanite0.reactorLoad, 35);
    const ItemRecord nanite9 = makeStockSystemItem(39, 4, 9);
    EXPECT_EQ(nanite9.params[1], 3);
    EXPECT_EQ(nanite9.quality, 95);
    EXPECT_EQ(makeStockSystemItem(33, 1, 5).params[0], 100);
    EXPECT_EQ(makeStockSystemItem(33, 1, 1).params[0], 50);
    EXPECT_TRUE(makeStockSystemItem(38, 3, 1).sameAs(makeStockSystemItem(33, 3, 1)));
    EXPECT_EQ(makeStockSystemItem(33, 1, 1).variant(), 1);   // Bulwark plating
    EXPECT_EQ(makeStockSystemItem(32, 10, 1).variant(), 1);  // Slipstream on a gunship
    EXPECT_EQ(makeStockSystemItem(32, 14, 1).variant(), 0);
    EXPECT_EQ(makeStockSystemItem(37, 19, 1).tier(), 1);
    // VIPER values equal their references: tier 1 everywhere.
    for (int k = 32; k <= 36; ++k)
        EXPECT_EQ(makeStockSystemItem(k, 1, 1).tier(), 1);
    // DEADBAND SALVO: plating 480 / 78 is nearest 8, shields 650 / 72 nearest 8.
    EXPECT_EQ(makeStockSystemItem(33, 19, 1).tier(), 5);
    // 650 / 72 is about 9.03, so the reference 8 is reached from above here, while plating at
    // about 6.15 reaches it from below.
    EXPECT_EQ(makeStockSystemItem(36, 19, 1).tier(), 5);
    EXPECT_EQ(makeStockSystemItem(33, 1, 1).flags & 1, 0);
    EXPECT_EQ(makeStockSystemItem(34, 1, 1).flags & 1, 1);
}

TEST(ItemRolls, RecycleYield) {
    // A stock VIPER reactor: average quality 50, tier 1: x = (0.6 + 0.7) x 1 = 1.3.
    const ResourceAmounts y = recycleYield(makeStockSystemItem(34, 1, 1));
    EXPECT_EQ(y.amounts, (std::array<uint32_t, 4>{78, 11, 3, 4}));
}

// The seed moves by 997 between kinds 32 and 33, by 7919 for a step of the second argument and by
// 104729 for a step of the third.
TEST(ItemRolls, StockSeed) {
    EXPECT_EQ(stockRollSeed(33, 0, 0), 2708650550u);
    EXPECT_EQ(stockRollSeed(32, 0, 0), 2708649553u);
    EXPECT_EQ(stockRollSeed(33, 1, 7), 2708650550u + 7919u + 7u * 104729u);
}

// Cycles through three names to refuse and one good one, so an index that the roll accepts must
// leave remainder 3.
std::string nameOf(uint16_t index) {
    switch (index % 4) {
        case 0:
            return "IRON IRON";  // repeated word
        case 1:
            return "A VERY LONG NAME FOR A SHIP";  // 27 characters
        case 2:
            return "IRON-IRON";
        default:
            return "IRON WAKE";
    }
}

TEST(ItemRolls, ShipNameIndexSkipsRepeatsAndLongNames) {
    std::mt19937 generator(12345);
    for (int i = 0; i < 200; ++i) {
        const uint16_t index = rollShipNameIndex(generator, nameOf);
        EXPECT_GE(index, 768);
        EXPECT_LE(index, 12406);
        EXPECT_EQ(index % 4, 3);
    }
}

}  // namespace
}  // namespace halcyra

namespace halcyra {
namespace {

TEST(ItemRolls, ModuleRowPulse) {
    // sin(0) = 0: k = 0.5 x 0.35 + 0.65 = 0.825.
    const Rgba idle = moduleRowPulseColour(false, 0.0);
    EXPECT_FLOAT_EQ(idle.r, 0.78f * 0.825f);
    EXPECT_EQ(idle.a, 1);
    // The wave scales the colour by (sin + 1) / 2 x 0.35 + 0.65. At its peak that is 1, so the
    // engaged colour's own channels show undimmed.
    const Rgba engaged = moduleRowPulseColour(true, 3.14159265358979 / 12.0);  // sin = 1
    EXPECT_FLOAT_EQ(engaged.r, 1.0f);
    EXPECT_FLOAT_EQ(engaged.g, 0.17f);
    int abilities = 0;
    for (int k = 0; k < 256; ++k)
        abilities += isAbilityModuleKind(k);
    EXPECT_EQ(abilities, 15);
    EXPECT_FALSE(isAbilityModuleKind(4));
}

}  // namespace
}  // namespace halcyra
