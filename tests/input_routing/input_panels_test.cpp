// The panel operations the routing shares: asteroid yields, the
// allowed station tabs, the closers, the window buttons and the dock command bar.
#include <gtest/gtest.h>

#include "client/game_client.h"
#include "platform/window/window.h"
#include "render/ui/ui_layout.h"
#include "shell/routing/input_routing.h"
#include "sim/commands/input_panels.h"
#include "sim/modules/mining_panel_input.h"
#include "sim/modules/module_bar.h"
#include "sim/travel/dock_buttons.h"

namespace halcyra {
namespace {

// Calls the shared panel operations directly on a GameClient and reads the fields they leave
// behind, with no window or message loop. Several tests walk one client through a series of
// states, so each step relies on the fields set before it and the order of the steps matters.
// Where states must not mix, a new client is made. Operations that close or reset something first
// get fields set to other values, so a field that is forgotten shows up.
TEST(AsteroidYield, SizeOverRichnessClampedToTheRange) {
    struct Case {
        uint8_t kind;
        // The two hex digits act separately. With a high digit of 0, the low digits 0, 1 and 2
        // give 2000, 1000 and 500; a high digit of 4 starts from 20000, and 0x41 halves it to
        // 10000. A digit of 5 or F in either place gives 0.
        uint32_t yield;
    } const cases[] = {
        {0x33, 4666}, {0x23, 2666},  {0x02, 500},   {0x13, 1333}, {0x05, 0}, {0x50, 0},
        {0x00, 2000}, {0x40, 20000}, {0x41, 10000}, {0x01, 1000}, {0x4F, 0}, {0xFF, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(asteroidYield(c.kind), c.yield) << int(c.kind);
}

// Docked at the Nexus with the own ship on the station.
void dockAtNexus(GameClient& c) {
    c.docked = 1;
    c.outOfWorld = 0;
    c.entities[0].alive = 1;
    // The position comes from the client's own dock point, so the helper holds wherever the Nexus
    // lies.
    c.entities[0].x = c.nexusDockPoint.x;
    c.entities[0].y = c.nexusDockPoint.y;
}

TEST(PointerOverHud, TheOpenPassiveCardListKeepsWorldClicksAway) {
    struct Case {
        const char* about;
        float timer;
        uint8_t docked;
        bool overHud;
    } const cases[] = {
        {"the list is open", 0.2f, 0, true},
        {"the list has closed", 0.0f, 0, false},
        {"docked the list never shows", 0.2f, 1, false},
    };
    for (const Case& c : cases) {
        GameClient client;
        client.outOfWorld = 0;
        client.entities[0].alive = 1;
        client.activeShipClass = 19;
        client.moduleSlots[0].kind = 10;  // REACTIVE ARMOR, a passive system
        client.moduleSlots[0].present = 1;
        client.moduleBarTimer = c.timer;
        client.docked = c.docked;
        // The rectangle is asked for after the module and the timer are set, and the point 20
        // right and 5 down from its corner lies where the open list is.
        const UiRect list = moduleBarRect(&client);
        EXPECT_EQ(pointerOverHud(&client, list.x + 20, list.y + 5), c.overHud) << c.about;
    }
}

TEST(StationTabs, NexusTabsDifferFromTheOtherDocks) {
    GameClient client;
    client.outOfWorld = 0;
    // Away from the Nexus the tabs 0, 1, 2, 5 and 6 are allowed. At the Nexus 3, 4, 7 and 8 join
    // them and 6 drops out, so 6 is the one tab that docking there takes away.
    for (int32_t tab = 0; tab <= 8; ++tab)
        EXPECT_EQ(isScreenTabAllowed(&client, tab), tab <= 2 || tab == 5 || tab == 6) << tab;
    dockAtNexus(client);
    for (int32_t tab = 0; tab <= 8; ++tab)
        EXPECT_EQ(isScreenTabAllowed(&client, tab), tab != 6) << tab;
}

TEST(GameMenu, OpenInFlightByItsFlagAndAtTheNexusOnItsPage) {
    GameClient client;
    EXPECT_FALSE(isGameMenuOpen(&client));
    client.gameMenuFlag = 1;
    EXPECT_TRUE(isGameMenuOpen(&client));
    closeGameMenu(&client);
    EXPECT_FALSE(isGameMenuOpen(&client));
    EXPECT_EQ(client.gameMenuPressed, -1);
    dockAtNexus(client);
    // The flag was cleared by the close above, so the page alone makes the menu count as open
    // here.
    client.stationPage = 7;
    EXPECT_TRUE(isGameMenuOpen(&client));
    client.astronavOpen = 1;
    EXPECT_FALSE(isGameMenuOpen(&client)) << "the Astronav covers it";
}

// Flags, request ids and texts go back to 0 or empty, but pressed parts go back to -1, because 0
// can be the number of a real button.
TEST(PanelClosers, LeaveNothingPressedOrPending) {
    GameClient client;
    client.squadDialogOpen = 1;
    client.squadNumberField.focused = 1;
    client.squadNumberField.invalid = 1;
    client.pressedSquadButton = 2;
    client.squadEditText = "SQUAD 12";
    closeSquadDialog(&client);
    EXPECT_EQ(client.squadDialogOpen, 0);
    EXPECT_EQ(client.squadNumberField.focused, 0);
    EXPECT_EQ(client.squadNumberField.invalid, 0);
    EXPECT_EQ(client.pressedSquadButton, -1);
    EXPECT_TRUE(client.squadEditText.empty());

    client.containerPanelOpen = 1;
    client.containerPanelId = 44;
    client.containerTakeAll = 1;
    client.burstTakeRequestId = 9;
    client.containerRequestPending = 3;
    client.containerStatusText = "TAKING";
    closeContainerPanel(&client);
    EXPECT_EQ(client.containerPanelOpen, 0);
    EXPECT_EQ(client.containerTakeAll, 0);
    EXPECT_EQ(client.burstTakeRequestId, 0u);
    EXPECT_EQ(client.containerRequestPending, 0u);
    EXPECT_TRUE(client.containerStatusText.empty());
    EXPECT_EQ(client.containerPanelId, 44u) << "the container stays chosen";

    // None of these starts at its resting value, so a drag or press that the reset misses would
    // fail its own line below.
    client.pointerCaptureKind = 2;
    client.swallowRightRelease = 1;
    client.navDragPart = 3;
    client.commsPressedPart = 1;
    client.miningDrag = 1;
    client.containerPressedPart = 4;
    client.headingPopup.pressed = 1;
    resetPointerState(&client);
    EXPECT_EQ(client.pointerCaptureKind, 0);
    EXPECT_EQ(client.swallowRightRelease, 0);
    EXPECT_EQ(client.navDragPart, -1);
    EXPECT_EQ(client.commsPressedPart, -1);
    EXPECT_EQ(client.miningDrag, 0);
    EXPECT_EQ(client.containerPressedPart, -1);
    EXPECT_EQ(client.headingPopup.pressed, 0);
}

TEST(PanelOpeners, FieldGuideClosesWhatWouldCoverItAndWaitsOutOfTheWorld) {
    GameClient client;
    // A new client starts out of the world, so this call must change nothing. Once outOfWorld is
    // cleared, the same call opens the guide.
    openFieldGuide(&client);
    EXPECT_EQ(client.fieldGuideOpen, 0) << "not on the out-of-world screens";
    client.outOfWorld = 0;
    client.pilotGuideOpen = 1;
    client.zoneChartOpen = 1;
    client.commsInputOpen = 1;
    client.miningPanelOpen = 1;
    // An old page number shows that opening starts again from page 0.
    client.fieldGuidePage = 4;
    openFieldGuide(&client);
    EXPECT_EQ(client.fieldGuideOpen, 1);
    EXPECT_EQ(client.fieldGuidePage, 0);
    EXPECT_EQ(client.pilotGuideOpen, 0);
    EXPECT_EQ(client.zoneChartOpen, 0);
    EXPECT_EQ(client.commsInputOpen, 0);
    EXPECT_EQ(client.miningPanelOpen, 0);
    EXPECT_FLOAT_EQ(client.fieldGuideOpenTimer, 0.32f);

    // A separate client, free of the guide's state. Chat opens here without outOfWorld being
    // cleared, and it replaces both the channel and the direct target left from before.
    GameClient chat;
    chat.inCasino = 1;
    chat.chatChannel = 1;
    chat.chatDirectTarget = "ORION";
    openCommsInput(&chat);
    EXPECT_EQ(chat.commsInputOpen, 1);
    EXPECT_EQ(chat.chatChannel, 3) << "the casino channel in the casino";
    EXPECT_TRUE(chat.chatDirectTarget.empty());
}

TEST(WindowButtons, SecondDisplayButtonOnlyWithTwoMonitorsOrTheCompanionWanted) {
    GameClient client;
    client.outOfWorld = 0;
    const float w = static_cast<float>(client.clientWidth);
    const float h = static_cast<float>(client.clientHeight);
    const float aspect = w / h;
    const float y = 0.02f * h;
    // Offsets are fractions of the height, since w / aspect equals h. At 1280 x 720 the two points
    // are x = 1249.6 and x = 1222.96, each 2 pixels right of the offset it starts from.
    const float fullX = (1.0f - 0.045f / aspect) * w + 2.0f;
    const float secondX = (1.0f - 0.082f / aspect) * w + 2.0f;
    client.companion.monitorCount = 1;
    EXPECT_FALSE(windowButtonsMouse(&client, platform::WM_LBUTTONDOWN, secondX, y));
    EXPECT_TRUE(windowButtonsMouse(&client, platform::WM_LBUTTONDOWN, fullX, y));
    // Button 0 is the full-screen one and 1 the second display, with -1 for none.
    EXPECT_EQ(client.mainWindowButtonPressed, 0);
    EXPECT_TRUE(windowButtonsMouse(&client, platform::WM_LBUTTONUP, 10.0f, 300.0f))
        << "a release elsewhere is consumed all the same";
    EXPECT_EQ(client.mainWindowButtonPressed, -1);
    client.companion.companionWanted = 1;
    EXPECT_TRUE(windowButtonsMouse(&client, platform::WM_LBUTTONDOWN, secondX, y));
    EXPECT_EQ(client.mainWindowButtonPressed, 1);
    // Losing the focus drops the press but is not consumed, so the message stays available to
    // other handlers.
    EXPECT_FALSE(windowButtonsMouse(&client, platform::WM_KILLFOCUS, 0, 0));
    EXPECT_EQ(client.mainWindowButtonPressed, -1);
    // Now the second monitor alone must be enough, as the companion wish alone was above.
    client.companion.companionWanted = 0;
    client.companion.monitorCount = 2;
    EXPECT_TRUE(windowButtonsMouse(&client, platform::WM_LBUTTONDOWN, secondX, y));
    client.docked = 1;
    EXPECT_FALSE(windowButtonsMouse(&client, platform::WM_LBUTTONDOWN, fullX, y))
        << "hidden behind the docked screens";
}

// The first half asks which button lies at a point and the second which buttons are enabled. The
// fields set along the way stay set, so later checks see them together.
TEST(DockCommandBar, ButtonsByDockAndTheirEnabling) {
    GameClient client;
    dockAtNexus(client);
    const UiRect box = letterboxRect(&client);
    // Positions are fractions of the letterboxed picture, not of the window, and the bar is hit at
    // 96 percent of its height.
    const float y = box.y + 0.96f * box.height;
    const auto at = [&](float fx) {
        return dockCommandBarButtonAt(&client, box.x + fx * box.width, y);
    };
    EXPECT_EQ(at(0.70f), 0);
    EXPECT_EQ(at(0.85f), 1);
    EXPECT_EQ(at(0.40f), 3);
    EXPECT_EQ(at(0.10f), -1);
    client.pilotStorageReceived = 1;
    client.pilotStorage.activeShipId = 0;
    EXPECT_FALSE(dockCommandBarButtonEnabled(&client, 0)) << "no active ship to undock";
    EXPECT_TRUE(dockCommandBarButtonEnabled(&client, 1)) << "launching stays possible";
    client.pilotStorage.activeShipId = 5;
    EXPECT_TRUE(dockCommandBarButtonEnabled(&client, 3));
    // A store under way blocks button 3 but leaves undocking possible. The sign-out waiting on
    // that store then blocks undocking too.
    client.hangarStoreInFlight = 1;
    EXPECT_FALSE(dockCommandBarButtonEnabled(&client, 3));
    EXPECT_TRUE(dockCommandBarButtonEnabled(&client, 0));
    client.signOutAfterHangarStore = 1;
    EXPECT_FALSE(dockCommandBarButtonEnabled(&client, 0));
    client.shipInfoOpen = 1;
    EXPECT_EQ(at(0.70f), -1) << "not under the ship information panel";
}

}  // namespace
}  // namespace halcyra
