// The world's press and release handlers, the camera zoom step, module hotkey rebinding, the
// modal gate, the quantity parser, the docked screens' reset and the entry into the front end.
#include "sim/commands/world_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "render/ui/ui_layout.h"
#include "shell/routing/module_hotkeys.h"
#include "sim/commands/front_end_entry.h"
#include "sim/modules/mining.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using testing::CommandClient;

// Expected percentages are the zoom divided by 0.72 and rounded to the nearest whole number, for
// both cameras: 1.05 / 0.72 = 1.458 gives 146, 0.42 / 0.72 = 0.583 gives 58, 0.24 / 0.72 gives 33.
// The percentage comes from the zoom after clamping, so 1.0 + 0.1 reports 1.05 and not 1.1. The
// normal camera is held to 0.18..1.05, the escort camera to 0.24..0.72.
TEST_F(CommandClient, CameraZoomStepsWithinItsLimitsAndSaysThePercentInForce) {
    struct Case {
        const char* name;
        uint8_t escort;
        float start, step, expected;
        const char* notice;
    };
    const Case cases[] = {
        {"up to the limit", 0, 1.0f, 0.1f, 1.05f, "CAMERA ZOOM 146 PERCENT"},
        {"down to the limit", 0, 0.2f, -0.06f, 0.18f, "CAMERA ZOOM 25 PERCENT"},
        {"one step", 0, 0.36f, 0.06f, 0.42f, "CAMERA ZOOM 58 PERCENT"},
        {"escort camera top", 1, 0.7f, 0.06f, 0.72f, "CAMERA ZOOM 100 PERCENT"},
        {"escort camera bottom", 1, 0.26f, -0.06f, 0.24f, "CAMERA ZOOM 33 PERCENT"},
    };
    for (const Case& c : cases) {
        client.escortInstance = c.escort;
        // The zoom not under test is parked at 0.5, a value no case expects, so a step applied to
        // the wrong camera shows up in the second check below.
        client.cameraZoom = c.escort ? 0.5f : c.start;
        client.escortCameraZoom = c.escort ? c.start : 0.5f;
        adjustCameraZoom(&client, c.step);
        EXPECT_FLOAT_EQ(c.escort ? client.escortCameraZoom : client.cameraZoom, c.expected)
            << c.name;
        EXPECT_FLOAT_EQ(c.escort ? client.cameraZoom : client.escortCameraZoom, 0.5f)
            << c.name << ": the other zoom stays";
        EXPECT_EQ(client.noticeText, c.notice) << c.name;
        EXPECT_FLOAT_EQ(client.noticeTimer, 1.5f) << c.name;
    }
}

// Both halves use the same step and the same path, so the escort flag alone decides whether a file
// appears.
TEST_F(CommandClient, TheNormalZoomIsSavedAndTheEscortZoomIsNot) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("halcyra_zoom_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an earlier run may have left, since an old settings file would break the check
    // that the escort step writes nothing. The folder is not created again here, so the save has
    // to make it.
    std::filesystem::remove_all(dir);
    client.settingsPath = dir / "settings.cfg";
    client.escortInstance = 1;
    adjustCameraZoom(&client, 0.06f);
    EXPECT_FALSE(std::filesystem::exists(client.settingsPath));
    client.escortInstance = 0;
    client.cameraZoom = 0.36f;
    adjustCameraZoom(&client, 0.06f);
    std::ifstream in(client.settingsPath);
    std::stringstream text;
    text << in.rdbuf();
    // 0.36 + 0.06 = 0.42. Searching for the key and its leading digits leaves the other settings,
    // and the number of decimals written, free to change.
    EXPECT_NE(text.str().find("camera_zoom=0.42"), std::string::npos) << text.str();
    std::filesystem::remove_all(dir);
}

