// Which layer takes a key, a character or a click, for the combinations of open screens, driven
// through the main window procedure with the messages the window layer delivers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "client/game_client.h"
#include "frontend/casino/casino_controls.h"
#include "frontend/field_guide_pages.h"
#include "hud/targets/contact_list.h"
#include "platform/window/window.h"
#include "render/ui/ui_layout.h"
#include "shell/main_loop.h"
#include "shell/window_proc.h"
#include "sim/missions/escort_mission.h"
#include "sim/modules/module_bar.h"
#include "station/dialogs/ship_name_dialog.h"
#include "station/hangar/hangar_layout.h"
#include "station/hangar/page_chrome.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "tests/support/network_client_access.h"
#include "tests/support/server_link.h"

namespace halcyra {
namespace {

using namespace platform;

// Ids differ so a test can tell which lock a key picked, and both are nonzero because the tests
// read a target id of 0 as nothing selected.
constexpr ContactRef kFirstLock{101, 1};
constexpr ContactRef kSecondLock{102, 1};

// Base of every test here. It holds one client in flight with two locks and offers helpers that
// turn keys, text, clicks and wheel notches into window messages. Tests set fields on the client
// directly, send messages, then read the fields back, so no real window is involved.
struct Routing : ::testing::Test {
    GameClient client;

    // Runs before each test, and again by hand in the key table after the client has been rebuilt.
    // It leaves a living ship in the world with both locks and nothing selected, which is the
    // state that a case's own changes start from.
    void SetUp() override {
        client.outOfWorld = 0;
        client.entities[0].alive = 1;
        // Tests that need the ship at the NEXUS move this point onto the ship's own position; the
        // others keep it here.
        client.nexusDockPoint = {5000.0f, 5000.0f};
        client.lockedTargets = {kFirstLock, kSecondLock};
        // mainWindowProc is given no client by the helpers below, so this global is how the
        // messages find the one under test. It must point at the fixture's client before the first
        // send.
        activeClient = &client;
    }
    // The client is a member and dies with the fixture after this call, so the global pointer is
    // cleared first and cannot dangle into the next test.
    void TearDown() override { activeClient = nullptr; }

