/*
 * Pins down which item records are valid, how a record is laid out in bytes, and what mass,
 * ammunition count, active parameters and names are read from it. Small builders make a record of
 * each sort, and most table rows then change a single field, so a failing row points at one rule.
 * The meaning of the parameter bytes depends on the kind: rolls, a round count, a copy count with
 * a target, or code and value pairs. For ship systems, size, load and quality are derived from the
 * parameters and flags, so a change to those needs the derived fields worked out again.
 */
#include "rules/item_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rules/item_rolls.h"
#include "rules/item_stats.h"

namespace halcyra {
namespace {

// The defaults lie inside the limits that the table probes: quality 34 and 101, size 4, and loads
// 3 and 161 are refused for an ordinary module. The parameters are left as a new record has them.
ItemRecord module(uint8_t k, uint8_t quality = 60, uint8_t size = 2, uint16_t load = 40) {
    ItemRecord item;
    item.kind = k;
    item.quality = quality;
    item.size = size;
    item.present = 1;
    item.reactorLoad = load;
    return item;
}

// All eight parameters need a roll, since a weapon with a parameter of 0 or 101 is refused; 50
// lies well inside that range.
ItemRecord weapon(uint8_t k) {
    ItemRecord item = module(k);
    item.params.fill(50);
    return item;
}

// The round count takes two parameter bytes, low byte first: 1000 is 0x3E8, stored as 0xE8 and
// 0x03. The remaining parameters must stay 0, and a load of 0 is accepted for ammunition.
ItemRecord ammo(uint8_t k, uint16_t rounds) {
    ItemRecord item = module(k, 35, 1, 0);
    item.params[0] = static_cast<uint8_t>(rounds);
    item.params[1] = static_cast<uint8_t>(rounds >> 8);
    return item;
}

// The copy count comes first, followed by the target in four bytes, low byte first. Target 11840
// is 0x2E40, stored as 0x40, 0x2E, 0, 0.
ItemRecord knowledge(uint8_t k, uint8_t copies, uint32_t target) {
    ItemRecord item = module(k, 35, 1, 0);
    item.params[0] = copies;
    for (int i = 0; i < 4; ++i)
        item.params[1 + i] = static_cast<uint8_t>(target >> (8 * i));
    return item;
}

// Three code and value pairs fill the first six bytes and the last two stay 0. The codes must
// differ from one another, and a pair may not be left empty.
ItemRecord upgrade(uint8_t c0, uint8_t v0, uint8_t c1, uint8_t v1, uint8_t c2, uint8_t v2) {
    ItemRecord item = module(kind::SystemsUpgradeModule);
    item.params = {c0, v0, c1, v1, c2, v2, 0, 0};
    return item;
}

// Takes the record by value and returns the changed copy, so the same plating or sensor can serve
// as the base of several rows.
ItemRecord with(ItemRecord item, const std::function<void(ItemRecord&)>& change) {
    change(item);
    return item;
}

struct ValidityCase {
    std::string name;
    ItemRecord item;
    // Matters for an empty record, which is valid only when this is false.
    bool requirePresent;
    bool valid;
};

TEST(ItemRecordValidity, Table) {
    // These two valid stock items are the base for the rows below. Raising the plating's size or
    // load by one, or lowering its quality by one, breaks the match with its parameters and makes
    // it invalid.
    const ItemRecord plating = makeStockSystemItem(kind::HullPlating, 1, 1);
    const ItemRecord sensor = makeStockSystemItem(kind::SensorArray, 1, 1);
    const std::vector<ValidityCase> cases = {
        {"empty record required", ItemRecord{}, true, false},
        {"empty record optional", ItemRecord{}, false, true},
        {"empty with stray load and flags",
         with(ItemRecord{},
              [](ItemRecord& i) {
                  // For an absent record the load, parameters and flags are ignored, but the two
                  // rows after this one show that a quality or another kind still makes it
                  // invalid.
                  i.reactorLoad = 77;
                  i.params[3] = 9;
                  i.flags = 0xff;
              }),
         false, true},
        {"empty with quality", with(ItemRecord{}, [](ItemRecord& i) { i.quality = 1; }), false,
         false},
        {"empty of another kind", with(ItemRecord{}, [](ItemRecord& i) { i.kind = 3; }), false,
         false},
        {"present byte 2", with(module(0), [](ItemRecord& i) { i.present = 2; }), false, false},
        {"present kind 255", module(255), true, false},
        {"present kind 38", module(38), true, false},
        {"present kind 54", module(54), true, false},
        {"present kind 79", module(79), true, false},
        {"missiles 200", ammo(47, 200), true, true},
        {"missiles 201", ammo(47, 201), true, false},
        {"slugs 1000", ammo(41, 1000), true, true},
        {"slugs 1001", ammo(41, 1001), true, false},
        {"slugs 0", ammo(41, 0), true, true},
        {"ammo with a stray parameter", with(ammo(41, 5), [](ItemRecord& i) { i.params[2] = 1; }),
         true, false},
        {"bound mining lasers", with(module(29), [](ItemRecord& i) { i.flags = 1; }), true, true},
        {"mining lasers with parameters", with(module(29), [](ItemRecord& i) { i.params[0] = 5; }),
         true, false},
        {"bound targeting oracle", with(module(8), [](ItemRecord& i) { i.flags = 1; }), true,
         false},
        {"bound weapon", with(weapon(16), [](ItemRecord& i) { i.flags = 1; }), true, true},
        {"weapon flags 2", with(weapon(16), [](ItemRecord& i) { i.flags = 2; }), true, false},
        {"weapon parameter 0", with(weapon(40), [](ItemRecord& i) { i.params[7] = 0; }), true,
         false},
        {"weapon parameter 101", with(weapon(40), [](ItemRecord& i) { i.params[7] = 101; }), true,
         false},
        {"quality 34", module(0, 34), true, false},
        {"quality 101", module(0, 101), true, false},
        {"size 4", module(0, 60, 4), true, false},
        {"load 3", module(0, 60, 1, 3), true, false},
        {"load 161", module(0, 60, 1, 161), true, false},
        {"oracle all zero", module(8), true, true},
        {"oracle two parameters",
         with(module(8), [](ItemRecord& i) { i.params[0] = i.params[1] = 9; }), true, true},
        {"oracle one parameter", with(module(8), [](ItemRecord& i) { i.params[0] = 9; }), true,
         false},
        {"replicator needs parameters", module(48), true, false},
        {"jammer three parameters",
         with(module(49), [](ItemRecord& i) { i.params[0] = i.params[1] = i.params[2] = 7; }), true,
         true},
        {"upgrade module", upgrade(1, 10, 2, 20, 3, 30), true, true},
        {"upgrade repeated code", upgrade(2, 10, 2, 20, 3, 30), true, false},
        {"upgrade third pair empty", upgrade(1, 10, 2, 20, 0, 0), true, false},
        {"upgrade code 8", upgrade(1, 10, 2, 20, 8, 30), true, false},
        {"overdrive", with(module(28), [](ItemRecord& i) { i.params[0] = i.params[1] = 100; }),
         true, true},
        {"deadband accelerator", module(51, 100, 1, 0), true, true},
        {"deadband quality 99", module(51, 99, 1, 0), true, false},
        {"blueprint of class 18", knowledge(52, 1, 17), true, true},
        {"blueprint target 18", knowledge(52, 1, 18), true, false},
        {"tuning 11840", knowledge(53, 100, 11840), true, true},
        {"tuning 9999", knowledge(53, 1, 9999), true, false},
        {"tuning 100000", knowledge(53, 1, 100000), true, false},
        {"tuning 101 copies", knowledge(53, 101, 11840), true, false},
        {"stock plating", plating, true, true},
        {"plating with extended bit", with(plating, [](ItemRecord& i) { i.flags |= 1; }), true,
         false},
        {"plating size off by one", with(plating, [](ItemRecord& i) { ++i.size; }), true, false},
        {"plating load off by one", with(plating, [](ItemRecord& i) { ++i.reactorLoad; }), true,
         false},
        {"plating quality off by one", with(plating, [](ItemRecord& i) { --i.quality; }), true,
         false},
        {"plating inactive parameter set", with(plating, [](ItemRecord& i) { i.params[3] = 1; }),
         true, false},
        {"plating without roll bit", with(plating, [](ItemRecord& i) { i.flags &= 0x7f; }), true,
         false},
        {"legacy sensor tier 1",
         with(sensor,
              [](ItemRecord& i) {
                  // Clearing the extended bit makes parameters 1 and 2 inactive for a sensor
                  // array, so they must be 0. Size, load and quality are then worked out again to
                  // match.
                  i.flags &= ~1;
                  i.params[1] = i.params[2] = 0;
                  // A separate copy feeds the calculations, so the size just written to the record
                  // cannot influence the load or the quality.
                  const ItemRecord remade = i;
                  i.size = static_cast<uint8_t>(computeItemStats(remade, 0).capacityUnits);
                  i.reactorLoad = static_cast<uint16_t>(computeItemStats(remade, 0).reactorLoad);
                  i.quality = remade.averageQuality();
              }),
         true, true},
        {"legacy sensor tier 2",
         with(sensor,
              [](ItemRecord& i) {
                  // The mask 0x1d clears bit 0, the extended bit, and bits 2 to 4, which hold the
                  // tier; 2 << 2 then writes tier 2. The variant bits and the roll bit are left
                  // alone.
                  i.flags = static_cast<uint8_t>((i.flags & ~0x1d) | (2 << 2));
                  i.params[1] = i.params[2] = 0;
              }),
         true, false},
        {"nanite repair level 2", makeStockSystemItem(39, 5, 2), true, true},
        {"nanite repair quality off",
         with(makeStockSystemItem(39, 5, 2), [](ItemRecord& i) { i.quality = 36; }), true, false},
        {"nanite repair class 22",
         with(makeStockSystemItem(39, 5, 2), [](ItemRecord& i) { i.params[0] = 22; }), true, false},
    };
    for (const ValidityCase& c : cases)
        EXPECT_EQ(c.item.isValid(c.requirePresent), c.valid) << c.name;
}

// Each field gets its own value, so two swapped fields would show in the bytes. The order is kind,
// quality, size, present, two bytes of load, eight parameters and the flags, 15 bytes in all.
TEST(ItemRecordBytes, RoundTripAtFixedOffsets) {
    ItemRecord item;
    item.kind = 40;
    item.quality = 77;
    item.size = 2;
    item.present = 1;
    item.reactorLoad = 0x1234;
    item.params = {1, 2, 3, 4, 5, 6, 7, 8};
    item.flags = 0x81;
    const auto bytes = encodeItemRecord(item);
    // The load goes low byte first, so 0x1234 appears as 0x34, 0x12 whatever the byte order of the
    // machine.
    const std::array<uint8_t, 15> expected = {40, 77, 2, 1, 0x34, 0x12, 1,   2,
                                              3,  4,  5, 6, 7,    8,    0x81};
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(decodeItemRecord(bytes).sameAs(item));
}

// Ten of the 15 bytes are there, so the input ends after the fourth parameter. The read still
// returns a record, with 0 for the missing flags, so a caller has to ask ok() before trusting it.
TEST(ItemRecordBytes, ShortInputReadsZerosAndFails) {
    const std::array<uint8_t, 10> bytes = {40, 77, 2, 1, 0x34, 0x12, 1, 2, 3, 4};
    ByteReader in(bytes);
    const ItemRecord item = readItemRecord(in);
    EXPECT_FALSE(in.ok());
    EXPECT_EQ(item.flags, 0);
}

TEST(ItemRecord, SameAsComparesEveryByte) {
    const ItemRecord a = weapon(16);
    ItemRecord b = a;
    EXPECT_TRUE(a.sameAs(b));
    b.flags = 1;
    EXPECT_FALSE(a.sameAs(b));
    // Starts again from the original, so that the last parameter is the only difference in the
    // second comparison.
    b = a;
    b.params[7] = 51;
    EXPECT_FALSE(a.sameAs(b));
}

TEST(ItemRecord, AmmoCountAndEmptyStacks) {
    EXPECT_EQ(ammo(41, 1000).ammoCount(), 1000);
    EXPECT_TRUE(ammo(47, 0).isEmptyAmmoStack());
    EXPECT_FALSE(ammo(47, 1).isEmptyAmmoStack());
    // The same bytes mean something else for other kinds, so a first parameter of 9 on a module
    // must not be read as nine rounds.
    ItemRecord notAmmo = module(0);
    notAmmo.params[0] = 9;
    EXPECT_EQ(notAmmo.ammoCount(), 0);
}

// Stacks weigh by their count: 1000 slugs at 0.001 make 1.0, 200 missiles at 0.05 make 10.0, and
// 50 tuning copies at 0.01 make 0.5. An absent record weighs nothing.
TEST(ItemRecord, MassByKind) {
    struct Case {
        ItemRecord item;
        float mass;
    };
    const std::vector<Case> cases = {
        {ItemRecord{}, 0.0f},
        {module(51, 100, 1, 0), 0.0f},
        {knowledge(53, 50, 11840), 0.5f},
        {ammo(41, 1000), 1.0f},
        {ammo(47, 200), 10.0f},
        {weapon(18), 8.0f},
        {weapon(44), 12.0f},
        {module(46, 35, 1, 8), 3.0f},
        {module(29), 10.0f},
        {module(0, 60, 1, 4), 6.4f},
        {module(0, 60, 0, 1), 3.0f},
    };
    // The cast makes a failure print the kind as a number; a uint8_t would be streamed as a
    // character.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(itemMass(c.item), c.mass) << int(c.item.kind);
}

// Which parameters count depends on kind, variant and the extended bit together. The extended bit
// can also take one away: the drive rows have parameter 2 active without it and inactive with it.
TEST(ItemRecord, ActiveParameters) {
    struct Case {
        int kind;
        int variant;
        bool extended;
        std::vector<int> active;
    };
    const std::vector<Case> cases = {
        {32, 0, true, {0, 1, 3, 4, 5, 6}}, {32, 1, false, {0, 1, 2, 3, 4, 5, 6}},
        {33, 0, false, {0, 1, 2, 5, 6}},   {33, 1, false, {0, 5, 6}},
        {34, 2, true, {0, 1, 5, 6}},       {35, 1, false, {0, 1, 4, 5, 6}},
        {36, 0, true, {0, 1, 2, 4, 5, 6}}, {37, 0, true, {0, 1, 2, 4, 5, 6}},
        {37, 1, false, {0, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        ItemRecord item;
        item.kind = static_cast<uint8_t>(c.kind);
        // The variant is split across the flags, its lowest bit in bit 1 and the rest from bit 5
        // up. Variant 2 with the extended bit gives 0x80 | 0x20 | 0x01 = 0xA1.
        item.flags = static_cast<uint8_t>(0x80 | (c.variant & 1) << 1 | (c.variant >> 1) << 5 |
                                          (c.extended ? 1 : 0));
        std::vector<int> active;
        for (int i = 0; i < 8; ++i)
            if (item.isParamActive(i)) active.push_back(i);
        EXPECT_EQ(active, c.active) << c.kind << " variant " << c.variant;
    }
    // Kind 31 is not a ship system, so none of its parameters is active in this sense, and a drive
    // does not use parameter 7.
    EXPECT_FALSE(isSystemParamActive(31, 0, 0));
    EXPECT_FALSE(isSystemParamActive(32, 0, 7));
}

// The numbered names follow the kind, with 54 as number 1 and 75 as number 22. Kinds past the end
// of the names give an empty string, not an error.
TEST(ItemKinds, PredicatesAndNames) {
    EXPECT_EQ(itemKindName(0), "WARP DRIVE");
    EXPECT_EQ(itemKindName(53), "FREQUENCY TUNING");
    EXPECT_EQ(itemKindName(54), "UNIVERSAL 1");
    EXPECT_EQ(itemKindName(75), "UNIVERSAL 22");
    EXPECT_EQ(itemKindName(79), "DEPLETED URANIUM");
    EXPECT_EQ(itemKindName(80), "");
    EXPECT_EQ(itemKindName(255), "");
    int weapons = 0, guns = 0, missiles = 0;
    // The counter is an int because a uint8_t would wrap back to 0 before reaching 256. Each
    // predicate adds 1 or 0, so the totals cover every value a kind byte can hold.
    for (int k = 0; k < 256; ++k) {
        weapons += isWeaponKind(k);
        guns += isGunWeaponKind(k);
        missiles += isMissileWeaponKind(k);
    }
    // Ten guns and five missile weapons add up to the fifteen weapons, so a new weapon kind has to
    // change one of the two parts along with the total.
    EXPECT_EQ(weapons, 15);
    EXPECT_EQ(guns, 10);
    EXPECT_EQ(missiles, 5);
    EXPECT_EQ(ammoStackCapacity(47), 200);
    EXPECT_EQ(ammoStackCapacity(41), 1000);
    // Kind 40 is a weapon, not ammunition, so its stack capacity is 0.
    EXPECT_EQ(ammoStackCapacity(40), 0);
    EXPECT_EQ(shipSystemVariantName(32, 4), "Compact Drive");
    // A variant that the kind does not have, or a kind that is no ship system, gives an empty
    // name.
    EXPECT_EQ(shipSystemVariantName(33, 2), "");
    EXPECT_EQ(shipSystemVariantName(38, 0), "");
}

}  // namespace
}  // namespace halcyra