// A code is a key number with modifier bits above it: 0x51 is Q and 0x10000 adds Shift, 0x20000
// stands for Ctrl. A refused rebind must return false and leave the slot's old code in place,
// which is why refused rows for slot 12 expect 69, its default E. The key is passed as a signed
// 64-bit value, so -1 arrives as a negative number and can be refused as such.
TEST(ModuleHotkeyRebind, OnlyModuleSlotsTakeBindableKeys) {
    constexpr int64_t kShiftQ = 0x10051;
    struct Case {
        const char* name;
        int32_t slot;
        int64_t key;
        bool accepted;
        uint32_t slotAfter;
    };
    // Defaults: slot 10 Q, 12 E, 15 Z, 22 H.
    const Case cases[] = {
        {"F5 is bindable but not to a module slot", 12, 116, false, 69},
        {"Shift+F5 is free to bind", 12, 0x10000 + 116, true, 0x10000 + 116},
        {"a hardpoint slot", 3, 'P', false, 115},
        {"past the table", 23, 'P', false, 0},
        {"a reserved key", 12, 'A', false, 69},
        {"a Ctrl bit", 12, 0x20050, false, 69},
        {"a negative code", 12, -1, false, 69},
        {"a free key", 12, 'P', true, 'P'},
        {"Shift+Q", 12, kShiftQ, true, kShiftQ},
        {"the key it holds", 12, 'E', true, 'E'},
    };
    for (const Case& c : cases) {
        // Each case starts from the defaults. With a shared table the accepted P or Shift+Q would
        // still be in slot 12 when the next case ran.
        ModuleHotkeyTable table;
        defaultModuleHotkeys(&table);
        EXPECT_EQ(rebindModuleHotkey(table, c.slot, c.key), c.accepted) << c.name;
        // The slot past the table has no code to compare, so for it the return value is the whole
        // check.
        if (c.slot >= 0 && c.slot < kModuleHotkeyCount) {
            EXPECT_EQ(table.codes[static_cast<size_t>(c.slot)], c.slotAfter) << c.name;
        }
    }
}

// With the defaults, slot 12 holds E (69) and slot 15 holds Z (90); binding Z to slot 12 must
// leave 90 in 12 and 69 in 15. The swap keeps a key from firing two modules and keeps the other
// slot from ending up without a key.
TEST(ModuleHotkeyRebind, AKeyHeldByAnotherSlotSwaps) {
    ModuleHotkeyTable table;
    defaultModuleHotkeys(&table);
    const uint32_t held12 = table.codes[12];
    const uint32_t held15 = table.codes[15];
    EXPECT_TRUE(rebindModuleHotkey(table, 12, held15));
    EXPECT_EQ(table.codes[12], held15);
    EXPECT_EQ(table.codes[15], held12);
}

// The whole text must be digits and fit in 16 bits; otherwise the result is 0, not a clamped value
// or the digits read so far. So 65536 gives 0 rather than 65535, and "12a" gives 0 rather than 12.
// The twenty nines exceed even 64 bits, which catches a parser that wraps round before it checks
// the range. Callers must treat 0 as no usable quantity.
TEST(QuantityText, DigitsUpTo65535) {
    struct Case {
        const char* text;
        uint32_t value;
    };
    const Case cases[] = {
        {"65535", 65535}, {"65536", 0}, {"12a", 0}, {"", 0},
        {"0007", 7},      {"-1", 0},    {" 5", 0},  {"99999999999999999999", 0},
    };
    GameClient client;
    for (const Case& c : cases) {
        client.knowledgeQuantityText = c.text;
        EXPECT_EQ(parseQuantityText(&client), c.value) << c.text;
    }
}

