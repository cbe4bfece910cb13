/*
 * Pins the texts shown for items: names, bay labels, stat lines, cooldowns and number formats. The
 * small builders below lay out a record's raw bytes for one family of kinds, and the tests pass
 * these records to the text functions and compare whole strings. Symbols are written as UTF-8
 * bytes, so a changed separator or unit fails here even if the figures are right.
 */
#include "rules/item_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/item_rolls.h"
#include "rules/number_format.h"

namespace halcyra {
namespace {

// Parameters stay 0, meaning no roll, so texts that grade an item fall back to the quality byte;
// 35 is the bottom of its scale.
ItemRecord itemOf(uint8_t kind, uint8_t quality = 35) {
    ItemRecord item;
    item.kind = kind;
    item.quality = quality;
    item.present = 1;
    return item;
}

// The copy count goes in byte 0 and the target in bytes 1 to 4, lowest byte first: 11840 is stored
// as 64, 46, 0, 0, since 46 x 256 + 64 = 11840.
ItemRecord knowledge(uint8_t kind, uint32_t target, uint8_t copies) {
    ItemRecord item = itemOf(kind);
    item.params[0] = copies;
    for (int i = 0; i < 4; ++i)
        item.params[static_cast<size_t>(1 + i)] = static_cast<uint8_t>(target >> (8 * i));
    return item;
}

// The round count takes two bytes, lowest first: 1000 becomes 232 and 3.
ItemRecord ammo(uint8_t kind, uint16_t rounds) {
    ItemRecord item = itemOf(kind);
    item.params[0] = static_cast<uint8_t>(rounds & 0xFF);
    item.params[1] = static_cast<uint8_t>(rounds >> 8);
    return item;
}

ItemRecord withParam0(uint8_t kind, uint8_t p0) {
    ItemRecord item = itemOf(kind);
    item.params[0] = p0;
    return item;
}

// In the flags, 0x80 marks a rolled record, bit 0 the extended form, bits 2 to 4 hold the tier,
// and the variant is split between bit 1 and the bits from 0x20 up. So 0x89 is a rolled, extended
// item of tier 2 and variant 0, and 0xA2 is variant 3.
ItemRecord systemItem(uint8_t kind, uint8_t flags) {
    ItemRecord item = itemOf(kind);
    item.flags = flags;
    return item;
}

TEST(ItemTexts, DisplayNamesByKind) {
    struct Case {
        ItemRecord item;
        std::string name;
    };
    // The literals are split after the multiplication sign because a hex escape swallows the hex
    // digits that follow it: 3 would become part of \x97. Targets without a known name, such as
    // ship 18 or anchor 12345, fall back to the general wording.
    const std::vector<Case> cases = {
        {knowledge(52, 0, 3),
         "VIPER BLUEPRINT \xC3\x97"
         "3"},
        {knowledge(52, 17, 1),
         "MOTHERLODE BLUEPRINT \xC3\x97"
         "1"},
        {knowledge(52, 18, 100),
         "SHIP BLUEPRINT \xC3\x97"
         "100"},
        {knowledge(53, 11840, 12),
         "ANCHOR FREQUENCY TUNING \xC3\x97"
         "12"},
        {knowledge(53, 11869, 1),
         "QIRK'S GRAVEYARD FREQUENCY TUNING \xC3\x97"
         "1"},
        {knowledge(53, 12345, 2),
         "FREQUENCY TUNING \xC3\x97"
         "2"},
        {systemItem(34, 0x82), "Helix Reactor"},
        // Variant 2 of a kind with two: its first variant's name.
        {systemItem(33, 0xA0), "Lattice Hull Plating"},
        {systemItem(32, 0xA2), "Pivot Drive"},
        {ammo(47, 120),
         "Basic missiles \xC3\x97"
         "120"},
        {ammo(41, 1000),
         "Basic railgun slugs \xC3\x97"
         "1000"},
        {withParam0(8, 1), "TRACKING ORACLE"},
        {withParam0(8, 50), "MULTITRACK ORACLE"},
        {withParam0(8, 100), "COMMAND ORACLE"},
        {withParam0(8, 0), "TRACKING ORACLE"},  // no roll: the quality byte, 35
        {itemOf(49), "TARGETING JAMMER"},
        {itemOf(13), "MISSILE FABRICATOR"},
        {itemOf(16), "CADENCE PULSE CANNON"},
        {itemOf(60), "UNIVERSAL 7"},
        {itemOf(kind::Empty), ""},
    };
    // A kind is a single byte, which a stream would print as a character; the cast shows its
    // number.
    for (const Case& c : cases)
        EXPECT_EQ(itemDisplayName(c.item), c.name) << int(c.item.kind);
}

// An empty record and an unusable one read differently: kinds that no longer belong in a bay, here
// 38 and a weapon, are called retired. Nanite repair carries no size, and tier 0 still shows one,
// MICRO.
TEST(ItemTexts, SystemBayLabels) {
    ItemRecord empty;
    EXPECT_EQ(systemBayLabel(empty), "Not fitted");
    EXPECT_EQ(systemBayLabel(itemOf(39)), "Nanite Repair");
    EXPECT_EQ(systemBayLabel(itemOf(38)), "Retired system");
    EXPECT_EQ(systemBayLabel(itemOf(16)), "Retired system");
    // Tier 2: its size, or its class name for the extended reactor; the extended drive keeps
    // the size.
    EXPECT_EQ(systemBayLabel(systemItem(34, 0x88)), "Dynamo Reactor \xC2\xB7 MEDIUM");
    EXPECT_EQ(systemBayLabel(systemItem(34, 0x89)), "Dynamo Reactor \xC2\xB7 DESTROYER");
    EXPECT_EQ(systemBayLabel(systemItem(32, 0x89)), "Vector Drive \xC2\xB7 MEDIUM");
    EXPECT_EQ(systemBayLabel(systemItem(37, 0x80)), "Horizon Sensors \xC2\xB7 MICRO");
}

// Labels, their order and their units are fixed here, while the figures are left to the stats
// tests. A kind that is no ship system gives no lines.
TEST(ItemTexts, ShipSystemLinesNameTheirFiguresAndUnits) {
    struct Case {
        ItemRecord item;
        std::vector<std::pair<std::string, std::string>> labelsAndUnits;
    };
    const std::vector<Case> cases = {
        {makeStockSystemItem(32, 1, 1),
         {{"Cruise speed", " Rz/s"},
          {"Thrust", " kt\xC2\xB7Rz/s\xC2\xB2"},
          {"Torque", " Mt\xC2\xB7Rz\xC2\xB2/s\xC2\xB2"}}},
        {makeStockSystemItem(33, 1, 1),
         {{"Plating durability", " HP"}, {"Nanite repair", " HP/s"}, {"Capacitor draw", " MJ/s"}}},
        {makeStockSystemItem(34, 1, 1), {{"Reactor capacity", " LOAD"}}},
        {makeStockSystemItem(35, 1, 1),
         {{"Capacitor capacity", " MJ"},
          {"Capacitor recharge rate", " MJ/s"},
          {"Recharge efficiency", " MJ/s PER LOAD"}}},
        {makeStockSystemItem(36, 1, 1),
         {{"Shield capacity", " SP"}, {"Recharge", " SP/s"}, {"Capacitor draw", " MJ/s"}}},
        {makeStockSystemItem(37, 1, 1),
         {{"Sensor radius", " Rz"},
          {"Sensor diameter", " Rz"},
          {"Target capacity", " TARGETS"},
          {"Target acquisition", " s"}}},
        {makeStockSystemItem(39, 1, 2), {{"Nanite repair", " HP/s"}, {"Capacitor draw", " MJ/s"}}},
        {itemOf(16), {}},
        {itemOf(38), {}},
    };
    for (const Case& c : cases) {
        const std::vector<StatLine> lines = buildShipSystemStatLines(c.item);
        // The loop indexes both lists by the same i, so a difference in length has to stop the
        // test first.
        ASSERT_EQ(lines.size(), c.labelsAndUnits.size()) << int(c.item.kind);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].label, c.labelsAndUnits[i].first);
            const std::string& unit = c.labelsAndUnits[i].second;
            EXPECT_TRUE(lines[i].value.ends_with(unit)) << lines[i].value;
            EXPECT_NE(lines[i].value, unit) << "a figure before the unit";
        }
    }
    // The level 2 nanite repair: 5 HP/s at 2 MJ per point.
    const std::vector<StatLine> nanite = buildShipSystemStatLines(makeStockSystemItem(39, 1, 2));
    EXPECT_EQ(nanite[0].value, "5.0 HP/s");
    // The draw shown is per second, the product 5 x 2, not the cost of one point.
    EXPECT_EQ(nanite[1].value, "10.0 MJ/s");
}

