#include "shell/routing/hotkey_rebind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "hud/modules/module_bindings.h"
#include "platform/window/window.h"
#include "shell/routing/module_hotkeys.h"
#include "sim/commands/world_input.h"
#include "tests/sim_modules/module_fixture.h"

namespace halcyra {
namespace {

using testing::ModuleWorld;

constexpr uint32_t kShift = kHotkeyShift;

TEST(HotkeyDisplayName, NamesOfCodes) {
    const struct {
        uint32_t code;
        const char* name;
    } cases[] = {
        {65626, "Shift+Z"}, {123, "F12"},  {112, "F1"},  {65650, "Shift+F3"}, {'7', "7"},
        {'Q', "Q"},         {65568, "--"}, {0x20, "--"}, {0x20041, "--"},     {0, "--"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hotkeyDisplayName(c.code), c.name) << c.code;
}

TEST(RebindModuleHotkey, RefusalsAndSwaps) {
    ModuleHotkeyTable t;
    defaultModuleHotkeys(&t);
    const ModuleHotkeyTable defaults = t;
    EXPECT_FALSE(rebindModuleHotkey(t, 5, 'P'));             // a weapon entry
    EXPECT_FALSE(rebindModuleHotkey(t, 23, 'P'));            // past the table
    EXPECT_FALSE(rebindModuleHotkey(t, 12, 116));            // plain F5
    EXPECT_FALSE(rebindModuleHotkey(t, 12, 'A'));            // reserved
    EXPECT_FALSE(rebindModuleHotkey(t, 12, kShift | 'A'));   // reserved with Shift
    EXPECT_FALSE(rebindModuleHotkey(t, 12, 0x20000 | 'P'));  // another modifier bit
    EXPECT_EQ(t, defaults);

    EXPECT_TRUE(rebindModuleHotkey(t, 12, t.codes[15]));  // E and Z swap
    EXPECT_EQ(t.codes[12], 90u);
    EXPECT_EQ(t.codes[15], 69u);
    EXPECT_TRUE(rebindModuleHotkey(t, 10, kShift | 116));  // Shift+F5 is free
    EXPECT_EQ(t.codes[10], kShift | 116);
}

// A ship with EMP I in slot 0, a pulse cannon in slot 1 and a repair drone bay in slot 2, with the
// pilot guide open on the bindings tab.
struct GuideWorld : ModuleWorld {
    GuideWorld() {
        fit(0, kind::EmpI);
        fit(1, kind::CadencePulseCannon);
        fit(2, 7);  // REPAIR DRONE BAY
        defaultModuleHotkeys(&client.moduleHotkeys);
        promptRebindModule(&client);
        runHotkeyGuideControl(&client, kGuideBindingsTabControl);
    }
    void selectRow(int32_t row) { runHotkeyGuideControl(&client, kGuideFirstRowControl + row); }
};

TEST(RebindModuleKey, BindingsRowsAndPrompts) {
    auto w = std::make_unique<GuideWorld>();
    GameClient& c = w->client;
    EXPECT_EQ(listBindableModules(&c), (std::vector<int32_t>{22, 0, 2}));

    rebindModuleKeyWithShift(&c, 'P', false);
    EXPECT_EQ(c.hotkeyPrompt, "SELECT AN ACTIVE MODULE FIRST");

    w->selectRow(1);
    EXPECT_EQ(c.hotkeyRebindSlot, 0);
    EXPECT_EQ(c.hotkeyPrompt, "PRESS A NEW KEY FOR EMP I");
    rebindModuleKeyWithShift(&c, 114, false);  // F3
    EXPECT_EQ(c.hotkeyPrompt, "USE AN AVAILABLE LETTER OR SHIFT+F1–F10");
    rebindModuleKeyWithShift(&c, 'A', false);
    EXPECT_EQ(c.hotkeyPrompt, "THAT KEY IS RESERVED FOR FLIGHT OR INTERFACE CONTROL");
    EXPECT_EQ(c.hotkeyRebindSlot, 0);  // the selection stays after a refusal
    rebindModuleKeyWithShift(&c, 114, true);
    EXPECT_EQ(c.moduleHotkeys.codes[10], 65650u);
    EXPECT_EQ(c.hotkeyPrompt, "EMP I ASSIGNED TO Shift+F3");
    EXPECT_EQ(c.hotkeyRebindSlot, -1);

    // Q (now free) to the repair drone bay; then the EMP's key to the repair bay swaps.
    w->selectRow(2);
    rebindModuleKeyWithShift(&c, 'Q', false);
    EXPECT_EQ(c.moduleHotkeys.codes[13], uint32_t{'Q'});
    EXPECT_EQ(c.hotkeyPrompt, "REPAIR DRONE BAY ASSIGNED TO Q");

    w->selectRow(0);
    rebindModuleKeyWithShift(&c, 'P', false);
    EXPECT_EQ(c.moduleHotkeys.codes[22], uint32_t{'P'});
    EXPECT_EQ(c.hotkeyPrompt, "SHIELDS ASSIGNED TO P");

    w->selectRow(3);  // past the list
    EXPECT_EQ(c.hotkeyRebindSlot, -1);
}

TEST(RebindModuleKey, SwapMovesTheOldKey) {
    auto w = std::make_unique<GuideWorld>();
    GameClient& c = w->client;
    w->selectRow(2);                           // the repair drone bay holds R
    rebindModuleKeyWithShift(&c, 'Q', false);  // EMP holds Q
    EXPECT_EQ(c.moduleHotkeys.codes[13], uint32_t{'Q'});
    EXPECT_EQ(c.moduleHotkeys.codes[10], uint32_t{'R'});
}

TEST(RebindModuleKey, ARowThatCannotBindSaysSo) {
    auto w = std::make_unique<GuideWorld>();
    GameClient& c = w->client;
    w->selectRow(1);
    c.moduleSlots[0].present = 0;  // the EMP was taken out meanwhile
    const ModuleHotkeyTable before = c.moduleHotkeys;
    rebindModuleKeyWithShift(&c, 'P', false);
    EXPECT_EQ(c.moduleHotkeys, before);
    EXPECT_EQ(c.hotkeyPrompt, "EMP I NOT ASSIGNED TO P");
    EXPECT_EQ(c.hotkeyRebindSlot, -1);
}

TEST(RebindModuleKey, EscapeAndTabs) {
    auto w = std::make_unique<GuideWorld>();
    GameClient& c = w->client;
    w->selectRow(1);
    rebindModuleKeyWithShift(&c, platform::VK_ESCAPE, false);
    EXPECT_EQ(c.hotkeyRebindSlot, -1);
    EXPECT_EQ(c.hotkeyPrompt, "REBIND CANCELLED  SELECT AN ACTIVE MODULE");
    EXPECT_TRUE(c.pilotGuideOpen);
    rebindModuleKeyWithShift(&c, platform::VK_ESCAPE, false);
    EXPECT_FALSE(c.pilotGuideOpen);

    // On the flight commands tab only Escape acts; closing returns to the field guide.
    c.returnToFieldGuide = 1;
    promptRebindModule(&c);
    rebindModuleKeyWithShift(&c, 'P', false);
    EXPECT_TRUE(c.hotkeyPrompt.empty());
    rebindModuleKeyWithShift(&c, platform::VK_ESCAPE, false);
    EXPECT_FALSE(c.pilotGuideOpen);
    EXPECT_TRUE(c.fieldGuideOpen);
    EXPECT_FALSE(c.returnToFieldGuide);

    // A closed guide ignores keys.
    rebindModuleKeyWithShift(&c, platform::VK_ESCAPE, false);
    EXPECT_FALSE(c.pilotGuideOpen);
}

TEST(RebindModuleKey, ResetDefaultsOnlyOnTheBindingsTab) {
    auto w = std::make_unique<GuideWorld>();
    GameClient& c = w->client;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hotkey_reset_" + std::to_string(::getpid()));
    c.settingsPath = dir / "settings.cfg";
    c.moduleHotkeys.codes[10] = 'P';
    c.legacyHotkeysKept = 1;
    c.legacyHotkeysText = "1,2,3";
    runHotkeyGuideControl(&c, kGuideFlightTabControl);
    runHotkeyGuideControl(&c, kGuideResetControl);
    EXPECT_EQ(c.moduleHotkeys.codes[10], uint32_t{'P'});
    runHotkeyGuideControl(&c, kGuideBindingsTabControl);
    runHotkeyGuideControl(&c, kGuideResetControl);
    ModuleHotkeyTable defaults;
    defaultModuleHotkeys(&defaults);
    EXPECT_EQ(c.moduleHotkeys, defaults);
    EXPECT_FALSE(c.legacyHotkeysKept);
    EXPECT_TRUE(c.legacyHotkeysText.empty());
    EXPECT_EQ(c.hotkeyPrompt, "DEFAULT HOTKEYS RESTORED");
    EXPECT_TRUE(std::filesystem::exists(c.settingsPath));
    std::filesystem::remove_all(dir);
}

struct MigrationCase {
    const char* name;
    std::vector<uint32_t> legacy;                       // the kept list, missing entries 0
    std::vector<std::pair<size_t, uint32_t>> expected;  // entries that differ from the defaults
};

TEST(MigrateLegacyHotkeys, OldSlotOrderBecomesEntries) {
    // Slot 0 a cannon, slot 1 EMP I, slot 2 EMP II, slot 3 a missile fabricator, slot 4 the
    // repair drone bay: the running order gives the cannon 0, EMP I 1, EMP II 2 (entry taken),
    // the fabricator 3 (no entry), the repair bay 4.
    const MigrationCase cases[] = {
        {"old defaults keep the new defaults", {112, 113, 114, 115, 116}, {}},
        {"digit defaults count as defaults", {'1', '2', '3', '4', '5'}, {}},
        {"chosen keys move to their entries",
         {112, 'P', 'J', 'V', 'X'},
         {{10, 'P'}, {13, 'X'}, {16, 'R'}}},
    };
    for (const MigrationCase& mc : cases) {
        auto w = std::make_unique<ModuleWorld>();
        w->fit(0, kind::CadencePulseCannon);
        w->fit(1, kind::EmpI);
        w->fit(2, kind::EmpII);
        w->fit(3, kind::MissileFabricator);
        w->fit(4, 7);
        GameClient& c = w->client;
        c.legacyHotkeysKept = 1;
        c.legacyHotkeysText = "kept";
        for (size_t i = 0; i < mc.legacy.size(); ++i)
            c.legacyHotkeys.codes[i] = mc.legacy[i];
        migrateLegacyHotkeys(&c);
        ModuleHotkeyTable expected;
        defaultModuleHotkeys(&expected);
        for (const auto& [entry, code] : mc.expected)
            expected.codes[entry] = code;
        EXPECT_EQ(formatModuleHotkeys(c.moduleHotkeys), formatModuleHotkeys(expected)) << mc.name;
        EXPECT_FALSE(c.legacyHotkeysKept) << mc.name;
        EXPECT_TRUE(c.legacyHotkeysText.empty()) << mc.name;
    }
}

TEST(MigrateLegacyHotkeys, ShieldsEntryAndNothingKept) {
    auto w = std::make_unique<ModuleWorld>();
    GameClient& c = w->client;
    c.moduleHotkeys.codes[10] = 'P';
    migrateLegacyHotkeys(&c);  // nothing kept: the table in force stays
    EXPECT_EQ(c.moduleHotkeys.codes[10], uint32_t{'P'});

    for (uint32_t shields : {0u, uint32_t{'B'}, uint32_t{'J'}}) {
        c.legacyHotkeysKept = 1;
        c.legacyHotkeys = ModuleHotkeyTable{};
        c.legacyHotkeys.codes[22] = shields;
        migrateLegacyHotkeys(&c);
        EXPECT_EQ(c.moduleHotkeys.codes[22], shields == 'J' ? uint32_t{'J'} : 72u) << shields;
    }
}

}  // namespace
}  // namespace halcyra