// Each case changes one field on a fresh client, so a condition dropped from the gate fails under
// its own name. A new screen that should block world input needs a row here as well as a test in
// the gate.
TEST(ModalGate, AnyOpenModalClosesTheWorld) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*set)(GameClient&);
    };
    const Case cases[] = {
        {"out of the world", [](GameClient& c) { c.outOfWorld = 1; }},
        {"the login screen", [](GameClient& c) { c.frontScreen = 1; }},
        {"the disconnect screen", [](GameClient& c) { c.serverDisconnectScreen = 1; }},
        {"the game menu", [](GameClient& c) { c.gameMenuFlag = 1; }},
        {"ship information", [](GameClient& c) { c.shipInfoOpen = 1; }},
        {"docked", [](GameClient& c) { c.docked = 1; }},
        {"astronav", [](GameClient& c) { c.astronavOpen = 1; }},
        {"a zone transition", [](GameClient& c) { c.zoneTransitionState = 2; }},
        {"the field guide", [](GameClient& c) { c.fieldGuideOpen = 1; }},
        {"the pilot guide", [](GameClient& c) { c.pilotGuideOpen = 1; }},
        {"a hotkey capture", [](GameClient& c) { c.hotkeyRebindSlot = 12; }},
        {"the ammunition workshop", [](GameClient& c) { c.ammunitionWorkshopOpen = 1; }},
        {"the squad dialog", [](GameClient& c) { c.squadDialogOpen = 1; }},
        {"held attack orders", [](GameClient& c) { c.pendingFactionAttacks.resize(1); }},
    };
    GameClient idle;
    // Being out of the world closes the gate by itself, so it is cleared here and in each case;
    // otherwise every row could pass without its own flag being looked at. The idle client also
    // proves that the defaults of the other fields count as closed.
    idle.outOfWorld = 0;
    EXPECT_FALSE(isAnyModalOpen(&idle)) << "flying with nothing open";
    for (const Case& c : cases) {
        GameClient g;
        g.outOfWorld = 0;
        c.set(g);
        EXPECT_TRUE(isAnyModalOpen(&g)) << c.name;
    }
}

// A false return hands the press to the next layer, but the handler must still tidy its own state
// first: the dropdown closes and the records of pressed controls go back to -1. A stale record
// could otherwise be taken for a press when the button is released.
TEST_F(CommandClient, PressHandlersLeaveWhatDoesNotApplyToTheNextLayer) {
    client.cargoFilterDropdownOpen = 1;
    EXPECT_FALSE(pressCargoFilterDropdown(&client, 10, 10));
    EXPECT_EQ(client.cargoFilterDropdownOpen, 0) << "no cargo panel: the dropdown closes";

    client.pressedInventoryAction = 4;
    EXPECT_FALSE(pressInventoryActionMenu(&client, 10, 10));
    EXPECT_EQ(client.pressedInventoryAction, -1);

    EXPECT_FALSE(pressFlightHudControl(&client, 10, 10));
    EXPECT_EQ(client.pressedHudControl, -1);

    // 0 means no asteroid is selected, so there is no panel to press.
    client.selectedAsteroid = 0;
    EXPECT_FALSE(pressMiningPanel(&client, 10, 10));
}

TEST_F(CommandClient, APressOnTheMiningPanelIsAlwaysTaken) {
    client.clientWidth = 1600;
    client.clientHeight = 900;
    client.selectedAsteroid = 77;
    client.miningPanelOpen = 1;
    client.thrustHeld = 1;
    // Taken after the window size is set, because the press points are worked out from this
    // rectangle and must agree with the layout the handler sees.
    const UiRect panel = miningPanelRect(&client);
    // On the button of a rock that cannot be mined from here: taken, the button stays up.
    EXPECT_TRUE(
        pressMiningPanel(&client, panel.x + 0.5f * panel.width, panel.y + 0.8f * panel.height));
    EXPECT_EQ(client.miningDrag, 0);
    EXPECT_EQ(client.selectedAsteroid, 77u);
    EXPECT_EQ(client.thrustHeld, 0) << "a taken press stops manual thrust";
    // Outside the panel: taken, and the rock is let go.
    EXPECT_TRUE(pressMiningPanel(&client, panel.x - 5.0f, panel.y - 5.0f));
    EXPECT_EQ(client.selectedAsteroid, 0u);
    EXPECT_EQ(client.miningPanelOpen, 0);
}

// A press record must be cleared by the release even when the release does nothing, or a later one
// could act on it.
TEST_F(CommandClient, ReleasesResetTheirPressRecords) {
    client.navDragPart = 5;
    finishNavPanelClick(&client, 10, 10);
    EXPECT_EQ(client.navDragPart, -1);

    client.pressedFrontButton = 1;
    // The press was made in state 1 and the release comes in state 0, where the same button number
    // may mean something else. The unchanged login message shows that the button did not act.
    client.frontEndState = 0;
    client.pressFrontEndState = 1;  // pressed in another state
    client.loginMessage = "PILOT LOGIN REQUIRED";
    handleFrontScreenButton(&client, 10, 10);
    EXPECT_EQ(client.pressedFrontButton, -1);
    EXPECT_EQ(client.loginMessage, "PILOT LOGIN REQUIRED");
}