// A card knows one item and no slots: the jammer's cooldown comes from parameter 0, falling from
// 120 seconds at roll 1 to 60 at roll 100, while kind 0 goes by quality.
TEST(ItemTexts, CooldownsOfTheCards) {
    EXPECT_FLOAT_EQ(itemCooldownSeconds(withParam0(49, 100)), 60.0f);
    EXPECT_FLOAT_EQ(itemCooldownSeconds(withParam0(49, 1)), 120.0f);
    EXPECT_FLOAT_EQ(itemCooldownSeconds(itemOf(0, 100)), 52.0f);
    EXPECT_FLOAT_EQ(itemCooldownSeconds(itemOf(4, 100)), 0.0f);  // passive
}

// The percentage runs in a straight line from the low end at roll 1 to the high end at roll 100,
// and roll 0 counts as 1. Roll 50 between 5 and 15 gives 9.95, shown rounded as 10. A frequency is
// its number divided by 10000 with four decimals kept, so 5 becomes 0.0005.
TEST(ItemTexts, SmallNumberTexts) {
    EXPECT_EQ(formatPercentAt(100, 0.1f, 0.3f), "30 PCT");
    EXPECT_EQ(formatPercentAt(1, 0.1f, 0.3f), "10 PCT");
    EXPECT_EQ(formatPercentAt(0, 0.1f, 0.3f), "10 PCT");
    EXPECT_EQ(formatPercentAt(50, 0.05f, 0.15f), "10 PCT");
    EXPECT_EQ(formatPercentAt(1, -0.2f, 0.0f), "-20 PCT");
    EXPECT_EQ(formatValuePair(1000, 1000), "1,000 / 1,000");
    EXPECT_EQ(formatValuePair(7, 200), "7 / 200");
    EXPECT_EQ(formatTerahertz(11840), "1.1840 THz");
    EXPECT_EQ(formatTerahertz(5), "0.0005 THz");
    EXPECT_EQ(formatTerahertz(99999), "9.9999 THz");
    EXPECT_EQ(formatTerahertz(0), "0.0000 THz");
}

// Labels must match exactly, so "Target lock" stays, and the remaining lines keep their order.
TEST(ItemTexts, TargetLockLinesAreRemovedInPlace) {
    std::vector<StatLine> lines = {{"Target locks", "2"},
                                   {"Sensor radius", "4,400 Rz"},
                                   {"Target locks", "3"},
                                   {"Target lock", "kept"},
                                   {"Mass", "12.0 t"}};
    removeTargetLockEntries(lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].label, "Sensor radius");
    EXPECT_EQ(lines[1].label, "Target lock");
    EXPECT_EQ(lines[2].label, "Mass");
}

}  // namespace
}  // namespace halcyra
