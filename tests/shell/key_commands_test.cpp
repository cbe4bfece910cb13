/*
 * Sends key codes and flight display control codes straight to a GameClient and checks the fields
 * and notices they leave behind. KeyWorld supplies an offline client in flight; a test sets the
 * state it needs, calls press() and reads the client. The tests go from plain flight keys to the
 * screens and panels that take keys before flight does, then to the docked state. The last three
 * call the display control functions by code or by release position. A new world is built wherever
 * a case must not inherit an open panel or a changed flag.
 */
#include "shell/routing/key_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/window/window.h"
#include "shell/companion/companion_display.h"
#include "shell/routing/hud_control_actions.h"
#include "tests/sim_modules/module_fixture.h"

namespace halcyra {
namespace {

using namespace platform;
using testing::ModuleWorld;

constexpr KeyModifiers kNone{};
// The three flags are Shift, Ctrl and Alt in that order, so the second one set means Ctrl.
constexpr KeyModifiers kCtrl{false, true, false};
constexpr KeyModifiers kShiftOnly{true, false, false};
constexpr KeyModifiers kAltOnly{false, false, true};

// In flight, offline, in the open zone far from the Nexus.
struct KeyWorld : ModuleWorld {
    // The docked tests count this position as away from the Nexus. A test that needs the Nexus
    // moves own() onto nexusDockPoint first.
    KeyWorld() { own().x = own().y = 0; }
    // Modifiers are passed as an argument, so a case can hold Shift, Ctrl or Alt without a real
    // keyboard.
    void press(int key, KeyModifiers m = kNone) { keyCommandsWith(&client, key, m); }
};

// K opens the game menu, Y the ship info panel and VK_OEM_3 starts the combat escape. The three
// outcomes are checked for each case, so a key that opens the wrong thing fails as well as one
// that does nothing.
TEST(KeyCommands, MenuCargoAndEscapeKeysRefuseModifiers) {
    struct Case {
        int key;
        KeyModifiers mods;
        bool menu, cargo, escape;
    } cases[] = {
        {'K', kNone, true, false, false},       {'K', kCtrl, false, false, false},
        {'K', kShiftOnly, false, false, false}, {'K', kAltOnly, false, false, false},
        {'Y', kNone, false, true, false},       {'Y', kCtrl, false, false, false},
        {'Y', kShiftOnly, false, false, false}, {VK_OEM_3, kNone, false, false, true},
        {VK_OEM_3, kCtrl, false, false, false},
    };
    for (const Case& c : cases) {
        // A menu opened by the K case would otherwise still be open when the next key is tried.
        auto w = std::make_unique<KeyWorld>();
        w->press(c.key, c.mods);
        EXPECT_EQ(w->client.gameMenuFlag != 0, c.menu) << c.key;
        EXPECT_EQ(w->client.shipInfoOpen != 0, c.cargo) << c.key;
        EXPECT_EQ(w->client.autopilot.mode == NavEscapeCombat, c.escape) << c.key;
    }
}

TEST(KeyCommands, EscapeCombatStartsARetreatOnlyWhenNothingBlocks) {
    auto w = std::make_unique<KeyWorld>();
    GameClient& c = w->client;
    c.zoneInstanceId = 44;
    // The escape heading is taken from the ship's angle at the key press, so an unusual angle
    // shows that it was copied. The zone instance, 44, is recorded in the same way.
    w->own().angle = 1.25f;
    w->press(VK_OEM_3);
    EXPECT_EQ(c.autopilot.mode, NavEscapeCombat);
    EXPECT_EQ(c.autopilot.zoneInstance, 44u);
    EXPECT_FLOAT_EQ(c.autopilot.escapeHeading, 1.25f);
    EXPECT_EQ(c.noticeText, "ESCAPE COMBAT · FIGHTING RETREAT");

    // Each entry puts a single obstacle in the way, so a failure names the check that was lost.
    const struct {
        const char* name;
        void (*block)(GameClient*);
    } blockers[] = {
        {"game menu", [](GameClient* g) { g->gameMenuFlag = 1; }},
        {"zone chart", [](GameClient* g) { g->zoneChartOpen = 1; }},
        {"dead ship", [](GameClient* g) { g->entities[0].alive = 0; }},
        {"zone transition", [](GameClient* g) { g->zoneTransitionState = 2; }},
        {"spectator", [](GameClient* g) { g->spectatorView = 1; }},
    };
    for (const auto& b : blockers) {
        // The retreat started above is still active in the first world, so a blocked press needs a
        // client whose autopilot has not been set.
        auto blocked = std::make_unique<KeyWorld>();
        b.block(&blocked->client);
        blocked->press(VK_OEM_3);
        EXPECT_NE(blocked->client.autopilot.mode, NavEscapeCombat) << b.name;
    }
}

TEST(KeyCommands, SoundToggleSavesEachTime) {
    auto w = std::make_unique<KeyWorld>();
    GameClient& c = w->client;
    // The folder is not created here, so the first save has to make it as well as the file. The
    // process id keeps parallel runs apart.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("key_sound_" + std::to_string(::getpid()));
    c.settingsPath = dir / "settings.cfg";
    w->press('U');
    EXPECT_FALSE(c.soundEnabled);
    EXPECT_EQ(c.noticeText, "SOUND MUTED");
    ASSERT_TRUE(std::filesystem::exists(c.settingsPath));
    // Removing the file lets the second existence check prove a second save; the first file would
    // otherwise satisfy it.
    std::filesystem::remove(c.settingsPath);
    w->press('U');
    EXPECT_TRUE(c.soundEnabled);
    EXPECT_EQ(c.noticeText, "SOUND ON");
    EXPECT_TRUE(std::filesystem::exists(c.settingsPath));
    std::filesystem::remove_all(dir);
}

TEST(KeyCommands, ModuleKeysAndShields) {
    auto w = std::make_unique<KeyWorld>();
    GameClient& c = w->client;
    // Slot 2 answers to entry 2 of the default key list, code 114: the first three entries are
    // 112, 113 and 114.
    w->fit(2, kind::CadencePulseCannon);
    defaultModuleHotkeys(&c.moduleHotkeys);
    // Offline the weapon's key turns the ship's own fire on, then off.
    w->press(114);
    EXPECT_TRUE(c.ownFireCommand);
    w->press(114);
    EXPECT_FALSE(c.ownFireCommand);
    // H (entry 22) toggles the shields; with Shift it is another code.
    const uint8_t armed = c.shieldsArmed;
    w->press('H', kShiftOnly);
    // Shift adds a bit to the code, so Shift+H does not match the entry that holds plain H.
    EXPECT_EQ(c.shieldsArmed, armed);
    w->press('H');
    EXPECT_NE(c.shieldsArmed, armed);
    // A rebound shields key answers in its place.
    c.moduleHotkeys.codes[22] = kHotkeyShift | 'P';
    w->press('P', kShiftOnly);
    // H has flipped the shields once already, so a second flip brings back the saved value.
    // Equality here means that the rebound key did work.
    EXPECT_EQ(c.shieldsArmed, armed);
}

// Four separate worlds cover the login screen, an open chat line, the astronav chart, and Return
// in flight. While one of the first three is up, it handles the key before the flight commands
// can.
TEST(KeyCommands, LayersAboveFlight) {
    {
        auto w = std::make_unique<KeyWorld>();
        GameClient& c = w->client;
        c.frontScreen = 1;
        w->press(VK_ESCAPE);
        EXPECT_EQ(c.loginMessage, "PILOT LOGIN REQUIRED");
        c.pilotNameField.focused = 1;
        w->press(VK_TAB);
        EXPECT_TRUE(c.passwordField.focused);
        EXPECT_FALSE(c.pilotNameField.focused);
        // Tab moves between the two login fields in a ring, so a second press returns to the name.
        w->press(VK_TAB);
        EXPECT_TRUE(c.pilotNameField.focused);
    }
    {
        auto w = std::make_unique<KeyWorld>();
        GameClient& c = w->client;
        c.commsInputOpen = 1;
        c.chatDraft = "hello";
        c.commsChannelMenuOpen = 1;
        w->press('K');
        EXPECT_FALSE(c.gameMenuFlag);  // the chat line keeps its keys
        // Escape drops the whole chat entry: the input line, the unsent draft and the channel menu
        // opened over it.
        w->press(VK_ESCAPE);
        EXPECT_FALSE(c.commsInputOpen);
        EXPECT_TRUE(c.chatDraft.empty());
        EXPECT_FALSE(c.commsChannelMenuOpen);
    }
    {
        auto w = std::make_unique<KeyWorld>();
        GameClient& c = w->client;
        c.astronavOpen = 1;
        // Nothing is selected at first, so the walk also has to cope with an index of -1.
        c.astronavSelection = -1;
        // Up and Down walk the lattice by carrier: the lowest is ANCHOR, the highest NULL REACH.
        for (int i = 0; i < 9; ++i)
            w->press(VK_DOWN);
        EXPECT_EQ(c.astronavSelection, 0);
        w->press(VK_UP);
        // The index does not follow carrier order: one step up from index 0 lands on 6, and the
        // top of the lattice is index 5.
        EXPECT_EQ(c.astronavSelection, 6);
        for (int i = 0; i < 9; ++i)
            w->press('W');
        EXPECT_EQ(c.astronavSelection, 5);
        w->press('G');
        EXPECT_FALSE(c.astronavOpen);
    }
    {
        auto w = std::make_unique<KeyWorld>();
        GameClient& c = w->client;
        c.networkStarted = 1;
        // A direct channel picked before, with nothing typed, stays picked.
        c.chatChannel = 4;
        c.chatDirectTarget = "NOVA";
        // Return must also undo a collapse chosen by the player, or the input line would open in a
        // folded panel.
        c.commsCollapsedByPlayer = 1;
        w->press(VK_RETURN);
        EXPECT_TRUE(c.commsInputOpen);
        EXPECT_TRUE(c.swallowNextChar);
        EXPECT_FALSE(c.commsCollapsedByPlayer);
        EXPECT_EQ(c.chatChannel, 4);
        EXPECT_EQ(c.chatDirectTarget, "NOVA");
    }
}

TEST(KeyCommands, ShipInfoPanelTakesTheKeysInFlight) {
    auto w = std::make_unique<KeyWorld>();
    GameClient& c = w->client;
    c.cargoEntries.resize(3);
    w->press('I');
    ASSERT_TRUE(c.shipInfoOpen);
    for (int i = 0; i < 5; ++i)
        w->press(VK_DOWN);
    // Five presses over three entries stop at the last index, 3 - 1 = 2, and do not wrap to the
    // start.
    EXPECT_EQ(c.refitCargoIndex, 2);
    w->press(VK_UP);
    EXPECT_EQ(c.refitCargoIndex, 1);
    w->press('U');  // other keys do nothing while the panel is open
    EXPECT_TRUE(c.soundEnabled);
    w->press(VK_ESCAPE);
    EXPECT_FALSE(c.shipInfoOpen);
}

TEST(KeyCommands, DockedKeys) {
    {
        // Docked away from the Nexus and any forge (a trading outpost, say): L refuses.
        auto w = std::make_unique<KeyWorld>();
        GameClient& c = w->client;
        c.docked = 1;
        w->press('L');
        EXPECT_EQ(c.noticeText, "DOCK AT THE NEXUS OR A FACTION FORGE");
    }
    {
        // At the Nexus with no active ship: Escape points to the hangar.
        auto w = std::make_unique<KeyWorld>();
        GameClient& c = w->client;
        c.docked = 1;
        w->own().x = c.nexusDockPoint.x;
        w->own().y = c.nexusDockPoint.y;
        // The stored ships have arrived but no active one is set, which is the state that sends
        // Escape to page 4.
        c.pilotStorageReceived = 1;
        w->press(VK_ESCAPE);
        EXPECT_EQ(c.noticeText, "SELECT A HANGAR SHIP OR CLAIM A STARTER");
        EXPECT_EQ(c.stationPage, 4);
        // Module keys and flight keys do nothing docked.
        defaultModuleHotkeys(&c.moduleHotkeys);
        const uint8_t armed = c.shieldsArmed;
        w->press('H');
        EXPECT_EQ(c.shieldsArmed, armed);
        // K at the Nexus shows PILOT KNOWLEDGE, and K again closes it.
        w->press('K');
        EXPECT_EQ(c.stationPage, 7);
        // K opens the game menu in flight, so this checks that the docked meaning replaces that
        // one and does not add to it.
        EXPECT_FALSE(c.gameMenuFlag);
    }
    {
        auto w = std::make_unique<KeyWorld>();
        GameClient& c = w->client;
        c.docked = 1;
        // Escort mode does not lift the refusal: the notice is the same as in the first case.
        c.escortMode = 1;
        w->press('L');
        EXPECT_EQ(c.noticeText, "DOCK AT THE NEXUS OR A FACTION FORGE");
    }
}

// One client runs through the whole sequence, so the order matters: code 6 closes the menu that
// code 4 opened, and code 13 closes the guide that code 3 opened.
TEST(FlightHudControls, ActionsByCode) {
    auto w = std::make_unique<KeyWorld>();
    GameClient& c = w->client;
    runFlightHudControl(&c, 4, 0, 0);
    EXPECT_TRUE(c.commsChannelMenuOpen);
    runFlightHudControl(&c, 6, 0, 0);
    EXPECT_EQ(c.chatChannel, 1);
    EXPECT_FALSE(c.commsChannelMenuOpen);
    runFlightHudControl(&c, 9, 0, 0);
    EXPECT_EQ(c.noticeText, "JOIN A SQUAD AT THE FORGE FIRST");
    // The refused squad channel leaves the choice made by code 6 in place. Once squadNumber is
    // set, the same code selects channel 2.
    EXPECT_EQ(c.chatChannel, 1);
    c.squadNumber = 12;
    runFlightHudControl(&c, 9, 0, 0);
    EXPECT_EQ(c.chatChannel, 2);
    runFlightHudControl(&c, 411, 0, 0);
    EXPECT_EQ(c.shipyardGroup, 1);
    EXPECT_EQ(c.shipyardClass, 9);
    // An edit in progress must end when another list is chosen, so the index starts at 3 to make
    // the reset to -1 visible.
    c.listEditIndex = 3;
    runFlightHudControl(&c, 401, 0, 0);
    EXPECT_EQ(c.dockedListChoice, 1);
    EXPECT_EQ(c.listEditIndex, -1);
    runFlightHudControl(&c, 25, 0, 0);
    EXPECT_TRUE(c.activePilotsOpen);
    runFlightHudControl(&c, 3, 0, 0);
    EXPECT_TRUE(c.pilotGuideOpen);
    EXPECT_TRUE(c.pilotGuideFlightTab);
    runFlightHudControl(&c, 13, 0, 0);
    EXPECT_FALSE(c.pilotGuideOpen);
}

TEST(FlightHudControls, ReleaseAwayFromThePressDoesNothing) {
    auto w = std::make_unique<KeyWorld>();
    GameClient& c = w->client;
    // Code 4 opens the channel menu when it runs, so a menu that stays closed shows that the
    // release ran nothing. The remembered press is cleared all the same.
    c.pressedHudControl = 4;
    releaseFlightHudControl(&c, 5000, 5000);  // no control lies there
    EXPECT_EQ(c.pressedHudControl, -1);
    EXPECT_FALSE(c.commsChannelMenuOpen);
}

TEST(FlightHudControls, SecondDisplayWithOneMonitorIsUnavailable) {
    auto w = std::make_unique<KeyWorld>();
    GameClient& c = w->client;
    // The replaced query reports one monitor whatever the test machine has.
    c.companion.monitorQuery = [](const GameClient*) {
        MonitorList list;
        list.monitors.push_back({{0, 0, 1920, 1080}, {0, 0, 1920, 1040}});
        return list;
    };
    runFlightHudControl(&c, 27, 0, 0);
    EXPECT_EQ(c.noticeText, "SECOND DISPLAY UNAVAILABLE");
    // The wish for a second display is dropped too, not just the window.
    EXPECT_FALSE(c.companion.companionWanted);
    EXPECT_EQ(c.companion.window, nullptr);
}

}  // namespace
}  // namespace halcyra