// A 1600 by 900 view centred on the world origin at 0.1 pixels per unit: world x 100 lands at 800
// + 100 * 0.1 = 810, and y 0 at 450. The followed id starts at 99, which belongs to nobody here,
// so a pick that clears it to 0 can be told from one that leaves it alone.
struct SpectatorPick : CommandClient {
    void SetUp() override {
        CommandClient::SetUp();
        client.clientWidth = 1600;
        client.clientHeight = 900;
        client.spectatorView = 1;
        client.spectatorCentre = {0, 0};
        client.spectatorScale = 0.1f;
        client.spectatorFollowPilot = 99;
        net.zonePilots = {pilot(7, 100, 0, 1), pilot(8, -100, 0, 0)};
        net.zoneShips = {ship(31, 300, 0)};
    }
    // Builds the record as bytes, as it is stored for the zone; what is not written stays zero.
    // The flags byte decides whether the pilot can be picked.
    static ZonePilot pilot(uint32_t id, float x, float y, uint8_t shown) {
        ZonePilot p{};
        testing::putU32(p, kZonePilotIdOffset, id);
        testing::putF32(p, kZonePilotXOffset, x);
        testing::putF32(p, kZonePilotYOffset, y);
        p[kZonePilotFlagsOffset] = shown;
        return p;
    }
    static ReplicatedShip ship(uint32_t id, float x, float y) {
        ReplicatedShip s{};
        testing::putU32(s, 0, id);
        testing::putF32(s, 4, x);
        testing::putF32(s, 8, y);
        s[kReplicatedShipFlagsOffset] = 1;
        return s;
    }
};

// Halfway, at x 820, both objects are 10 pixels away; pilots are searched before ships and an
// equal distance does not replace the first hit, so pilot 7 wins. A click on the hidden pilot at
// 790 is still 20 pixels from pilot 7 and takes that one. At y 477 the distance is 27, just past
// the limit, and a miss clears the followed id.
TEST_F(SpectatorPick, AClickFollowsTheNearestShownShipWithin26Pixels) {
    // Pilot 7 shows at (810, 450), ship 31 at (830, 450); pilot 8 is not shown at (790, 450).
    struct Case {
        const char* name;
        float x, y;
        uint32_t follow;
        uint8_t ship;
    };
    const Case cases[] = {
        {"on the pilot", 812, 452, 7, 0},
        {"on the ship", 829, 450, 31, 1},
        {"halfway: the first found stays", 820, 450, 7, 0},
        {"on the hidden pilot", 790, 450, 7, 0},
        {"nothing near", 400, 200, 0, 0},
        {"just out of reach", 810, 477, 0, 0},
    };
    for (const Case& c : cases) {
        client.spectatorFollowPilot = 99;
        pickWorldObjectAtCursor(&client, c.x, c.y);
        EXPECT_EQ(client.spectatorFollowPilot, c.follow) << c.name;
        // Says which list the followed id belongs to, since pilots and ships are numbered
        // separately; a miss must clear it too.
        EXPECT_EQ(client.spectatorFollowShips, c.ship) << c.name;
    }
}

// A button acts when the release lands on the button that was pressed. Button 0 pressed and button
// 1 released must change nothing but the press record.
TEST_F(SpectatorPick, TopBarButtonsActOnACompletedClick) {
    const UiRect L = letterboxRect(&client);
    const float barY = L.y + 0.06f * L.height;
    client.spectatorScale = 0.5f;
    client.pressedTopBarButton = 0;
    pickWorldObjectAtCursor(&client, L.x + 0.85f * L.width, barY);  // released on button 1
    EXPECT_EQ(client.pressedTopBarButton, -1);
    EXPECT_FLOAT_EQ(client.spectatorScale, 0.5f);
    EXPECT_EQ(client.spectatorFollowPilot, 99u) << "a press on the bar never picks a ship";

    client.pressedTopBarButton = 0;
    pickWorldObjectAtCursor(&client, L.x + 0.7f * L.width, barY);
    EXPECT_LT(client.spectatorScale, 0.5f) << "OVERVIEW fits the whole arena";
    EXPECT_EQ(client.spectatorFollowPilot, 0u);
}

