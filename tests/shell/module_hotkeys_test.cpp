/*
 * Checks how the 23 module key codes are turned into text and back, and which codes may be bound.
 * withEntry() builds a default list with one field changed, so a parse result can be traced to
 * that field. A parse writes the table when it succeeds and leaves it as it was when it refuses.
 * The last argument of the parser chooses between the older 13-entry layout and the current one.
 */
#include "shell/routing/module_hotkeys.h"

#include <gtest/gtest.h>

namespace halcyra {
namespace {

// Codes above 65535 carry the Shift bit: 65626 is 65536 + 90, Shift+Z, and 65602 is 65536 + 66,
// Shift+B.
const std::string kDefaultText =
    "112,113,114,115,116,117,118,119,120,121,81,87,69,82,84,90,88,67,86,66,65626,65602,72";

// The default list with entry i replaced.
std::string withEntry(size_t i, const std::string& value) {
    std::string out;
    for (size_t k = 0; k < kDefaultModuleHotkeys.size(); ++k) {
        if (k) out += ',';
        // The value goes in as raw text, so a case can insert an empty field, a sign or a space.
        out += k == i ? value : std::to_string(kDefaultModuleHotkeys[k]);
    }
    return out;
}

TEST(ModuleHotkeys, DefaultsRoundTrip) {
    ModuleHotkeyTable table;
    defaultModuleHotkeys(&table);
    EXPECT_EQ(formatModuleHotkeys(table), kDefaultText);
    ModuleHotkeyTable parsed;
    ASSERT_TRUE(parseModuleHotkeys(kDefaultText, &parsed, false));
    EXPECT_EQ(parsed, table);
}

TEST(ModuleHotkeys, RefusedLists) {
    // The codes break down as 131153 = 131072 + 81, Q with a bit above Shift; 65585 = 65536 + 49,
    // Shift+1; 65658 = 65536 + 122, Shift+F11. The repeated 87 clashes with entry 11, which
    // already holds it.
    struct Case {
        const char* name;
        std::string text;
        bool legacy;
    } cases[] = {
        {"first entry not F1", withEntry(0, "113"), false},
        {"repeated code", withEntry(10, "87"), false},
        {"empty field", withEntry(10, ""), false},
        {"trailing comma", kDefaultText + ",", false},
        {"plus sign", withEntry(10, "+81"), false},
        {"space", withEntry(10, " 81"), false},
        {"negative", withEntry(10, "-81"), false},
        {"other bits", withEntry(10, "131153"), false},
        {"shift with a reserved digit", withEntry(10, "65585"), false},
        {"shift with a reserved digit, legacy",
         "112,113,114,115,116,117,118,119,120,121,65585,68,70", true},
        {"plain reserved digit in the current layout", withEntry(10, "49"), false},
        {"plain F-key on an ability entry", withEntry(10, "122"), false},
        {"shift F11", withEntry(10, "65658"), false},
        {"a key that is neither digit, letter nor F-key", withEntry(10, "32"), false},
        {"too many digits", withEntry(10, "99999999999"), false},
        {"14 entries", "112,113,114,115,116,117,118,119,120,121,81,87,69,82", true},
        {"13 entries in the current layout", "112,113,114,115,116,117,118,119,120,121,81,87,69",
         false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        ModuleHotkeyTable table;
        defaultModuleHotkeys(&table);
        // A refused list must not leave a half-written table, so the whole table is compared with
        // this copy.
        const ModuleHotkeyTable before = table;
        EXPECT_FALSE(parseModuleHotkeys(c.text, &table, c.legacy)) << c.name;
        EXPECT_EQ(table, before) << c.name;
    }
}

TEST(ModuleHotkeys, LegacyListsFillTheFirstPlaces) {
    ModuleHotkeyTable table;
    ASSERT_TRUE(
        parseModuleHotkeys("112,113,114,115,116,117,118,119,120,121,65,68,70", &table, true));
    EXPECT_EQ(table.codes[10], 65u);
    EXPECT_EQ(table.codes[12], 70u);
    // An old list has 13 codes, so entries 13 to 22 become 0 and do not keep an earlier value.
    for (size_t i = 13; i < 23; ++i)
        EXPECT_EQ(table.codes[i], 0u);
    ASSERT_TRUE(parseModuleHotkeys("49,50,51,52,53,54,55,56,57,48,122,123,65", &table, true));
    EXPECT_EQ(table.codes[0], 49u);  // plain 1-5 pass only here
}

// Y and K open panels in flight, so a list that binds one of them is repaired instead of refused.
TEST(ModuleHotkeys, YAndKAreReplacedByAFreeKey) {
    ModuleHotkeyTable table;
    // Entry 15 (default Z) holds Y: it gets Z back.
    ASSERT_TRUE(parseModuleHotkeys(withEntry(15, "89"), &table, false));
    EXPECT_EQ(table.codes[15], 90u);

    // Z is held by entry 10 (Q moved away): entry 15 takes the first free bindable letter.
    std::string text = withEntry(15, "89");
    // The pattern with both commas matches the whole field 81, entry 10, and swaps in 90 at the
    // same length.
    text = text.replace(text.find(",81,"), 4, ",90,");
    ASSERT_TRUE(parseModuleHotkeys(text, &table, false));
    EXPECT_EQ(table.codes[10], 90u);
    EXPECT_EQ(table.codes[15], 74u);  // J: B, C, E and H are taken
}

TEST(ModuleHotkeys, ShiftFKeysMayBindAbilities) {
    ModuleHotkeyTable table;
    // 65650 is 65536 + 114, Shift+F3. It does not repeat entry 2, because plain F3 is a different
    // code.
    ASSERT_TRUE(parseModuleHotkeys(withEntry(10, "65650"), &table, false));
    EXPECT_EQ(table.codes[10], 65650u);
}

TEST(ModuleHotkeys, BindableKeys) {
    struct Case {
        // The signed 64-bit type lets the table hold -1 and a code with a bit above Shift. Shift
        // does not free a reserved letter: 65625 is 65536 + 89, Shift+Y.
        int64_t code;
        bool bindable;
    } cases[] = {
        {'Q', true},
        {'A', false},
        {'0', true},
        {'1', false},
        {112, true},
        {121, true},
        {122, false},
        {65626, true},
        {65625, false},
        {-1, false},
        {0x20000 | 'Q', false},
        {' ', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isBindableKey(c.code), c.bindable) << c.code;
}

}  // namespace
}  // namespace halcyra
