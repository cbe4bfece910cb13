// What the faction forges stock and charge, what hulls cost, and what NPC shops pay or refuse,
// against the values the server computes.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string_view>

#include "rules/fitting_rules.h"
#include "rules/item_rolls.h"
#include "rules/item_stats.h"
#include "test_ships.h"

namespace halcyra {
namespace {

using testing::ammoStack;
using testing::knowledgeItem;
using testing::moduleItem;

// Prices worked out in single precision from each slot's rolled quality; slots 4 and 14 are a
// unit lower in double precision.
TEST(ForgeStock, HullPlatingSlotsRollTheServersItemAtItsPrice) {
    struct Case {
        int slot;
        uint8_t quality;
        uint32_t price;
    };
    const Case cases[] = {
        {2, 67, 1880},   {3, 66, 3730},   {4, 77, 6091},   {5, 64, 9175},
        {6, 63, 14560},  {7, 70, 30800},  {8, 73, 47280},  {9, 62, 57760},
        {10, 67, 1880},  {11, 70, 3850},  {12, 72, 5865},  {13, 71, 9700},
        {14, 54, 13481}, {15, 58, 27920}, {16, 53, 40080}, {17, 64, 58720},
    };
    for (const Case& c : cases) {
        // Slots 2 to 9 hold variant 0 and slots 10 to 17 hold variant 1, and each run counts
        // through tiers 0 to 7. Slot 14, for example, is variant 1, tier 4.
        const int variant = c.slot >= 10 ? 1 : 0;
        const int tier = c.slot - (variant == 0 ? 2 : 10);
        // The seed depends on variant and tier alone, so a slot rolls the same item on each call.
        // Slot 14 adds 7919 + 4 * 104729 = 426835 to the constant.
        const uint32_t seed = 7919u * variant + 104729u * tier + 0xA172BA36u;
        const ForgeStockOffer offer = forgeStockItem(c.slot);
        EXPECT_EQ(offer.item, rollShipSystemItem(33, variant, tier, seed)) << c.slot;
        EXPECT_EQ(offer.item.quality, c.quality) << c.slot;
        EXPECT_EQ(offer.price, c.price) << c.slot;
        EXPECT_EQ(offer.rolled, 1) << c.slot;
    }
}

// Slots 0, 1 and 18 carry set items instead of rolls, so `rolled` stays 0. Slot numbers outside
// the stock, a negative one included, give an empty record at price 0.
TEST(ForgeStock, FixedSlotsAndEmptySlots) {
    struct Case {
        int slot;
        ItemRecord item;
        uint32_t price;
    };
    ItemRecord tuning = knowledgeItem(53, 1, 11869);
    const Case cases[] = {
        {0, ammoStack(41, 1000), 50}, {1, ammoStack(47, 200), 180}, {18, tuning, 1},
        {19, ItemRecord{}, 0},        {255, ItemRecord{}, 0},       {-1, ItemRecord{}, 0},
    };
    for (const Case& c : cases) {
        const ForgeStockOffer offer = forgeStockItem(c.slot);
        // Comparing the encoded bytes covers the whole stored record, so a stray parameter or flag
        // in an empty slot fails as well.
        EXPECT_EQ(encodeItemRecord(offer.item), encodeItemRecord(c.item)) << c.slot;
        EXPECT_EQ(offer.price, c.price) << c.slot;
        EXPECT_EQ(offer.rolled, 0) << c.slot;
    }
}

TEST(ShipyardPrices, EveryHullClassHasItsBasePrice) {
    // The index is the class number itself, so class 0 has its own entry, equal to that of class
    // 1.
    const std::array<uint32_t, 22> expected = {
        1200,  1200,  1200,  1200,  1200,  1650,  2100,  2550,  3000, 10000, 12500,
        15000, 17500, 20000, 12000, 16000, 22000, 30000, 42000, 7950, 8400,  8850,
    };
    for (int c = 0; c < static_cast<int>(expected.size()); ++c)
        EXPECT_EQ(shipClassBasePrice(c), expected[static_cast<size_t>(c)]) << c;
    // Outside the catalogue a class reads row 1.
    for (int c : {22, 255, -3})
        EXPECT_EQ(shipClassBasePrice(c), 1200u) << c;
}

// A valid tier-1 ship-system record with its parameters set; without `extended` the
// extended-stats bit is clear and the bytes that depend on it follow.
ItemRecord systemItem(int kind, int variant, const std::array<int, 8>& values,
                      bool extended = true) {
    ItemRecord item = makeSystemItem(kind, variant, 1, values);
    if (extended) return item;
    // Clearing bit 0 changes which parameters are active, so it has to happen before the loop asks
    // isParamActive. An inactive parameter must be 0 or the record is invalid.
    item.flags &= 0xFE;
    for (int i = 0; i < 8; ++i)
        item.params[static_cast<size_t>(i)] =
            item.isParamActive(i) ? static_cast<uint8_t>(values[static_cast<size_t>(i)]) : 0;
    // Size, load and quality are derived from the parameters, and a valid record must agree with
    // them, so they are worked out only once the parameters are final. The load is rounded up
    // before it is narrowed to an integer.
    const ItemStats stats = computeItemStats(item, 0);
    item.size = static_cast<uint8_t>(stats.capacityUnits);
    item.reactorLoad = static_cast<uint16_t>(std::ceil(stats.reactorLoad));
    item.quality = item.averageQuality();
    return item;
}

// A negative index leaves all eight values at 50, the rolls of a stock-fresh item, and `value` is
// then ignored.
std::array<int, 8> fiftyExcept(int index, int value) {
    std::array<int, 8> v;
    v.fill(50);
    if (index >= 0) v[static_cast<size_t>(index)] = value;
    return v;
}

// The refusals in the order they are tested: each case would also meet a later rule, so a rule
// tested out of order shows as the later text.
TEST(NpcShop, RefusalsComeInTheirOrder) {
    constexpr std::string_view kUnavailable = "ITEM UNAVAILABLE";
    constexpr std::string_view kKnowledge = "NPC SHOPS DO NOT BUY BLUEPRINTS OR TUNINGS";
    constexpr std::string_view kAmmo = "AMMUNITION IS NOT PURCHASED BY NPC SHOPS";
    constexpr std::string_view kFactory = "FACTORY OR BOUND EQUIPMENT IS NOT PURCHASED";
    constexpr std::string_view kPlating = "THIS ITEM IS NOT CARGO EQUIPMENT";
    struct Case {
        const char* name;
        ItemRecord item;
        std::string_view refusal;
    };
    // The other fields stay those of a normal module, so the present byte alone makes this record
    // unavailable.
    ItemRecord notPresent = moduleItem(2, 80);
    notPresent.present = 0;
    // One round more than the 1000 that a stack of kind 41 may hold.
    ItemRecord badAmmo = ammoStack(41, 1001);
    ItemRecord boundWeapon = testing::weaponItem(16, 60);
    boundWeapon.flags = 1;
    // Quality 35 is part of what marks the starter item: the last case below differs only in
    // having quality 36, and the shop buys it.
    ItemRecord starterEmp = moduleItem(46, 35, 8);
    ItemRecord usedEmp = starterEmp;
    usedEmp.params[7] = 1;
    // Stock-fresh plating meets the factory rule before the plating rule, so it takes a roll other
    // than 50 to reach the plating text. For the plain sensor array the zeros in inactive
    // parameters do not count as rolls, so it still passes for factory stock.
    const Case cases[] = {
        {"empty record", ItemRecord{}, kUnavailable},
        {"not present", notPresent, kUnavailable},
        {"invalid ammunition", badAmmo, kUnavailable},
        {"blueprint", knowledgeItem(52, 1, 3), kKnowledge},
        {"tuning", knowledgeItem(53, 4, 11869), kKnowledge},
        {"slugs", ammoStack(41, 10), kAmmo},
        {"empty missile stack", ammoStack(47, 0), kAmmo},
        {"missile accelerator", moduleItem(51, 100, 0), kFactory},
        {"stock-fresh shield generator", systemItem(36, 0, fiftyExcept(-1, 0)), kFactory},
        {"shield generator with one roll off 50", systemItem(36, 0, fiftyExcept(4, 51)), ""},
        {"rolled hull plating", systemItem(33, 0, fiftyExcept(0, 51)), kPlating},
        {"stock-fresh hull plating", systemItem(33, 0, fiftyExcept(-1, 0)), kFactory},
        {"plain sensor array skips its range rolls", systemItem(37, 0, fiftyExcept(-1, 0), false),
         kFactory},
        {"plain drive counts its third roll", systemItem(32, 0, fiftyExcept(2, 51), false), ""},
        {"bound weapon", boundWeapon, kFactory},
        {"starter EMP I", starterEmp, kFactory},
        // An EMP I holds no rolls: one with a parameter set is no valid record at all.
        {"EMP I with a roll", usedEmp, kUnavailable},
        {"EMP I of another quality", moduleItem(46, 36, 8), ""},
    };
    for (const Case& c : cases) {
        // A record meant to get past the first rule must be valid, or the case would be testing
        // the wrong refusal. The ASSERT ends the test at once if it is not.
        if (c.refusal != kUnavailable) {
            ASSERT_TRUE(c.item.isValid(true)) << c.name;
        }
        EXPECT_EQ(saleRefusal(c.item), c.refusal) << c.name;
        // Price and refusal have to agree: the price is 0 exactly when there is a refusal text.
        EXPECT_EQ(npcBuybackPrice(c.item) == 0, !c.refusal.empty()) << c.name;
    }
}

// The price is a value set by quality times the square root of the size, rounded once at the end.
// Size 4 at quality 100 gives 2 * 37.5 = 75, where rounding 37.5 first would give 76.
TEST(NpcShop, BuybackPriceRoundsHalvesAwayFromZero) {
    struct Case {
        const char* name;
        ItemRecord item;
        uint8_t size;
        uint8_t quality;
        uint32_t price;
    };
    // Parameters all at 100 or all at 1 give the two ends of the quality range, worth 37.5 and
    // 12.75 before the size factor.
    std::array<int, 8> best;
    best.fill(100);
    std::array<int, 8> worst;
    worst.fill(1);
    ItemRecord bigModule = moduleItem(2, 100);
    bigModule.size = 3;
    const Case cases[] = {
        {"37.5", moduleItem(2, 100), 1, 100, 38},
        {"2 x 37.5", makeSystemItem(32, 4, 0, best), 4, 100, 75},
        {"2 x 12.75", makeSystemItem(34, 0, 0, worst), 4, 1, 26},
        {"1.732 x 12.75", makeSystemItem(32, 4, 0, worst), 3, 1, 22},
        {"1.732 x 37.5", bigModule, 3, 100, 65},
        {"1.414 x 37.5", makeSystemItem(35, 2, 0, best), 2, 100, 53},
    };
    for (const Case& c : cases) {
        // The price follows from size and quality, so these are asserted first; a change in how
        // the items are built then stops here instead of showing as a wrong price.
        ASSERT_EQ(c.item.size, c.size) << c.name;
        ASSERT_EQ(c.item.quality, c.quality) << c.name;
        EXPECT_EQ(npcBuybackPrice(c.item), c.price) << c.name;
    }
}

}  // namespace
}  // namespace halcyra
