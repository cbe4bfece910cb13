// The uplink failure screen: what it says in each state, how its buttons look, and what a click
// or Enter does through the window procedure, including a build with no manifest address, where
// RETRY must reconnect and LOGIN SCREEN return to the login panel.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "frontend/login_flow.h"
#include "frontend/update_banner.h"
#include "hud/chart/zone_chart.h"
#include "hud/uplink/uplink_failure_screen.h"
#include "platform/window/window.h"
#include "shell/main_loop.h"
#include "shell/updating/manifest_check.h"
#include "shell/window_proc.h"
#include "tests/hud_status/status_fixture.h"
#include "update/update_addresses.h"

namespace halcyra {
namespace {

using namespace platform;

// Checks the screen shown when the link to the server is lost, first through the functions that
// turn client fields into its texts and button states, then through real window messages. The base
// fixture gives a client in flight; this one raises the screen and takes the connection offline,
// and UplinkRouting adds what the window procedure and the reconnection need. The table tests
// reuse one client for all their cases, so each case sets again every field it varies. The held
// update check is the state the tests share most: its mere presence means a check is running, and
// it has to be polled to its end before its result takes effect.
struct UplinkScreen : testing::StatusClient {
    void SetUp() override {
        StatusClient::SetUp();
        client.uplinkFailureScreen = 1;
        goOnline(false);
    }
    // A check that is still running.
    void holdCheck() { client.manifestCheck = std::make_shared<ManifestCheck>(); }
};

// An empty detail gives the failure title with a stock message. Any other detail in the table
// changes the title to PILOT DISCONNECTED and is shown unchanged as the message.
TEST_F(UplinkScreen, TheTitleFollowsTheMessage) {
    struct Case {
        const char* detail;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {"", "FREQUENCY UPLINK FAILURE",
         "Your connection to your pilot was lost. The cause is unknown."},
        {"The server shut down for a restart.", "PILOT DISCONNECTED",
         "The server shut down for a restart."},
        {"The transfer did not complete. Reconnect to recover your ship's current position.",
         "PILOT DISCONNECTED",
         "The transfer did not complete. Reconnect to recover your ship's current position."},
    };
    for (const Case& c : cases) {
        client.uplinkDetail = c.detail;
        EXPECT_EQ(uplinkScreenTitle(&client), c.title) << c.detail;
        EXPECT_EQ(uplinkScreenMessage(&client), c.message) << c.detail;
    }
}

// The cases run from the strongest claim on the line to the weakest: a running check, then a
// reconnection, then the stored status, then the default text. The first row has all three flags
// set and a stored "KEPT", and still reads CHECKING FOR UPDATES. Being online changes the wording
// only during a reconnection; in the fourth row the client is online but not reconnecting, and the
// stored status is shown.
TEST_F(UplinkScreen, TheStatusLineTakesTheFirstThatApplies) {
    struct Case {
        bool checking, reconnecting, online;
        const char* status;
        const char* line;
    };
    const Case cases[] = {
        {true, true, true, "KEPT", "CHECKING FOR UPDATES..."},
        {false, true, true, "KEPT", "RESTORING PILOT AND ZONE..."},
        {false, true, false, "KEPT", "RECONNECTING..."},
        {false, false, true, "RECONNECT FAILED  \xC2\xB7  TRY AGAIN WHEN READY",
         "RECONNECT FAILED  \xC2\xB7  TRY AGAIN WHEN READY"},
        {false, false, false, "", "YOU ARE DISCONNECTED  \xC2\xB7  RECONNECT WHEN READY"},
    };
    for (const Case& c : cases) {
        // Dropped first because a check held for the previous case would otherwise still outrank
        // everything this case sets.
        client.manifestCheck.reset();
        if (c.checking) holdCheck();
        client.uplinkReconnecting = c.reconnecting ? 1 : 0;
        goOnline(c.online);
        client.uplinkStatus = c.status;
        EXPECT_EQ(uplinkScreenStatusLine(&client), c.line);
    }
}

// A running check outranks a reconnection on the first button. The second button reads EXIT GAME
// once a newer release is known or the server demands an update, and LOGIN SCREEN otherwise. A
// demand alone leaves the first button at RETRY / RECONNECT; it takes a known newer release to
// make it UPDATE GAME.
TEST_F(UplinkScreen, TheButtonLabelsAnnounceWhatTheClickWillDo) {
    struct Case {
        bool checking, newer, demanded, reconnecting;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {false, false, false, false, "RETRY / RECONNECT", "LOGIN SCREEN"},
        {false, false, false, true, "RECONNECTING...", "LOGIN SCREEN"},
        {true, false, false, true, "CHECKING...", "LOGIN SCREEN"},
        {true, false, true, true, "CHECKING...", "EXIT GAME"},
        {false, true, false, false, "UPDATE GAME", "EXIT GAME"},
        {false, true, true, false, "UPDATE GAME", "EXIT GAME"},
        {false, false, true, false, "RETRY / RECONNECT", "EXIT GAME"},
    };
    for (const Case& c : cases) {
        client.manifestCheck.reset();
        if (c.checking) holdCheck();
        client.newerReleaseAvailable = c.newer ? 1 : 0;
        client.serverDemandedUpdate = c.demanded ? 1 : 0;
        client.uplinkReconnecting = c.reconnecting ? 1 : 0;
        EXPECT_EQ(uplinkButtonLabel(&client, 0), c.first) << c.second;
        EXPECT_EQ(uplinkButtonLabel(&client, 1), c.second) << c.first;
    }
}

// Only button 0 is disabled by a reconnection, and not while a check is running as well, as the
// "checking" row shows. Disabled also wins over a press held on button 0. A pressed button shows
// Pressed without the pointer on it: in the fifth row button 0 is pressed while the pointer hovers
// over button 1.
TEST_F(UplinkScreen, TheButtonStates) {
    const UiRect second = uplinkFailureButtonRect(&client, 1);
    struct Case {
        const char* name;
        bool checking, reconnecting;
        int32_t pressed;
        float u, v;  // the pointer, as fractions of button 1 (outside when negative)
        ButtonState first, secondState;
    };
    const Case cases[] = {
        {"idle", false, false, -1, -1, -1, ButtonState::Normal, ButtonState::Normal},
        {"reconnecting", false, true, -1, -1, -1, ButtonState::Disabled, ButtonState::Normal},
        {"reconnecting, 0 held", false, true, 0, -1, -1, ButtonState::Disabled,
         ButtonState::Normal},
        {"checking", true, true, -1, -1, -1, ButtonState::Normal, ButtonState::Normal},
        {"0 pressed, 1 hovered", false, false, 0, 0.5f, 0.5f, ButtonState::Pressed,
         ButtonState::Hover},
        {"1 hovered on its corner", false, false, -1, 1.0f, 1.0f, ButtonState::Normal,
         ButtonState::Hover},
        {"1 pressed and hovered", false, false, 1, 0.5f, 0.5f, ButtonState::Normal,
         ButtonState::Pressed},
    };
    for (const Case& c : cases) {
        client.manifestCheck.reset();
        if (c.checking) holdCheck();
        client.uplinkReconnecting = c.reconnecting ? 1 : 0;
        client.pressedChartButton = c.pressed;
        // A negative fraction parks the pointer at -100, outside the client area. Otherwise the
        // position is cut to a whole pixel, so a fraction of 1.0 lands on the far edge or less
        // than a pixel short of it.
        client.mouseX = c.u < 0 ? -100 : static_cast<int32_t>(second.x + c.u * second.width);
        client.mouseY = c.v < 0 ? -100 : static_cast<int32_t>(second.y + c.v * second.height);
        EXPECT_EQ(uplinkButtonState(&client, 0), c.first) << c.name;
        EXPECT_EQ(uplinkButtonState(&client, 1), c.secondState) << c.name;
    }
}

// The window procedure with a build that has no manifest address: every check fails at once.
struct UplinkRouting : UplinkScreen {
    // The base set-up runs first, since it puts the client in flight and raises the screen on
    // which the rest builds.
    void SetUp() override {
        UplinkScreen::SetUp();
        // The reconnection that follows goes to a port where no server answers.
        setenv("HALCYRA_SERVER", "127.0.0.1:9", 1);
        // The messages below carry a null window handle, so the window procedure has to find this
        // client through the global pointer.
        activeClient = &client;
        // Logged in before the link broke, with a device passkey for the pilot.
        client.savedPilotName = "NOVA";
        client.pilotNameText = "NOVA";
        client.devicePasskey.pilotName = "NOVA";
        client.devicePasskey.passkey[0] = 1;
        client.loginFormMode = 0;
    }
    // Both settings outlive the fixture unless undone: the global would point at a destroyed
    // client, and the environment variable would redirect later tests in the same process.
    void TearDown() override {
        activeClient = nullptr;
        unsetenv("HALCYRA_SERVER");
    }
    // Positions are client coordinates, cut to whole pixels when packed into the message
    // parameter.
    void mouse(uint32_t message, Vec2 p) {
        mainWindowProc(nullptr, message, 0,
                       makePointParam(static_cast<int>(p.x), static_cast<int>(p.y)));
    }
    // Giving two different buttons makes a press that is dragged from one to the other; giving the
    // same one twice makes an ordinary click.
    void click(int32_t pressOn, int32_t releaseOn) {
        mouse(WM_LBUTTONDOWN, middleOf(pressOn));
        mouse(WM_LBUTTONUP, middleOf(releaseOn));
    }
    void enter() { mainWindowProc(nullptr, WM_KEYDOWN, VK_RETURN, 0); }
    Vec2 middleOf(int32_t button) {
        const UiRect r = uplinkFailureButtonRect(&client, button);
        return {r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    }
    // Polls as the frames would until the update check is over.
    void finishCheck() {
        // With a sleep of at least one millisecond per unfinished poll, the 5000 rounds allow
        // about five seconds or more before the test gives up. The loop ends as soon as polling
        // releases the check.
        for (int i = 0; i < 5000 && client.manifestCheck; ++i) {
            pollUpdateCheck(&client);
            if (client.manifestCheck) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion in a helper leaves only the helper, so the calling test goes on to its
        // own expectations after this failure.
        ASSERT_FALSE(client.manifestCheck) << "the check never ended";
    }
};

// Both buttons start the same check and differ only in the relogin flag they record. When the
// check fails, the screen closes, the login panel opens and the network starts again; for RETRY
// the recorded flag also turns on the automatic passkey login and the reconnecting state.
TEST_F(UplinkRouting, WithNoManifestAddressRetryReconnectsAndLoginScreenReturnsToTheLogin) {
    // The expectations below hold only when the check fails for want of an address, so a build
    // that has one skips the test.
    if (!update::builtInManifestAddress().empty()) GTEST_SKIP() << "this build checks a server";
    struct Case {
        const char* name;
        bool inWorld;  // a fresh disconnect, or already back on the front end
        int32_t button;
        uint8_t relogin;  // RETRY logs in again with the device passkey
    };
    const Case cases[] = {
        {"RETRY after a disconnect", true, 0, 1},
        {"RETRY on the front end", false, 0, 1},
        {"LOGIN SCREEN after a disconnect", true, 1, 0},
        {"LOGIN SCREEN on the front end", false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.uplinkFailureScreen = 1;
        // The RETRY cases end with this at 1, which would keep button 0 from being pressed in the
        // case that follows.
        client.uplinkReconnecting = 0;
        client.outOfWorld = c.inWorld ? 0 : 1;
        client.frontScreen = 0;
        // Cleared so that the value of 1 expected at the end can only come from this case's
        // reconnection.
        client.networkStarted = 0;
        client.autoPasskeyLogin = 0;
        click(c.button, c.button);
        ASSERT_TRUE(client.manifestCheck) << "the button starts the update check";
        EXPECT_EQ(client.reloginAfterCheck, c.relogin);
        EXPECT_EQ(client.pressedChartButton, kChartNothing);
        EXPECT_EQ(uplinkButtonLabel(&client, 0), "CHECKING...");
        finishCheck();
        EXPECT_EQ(client.uplinkFailureScreen, 0) << "no pilot is held on the screen";
        EXPECT_EQ(client.outOfWorld, 1);
        EXPECT_EQ(client.frontEndState, kFrontEndPilotLogin);
        EXPECT_EQ(client.networkStarted, 1) << "connecting again";
        EXPECT_EQ(client.autoPasskeyLogin, c.relogin);
        EXPECT_EQ(client.uplinkReconnecting, c.relogin);
        // Each case leaves a connection attempt behind; it is ended here so that the next case
        // starts without one.
        client.network.disconnect();
    }
}

TEST_F(UplinkRouting, AClickActsOnlyWhenReleasedOnThePressedButton) {
    click(1, 0);
    EXPECT_FALSE(client.manifestCheck) << "pressed on one button, released on the other";
    EXPECT_EQ(client.pressedChartButton, kChartNothing);
    mouse(WM_LBUTTONDOWN, middleOf(0));
    EXPECT_EQ(client.pressedChartButton, 0);
    // Same column as the button but five pixels from the top of the window, so only the vertical
    // position takes the release off it.
    mouse(WM_LBUTTONUP, {middleOf(0).x, 5.0f});
    EXPECT_FALSE(client.manifestCheck) << "dragged off";

    // While reconnecting button 0 cannot even be pressed; button 1 still can.
    client.uplinkReconnecting = 1;
    mouse(WM_LBUTTONDOWN, middleOf(0));
    EXPECT_EQ(client.pressedChartButton, kChartNothing);
    mouse(WM_LBUTTONUP, middleOf(0));
    EXPECT_FALSE(client.manifestCheck);
    // Returning to the login stays possible during a reconnection, and it records that no
    // automatic login should follow.
    click(1, 1);
    EXPECT_TRUE(client.manifestCheck);
    EXPECT_EQ(client.reloginAfterCheck, 0);
}

// Enter obeys the same rule as a click on button 0: it is ignored during a reconnection, and
// otherwise starts the check with the relogin flag set.
TEST_F(UplinkRouting, EnterPressesTheFirstButtonUnlessReconnecting) {
    client.uplinkReconnecting = 1;
    enter();
    EXPECT_FALSE(client.manifestCheck);
    client.uplinkReconnecting = 0;
    enter();
    ASSERT_TRUE(client.manifestCheck);
    EXPECT_EQ(client.reloginAfterCheck, 1);
    EXPECT_EQ(client.commsInputOpen, 0) << "Enter opens no chat line behind the screen";
}

}  // namespace
}  // namespace halcyra