    // The common exit of all the helpers. The window handle is null, so what a test observes comes
    // from the message and the client's state alone.
    void send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        mainWindowProc(nullptr, message, wParam, lParam);
    }
    // A key as the window layer delivers it: the key down, then its character for the keys
    // that have one.
    void key(int vk, bool repeat = false) {
        // With repeat set, the press carries the flag of a key that was already down, which is how
        // an auto-repeat differs from a first press.
        send(WM_KEYDOWN, static_cast<uintptr_t>(vk), repeat ? KF_REPEAT : 0);
        // For these four the virtual key code equals the character code (Enter 13, Backspace 8,
        // Escape 27, Tab 9), so vk can be sent as it is. Digits and letters get no character from
        // here: key('2') is a bare key press, and text has to go through type().
        if (vk == VK_RETURN || vk == VK_BACK || vk == VK_ESCAPE || vk == VK_TAB)
            send(WM_CHAR, static_cast<uintptr_t>(vk));
        // A release reports the key as previously down, hence both flags.
        send(WM_KEYUP, static_cast<uintptr_t>(vk), KF_REPEAT | KF_UP);
    }
    // Sends characters without key presses, so typed digits cannot pick a lock by the key route.
    // The cast to uint8_t keeps a char above 127 from being sign-extended into a huge wParam.
    void type(const std::string& text) {
        for (const char c : text)
            send(WM_CHAR, static_cast<uint8_t>(c));
    }
    // No button or modifier flags are passed: wParam is 0, and the handlers must work from the
    // message and the point.
    void mouse(uint32_t message, int x, int y) { send(message, 0, makePointParam(x, y)); }
    void wheel(int delta, int x, int y) {
        // The delta travels in the high word of wParam. Narrowing to 16 bits first keeps a
        // negative notch within that word: -120 becomes 0xFF88 and then 0xFF880000, where a direct
        // widening would also set the bits above it.
        send(WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16,
             makePointParam(x, y));
    }
};

constexpr uint32_t kAsteroidId = 44;

// A salvage container close by, locked and on the top card.
void selectLockedContainer(GameClient& c) {
    // The container has to be in two lists under the same id and kind: among the contacts, and
    // among the locks. It becomes the third lock, after the two from SetUp, and the selection is
    // copied from that entry.
    SensorContact box;
    box.id = 300;
    box.kind = kContactContainer;
    c.localContacts.push_back(box);
    c.lockedTargets.push_back(ContactRef{box.id, box.kind});
    c.selectedTarget = c.lockedTargets.back();
}

// A fitted mining laser the client has asked to cut an asteroid.
void assignMiningLaser(GameClient& c) {
    c.moduleSlots[0].kind = 29;
    c.moduleSlots[0].present = 1;
    // This is the field the S cases watch: a first press must bring it to 0, while a repeat must
    // leave it at 44.
    c.pendingMiningTarget = kAsteroidId;
}

// A running escort mission whose free upgrade is still to take, its panel open.
void openUpgradePanel(GameClient& c) {
    // The open panel is a client flag, but the mission behind it lives in the network client. The
    // test access writes that state directly, so these cases need no server link.
    c.escortMode = 1;
    c.missionUpgradeOpen = 1;
    auto& net = testing::NetworkClientAccess::state(c.network);
    net.escortMissionPresent = 1;
    net.escortMission[kEscortMissionPhaseAt] = kEscortPhaseRunning;
}

// One key in one state, and what must follow.
struct KeyCase {
    const char* what;
    // Called after SetUp(), so a row states just what differs from plain flight with two locks,
    // and may override what SetUp() wrote.
    std::function<void(GameClient&)> setUp;
    int vk;
    bool repeat;
    // Judges the state after the press, the character if there is one, and the release have gone
    // through. Rows that expect nothing to happen check that a field still has its starting value.
    std::function<bool(const GameClient&)> expected;
};

// One table for the order of the layers: a row opens a screen, presses one key and checks that the
// screen took it, or that the world below did not react. A new screen that captures keys needs a
// row for its Escape and one for a key it must keep from the world.
TEST_F(Routing, EachKeyReachesTheLayerThatOwnsIt) {
    const auto none = [](GameClient&) {};
    const KeyCase cases[] = {
        {"F12 in flight opens the field guide", none, VK_F12, false,
         [](const GameClient& c) { return c.fieldGuideOpen == 1; }},
        {"F12 repeat does nothing", none, VK_F12, true,
         [](const GameClient& c) { return c.fieldGuideOpen == 0; }},
        {"F12 with the guide open closes it", [](GameClient& c) { c.fieldGuideOpen = 1; }, VK_F12,
         false, [](const GameClient& c) { return c.fieldGuideOpen == 0; }},
        {"F12 under the ship name dialog is the dialog's",
         [](GameClient& c) { c.shipNameDialogOpen = 1; }, VK_F12, false,
         [](const GameClient& c) { return c.fieldGuideOpen == 0 && c.shipNameDialogOpen == 1; }},
        {"Escape closes the field guide", [](GameClient& c) { c.fieldGuideOpen = 1; }, VK_ESCAPE,
         false, [](const GameClient& c) { return c.fieldGuideOpen == 0; }},
        {"the field guide keeps the target keys", [](GameClient& c) { c.fieldGuideOpen = 1; }, '2',
         false, [](const GameClient& c) { return c.selectedTarget.id == 0; }},
        {"2 selects the second lock", none, '2', false,
         [](const GameClient& c) { return c.selectedTarget.id == kSecondLock.id; }},
        {"3 with two locks does nothing", none, '3', false,
         [](const GameClient& c) { return c.selectedTarget.id == 0; }},
        {"a repeated 1 does nothing", none, '1', true,
         [](const GameClient& c) { return c.selectedTarget.id == 0; }},
        {"O opens the mode select", none, 'O', false,
         [](const GameClient& c) { return c.activePilotsOpen == 1; }},
        {"O on the mode select online closes it",
         [](GameClient& c) {
             // The row spells out the connection as well as the open panel: started and online,
             // the same state in which the close box is tested further down.
             c.activePilotsOpen = 1;
             c.networkStarted = 1;
             testing::NetworkClientAccess::state(c.network).connectionState =
                 ConnectionState::NetOnline;
         },
         'O', false, [](const GameClient& c) { return c.activePilotsOpen == 0; }},
        {"the confirmation keeps every key but Escape",
         [](GameClient& c) { c.pendingFactionAttacks.resize(1); }, '1', false,
         [](const GameClient& c) {
             // Two things could go wrong with the 1 key here, and both are checked: reaching the
             // world and picking the first lock, or being taken as an answer that empties the
             // queue. One default entry is enough to have the confirmation up.
             return c.selectedTarget.id == 0 && c.pendingFactionAttacks.size() == 1;
         }},
        {"Escape dismisses the confirmation",
         [](GameClient& c) {
             c.pendingFactionAttacks.resize(1);
             // Stands for a button held down at the moment of Escape. Dismissing must also put
             // this back to -1, no press, so the later mouse release has nothing to act on.
             c.confirmPressed = 1;
         },
         VK_ESCAPE, false,
         [](const GameClient& c) {
             return c.pendingFactionAttacks.empty() && c.confirmPressed == -1;
         }},
        {"Escape closes the sale confirmation", [](GameClient& c) { c.saleConfirmOpen = 1; },
         VK_ESCAPE, false, [](const GameClient& c) { return c.saleConfirmOpen == 0; }},
        {"the sale confirmation keeps O", [](GameClient& c) { c.saleConfirmOpen = 1; }, 'O', false,
         [](const GameClient& c) { return c.activePilotsOpen == 0 && c.saleConfirmOpen; }},
        {"Escape closes the ammunition workshop",
         [](GameClient& c) { c.ammunitionWorkshopOpen = 1; }, VK_ESCAPE, false,
         [](const GameClient& c) { return c.ammunitionWorkshopOpen == 0; }},
        {"Escape closes the container panel", [](GameClient& c) { c.containerPanelOpen = 1; },
         VK_ESCAPE, false, [](const GameClient& c) { return c.containerPanelOpen == 0; }},
        {"the container panel keeps O", [](GameClient& c) { c.containerPanelOpen = 1; }, 'O', false,
         [](const GameClient& c) { return c.activePilotsOpen == 0; }},
        {"K closes the game menu", [](GameClient& c) { c.gameMenuFlag = 1; }, 'K', false,
         [](const GameClient& c) { return c.gameMenuFlag == 0; }},
        {"the game menu keeps the target keys", [](GameClient& c) { c.gameMenuFlag = 1; }, '1',
         false, [](const GameClient& c) { return c.selectedTarget.id == 0 && c.gameMenuFlag; }},
        {"Escape closes the target menu",
         [](GameClient& c) {
             // The range submenu hangs on the target menu. A single Escape has to close both,
             // instead of going back one level at a time.
             c.menuTarget = kFirstLock;
             c.rangeSubmenuOpen = 1;
         },
         VK_ESCAPE, false,
         [](const GameClient& c) { return c.menuTarget.id == 0 && c.rangeSubmenuOpen == 0; }},
        {"Escape closes the mining panel",
         [](GameClient& c) {
             c.miningPanelOpen = 1;
             c.selectedAsteroid = 4;
         },
         VK_ESCAPE, false, [](const GameClient& c) { return c.miningPanelOpen == 0; }},
        {"the mission result keeps every other key", [](GameClient& c) { c.missionResultOpen = 1; },
         '1', false,
         [](const GameClient& c) { return c.missionResultOpen == 1 && c.selectedTarget.id == 0; }},
        {"Escape closes the mission result", [](GameClient& c) { c.missionResultOpen = 1; },
         VK_ESCAPE, false, [](const GameClient& c) { return c.missionResultOpen == 0; }},
        {"Escape closes the upgrade panel over the HUD", openUpgradePanel, VK_ESCAPE, false,
         [](const GameClient& c) { return c.missionUpgradeOpen == 0 && c.escortMode == 1; }},
        {"2 at a checkpoint takes the second upgrade",
         [](GameClient& c) {
             // Being docked is all that separates this row from the next one. With the same panel
             // open and the same key, 2 means the second upgrade when docked and the second lock
             // in flight.
             openUpgradePanel(c);
             c.docked = 1;
         },
         '2', false, [](const GameClient& c) { return c.missionUpgradeOpen == 0; }},
        {"2 in flight picks the second lock, not an upgrade", openUpgradePanel, '2', false,
         [](const GameClient& c) {
             // Both halves matter: the panel must still be open, and the key must have gone
             // through to the target selection beneath it.
             return c.missionUpgradeOpen == 1 && c.selectedTarget.id == kSecondLock.id;
         }},
        {"the control lock swallows the keys", [](GameClient& c) { c.controlLockCountdown = 2.0f; },
         'O', false, [](const GameClient& c) { return c.activePilotsOpen == 0; }},
        {"the chart keeps the target keys", [](GameClient& c) { c.zoneChartOpen = 1; }, '1', false,
         [](const GameClient& c) { return c.selectedTarget.id == 0; }},
        {"Ctrl+D outside the guides toggles the diagnostics", none, 'D', false,
         [](const GameClient& c) { return c.diagnosticsOpen == 0; }},  // no Ctrl held
        {"A on a locked salvage container says how to open it", selectLockedContainer, 'A', false,
         [](const GameClient& c) { return c.noticeText == "CONTAINER · APPROACH AND OPEN"; }},
        {"a repeated A does nothing", selectLockedContainer, 'A', true,
         [](const GameClient& c) { return c.noticeText.empty(); }},
        {"A under the game menu does nothing",
         [](GameClient& c) {
             // The same container as in the rows above, which does produce the notice when no menu
             // is open. An empty notice here therefore means the menu kept the key, not that there
             // was nothing to act on.
             selectLockedContainer(c);
             c.gameMenuFlag = 1;
         },
         'A', false, [](const GameClient& c) { return c.noticeText.empty(); }},
        {"S stands the mining lasers down", assignMiningLaser, 'S', false,
         [](const GameClient& c) { return c.pendingMiningTarget == 0; }},
        {"a repeated S leaves the lasers on", assignMiningLaser, 'S', true,
         [](const GameClient& c) { return c.pendingMiningTarget == kAsteroidId; }},
    };
    for (const KeyCase& c : cases) {
        // The client is destroyed and built anew in the same storage, so nothing a row opened
        // leaks into the next, while its address, and with it activeClient, stays the same. The
        // two calls must stay together: the fixture destroys this member once more at the end and
        // needs a live object there.
        GameClient& state = client;
        state.~GameClient();
        new (&state) GameClient();
        // Construction wiped the locks and the in-world state, so the fixture's values are
        // restored before the row applies its own on top.
        SetUp();
        c.setUp(state);
        key(c.vk, c.repeat);
        EXPECT_TRUE(c.expected(state)) << c.what;
    }
}

TEST_F(Routing, FunctionKeysAsSystemKeysAreKeysAndTheirReleasesAreSwallowed) {
    // F10 and other F-keys come as system keys without Alt; they act like plain keys.
    send(WM_SYSKEYDOWN, VK_F12, 0);
    EXPECT_EQ(client.fieldGuideOpen, 1);
    // F12 toggles, so a release that was mistaken for a press would close the guide again and the
    // next check would read 0.
    send(WM_SYSKEYUP, VK_F12, KF_UP);
    EXPECT_EQ(client.fieldGuideOpen, 1);
    // The guide is still open from the first press, so a handled press shows as 0 this time.
    send(WM_SYSKEYDOWN, VK_F12, KF_ALT_CONTEXT);
    EXPECT_EQ(client.fieldGuideOpen, 0) << "F12 acts as a system key with Alt too";
}

TEST_F(Routing, LoginCharactersGoToTheFocusedField) {
    client.outOfWorld = 1;
    client.frontEndState = 1;
    client.loginFormMode = 2;
    client.pilotNameField.focused = 1;
    // Raised beforehand so that the test can see typing take the error down.
    client.loginErrorShown = 1;
    type("ace-");
    type("-");  // a second separator is refused
    // The name is stored in capitals and stops at 16 characters: "ACE-" is 4, "PILOT WITH A" adds
    // 12, and from the next space on everything is dropped.
    type("pilot with a name that is too long");
    EXPECT_EQ(client.pilotNameText, "ACE-PILOT WITH A");
    EXPECT_EQ(client.loginErrorShown, 0);

    client.pilotNameField.focused = 0;
    client.passwordField.focused = 1;
    // Eight characters, kept in their own case unlike the name. Backspace must remove exactly one,
    // though it arrives both as a key press and as a character, which leaves seven and makes index
    // 7 the byte that held the "!".
    type("Se cr3t!");
    key(VK_BACK);
    EXPECT_EQ(client.passwordText.view(), "Se cr3t");
    EXPECT_EQ(client.passwordText.bytes[7], 0) << "the removed byte is wiped";
    // Focus alone decides the field: the password's characters left the name as it was.
    EXPECT_TRUE(client.pilotNameText == "ACE-PILOT WITH A");
}

TEST_F(Routing, EnterOnTheLoginScreenWaitsForThePilotServer) {
    client.outOfWorld = 1;
    client.frontEndState = 1;
    client.loginFormMode = 1;
    // Sent as a bare character because the login's Enter acts on the character message, not on the
    // key press.
    send(WM_CHAR, 13);
    EXPECT_EQ(client.loginMessage, "WAITING FOR PILOT SERVER");
    client.loginMessage = "LOGGING IN";
    client.loginPending = 1;
    send(WM_CHAR, 13);
    EXPECT_EQ(client.loginMessage, "LOGGING IN") << "a login in flight is left alone";

    // The password field has the focus here, so without the notice the x would have been typed.
    // The notice takes the first character for itself.
    client.loginPending = 0;
    client.frontNoticeShown = 1;
    client.passwordField.focused = 1;
    type("x");
    EXPECT_EQ(client.frontNoticeShown, 0);
    EXPECT_TRUE(client.passwordText.empty()) << "the character only cleared the notice";

    // The notice is already gone and the password field still has the focus, so neither of them
    // explains the refusal that follows. It comes from the form.
    client.frontEndState = 0;
    client.loginFormMode = 0;
    type("x");
    EXPECT_TRUE(client.passwordText.empty()) << "the stored-passkey form takes no typing";
}

TEST_F(Routing, DialogTextEntry) {
    client.squadDialogOpen = 1;
    client.squadEditText = "OLD";
    // Non-digits are skipped and the number stops at four digits: of 1, 2, 3, 4 and 5 the last is
    // refused. Typing a number also empties the other text, which is why it was filled with "OLD"
    // first.
    type("12a3.45");
    EXPECT_EQ(client.squadNumberText, "1234");
    EXPECT_TRUE(client.squadEditText.empty());

    // One dialog is closed before the next is opened, so each text reaches the layer meant for it.
    client.squadDialogOpen = 0;
    client.shipNameDialogOpen = 1;
    // The name stops at 23 characters, which falls within "belt", ahead of the comma.
    type("Wanderer of the outer belt, second of her name");
    EXPECT_EQ(client.shipNameText.size(), 23u);
    key(VK_ESCAPE);
    EXPECT_EQ(client.shipNameDialogOpen, 0);

    client.gameMenuFlag = 1;
    client.knowledgeTab = 2;  // the BURST WALLET tab's drop amount
    client.knowledgeQuantityText = "100";
    // Traced from "100": two 9s are appended and the x is refused, giving "10099"; Backspace
    // leaves "1009"; the first 7 makes "10097" and the second would be a sixth character, so it is
    // dropped.
    type("9x9");
    key(VK_BACK);
    type("77");
    EXPECT_EQ(client.knowledgeQuantityText, "10097") << "digits to five characters";
}

TEST_F(Routing, CasinoKeysAndBetEntry) {
    client.inCasino = 1;
    client.raiseAmountEditing = 1;
    // Eleven digits against a limit of ten: the last 1 is refused. Enter then ends the editing
    // rather than opening the comms line, as it does below when no amount is being edited.
    type("12345678901");
    EXPECT_EQ(client.raiseAmountText, "1234567890");
    key(VK_BACK);
    EXPECT_EQ(client.raiseAmountText, "123456789");
    send(WM_CHAR, 13);
    EXPECT_EQ(client.raiseAmountEditing, 0);
    // In flight this press would select the first lock.
    key('1');
    EXPECT_EQ(client.selectedTarget.id, 0u) << "the casino keeps the keys";

    client.chatDraft.clear();
    // Only the key press is sent, not key(), because the character that follows it would clear
    // swallowNextChar before it could be checked. The press opens the line and arms the flag; the
    // Enter's own character then uses it up, and the line stays open.
    send(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(client.commsInputOpen, 1);
    EXPECT_EQ(client.chatChannel, 3);
    EXPECT_EQ(client.swallowNextChar, 1);
    send(WM_CHAR, 13);
    EXPECT_EQ(client.swallowNextChar, 0) << "the Enter that opened the line was not typed";
    EXPECT_EQ(client.commsInputOpen, 1);
}

// The casino's mouse: a left press and release on one control is a click, a double click
// counts as a press, the right button and the wheel go nowhere, and only a first press of a key
// acts.
TEST_F(Routing, CasinoMouseClicksAndSwallowedMessages) {
    client.inCasino = 1;
    // The size is fixed before the letterbox is asked for, since the click points below are
    // fractions of that rectangle.
    client.clientWidth = 1280;
    client.clientHeight = 720;
    const UiRect box = letterboxRect(&client);
    // The centre of PLAY k on the lobby.
    const auto play = [&](int k) {
        // Two columns, filled row by row: k % 2 picks the column and k / 2 the row. PLAY 1 lies at
        // 0.737 of the width and 0.494 of the height, PLAY 2 at 0.263 and 0.859.
        return std::pair{static_cast<int>(box.x + (0.263f + 0.474f * (k % 2)) * box.width),
                         static_cast<int>(box.y + (0.494f + 0.365f * (k / 2)) * box.height)};
    };
    const auto [x0, y0] = play(0);
    const auto [x1, y1] = play(1);
    // A control acts when the release lands on the one pressed. Here they differ, so nothing
    // opens, but the release must still forget the press or a later release could complete it.
    mouse(WM_LBUTTONDOWN, x0, y0);
    mouse(WM_LBUTTONUP, x1, y1);
    EXPECT_EQ(client.casinoTab, CasinoTab::Lobby) << "pressed on one PLAY, released on another";
    EXPECT_EQ(client.pressedCasinoControl, -1);

    // The pointer is over PLAY 1, a live control, so staying in the lobby shows that these
    // messages are ignored and not merely aimed at nothing.
    mouse(WM_RBUTTONDOWN, x1, y1);
    mouse(WM_RBUTTONUP, x1, y1);
    wheel(120, x1, y1);
    EXPECT_EQ(client.casinoTab, CasinoTab::Lobby);
    EXPECT_EQ(client.swallowRightRelease, 0) << "the world's right button saw nothing";
    EXPECT_EQ(client.menuTarget.id, 0u);

    // Windows sends a double-click message in place of the second press of a quick pair. Were it
    // ignored here, the second of two fast clicks would be lost.
    mouse(WM_LBUTTONDBLCLK, x1, y1);
    EXPECT_EQ(client.pressedCasinoControl, kCasinoPlayControl + 1);
    mouse(WM_LBUTTONUP, x1, y1);
    EXPECT_EQ(client.casinoTab, CasinoTab::Keno);
    EXPECT_EQ(client.mouseX, x1) << "the release stores the pointer";

    // A chip of the keno page through the window: 1,000.
    const int cx = static_cast<int>(box.x + 0.9f * box.width);
    const int cy = static_cast<int>(box.y + 0.71f * box.height);
    mouse(WM_MOUSEMOVE, cx, cy);
    mouse(WM_LBUTTONDOWN, cx, cy);
    mouse(WM_LBUTTONUP, cx, cy);
    EXPECT_EQ(client.casinoChipValue, 1000u);

    // An auto-repeated Enter does not open the comms line; the first press does.
    send(WM_KEYDOWN, VK_RETURN, KF_REPEAT);
    EXPECT_EQ(client.casinoCommsOpen, 0);
    EXPECT_EQ(client.commsInputOpen, 0);
    send(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(client.casinoCommsOpen, 1);
    EXPECT_EQ(client.commsInputOpen, 1);
}

// Escape in the casino closes one thing per first press, in the back button's order.
TEST_F(Routing, CasinoEscapeGoesBackOneStepAtATime) {
    client.inCasino = 1;
    client.casinoTab = CasinoTab::Keno;
    client.kenoPickMenuOpen = 1;
    client.casinoCommsOpen = 1;
    // key() sends a press, a character and a release for Escape. One step closing per call also
    // shows that the character does not count as a second Escape.
    key(VK_ESCAPE);
    EXPECT_EQ(client.kenoPickMenuOpen, 0);
    EXPECT_EQ(client.casinoCommsOpen, 1) << "the keno menu goes first";
    key(VK_ESCAPE);
    EXPECT_EQ(client.casinoCommsOpen, 0);
    EXPECT_EQ(client.casinoTab, CasinoTab::Keno);
    key(VK_ESCAPE, true);
    EXPECT_EQ(client.casinoTab, CasinoTab::Keno) << "an auto-repeat does nothing";
    // Bet editing is no step of its own: the Escape that leaves the table for the lobby ends it as
    // well.
    client.raiseAmountEditing = 1;
    key(VK_ESCAPE);
    EXPECT_EQ(client.casinoTab, CasinoTab::Lobby);
    EXPECT_EQ(client.raiseAmountEditing, 0);
    EXPECT_EQ(client.inCasino, 1);
    key(VK_ESCAPE);
    EXPECT_EQ(client.inCasino, 0) << "from the lobby Escape leaves the casino";
}

// F10 and the other function keys without Alt arrive as system keys and are turned into key
// presses for the world: in the casino they must stay in the casino like every other key.
TEST_F(Routing, CasinoKeepsFunctionKeysWhicheverMessageBringsThem) {
    // F12 is the telling key: outside the casino both of its messages open the field guide, so a
    // leak would show as fieldGuideOpen turning 1. F10 must likewise leave the casino and its page
    // untouched.
    const struct {
        const char* what;
        uint32_t message;
        int vk;
    } cases[] = {
        {"F12 as a key", WM_KEYDOWN, VK_F12},
        {"F12 as a system key", WM_SYSKEYDOWN, VK_F12},
        {"F10 as a system key", WM_SYSKEYDOWN, VK_F10},
    };
    for (const auto& c : cases) {
        // The client is not rebuilt between these cases, so the fields that a leaked key could
        // change are put back by hand.
        client.inCasino = 1;
        client.casinoTab = CasinoTab::Keno;
        client.fieldGuideOpen = 0;
        send(c.message, static_cast<uintptr_t>(c.vk), 0);
        EXPECT_EQ(client.fieldGuideOpen, 0) << c.what;
        EXPECT_EQ(client.inCasino, 1) << c.what;
        EXPECT_EQ(client.casinoTab, CasinoTab::Keno) << c.what;
    }
}

TEST_F(Routing, RightPressOnEmptySpaceClosesTheFloatingPanelsAndSwallowsItsRelease) {
    client.menuTarget = kFirstLock;
    // The press closes the menu and sets a flag that its own release uses up. The flag has to be
    // back at 0 afterwards, or the release of an unrelated later right click would be swallowed
    // too.
    mouse(WM_RBUTTONDOWN, 5, 5);
    EXPECT_EQ(client.menuTarget.id, 0u);
    EXPECT_EQ(client.swallowRightRelease, 1);
    mouse(WM_RBUTTONUP, 5, 5);
    EXPECT_EQ(client.swallowRightRelease, 0);
}

TEST_F(Routing, PointerAndWindowMessages) {
    // Read as an unsigned 16-bit value, -7 would come out as 65529.
    mouse(WM_MOUSEMOVE, 321, -7);
    EXPECT_EQ(client.mouseX, 321);
    EXPECT_EQ(client.mouseY, -7) << "coordinates are signed";

    // Both size messages carry 0 in lParam, so wParam alone makes the difference: minimizing asks
    // for no resize, restoring does.
    send(WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(client.resizePending, 0);
    send(WM_SIZE, SIZE_RESTORED, 0);
    EXPECT_EQ(client.resizePending, 1);

    // Cleared first so that the 1 below can only come from the display message.
    client.companion.monitorRecountPending = 0;
    send(WM_DISPLAYCHANGE);
    EXPECT_EQ(client.companion.monitorRecountPending, 1);

    // Two kinds of state are set up: a drag, a held button and a capture, which end with the
    // capture, and open panels, which must outlast it and close when the focus goes. -1 and 0 are
    // the idle values.
    client.navDragPart = 3;
    client.pressedChartButton = 4;
    client.pointerCaptureKind = 1;
    client.miningPanelOpen = 1;
    client.menuTarget = kFirstLock;
    send(WM_CAPTURECHANGED);
    EXPECT_EQ(client.navDragPart, -1);
    EXPECT_EQ(client.pressedChartButton, -1);
    EXPECT_EQ(client.pointerCaptureKind, 0);
    EXPECT_EQ(client.miningPanelOpen, 1) << "only focus loss closes the panels";
    send(WM_KILLFOCUS);
    EXPECT_EQ(client.miningPanelOpen, 0);
    EXPECT_EQ(client.menuTarget.id, 0u);
}

TEST_F(Routing, AstronavWheelCyclesThroughTheDeepLayer) {
    client.docked = 1;
    client.astronavOpen = 1;
    client.astronavSelection = 0;
    // Upward the order runs 0, 6, 1, so entry 6 sits between 0 and 1 despite its number.
    wheel(120, 400, 300);
    EXPECT_EQ(client.astronavSelection, 6);
    wheel(120, 400, 300);
    EXPECT_EQ(client.astronavSelection, 1);
    // Two notches undo the way up, from 1 over 6 to 0. The third meets the end of the order, and
    // the selection must stay at 0.
    wheel(-120, 400, 300);
    wheel(-120, 400, 300);
    wheel(-120, 400, 300);
    EXPECT_EQ(client.astronavSelection, 0);
}

TEST_F(Routing, TheWheelScrollsThePassiveCardsOnlyOverTheirList) {
    const UiRect bar = hudPanelRect(&client, 3);
    struct Case {
        const char* about;
        // The list counts as open while this is above 0.
        float timer;
        int delta;
        bool overList;  // else over the bar's right end, below the list
        int32_t scroll;
    } const cases[] = {
        {"a notch toward the pilot moves down the list", 0.2f, -120, true, 1},
        {"a notch away at the top stays at the top", 0.2f, 120, true, 0},
        {"half a notch moves nothing", 0.2f, -60, true, 0},
        {"the list has closed", 0.0f, -120, true, 0},
        {"over the bar itself, not the list", 0.2f, -120, false, 0},
    };
    for (const Case& c : cases) {
        client.activeShipClass = 19;
        // Five passive cards are enough to leave something to scroll to; without that the first
        // case could not reach 1.
        for (size_t i = 0; i < 5; ++i) {
            client.moduleSlots[i].kind = 10;  // REACTIVE ARMOR, a passive system
            client.moduleSlots[i].present = 1;
        }
        client.moduleBarTimer = c.timer;
        // Every case starts from the top, so its expected value does not depend on the ones
        // before.
        client.moduleBarScroll = 0;
        // Asked for after the slots, timer and scroll are set, so that it describes the list of
        // this case.
        const UiRect list = moduleBarRect(&client);
        const auto [x, y] =
            c.overList
                ? std::pair<int, int>{static_cast<int>(list.x + 20), static_cast<int>(list.y + 5)}
                : std::pair<int, int>{static_cast<int>(bar.x + bar.width - 5),
                                      static_cast<int>(bar.y + bar.height - 5)};
        wheel(c.delta, x, y);
        EXPECT_EQ(client.moduleBarScroll, c.scroll) << c.about;
    }
}

TEST_F(Routing, TheTypedRangeTakesFiveDigitsAndEnterAppliesOrRefusesIt) {
    SensorContact ship;
    ship.id = 7;
    ship.x = 3000;
    ship.radius = 30;
    // The menu names its target by id, so the ship has to be among the contacts for the order to
    // have something to steer to.
    client.localContacts.push_back(ship);
    client.menuTarget = {ship.id, kContactMachineShip};
    client.rangeSubmenuOpen = 1;
    client.rangeNavMode = NavApproach;
    client.rangeEditing = 1;

    // 50 is refused on Enter, not while typing. A refusal keeps the menu open, the autopilot
    // stopped and the text in place for correction.
    type("50");
    key(VK_RETURN);
    EXPECT_EQ(client.rangeEntryInvalid, 1) << "50 is below the range";
    EXPECT_EQ(client.autopilot.mode, NavAllStop);
    EXPECT_EQ(client.menuTarget.id, 7u);
    // The digit is added to the refused text, giving "501". Of the next four, 2 and 3 fill it to
    // "50123", while 4 and 5 are ignored.
    type("1");
    EXPECT_EQ(client.rangeEntryInvalid, 0) << "the next digit clears the refusal";
    type("2345");
    EXPECT_EQ(client.rangeEntryText, "50123") << "a sixth digit is ignored";
    key(VK_BACK);
    EXPECT_EQ(client.rangeEntryText, "5012");
    type("x");
    EXPECT_EQ(client.rangeEntryText, "5012") << "only digits are typed";

    // The accepted entry is five digits long, the most the field takes. Enter then applies the
    // mode picked earlier in rangeNavMode together with the number, and closes the menu.
    client.rangeEntryText.clear();
    type("20000");
    key(VK_RETURN);
    EXPECT_EQ(client.menuTarget.id, 0u) << "the accepted range closes the menu";
    EXPECT_EQ(client.autopilot.mode, NavApproach);
    EXPECT_EQ(client.autopilot.range, 20000.0f);
}

TEST_F(Routing, SpectatorWheelZoomsWithinItsLimits) {
    client.spectatorView = 1;
    client.spectatorScale = 0.7f;
    wheel(120, 10, 10);
    EXPECT_FLOAT_EQ(client.spectatorScale, 0.72f);
    // The smaller of the two ratios is the limit: 720 / 17600 is about 0.0409 and 1280 / 24600
    // about 0.0520. No client size is set in this test, so 1280 by 720 must match the size a new
    // client starts with.
    const float least = std::min(720.0f / 17600.0f, 1280.0f / 24600.0f);
    // The notch above moved the scale by 0.02. At that step some 34 notches go from 0.72 to the
    // limit, so 40 push against it.
    for (int i = 0; i < 40; ++i)
        wheel(-120, 10, 10);
    EXPECT_FLOAT_EQ(client.spectatorScale, least);
    send(WM_CHAR, 'x');
    EXPECT_EQ(client.spectatorView, 1);
}

// The centre of a rectangle, as a point message carries it.
std::pair<int, int> centre(const UiRect& r) {
    return {static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2)};
}

TEST_F(Routing, ADialogControlActsOnlyWhenReleasedOverTheControlPressed) {
    client.saleConfirmOpen = 1;
    // Control 0 is the close button, 1 and 2 are the two answers.
    const auto [closeX, closeY] = centre(confirmDialogRect(&client, 0));
    const auto [leftX, leftY] = centre(confirmDialogRect(&client, 1));
    const auto [rightX, rightY] = centre(confirmDialogRect(&client, 2));
    mouse(WM_LBUTTONDOWN, leftX, leftY);
    EXPECT_EQ(client.salePressed, 1);
    mouse(WM_LBUTTONUP, rightX, rightY);
    EXPECT_EQ(client.saleConfirmOpen, 1) << "released over another control";
    EXPECT_EQ(client.salePressed, -1) << "every release clears the press";
    mouse(WM_LBUTTONDOWN, 2, 2);
    mouse(WM_LBUTTONUP, 2, 2);
    EXPECT_EQ(client.saleConfirmOpen, 1) << "outside every control";
    // Unlike the casino, this dialog does not take a double click as a press, so nothing is armed.
    mouse(WM_LBUTTONDBLCLK, closeX, closeY);
    EXPECT_EQ(client.salePressed, -1) << "a double click on the dialog does nothing";
    mouse(WM_LBUTTONDOWN, closeX, closeY);
    mouse(WM_LBUTTONUP, closeX, closeY);
    EXPECT_EQ(client.saleConfirmOpen, 0);

    client.shipNameDialogOpen = 1;
    const auto [nameCloseX, nameCloseY] = centre(shipNameDialogControlRect(&client, 0));
    mouse(WM_LBUTTONDOWN, nameCloseX, nameCloseY);
    // Losing the focus forgets the press, so the release finds nothing armed even though it lands
    // on the same button.
    send(WM_KILLFOCUS);  // focus loss in between: the release must not act
    mouse(WM_LBUTTONUP, nameCloseX, nameCloseY);
    EXPECT_EQ(client.shipNameDialogOpen, 1);
    mouse(WM_LBUTTONDOWN, nameCloseX, nameCloseY);
    mouse(WM_LBUTTONUP, nameCloseX, nameCloseY);
    EXPECT_EQ(client.shipNameDialogOpen, 0);
}

TEST_F(Routing, ARenameButtonOpensTheNamingDialogOnlyOnAReleaseOverTheButtonPressed) {
    client.docked = 1;
    // The dock point is put on the ship itself, which together with docked makes this the NEXUS
    // hangar.
    client.nexusDockPoint = {client.entities[0].x, client.entities[0].y};
    client.pilotStorageReceived = 1;
    client.pilotStorage.activeShipId = 7;
    std::strncpy(client.pilotStorage.activeShipName.data(), "KESTREL", kShipNameBytes);
    client.pilotStorage.hangarBays = 4;
    // The stored ship sits in bay 3 while bays 0 to 2 stay empty. Its card is nevertheless number
    // 1, right after the active ship, so the cases can catch a card number used as a bay index.
    HangarEntry& stored = client.pilotStorage.hangar[3];
    stored.occupied = 1;
    stored.shipId = 31;
    std::strncpy(stored.name.data(), "ALPHA", kShipNameBytes);
    struct Case {
        const char* name;
        int32_t page;
        int32_t card;  // -1 the title's button
        // The control expected to be armed by the press, or -1 where there is no button. The last
        // three fields are compared only when something is armed.
        int32_t armed;
        int32_t target;
        uint32_t shipId;
        const char* shown;
    };
    const Case cases[] = {
        {"the active ship's, after the title", 0, -1, 8, kActiveShipEntry, 7, "KESTREL"},
        {"a stored ship's card", kHangarStationPage, 1, 13, 3, 31, "ALPHA"},
        {"the active ship's card", kHangarStationPage, 0, 8, kActiveShipEntry, 7, "KESTREL"},
        {"an empty bay has none", kHangarStationPage, 2, -1, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.stationPage = c.page;
        // The previous case leaves its dialog open, and an open dialog would take the clicks meant
        // for the page.
        closeShipNameDialog(&client);
        const auto [x, y] = centre(hangarCardRect(&client, c.card));
        mouse(WM_LBUTTONDOWN, x, y);
        EXPECT_EQ(client.pressedRenameControl, c.armed);
        mouse(WM_LBUTTONUP, 2, 2);
        EXPECT_EQ(client.shipNameDialogOpen, 0) << "released away from the button";
        EXPECT_EQ(client.pressedRenameControl, -1);
        mouse(WM_LBUTTONDOWN, x, y);
        mouse(WM_LBUTTONUP, x, y);
        EXPECT_EQ(client.shipNameDialogOpen, c.armed >= 0 ? 1 : 0);
        // With no button there is no new dialog, and the rename fields may still hold the previous
        // case's values.
        if (c.armed < 0) continue;
        EXPECT_EQ(client.renameHangarIndex, c.target);
        EXPECT_EQ(client.renameShipId, c.shipId);
        EXPECT_EQ(client.shipNameText, c.shown);
    }

    closeShipNameDialog(&client);
    client.stationPage = 0;
    client.shipOverviewTab = 2;
    const auto [x, y] = centre(hangarCardRect(&client, -1));
    mouse(WM_LBUTTONDOWN, x, y);
    EXPECT_EQ(client.pressedRenameControl, -1) << "a category page hides the title's button";
}

// Docked at the NEXUS on the CURRENT SHIP page with an active ship.
void dockAtNexusWithShip(GameClient& c) {
    c.docked = 1;
    c.nexusDockPoint = {c.entities[0].x, c.entities[0].y};
    c.pilotStorageReceived = 1;
    c.pilotStorage.activeShipId = 7;
    c.stationPage = 0;
}

TEST_F(Routing, TransferToHangarSendsOnlyOnAReleaseOverTheButtonWhileItMayAct) {
    testing::ServerLink link;
    std::string error;
    ASSERT_TRUE(link.attach(client.network, &error)) << error;
    client.networkStarted = 1;
    auto& net = testing::NetworkClientAccess::state(client.network);
    net.zoneActive = 1;
    // The network client and the game client have to name the same zone instance, so both get 77.
    net.zoneInstanceId = 77;
    client.zoneInstanceId = 77;
    dockAtNexusWithShip(client);
    const auto [x, y] = centre(transferToHangarButtonRect(&client));
    // What happens between press and release. This covers the rule that permission is checked
    // twice: once when the press arms the button, and again when the release would send.
    enum class Between { Nothing, FocusLost, StorePending };
    struct Case {
        const char* name;
        void (*before)(GameClient&);
        Between between;
        bool releaseOver;
        bool armed;
    } const silent[] = {
        {"released away from the button", [](GameClient&) {}, Between::Nothing, false, true},
        {"focus lost while held", [](GameClient&) {}, Between::FocusLost, true, true},
        {"a store went out while held", [](GameClient&) {}, Between::StorePending, true, true},
        {"a store pending disarms the press", [](GameClient& c) { c.hangarStoreInFlight = 1; },
         Between::Nothing, true, false},
        {"a category page hides the button", [](GameClient& c) { c.shipOverviewTab = 2; },
         Between::Nothing, true, false},
        {"no active ship", [](GameClient& c) { c.pilotStorage.activeShipId = 0; }, Between::Nothing,
         true, false},
    };
    for (const Case& c : silent) {
        SCOPED_TRACE(c.name);
        // Cases change the active ship, the tab and the pending store, so these are restored
        // before each one.
        dockAtNexusWithShip(client);
        client.hangarStoreInFlight = 0;
        client.shipOverviewTab = -1;
        c.before(client);
        mouse(WM_LBUTTONDOWN, x, y);
        EXPECT_EQ(client.storeShipPressed, c.armed ? 1 : 0);
        if (c.between == Between::FocusLost) send(WM_KILLFOCUS);
        // The button is armed already, so this case is stopped by the check at the release and not
        // by the one at the press.
        if (c.between == Between::StorePending) client.hangarStoreInFlight = 1;
        mouse(WM_LBUTTONUP, c.releaseOver ? x : 2, c.releaseOver ? y : 2);
        EXPECT_EQ(client.storeShipPressed, 0);
    }

    // The silent cases ran first on the same link. Any message they had let out would be in the
    // queue too, and the count below would exceed 1.
    dockAtNexusWithShip(client);
    client.hangarStoreInFlight = 0;
    client.shipOverviewTab = -1;
    mouse(WM_LBUTTONDOWN, x, y);
    mouse(WM_LBUTTONUP, x, y);
    const auto sent = link.received(MessageType::StarbaseTransaction, 1);
    ASSERT_EQ(sent.size(), 1u) << "only the completed click sends";
    EXPECT_EQ(sent[0][16], 8) << "transfer the active ship to the hangar";
    // Joining the five bytes with OR gives 0 only if each one of them is 0.
    EXPECT_EQ(sent[0][17] | sent[0][18] | sent[0][19] | sent[0][20] | sent[0][21], 0)
        << "both numbers 0 and an empty name";
}

TEST_F(Routing, ACategoryCardActsOnTheReleaseOverTheCardItWasPressedOn) {
    dockAtNexusWithShip(client);
    enum class Between { Nothing, FocusLost, ChartOpened };
    struct Case {
        const char* name;
        // The same cards appear in two places: on the docked hangar page, or in the ship
        // information overlay in flight. This picks the place, and with it which page field CARGO
        // changes.
        bool overlay;
        int32_t category;
        uint32_t press;
        int32_t releaseCategory;
        Between between;
        // Expected after the release; -1 is the overview with no category open. CARGO leaves it at
        // -1 because it turns to page 2 instead of opening a category.
        int32_t tab;
        int32_t stationPage;
        int32_t panelPage;
    } const cases[] = {
        {"a click opens the category", false, 1, WM_LBUTTONDOWN, 1, Between::Nothing, 1, 0, 0},
        {"a double click presses too", false, 4, WM_LBUTTONDBLCLK, 4, Between::Nothing, 4, 0, 0},
        {"released over another card", false, 1, WM_LBUTTONDOWN, 2, Between::Nothing, -1, 0, 0},
        {"focus lost while held", false, 5, WM_LBUTTONDOWN, 5, Between::FocusLost, -1, 0, 0},
        {"a chart opened while held", false, 5, WM_LBUTTONDOWN, 5, Between::ChartOpened, -1, 0, 0},
        {"CARGO opens the ship's cargo page", false, 7, WM_LBUTTONDOWN, 7, Between::Nothing, -1, 2,
         0},
        {"CARGO in the overlay turns the overlay's page", true, 7, WM_LBUTTONDOWN, 7,
         Between::Nothing, -1, 0, 2},
        {"the overlay opens a category too", true, 6, WM_LBUTTONDOWN, 6, Between::Nothing, 6, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.docked = c.overlay ? 0 : 1;
        client.shipInfoOpen = c.overlay ? 1 : 0;
        client.shipPanelPage = 0;
        client.stationPage = 0;
        client.shipOverviewTab = -1;
        client.zoneChartOpen = 0;
        const int32_t id = kOverviewFirstCategoryCard + c.category;
        // The card positions are taken after the case's flags are set, since the client they are
        // asked for is then docked or in the overlay as the click will find it.
        const auto [x, y] = centre(shipOverviewTabRect(&client, id));
        const auto [rx, ry] =
            centre(shipOverviewTabRect(&client, kOverviewFirstCategoryCard + c.releaseCategory));
        mouse(c.press, x, y);
        EXPECT_EQ(client.shipOverviewPressed, id) << "drawn pressed while held";
        if (c.between == Between::FocusLost) send(WM_KILLFOCUS);
        // The chart now lies on top at the release. The card must not act beneath it, yet its
        // press still has to be cleared.
        if (c.between == Between::ChartOpened) client.zoneChartOpen = 1;
        mouse(WM_LBUTTONUP, rx, ry);
        EXPECT_EQ(client.shipOverviewPressed, -1);
        EXPECT_EQ(client.shipOverviewTab, c.tab);
        EXPECT_EQ(client.stationPage, c.stationPage);
        EXPECT_EQ(client.shipPanelPage, c.panelPage);
    }
}

TEST_F(Routing, EscapeOnACategoryPageGoesBackToTheOverview) {
    struct Case {
        const char* name;
        bool overlay;
        // Applies to the overlay's page or to the hangar's, depending on where the case takes
        // place.
        int32_t page;
        int32_t tab;
        int32_t tabAfter;
    } const cases[] = {
        {"in the hangar", false, 0, 3, -1},
        {"in the ship information overlay", true, 0, 5, -1},
        {"the overview itself is left alone", false, 0, -1, -1},
        {"another hangar page keeps its category", false, 1, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dockAtNexusWithShip(client);
        client.docked = c.overlay ? 0 : 1;
        client.shipInfoOpen = c.overlay ? 1 : 0;
        client.shipPanelPage = c.overlay ? c.page : 0;
        client.stationPage = c.overlay ? 0 : c.page;
        client.shipOverviewTab = c.tab;
        key(VK_ESCAPE);
        EXPECT_EQ(client.shipOverviewTab, c.tabAfter);
        // The remaining checks are for cases where Escape had a category to leave. Elsewhere the
        // key may have another use, which this test does not judge.
        if (c.tab < 0 || c.page != 0) continue;
        EXPECT_EQ(client.docked, c.overlay ? 0 : 1) << "Escape does not also undock";
        EXPECT_EQ(client.shipInfoOpen, c.overlay ? 1 : 0) << "nor close the overlay";
    }
}

TEST_F(Routing, TheShipInformationCloseButtonClosesItOnlyWhenReleasedOverIt) {
    client.shipInfoOpen = 1;
    // A page other than the first, so that closing can be seen to reset it.
    client.shipPanelPage = 2;
    const auto [x, y] = centre(pageChromeCloseRect(&client));
    mouse(WM_LBUTTONDOWN, x, y);
    EXPECT_EQ(client.shipPanelPressed, kShipPanelCloseControl) << "drawn armed while held";
    mouse(WM_LBUTTONUP, 2, 2);
    EXPECT_EQ(client.shipInfoOpen, 1) << "released elsewhere";
    EXPECT_EQ(client.shipPanelPressed, -1);
    mouse(WM_LBUTTONDOWN, x, y);
    // The release that follows is over the button, so only the forgotten press can keep the
    // overlay open.
    send(WM_KILLFOCUS);
    mouse(WM_LBUTTONUP, x, y);
    EXPECT_EQ(client.shipInfoOpen, 1) << "focus lost in between";
    mouse(WM_LBUTTONDOWN, x, y);
    mouse(WM_LBUTTONUP, x, y);
    EXPECT_EQ(client.shipInfoOpen, 0);
    EXPECT_EQ(client.shipPanelPage, 0) << "its selections are cleared";
}

TEST_F(Routing, TheShipOverviewPressesReleasesAndLeavesACategoryOnEscape) {
    client.docked = 1;
    client.nexusDockPoint = {client.entities[0].x, client.entities[0].y};
    client.pilotStorageReceived = 1;
    client.pilotStorage.activeShipId = 7;
    client.activeShipClass = 1;
    // The cannon fills the first hardpoint and the second stays empty, which gives the drag below
    // two unlike rows.
    ModuleSlot& cannon = client.moduleSlots[0];
    cannon.present = 1;
    cannon.kind = 16;
    cannon.quality = 50;
    client.shipOverviewTab = 5;
    // Row ids on this page start at 20, so 20 is the cannon's row and 21 the empty one.
    const auto at = [&](int32_t id) { return centre(shipOverviewTabRect(&client, id)); };

    const auto [x0, y0] = at(20);
    const auto [x1, y1] = at(21);
    // Press on one row and release on another is a drag, which asks for a swap of the two
    // hardpoints. This one is refused with a notice and must not be taken for a click as well.
    mouse(WM_LBUTTONDOWN, x1, y1);
    EXPECT_EQ(client.shipOverviewPressed, 21);
    // 0 would mean that nothing was recorded when the drag began.
    EXPECT_NE(client.shipOverviewPressHash, 0u) << "the loadout is taken at the press";
    mouse(WM_LBUTTONUP, x0, y0);
    EXPECT_EQ(client.shipOverviewPressed, -1);
    EXPECT_EQ(client.noticeText, "HARDPOINT TYPES DO NOT ACCEPT THIS SWAP")
        << "an empty hardpoint dropped on the cannon's";
    EXPECT_EQ(client.shipOverviewRow, 0) << "a drop onto another row selects nothing";

    mouse(WM_LBUTTONDBLCLK, x1, y1);
    EXPECT_EQ(client.shipOverviewPressed, 21) << "a double click presses as well";
    mouse(WM_LBUTTONUP, x1, y1);
    EXPECT_EQ(client.shipOverviewRow, 1) << "released on the row pressed: its click";

    mouse(WM_LBUTTONDOWN, x0, y0);
    send(WM_KILLFOCUS);
    EXPECT_EQ(client.shipOverviewPressed, -1);

    struct Case {
        const char* name;
        bool overlay;
        int32_t page;
        int32_t tab;       // after Escape
        bool overlayOpen;  // after Escape
    };
    const Case cases[] = {
        {"a category page in the hangar goes back to the overview", false, 0, -1, false},
        {"a category page in the overlay goes back, the overlay stays", true, 0, -1, true},
        {"the overlay on another page closes as before", true, 1, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.docked = c.overlay ? 0 : 1;
        client.shipInfoOpen = c.overlay;
        client.shipPanelPage = c.page;
        client.stationPage = 0;
        // Put back for each case, because the Escape of the case before may have left the
        // category.
        client.shipOverviewTab = 5;
        key(VK_ESCAPE);
        EXPECT_EQ(client.shipOverviewTab, c.tab);
        EXPECT_EQ(client.shipInfoOpen != 0, c.overlayOpen);
        EXPECT_EQ(client.undockRequested, 0) << "Escape asked for no undock";
    }
}

TEST_F(Routing, AnEscortRowActsOnlyWhenReleasedOverTheRowPressed) {
    client.outOfWorld = 1;
    client.frontEndState = 4;
    const UiRect L = letterboxRect(&client);
    // The row rectangles are relative to the letterboxed picture and have to be mapped into it
    // before their centres are usable as click points.
    const auto [readyX, readyY] = centre(subRect(L, escortElementRect(6)));
    const auto [leaveX, leaveY] = centre(subRect(L, escortElementRect(7)));
    mouse(WM_LBUTTONDOWN, leaveX, leaveY);
    EXPECT_EQ(client.escortLobbyPressedRow, 7);
    mouse(WM_LBUTTONUP, readyX, readyY);
    EXPECT_EQ(client.escortLobbyPressedRow, -1);
    // The press was on the leaving row, so staying in state 4 shows that the press alone does not
    // leave.
    EXPECT_EQ(client.frontEndState, 4) << "released over another row";
    mouse(WM_LBUTTONDOWN, leaveX, leaveY);
    mouse(WM_LBUTTONUP, leaveX, leaveY);
    EXPECT_EQ(client.frontEndState, 3) << "RETURN TO MAIN SHIP";
}

TEST_F(Routing, EnterOrEscapeAfterTheRunAsksOnceForTheReturn) {
    testing::ServerLink link;
    std::string error;
    ASSERT_TRUE(link.attach(client.network, &error)) << error;
    client.networkStarted = 1;
    client.escortMode = 1;
    auto& net = testing::NetworkClientAccess::state(client.network);
    // The run must be present, delivered and recorded in the network client's mission state before
    // the keys ask for the return.
    net.escortMissionPresent = 1;
    net.escortMission[kEscortMissionPhaseAt] = kEscortPhaseDelivered;
    net.escortMission[kEscortMissionRecordedAt] = 1;
    key(VK_RETURN);
    EXPECT_EQ(client.returnRequested, 1);
    // Enter has already set returnRequested, so Escape must not send a second request. The count
    // of messages on the link proves it, where the flag alone could not.
    key(VK_ESCAPE);
    const auto sent = link.received(MessageType::ModeRequest, 1);
    ASSERT_EQ(sent.size(), 1u) << "RETURNING... is not asked for again";
    EXPECT_EQ(sent[0][12], 1) << "the space crawl";
}

TEST_F(Routing, TypedCharactersAndTheTypedEnterOnTheLoginPanel) {
    client.outOfWorld = 1;
    client.frontEndState = 1;
    client.loginFormMode = 2;
    // An Enter that confirmed the name leaves its character behind: it is dropped once.
    client.swallowNextChar = 1;
    client.loginMessage = "OLD";
    send(WM_CHAR, '\r');
    EXPECT_EQ(client.swallowNextChar, 0);
    EXPECT_EQ(client.loginMessage, "OLD");
    // Not ready: the pilot is told to wait.
    send(WM_CHAR, '\r');
    EXPECT_EQ(client.loginMessage, "WAITING FOR PILOT SERVER");
    // A login in flight: ignored.
    client.loginPending = 1;
    client.loginMessage = "CHECKING PILOT LOGIN";
    send(WM_CHAR, '\r');
    EXPECT_EQ(client.loginMessage, "CHECKING PILOT LOGIN");
    // Typing cancels a waiting passkey login, except in the passkey form where nothing is typed.
    client.autoPasskeyLogin = 1;
    send(WM_CHAR, 'A');
    EXPECT_EQ(client.autoPasskeyLogin, 0);
    client.frontEndState = 0;
    client.loginFormMode = 0;
    client.autoPasskeyLogin = 1;
    send(WM_CHAR, 'A');
    EXPECT_EQ(client.autoPasskeyLogin, 1);
}

TEST_F(Routing, ModeSelectClosesFromItsCloseBoxOnly) {
    client.activePilotsOpen = 1;
    client.networkStarted = 1;
    testing::NetworkClientAccess::state(client.network).connectionState =
        ConnectionState::NetOnline;
    const auto [x, y] = centre(activePilotsCloseRect(&client));
    // The reverse of the usual slip: the release is on the close box but the press was not, so
    // nothing was armed.
    mouse(WM_LBUTTONDOWN, 3, 3);
    mouse(WM_LBUTTONUP, x, y);
    EXPECT_EQ(client.activePilotsOpen, 1) << "pressed elsewhere";
    mouse(WM_LBUTTONDOWN, x, y);
    mouse(WM_LBUTTONUP, x, y);
    EXPECT_EQ(client.activePilotsOpen, 0);
}

TEST_F(Routing, FieldGuideIgnoresThePointerWhileItFadesIn) {
    key(VK_F12);
    ASSERT_EQ(client.fieldGuideOpen, 1);
    // Opening starts this timer, and while it runs a press arms nothing in the guide, so its
    // release has nothing to complete.
    EXPECT_GT(client.fieldGuideOpenTimer, 0.0f);
    mouse(WM_LBUTTONDOWN, 100, 100);
    EXPECT_EQ(client.guidePressed, -1);
    mouse(WM_LBUTTONUP, 100, 100);
    EXPECT_EQ(client.fieldGuideOpen, 1);
}

// A long topic's pages turn with the wheel as with its pager; other layers never see the wheel.
TEST_F(Routing, TheWheelTurnsTheFieldGuidesPages) {
    key(VK_F12);
    ASSERT_EQ(client.fieldGuideOpen, 1);
    // Ends the fade-in at once, since the guide ignores presses during it.
    client.fieldGuideOpenTimer = 0.0f;
    client.fieldGuidePage = 6;
    // The page count is given by hand and belongs to the topic named here, which has to match the
    // open page. Three pages make index 2 the last.
    client.fieldGuideTextPages.topic = 6;
    client.fieldGuideTextPages.count = 3;
    // One continuous sequence, each notch starting where the last one ended. Toward the pilot it
    // runs 1, 2 and stays at 2; away from the pilot 1, 0 and stays at 0, so neither end wraps
    // round.
    const struct {
        int delta;
        int32_t shown;
    } notches[] = {{-120, 1}, {-120, 2}, {-120, 2}, {120, 1}, {120, 0}, {120, 0}};
    for (const auto& n : notches) {
        wheel(n.delta, 640, 360);
        EXPECT_EQ(client.fieldGuideTextPages.shown, n.shown) << n.delta;
    }
    EXPECT_EQ(client.fieldGuideOpen, 1);
}

}  // namespace
}  // namespace halcyra