// Each field is first given a value the front end must not keep, so a reset that is left out
// shows. A new session field needs a line in both halves.
TEST_F(CommandClient, EnteringTheFrontEndDropsTheSession) {
    client.docked = 1;
    client.escortMode = 1;
    client.escortLobbyReady = 1;
    client.routeCalibration = 3;
    client.unknownPortalFlag = 1;
    client.inAlienWreckageField = 1;
    client.thrustHeld = 1;
    client.chatDraft = "half a message";
    client.chatLog.resize(3);
    client.systemFeed.resize(2);
    client.hangarStoreInFlight = 1;
    client.depotRequestPending = 9;
    client.poseCorrection.x = 12.0f;
    client.contactFilterMask = 4;
    client.filterMenuOpen = 1;
    client.frontScreen = 0;
    // The bounds are held outside the client, so clearing the client's fields would not restore
    // them; the next session would start with the escort arena's limits.
    zoneBounds = kEscortZoneBounds;
    enterFrontEnd(&client, false);
    EXPECT_EQ(client.outOfWorld, 1);
    EXPECT_EQ(client.frontScreen, 1);
    // The OR is 0 just when every flag in it is 0.
    EXPECT_EQ(client.docked | client.escortMode | client.escortLobbyReady, 0);
    EXPECT_EQ(client.unknownPortalFlag | client.inAlienWreckageField | client.thrustHeld, 0);
    EXPECT_EQ(client.routeCalibration, -1);
    EXPECT_TRUE(client.chatDraft.empty());
    EXPECT_TRUE(client.chatLog.empty());
    EXPECT_TRUE(client.systemFeed.empty());
    EXPECT_EQ(client.hangarStoreInFlight, 0);
    EXPECT_EQ(client.depotRequestPending, 0u);
    EXPECT_EQ(client.poseCorrection.x, 0.0f);
    EXPECT_EQ(client.contactFilterMask, 31) << "every contact category shown again";
    EXPECT_EQ(client.filterMenuOpen, 0);
    EXPECT_EQ(client.loginMessage, "CONNECTING TO PILOT SERVER");
    EXPECT_EQ(client.frontEndState, 0);
    EXPECT_EQ(zoneBounds.halfExtentX, 2600.0f);
    EXPECT_EQ(zoneBounds.halfExtentY, 2600.0f);
    EXPECT_EQ(zoneBounds.wrapX & zoneBounds.wrapY, 1);
    EXPECT_EQ(client.networkStarted, 0) << "asked not to connect";
}

// -1 means nothing selected in the item menu and in the ship systems, because 0 is a valid index
// there; the pages go back to 0, their first.
TEST_F(CommandClient, ResettingTheDockedScreensClearsTheirSelections) {
    client.stationPage = 4;
    client.itemMenuState = 6;
    client.itemMenuItem = 2;
    client.actionPopupOpen = 1;
    client.cargoFilterDropdownOpen = 1;
    client.shipSystemsSelection.system = 2;
    client.shipSystemsSelection.browsingReplacements = 1;
    resetPanelSelections(&client);
    EXPECT_EQ(client.stationPage, 0);
    EXPECT_EQ(client.shipSystemsSelection.system, -1) << "the SHIP SYSTEMS page opens on its bays";
    EXPECT_EQ(client.shipSystemsSelection.browsingReplacements, 0);
    EXPECT_EQ(client.itemMenuState, -1);
    EXPECT_EQ(client.itemMenuItem, -1);
    EXPECT_EQ(client.actionPopupOpen | client.cargoFilterDropdownOpen, 0);

    // Ship information takes over the reset: its own page returns to 0 while the station page
    // keeps 4, so a pilot's place on the docked screen survives.
    client.shipInfoOpen = 1;
    client.shipPanelPage = 2;
    client.stationPage = 4;
    resetPanelSelections(&client);
    EXPECT_EQ(client.shipPanelPage, 0);
    EXPECT_EQ(client.stationPage, 4) << "with ship information open only its page resets";
}

}  // namespace
}  // namespace halcyra
