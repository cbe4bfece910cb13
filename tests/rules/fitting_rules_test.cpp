/*
 * Checks which item kinds go in which slot of a hull class, and what the forges, the shipyard and
 * the NPC shops offer, charge and refuse. Slot rules depend on three things together: the class,
 * the position of the slot and the kind. Refusals come back as text, and an empty string means
 * yes; for a forge offer it also means that the ship has already been changed. Tests that expect a
 * refusal often compare the encoded ship before and after.
 */
#include "rules/fitting_rules.h"
#include "rules/number_format.h"

#include <gtest/gtest.h>

#include <vector>

#include "rules/cargo_rules.h"
#include "rules/item_stats.h"
#include "test_ships.h"

namespace halcyra {
namespace {

using testing::ammoStack;
using testing::moduleItem;
using testing::validShip;
using testing::weaponItem;

TEST(SlotRules, DeadbandAcceleratorSlot) {
    EXPECT_TRUE(slotAcceptsItemKind(19, 16, 51));
    EXPECT_FALSE(slotAcceptsItemKind(19, 15, 51));
    EXPECT_FALSE(slotAcceptsItemKind(1, 16, 51));
    // The reserved bay is closed to each other kind a byte can hold, so slot 16 of class 19 is
    // either empty or holds the accelerator.
    for (int k = 0; k < 256; ++k) {
        if (k != 51) {
            EXPECT_FALSE(slotAcceptsItemKind(19, 16, k)) << k;
        }
    }
    EXPECT_TRUE(classCanFitKind(19, 51));
    EXPECT_FALSE(classCanFitKind(18, 51));
}

// A hardpoint's mask says which mount bits it takes, and a weapon fits if its own bit is in the
// mask. Kind 29 has bit 8, so class 9 refuses it where the mask is 3 and takes it on the last
// hardpoint, where the mask is 11. The 0 that ends a list is the index one past the last
// hardpoint, or any index for a class outside 1 to 21.
TEST(SlotRules, HardpointMasks) {
    struct Case {
        int hullClass;
        std::vector<uint8_t> masks;
    };
    const std::vector<Case> cases = {
        {1, {15, 15, 15, 0}},
        {9, {3, 3, 3, 11, 0}},
        {12, {3, 3, 3, 3, 11, 0}},
        {14, {8, 8, 15, 0}},
        {19, {4, 4, 4, 4, 12, 0}},
        {21, {15, 15, 0}},
        {0, {0}},
        {22, {0}},
    };
    for (const Case& c : cases)
        for (size_t h = 0; h < c.masks.size(); ++h)
            EXPECT_EQ(hardpointTypeMask(c.hullClass, static_cast<int>(h)), c.masks[h])
                << c.hullClass << " " << h;
    EXPECT_EQ(hardpointTypeMask(1, -1), 0);
    EXPECT_EQ(weaponMountTypeBits(18), 1);
    EXPECT_EQ(weaponMountTypeBits(45), 2);
    EXPECT_EQ(weaponMountTypeBits(25), 4);
    EXPECT_EQ(weaponMountTypeBits(29), 8);
    // A weapon without a mount bit gets 0, which no mask can match.
    EXPECT_EQ(weaponMountTypeBits(26), 0);
}

TEST(SlotRules, WhatFitsWhere) {
    for (int n = 0; n < 4; ++n)
        EXPECT_TRUE(slotAcceptsItemKind(9, n, 40)) << n;
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(slotAcceptsItemKind(9, n, 29)) << n;
    EXPECT_TRUE(slotAcceptsItemKind(9, 3, 29));
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(slotAcceptsItemKind(14, n, 29)) << n;
    EXPECT_FALSE(classCanFitKind(10, 17));  // no gunship hardpoint takes a missile rack
    // The loop starts below the first slot and runs past the last, so indexes outside the ship are
    // covered too. On class 9 a module is taken by slots 4 to 8, the bays between the four
    // hardpoints and the end of its nine slots.
    for (int n = -1; n < 23; ++n) {
        for (int k = 32; k <= 37; ++k)
            EXPECT_FALSE(slotAcceptsItemKind(5, n, k));
        EXPECT_EQ(slotAcceptsItemKind(9, n, 8), n >= 4 && n < 9) << n;
    }
    EXPECT_FALSE(slotAcceptsItemKind(1, 8, 2));  // past the VIPER's eight slots
    EXPECT_FALSE(slotAcceptsItemKind(0, 5, 2));
    // Ammunition, knowledge items and unknown kinds fit no slot of the class, whatever the
    // position.
    for (int k : {41, 47, 52, 53, 54, 255, -1})
        EXPECT_FALSE(classCanFitKind(1, k)) << k;
    EXPECT_TRUE(classCanFitKind(1, 39));
}

TEST(SlotRules, AcceptanceByClassSlotAndKind) {
    struct Case {
        const char* name;
        int hullClass;
        int slot;
        int kind;
        bool accepted;
    };
    // Class 11: 10 slots, hardpoints 0-3. Class 14: 11 slots, hardpoints 0-2. Class 19: 17
    // slots, hardpoints 0-4. Class 1: 8 slots, hardpoints 0-2.
    const Case cases[] = {
        {"gunship pulse cannon on a hardpoint", 11, 0, 16, true},
        {"gunship railgun on its last hardpoint", 11, 3, 40, true},
        {"gunship missile rack on a hardpoint", 11, 0, 17, false},
        {"gunship missile rack in a free bay", 11, 5, 17, false},
        {"gunship MINING LASERS before the last hardpoint", 11, 2, 29, false},
        {"gunship MINING LASERS on the last hardpoint", 11, 3, 29, true},
        {"gunship MINING LASERS in a bay", 11, 4, 29, false},
        {"gunship module on a hardpoint", 11, 0, 2, false},
        {"gunship module in a bay", 11, 9, 2, true},
        {"gunship module one past the slots", 11, 10, 2, false},
        {"mining MINING LASERS on the first hardpoint", 14, 0, 29, true},
        {"mining pulse cannon before the last hardpoint", 14, 1, 16, false},
        {"mining pulse cannon on the last hardpoint", 14, 2, 16, true},
        {"mining missile hive on the last hardpoint", 14, 2, 22, true},
        {"mining railgun before the last hardpoint", 14, 1, 45, false},
        {"class 19 torpedo launcher on a hardpoint", 19, 0, 23, true},
        {"class 19 pulse cannon on its last hardpoint", 19, 4, 16, false},
        {"class 19 MINING LASERS on its last hardpoint", 19, 4, 29, true},
        {"class 19 MINING LASERS before it", 19, 3, 29, false},
        {"class 19 module in the reserved bay", 19, 16, 2, false},
        {"class 19 module in the bay before it", 19, 15, 2, true},
        {"class 19 accelerator in the reserved bay", 19, 16, 51, true},
        {"class 19 accelerator in another bay", 19, 15, 51, false},
        {"any weapon on a general hull's hardpoint", 1, 2, 17, true},
        {"a weapon in a general hull's bay", 1, 3, 17, false},
        {"NANITE REPAIR in a bay", 1, 3, 39, true},
        {"a ship system in a bay", 1, 3, 32, false},
        {"ammunition in a bay", 1, 3, 41, false},
        {"a universal blueprint in a bay", 1, 3, 54, false},
        {"an unknown kind", 1, 3, 200, false},
        {"an empty record's kind", 1, 3, 255, false},
        {"a negative kind", 1, 3, -1, false},
        {"a negative slot", 1, -1, 2, false},
        {"class 0", 0, 3, 2, false},
        {"class 22", 22, 3, 2, false},
        {"the accelerator on class 0's slot 16", 0, 16, 51, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slotAcceptsItemKind(c.hullClass, c.slot, c.kind), c.accepted) << c.name;

    // A class can fit a kind as soon as one of its slots accepts it. Class 14 takes kind 17
    // through its last hardpoint alone, while class 19 has no hardpoint for kind 16.
    struct ClassCase {
        int hullClass;
        int kind;
        bool fits;
    };
    const ClassCase classes[] = {
        {11, 29, true}, {11, 2, true}, {19, 16, false}, {19, 29, true},  {14, 17, true},
        {21, 40, true}, {0, 2, false}, {22, 2, false},  {22, 51, false}, {1, 38, true},
    };
    for (const ClassCase& c : classes)
        EXPECT_EQ(classCanFitKind(c.hullClass, c.kind), c.fits) << c.hullClass << " " << c.kind;
}

TEST(SlotRules, Labels) {
    EXPECT_EQ(slotLabel(1, 0), "HARDPOINT 1");
    // Numbering runs on through the whole ship and does not restart at the bays: slot 3 is the
    // first bay of class 1 and is called 4.
    EXPECT_EQ(slotLabel(1, 3), "SYSTEM BAY 4");
    EXPECT_EQ(slotLabel(19, 4), "HARDPOINT 5");
}

TEST(ForgeStock, HullClassesAndVariants) {
    // These classes are stocked nowhere, neither at the forges nor at zone numbers outside them.
    for (int zone = -1; zone < 12; ++zone)
        for (uint32_t c : {0u, 1u, 2u, 3u, 19u, 20u, 21u, 255u})
            EXPECT_FALSE(forgeStocksHullClass(zone, c));
    EXPECT_TRUE(forgeStocksHullClass(9, 4));
    EXPECT_TRUE(forgeStocksHullClass(9, 13));
    EXPECT_TRUE(forgeStocksHullClass(-7, 13));
    EXPECT_TRUE(forgeStocksHullClass(3, 15));
    EXPECT_FALSE(forgeStocksHullClass(3, 14));
    for (uint32_t zone = 0; zone < 10; ++zone) {
        // Variant 4 of kind 32 is sold in zones 4 and 5 alone, whereas the three variants of kind
        // 37 are sold in each zone tested.
        EXPECT_EQ(forgeStocksSystemVariant(zone, 32, 4), zone == 4 || zone == 5) << zone;
        for (int v = 0; v < 3; ++v)
            EXPECT_TRUE(forgeStocksSystemVariant(zone, 37, v));
        EXPECT_FALSE(forgeStocksSystemVariant(zone, 39, 0));
    }
    EXPECT_TRUE(forgeStocksSystemVariant(9, 34, 0));  // row 0 outside the forges
    EXPECT_FALSE(forgeStocksSystemVariant(9, 34, 1));
    // Kind 33 does not follow forge 0 outside the forges: zone 9 sells variant 0 and not variant
    // 1, which forge 0 does sell.
    EXPECT_TRUE(forgeStocksSystemVariant(9, 33, 0));
    EXPECT_FALSE(forgeStocksSystemVariant(9, 33, 1));
    EXPECT_TRUE(forgeStocksSystemVariant(0, 33, 1));
    EXPECT_FALSE(forgeStocksSystemVariant(2, 33, 0));
}

TEST(ForgeStock, Offers) {
    const ForgeStockOffer slugs = forgeStockItem(0);
    EXPECT_EQ(slugs.item.kind, 41);
    EXPECT_EQ(slugs.item.ammoCount(), 1000);
    EXPECT_EQ(slugs.price, 50u);
    EXPECT_EQ(forgeStockItem(1).item.ammoCount(), 200);
    EXPECT_EQ(forgeStockItem(1).price, 180u);
    const ForgeStockOffer tuning = forgeStockItem(18);
    EXPECT_EQ(tuning.item.knowledgeTarget(), 11869u);
    EXPECT_EQ(tuning.price, 1u);
    // Slots 2 to 17 are two variants of eight tiers each. Slot 13, for example, is variant 1 and
    // tier 3, since 11 modulo 8 is 3.
    for (int slot = 2; slot <= 17; ++slot) {
        const ForgeStockOffer o = forgeStockItem(slot);
        EXPECT_TRUE(o.item.isValid(true)) << slot;
        EXPECT_EQ(o.item.variant(), slot >= 10 ? 1 : 0);
        EXPECT_EQ(o.item.tier(), (slot - 2) % 8);
        EXPECT_EQ(o.rolled, 1);
        const float f = kTierFactors[static_cast<size_t>(o.item.tier())];
        // Quality 25 makes the bracket 1.0, so the price is 2500 times the tier factor; quality 50
        // makes it 1.3. The sum is done in float like this on purpose of an exact match: ceil can
        // jump by a whole unit if the last bit differs.
        EXPECT_EQ(o.price,
                  static_cast<uint32_t>(std::ceil(
                      f * 2500.0f * (0.012f * static_cast<float>(o.item.quality) + 0.7f))));
    }
    // Slots outside the list give an empty item at price 0 instead of failing, so a caller has to
    // look at the kind.
    for (int slot : {19, 200, -1}) {
        EXPECT_EQ(forgeStockItem(slot).item.kind, 255);
        EXPECT_EQ(forgeStockItem(slot).price, 0u);
    }
}

TEST(ForgeOffers, StockingByForge) {
    ShipRecord s = validShip(1);
    EXPECT_EQ(s.forgeOfferRefusal(12, 3), "NOT STOCKED BY THIS FACTION FORGE");
    // This rules out the stock refusal only. The offer may still be refused for another reason, or
    // be taken and change the ship.
    EXPECT_NE(s.forgeOfferRefusal(5, 3), "NOT STOCKED BY THIS FACTION FORGE");
    EXPECT_EQ(s.forgeOfferRefusal(18, 3), "NOT STOCKED BY THIS FACTION FORGE");
    // Offer 19 is one past the last, so no forge stocks it.
    for (int forge = 0; forge < 6; ++forge)
        EXPECT_EQ(s.forgeOfferRefusal(19, forge), "NOT STOCKED BY THIS FACTION FORGE");
    EXPECT_EQ(s.forgeOfferRefusal(-1, 0), "NOT STOCKED BY THIS FACTION FORGE");
    EXPECT_EQ(s.forgeOfferRefusal(3, 1), "NOT STOCKED BY THIS FACTION FORGE");
}

TEST(ForgeOffers, TakenOffersChangeTheShip) {
    ShipRecord s = validShip(1);
    // The call carries out the offer when it returns an empty string. The steps below therefore
    // build on one another: ammunition takes cargo stack 0 and the tuning takes stack 1.
    EXPECT_EQ(s.forgeOfferRefusal(0, 2), "");
    EXPECT_EQ(s.cargoCount, 1);
    EXPECT_EQ(s.cargo[0].ammoCount(), 1000);
    EXPECT_EQ(s.forgeOfferRefusal(18, 0), "");
    EXPECT_EQ(s.cargo[1].kind, 53);
    EXPECT_EQ(s.forgeOfferRefusal(2, 0), "");
    // Plating goes straight into its system bay and not into the cargo. The comparison asks for
    // the offer a second time, so it also relies on the same slot giving the same item on each
    // call.
    EXPECT_TRUE(s.shipSystems[1].sameAs(forgeStockItem(2).item));
    EXPECT_TRUE(s.isValid());
}

TEST(ForgeOffers, RefusalsLeaveTheShipUnchanged) {
    ShipRecord overfitted = validShip(1);
    // The oversized system in bay 2 already exceeds the hull's capacity, so the plating cannot fit
    // whatever its own size.
    overfitted.shipSystems[2] = makeSystemItem(34, 0, 7, {100, 100, 1, 1, 1, 1, 1, 1});
    const auto before = encodeShipRecord(overfitted);
    EXPECT_EQ(overfitted.forgeOfferRefusal(3, 0), "PLATING EXCEEDS SHIP FITTING CAPACITY");
    EXPECT_EQ(encodeShipRecord(overfitted), before);

    ShipRecord full = validShip(1);
    // 50000 of one resource counts as 50 cargo units.
    full.resources = {50000, 0, 0, 0};  // every free unit taken
    const auto fullBytes = encodeShipRecord(full);
    EXPECT_EQ(full.forgeOfferRefusal(1, 0), "MAKE SPACE IN CURRENT SHIP CARGO");
    EXPECT_EQ(encodeShipRecord(full), fullBytes);

    // Here the stack count is at its limit of fifty, and the tuning cannot merge with ammunition,
    // so it would need a stack of its own.
    ShipRecord stacked = validShip(15);
    stacked.cargoCount = 50;
    for (auto& stack : stacked.cargo)
        stack = ammoStack(41, 1000);
    EXPECT_EQ(stacked.forgeOfferRefusal(18, 0), "MAKE SPACE IN CURRENT SHIP CARGO");

    ShipRecord broken = validShip(1);
    // The offer itself is stocked and would fit. The refusal comes from checking the changed copy,
    // and the ship keeps its empty cargo because the copy is dropped.
    broken.hull = 0;  // the copy cannot pass the record check
    EXPECT_EQ(broken.forgeOfferRefusal(0, 0), "SHIP FIT IS UNAVAILABLE");
    EXPECT_EQ(broken.cargoCount, 0);

    ShipRecord noClass = validShip(1);
    noClass.hullClass = 0;
    EXPECT_EQ(noClass.forgeOfferRefusal(4, 0), "SHIP CLASS EXCEEDS THIS FORGE'S SERVICES");
}

TEST(ForgeStarter, FitsByForge) {
    // These forge numbers have no starter fit, and the ship must come back byte for byte the same,
    // also for numbers outside the range.
    for (int forge : {0, 5, 9, -1}) {
        ShipRecord s = validShip(1);
        const auto before = encodeShipRecord(s);
        applyForgeStarterFit(s, forge);
        EXPECT_EQ(encodeShipRecord(s), before) << forge;
    }
    ShipRecord one = validShip(1);
    applyForgeStarterFit(one, 1);
    EXPECT_EQ(one.shipSystems[0].variant(), 3);
    EXPECT_EQ(one.fittedSlots[0].kind, 40);
    // Hull is compared with its maximum after the fit, because new systems can change that
    // maximum.
    EXPECT_EQ(one.hull, one.maxHull);
    EXPECT_TRUE(one.isValid());

    ShipRecord four = validShip(1);
    four.cargoCount = 1;
    // The stack is there to show that the starter fit empties the hold: the count goes to 0 and
    // the old entry is reset to kind 255. Cargo that should be kept has to be moved out
    // beforehand.
    four.cargo[0] = ammoStack(41, 10);
    applyForgeStarterFit(four, 4);
    EXPECT_EQ(four.shipSystems[0].variant(), 4);
    EXPECT_EQ(four.shipSystems[3].variant(), 1);
    EXPECT_EQ(four.fittedSlots[1].kind, 16);
    EXPECT_EQ(four.fittedSlots[1].reactorLoad, 38);
    EXPECT_EQ(four.cargoCount, 0);
    EXPECT_EQ(four.cargo[0].kind, 255);
    EXPECT_EQ(four.capacitor, four.maxCapacitor);

    ShipRecord two = validShip(1);
    two.fittedSlots[2] = weaponItem(19);
    applyForgeStarterFit(two, 2);
    // The two hardpoints must end up with the same weapon, compared as whole items and not just by
    // kind.
    EXPECT_TRUE(two.fittedSlots[1].sameAs(two.fittedSlots[2]));
}

TEST(Shipyard, Prices) {
    struct Case {
        int hullClass;
        uint32_t learned;
        uint32_t unlearned;
    };
    // For many classes the learned price is three quarters of the other, with the fraction
    // dropped: 1650 gives 1237.5 and so 1237. Classes 1, 3, 20 and 21 do not follow this, as 6300
    // against 37500 shows, so neither price can be worked out from the other. Class 0 is priced
    // like class 1.
    const std::vector<Case> cases = {
        {1, 375, 1200},    {3, 625, 1200},     {4, 900, 1200},   {5, 1237, 1650},
        {7, 3750, 5000},   {8, 5625, 7500},    {9, 7500, 10000}, {13, 15000, 20000},
        {14, 9000, 12000}, {18, 31500, 42000}, {19, 5962, 7950}, {20, 6300, 37500},
        {21, 6637, 40000}, {0, 375, 1200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shipyardPrice(c.hullClass, true), c.learned) << c.hullClass;
        EXPECT_EQ(shipyardPrice(c.hullClass, false), c.unlearned) << c.hullClass;
    }
    EXPECT_EQ(shipClassBasePrice(6), 2100u);
    EXPECT_EQ(shipClassBasePrice(11), 15000u);
    const struct {
        int hullClass;
        bool learned;
        const char* label;
    } labels[] = {
        {18, false, "BUY MOTHERLODE \u00b7 42,000 BURST"},
        {18, true, "BUILD MOTHERLODE \u00b7 31,500 BURST"},
        {2, false, "BUILD BASTION \u00b7 1,200 BURST"},
        {21, false, "RECOVER SCRAP RAIDER \u00b7 40,000 BURST"},
        {9, false, "PURCHASE KESTREL \u00b7 10,000 BURST"},
    };
    std::string label = "the last label";  // written over, never appended to
    for (const auto& c : labels) {
        shipyardBuildLabel(c.hullClass, c.learned, &label);
        EXPECT_EQ(label, c.label) << c.hullClass;
    }
    EXPECT_EQ(formatThousands(0), "0");
    EXPECT_EQ(formatThousands(999), "999");
    EXPECT_EQ(formatThousands(1234567), "1,234,567");
}

TEST(Shipyard, BlueprintsBaysAndBuilding) {
    PilotStorage p;
    // An entry's target is the class number less one, and the first field must be 1. For class 5
    // the lookup passes over the entry that starts with 2, stops at the one with flag 0 and never
    // reaches the learned one after it.
    std::vector<KnowledgeEntry> knowledge = {{2, 4, 1}, {1, 4, 0}, {1, 4, 1}, {1, 11, 1}};
    EXPECT_FALSE(isShipBlueprintLearned(p, knowledge, 1));
    // Class 1 is learned through the pilot's starter list; no knowledge entry here covers it.
    p.starterBlueprints[0] = 1;
    EXPECT_TRUE(isShipBlueprintLearned(p, knowledge, 1));
    EXPECT_FALSE(isShipBlueprintLearned(p, knowledge, 5));  // the first matching entry decides
    EXPECT_TRUE(isShipBlueprintLearned(p, knowledge, 12));
    EXPECT_FALSE(isShipBlueprintLearned(p, knowledge, 19));
    EXPECT_FALSE(isShipBlueprintLearned(p, knowledge, 0));

    EXPECT_TRUE(canBuildShipClassHere(p, knowledge, 1, 10));
    EXPECT_FALSE(canBuildShipClassHere(p, knowledge, 0, 7));
    // The unlock opens class 7 in zone 0 but neither class 8 nor class 20.
    p.classUnlocks[0] = 1;
    EXPECT_TRUE(canBuildShipClassHere(p, knowledge, 0, 7));
    EXPECT_FALSE(canBuildShipClassHere(p, knowledge, 0, 8));
    EXPECT_FALSE(canBuildShipClassHere(p, knowledge, 0, 20));

    p.hangarBays = 2;
    EXPECT_TRUE(hangarHasFreeBay(p));
    EXPECT_TRUE(canCommissionLocalStarter(p, true));
    EXPECT_FALSE(canCommissionLocalStarter(p, false));
    // A local starter is for a pilot without an active ship, so any id set here blocks it even
    // though the flag is true.
    p.activeShipId = 4;
    EXPECT_FALSE(canCommissionLocalStarter(p, true));
    // With two bays and an active ship set, one stored ship is enough to leave no bay free.
    p.hangar[0].occupied = 1;
    EXPECT_FALSE(hangarHasFreeBay(p));
}

TEST(NpcShop, RefusalsAndPrices) {
    const ItemRecord best = moduleItem(2, 100, 20);
    EXPECT_EQ(saleRefusal(best), "");
    EXPECT_EQ(npcBuybackPrice(best), 38u);
    // The size multiplies the price by its square root, and rounding comes last. For size 3 that
    // is 64.95 and so 65; starting from the rounded 38 would give 66.
    ItemRecord big = best;
    big.size = 3;
    EXPECT_EQ(npcBuybackPrice(big), 65u);  // round(1.7320508 x 37.5)
    EXPECT_EQ(saleRefusal(ItemRecord{}), "ITEM UNAVAILABLE");
    EXPECT_EQ(saleRefusal(testing::knowledgeItem(52, 1, 3)),
              "NPC SHOPS DO NOT BUY BLUEPRINTS OR TUNINGS");
    EXPECT_EQ(saleRefusal(ammoStack(41, 10)), "AMMUNITION IS NOT PURCHASED BY NPC SHOPS");
    EXPECT_EQ(saleRefusal(moduleItem(51, 100, 0)), "FACTORY OR BOUND EQUIPMENT IS NOT PURCHASED");
    // An item that is refused has a price of 0, so the two functions have to agree.
    ItemRecord bound = weaponItem(16);
    bound.flags = 1;
    EXPECT_EQ(npcBuybackPrice(bound), 0u);
    // For this kind quality 35 still counts as factory equipment, and 36 is the first that sells.
    EXPECT_EQ(saleRefusal(moduleItem(46, 35, 8)), "FACTORY OR BOUND EQUIPMENT IS NOT PURCHASED");
    EXPECT_EQ(saleRefusal(moduleItem(46, 36, 8)), "");

    // A system with its eight values at 50 counts as factory made. A single value of 51 is enough
    // to make kind 36 saleable.
    const std::array<int, 8> fifty = {50, 50, 50, 50, 50, 50, 50, 50};
    EXPECT_EQ(saleRefusal(makeSystemItem(36, 0, 1, fifty)),
              "FACTORY OR BOUND EQUIPMENT IS NOT PURCHASED");
    std::array<int, 8> one = fifty;
    one[4] = 51;
    EXPECT_EQ(saleRefusal(makeSystemItem(36, 0, 1, one)), "");
    EXPECT_GT(npcBuybackPrice(makeSystemItem(36, 0, 1, one)), 0u);
    // Kind 33 stays refused even with a value off 50, and with a different message: the kind
    // itself is not something the shop takes.
    one[4] = 50;
    one[0] = 51;
    EXPECT_EQ(saleRefusal(makeSystemItem(33, 0, 1, one)), "THIS ITEM IS NOT CARGO EQUIPMENT");
    EXPECT_EQ(npcBuybackPrice(makeSystemItem(33, 0, 1, one)), 0u);
}

TEST(FitComparison, StartsFromDefaultsAndMovesRows) {
    // Each field is first given something other than its default, so that a field the reset
    // forgets shows up below.
    FitComparison state;
    state.rows.push_back({"A", "HP", 1, 2, 0, 0});
    state.blockers.push_back("X");
    state.notes.push_back("N");
    state.textRows.push_back({"L", "1", "2"});
    state.headline = "ADDS POWERED NANITE REPAIR";
    state.headlinePositive = 1;
    state.current.hullClass = 9;
    state.replaced = weaponItem(16);
    initFitComparisonState(state);
    EXPECT_TRUE(state.rows.empty());
    EXPECT_TRUE(state.blockers.empty());
    EXPECT_TRUE(state.notes.empty());
    EXPECT_TRUE(state.textRows.empty());
    EXPECT_TRUE(state.headline.empty());
    EXPECT_EQ(state.headlinePositive, 0);
    // The reset does not leave blank ships: they go back to a default of class 1 with a stock
    // target of 600 and a kind 32 system in bay 0.
    EXPECT_EQ(state.current.hullClass, 1);
    EXPECT_EQ(state.proposed.missileStockTarget, 600);
    EXPECT_EQ(state.proposed.shipSystems[0].kind, 32);
    EXPECT_EQ(state.replaced.kind, 255);

    StatComparisonRow source{"MAXIMUM HULL", "HP", 10, 12, 1, 0};
    StatComparisonRow destination;
    moveComparisonRow(destination, source);
    EXPECT_EQ(destination.label, "MAXIMUM HULL");
    EXPECT_EQ(destination.unit, "HP");
    EXPECT_EQ(destination.proposed, 12);
    // The source must end up with empty text. A plain move of a std::string leaves the old value
    // unspecified, so the function has to see to this itself.
    EXPECT_TRUE(source.label.empty());
    EXPECT_TRUE(source.unit.empty());
}

}  // namespace
}  // namespace halcyra

namespace halcyra {
namespace {

TEST(SlotRules, CountFittedWeaponsStopsAtTheSlotCount) {
    std::array<ItemRecord, 22> slots{};
    slots[0] = testing::weaponItem(16);
    slots[4] = testing::moduleItem(29);  // a system bay counts too
    slots[7] = testing::weaponItem(40);
    slots[8] = testing::weaponItem(40);  // past the VIPER's eight slots
    slots[2] = testing::moduleItem(2);
    // Class 1 counts indexes 0, 4 and 7 and stops before 8; class 2 has more slots and reaches the
    // fourth weapon. A span shorter than the ship ends the count early, as the last check shows.
    EXPECT_EQ(countFittedWeapons(slots, 1), 3);
    EXPECT_EQ(countFittedWeapons(slots, 2), 4);
    EXPECT_EQ(countFittedWeapons(std::span<const ItemRecord>(slots).first(1), 2), 1);
}

TEST(SlotRules, HardpointSwaps) {
    struct Case {
        const char* name;
        int hullClass;
        int a, b;
        bool allowed;
    };
    // Class 9 hardpoints 0-3 take pulse and railgun weapons (18, 40); only 3 takes MINING LASERS.
    const Case cases[] = {
        {"with itself", 9, 0, 0, false},
        {"to an empty hardpoint", 9, 0, 1, true},
        {"from an empty hardpoint", 9, 1, 0, false},
        {"two weapons both ways", 9, 0, 2, true},
        {"the laser to a pulse-only hardpoint", 9, 3, 1, false},
        {"the other item refused on the way back", 9, 0, 3, false},
        {"past the hardpoints", 9, 0, 4, false},
        {"a negative slot", 9, -1, 0, false},
        {"class 0 reads as the VIPER", 0, 0, 2, true},
        {"past the VIPER's three hardpoints", 0, 0, 3, false},
    };
    for (const Case& c : cases) {
        ShipRecord ship;
        ship.hullClass = static_cast<uint8_t>(c.hullClass);
        ship.fittedSlots[0] = testing::weaponItem(18);
        ship.fittedSlots[2] = testing::weaponItem(40);
        // Slot 3 is a hardpoint on class 9 but a system bay on the VIPER, so the laser is fitted
        // for class 9 alone.
        if (c.hullClass == 9) ship.fittedSlots[3] = testing::weaponItem(kind::MiningLasers);
        EXPECT_EQ(ship.canSwapSlots(c.a, c.b), c.allowed) << c.name;
    }
}

}  // namespace
}  // namespace halcyra
