/*
 * Exercises the ways out of a session: the logout request, the escape key, the cancelling of a
 * running activity and the closing of the window. requestLogout returns true when the window may
 * close at once, and false when it has to stay, be it that the server was asked or that the
 * request was refused. What is under way is read from raw server records, ownShipState and
 * navigationState, so the tests write bytes into these before they call. Escape handles one thing
 * per press in a fixed order, and acceptCloseRequest adds a time limit measured on clientClock, so
 * that a second close in quick succession gets through.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "frontend/session_status.h"
#include "platform/window/window.h"
#include "shell/main_loop.h"
#include "shell/window_proc.h"
#include "sim/commands/logout_requests.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Byte positions in the raw ownShipState record: floats at 16 and 127, a single state byte at 24.
// The record's zone instance is at byte 12.
constexpr size_t kCombatLogoutOffset = 16;
constexpr size_t kLogoutStateOffset = 24;
constexpr size_t kZoneCountdownOffset = 127;

struct LogoutRequests : CommandClient {
    // The banner cases below name the values: 1 counting, 2 cancelled, 3 complete, 4 paused.
    void setLogoutState(uint8_t state) { client.ownShipState[kLogoutStateOffset] = state; }
};

TEST_F(LogoutRequests, WithoutALiveSessionTheWindowMayCloseAtOnce) {
    EXPECT_TRUE(requestLogout(&client)) << "no connection started";
    client.networkStarted = 1;
    EXPECT_TRUE(requestLogout(&client)) << "started but not online";
    EXPECT_TRUE(client.noticeText.empty());
}

TEST_F(LogoutRequests, AfterTheServerReportedTheLogoutCompleteTheWindowMayClose) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // The link is still online, so it is this flag that lets the window close, and no further
    // request goes out.
    client.logoutComplete = 1;
    EXPECT_TRUE(requestLogout(&client));
    EXPECT_TRUE(link.received(MessageType::LogoutRequest, 0).empty());
}

TEST_F(LogoutRequests, RefusalsSendNothing) {
    struct Case {
        const char* name;
        uint8_t zoneActive;
        uint8_t logoutState;
        uint8_t navigationState;  // 2: a phase jump under way
        const char* notice;
    };
    const Case cases[] = {
        {"zone not active", 0, 0, 0, "WAIT FOR UPLINK SYNCHRONIZATION"},
        {"countdown running", 1, 1, 0, ""},
        {"phase jump", 1, 0, 2, "FINISH PHASE JUMP BEFORE LOGOUT"},
    };
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    for (const Case& c : cases) {
        net.zoneActive = c.zoneActive;
        setLogoutState(c.logoutState);
        // A jump shows in two places, this client flag and the server's navigation record, which
        // holds the zone instance at byte 12 and the state at 16. Both are set together, and a
        // case without a jump clears what an earlier one left.
        client.serverNavigationActive = c.navigationState != 0;
        net.navigationState[16] = c.navigationState;
        putU32(net.navigationState, 12, kCommandZoneInstance);
        client.noticeText.clear();
        // False keeps the window open although nothing was sent; a caller learns the reason from
        // the notice, which stays empty while a countdown is already running.
        EXPECT_FALSE(requestLogout(&client)) << c.name;
        EXPECT_EQ(client.noticeText, c.notice) << c.name;
    }
    EXPECT_TRUE(link.received(MessageType::LogoutRequest, 0).empty());
}

TEST_F(LogoutRequests, TheLogoutIsAskedForAndTheWindowWaitsForTheServer) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // With this value set the logout is still requested; the notice warns the pilot that the ship
    // stays in the world.
    putF32(client.ownShipState, kCombatLogoutOffset, 12.0f);
    client.routeCalibration = 3;
    client.serverNavigationActive = 1;
    EXPECT_FALSE(requestLogout(&client));
    EXPECT_EQ(client.noticeText, "COMBAT LOGOUT · YOUR SHIP WILL REMAIN ACTIVE AND VULNERABLE");
    EXPECT_EQ(client.routeCalibration, -1) << "a calibration does not outlive the pilot";
    EXPECT_EQ(client.serverNavigationActive, 0);
    const auto sent = link.received(MessageType::LogoutRequest, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32At(sent[0], 12), kCommandZoneInstance);
    EXPECT_EQ(sent[0][16], 1) << "code 1 logs out";
    // The autopilot block starts at byte 17 and the loop covers 35 bytes of it. The float at its
    // offset 26 fills bytes 43 to 46, which the loop leaves out; the rest must be zero.
    EXPECT_EQ(f32At(sent[0], 17 + 26), 40.0f) << "the cruise percentage";
    for (size_t i = 17; i < 52; ++i) {
        if (i < 43 || i >= 47) {
            EXPECT_EQ(sent[0][i], 0) << "autopilot byte " << i - 17;
        }
    }
    EXPECT_EQ(link.received(MessageType::NavigationCommand, 1).size(), 1u)
        << "the server's navigation is cancelled first";
}

TEST_F(LogoutRequests, EscapeDuringTheCountdownCancelsIt) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    setLogoutState(1);
    // Asking for a logout again does not cancel the countdown, and it sends nothing. The one
    // message found below therefore comes from the escape key.
    EXPECT_FALSE(requestLogout(&client));
    EXPECT_TRUE(client.noticeText.empty());
    handleEscapeKey(&client);
    const auto sent = link.received(MessageType::LogoutRequest, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][16], 2) << "code 2 cancels the countdown";
    EXPECT_EQ(f32At(sent[0], 17 + 26), 40.0f);
}

TEST_F(LogoutRequests, TheActivityBannerReportsWhatCanBeCancelled) {
    struct Case {
        const char* name;
        uint8_t outOfWorld;
        uint8_t logoutState;
        int32_t transition;
        uint8_t navigationState;
        // -1 means that no calibration runs. 0 is already a running one, as the "calibration" case
        // shows, so a test for nonzero would get both wrong.
        int32_t calibration;
        float countdown;
        int32_t expected;
    };
    // The rows also fix the precedence. Being out of the world hides a logout, a logout countdown
    // shows even during a transition, and a transition hides the rest. After that come pending
    // navigation, calibration and the zone countdown, in this order; the navigation row has all
    // three set.
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0, -1, 0, ActivityNone},
        {"out of world", 1, 1, 0, 0, -1, 0, ActivityNone},
        {"logout counting", 0, 1, 0, 0, -1, 0, ActivityLogoutCountdown},
        {"logout cancelled", 0, 2, 0, 0, -1, 0, ActivityLogoutCountdown},
        {"logout complete", 0, 3, 0, 0, -1, 0, ActivityNone},
        {"logout paused", 0, 4, 5, 0, -1, 0, ActivityLogoutCountdown},
        {"transition hides the rest", 0, 0, 2, 1, 2, 10, ActivityNone},
        {"navigation pending", 0, 0, 0, 1, 2, 10, ActivityPendingNavigation},
        {"phase jump under way", 0, 0, 0, 2, -1, 0, ActivityNone},
        {"calibration", 0, 0, 0, 0, 0, 10, ActivityRouteCalibration},
        {"zone countdown", 0, 0, 0, 0, -1, 10, ActivityZoneCountdown},
    };
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    for (const Case& c : cases) {
        client.outOfWorld = c.outOfWorld;
        setLogoutState(c.logoutState);
        client.zoneTransitionState = c.transition;
        putU32(net.navigationState, 12, kCommandZoneInstance);
        net.navigationState[16] = c.navigationState;
        client.routeCalibration = c.calibration;
        putU32(client.ownShipState, 12, kCommandZoneInstance);
        putF32(client.ownShipState, kZoneCountdownOffset, c.countdown);
        EXPECT_EQ(cancellableActivity(&client), c.expected) << c.name;
    }
    client.outOfWorld = 0;
    client.networkStarted = 0;
    // A running countdown would be reported if the client were online, so ActivityNone here is due
    // to networkStarted being 0.
    setLogoutState(1);
    EXPECT_EQ(cancellableActivity(&client), ActivityNone) << "offline nothing is the server's";
}

TEST_F(LogoutRequests, CancellingSendsWhatTheActivityNeeds) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    putU32(client.ownShipState, 12, kCommandZoneInstance);
    putF32(client.ownShipState, kZoneCountdownOffset, 10.0f);
    // No logout, transition, navigation or calibration is set, so the zone countdown is what this
    // call finds.
    cancelCurrentActivity(&client);
    const auto actions = link.received(MessageType::ZoneAction, 1);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0][20], 16) << "the zone countdown code";
    EXPECT_EQ(u32At(actions[0], 16), 1u) << "1 cancels";

    putF32(client.ownShipState, kZoneCountdownOffset, 0.0f);
    putU32(net.navigationState, 12, kCommandZoneInstance);
    // State 1 is a navigation still pending, which can be cancelled; at state 2, a jump under way,
    // cancellableActivity reports nothing.
    net.navigationState[16] = 1;
    cancelCurrentActivity(&client);
    const auto navigation = link.received(MessageType::NavigationCommand, 1);
    ASSERT_EQ(navigation.size(), 1u);
    EXPECT_EQ(navigation[0][20], 1) << "command 1 cancels";
}

TEST_F(LogoutRequests, EscapeTakesTheFirstThingThatApplies) {
    client.headingPopup.shown = 1;
    client.headingPopup.pickTime = client.clientClock;
    client.headingPopup.zoneInstance = client.zoneInstanceId;
    client.pilotGuideOpen = 1;
    client.astronavOpen = 1;
    client.routeCalibration = 2;
    // Four things are open, and each press closes one: the popup, the guide, astronavOpen, then
    // the calibration. The next in line is checked after each press, so a press that closed two at
    // once would fail.
    handleEscapeKey(&client);
    EXPECT_EQ(client.headingPopup.shown, 0);
    EXPECT_EQ(client.pilotGuideOpen, 1);
    handleEscapeKey(&client);
    EXPECT_EQ(client.pilotGuideOpen, 0);
    EXPECT_EQ(client.astronavOpen, 1);
    handleEscapeKey(&client);
    EXPECT_EQ(client.astronavOpen, 0);
    EXPECT_EQ(client.routeCalibration, 2);
    handleEscapeKey(&client);
    EXPECT_EQ(client.routeCalibration, -1);
    EXPECT_EQ(client.noticeText, "ROUTE CALIBRATION CANCELLED");
}

TEST_F(LogoutRequests, EscapeWhileDockedClosesTheOrderThenWaitsOrUndocks) {
    dockAtNexus();
    client.tradeOrderOpen = 1;
    // The open order uses up this press, so the undock is not reached.
    handleEscapeKey(&client);
    EXPECT_EQ(client.tradeOrderOpen, 0);
    EXPECT_EQ(client.undockRequested, 0);
    handleEscapeKey(&client);
    // Here 0 does not mean that the undock was skipped: the flag marks a queued undock, and this
    // one was carried out within the call.
    EXPECT_EQ(client.undockRequested, 0);
    EXPECT_EQ(client.docked, 0) << "offline nothing holds the ship: it undocks at once";
}

TEST_F(LogoutRequests, EscapeAtTheOutpostWaitsForTheTrade) {
    dockAtNexus();
    client.tradingOutpostPresent = 1;
    client.tradingOutpostPoint = {10.0f, 0.0f};
    // Escape meets the same hold as requestUndock: a nonzero market request id writes the wait
    // text, and the undock is not queued.
    client.pendingMarketRequestId = 7;
    handleEscapeKey(&client);
    EXPECT_EQ(client.marketStatusText, "WAIT FOR THE CURRENT TRADE");
    EXPECT_EQ(client.undockRequested, 0);
}

TEST_F(LogoutRequests, EscapeInTheCasinoLeavesIt) {
    client.inCasino = 1;
    client.casinoTab = CasinoTab::Holdem;
    handleEscapeKey(&client);
    EXPECT_EQ(client.inCasino, 0);
    EXPECT_EQ(client.casinoTab, CasinoTab::Lobby) << "from a game page too";
    EXPECT_EQ(client.noticeText, "DEPARTED VEZE'V ORODEV");
}

// At file scope because a window procedure is a plain function that cannot reach the fixture. It
// keeps its value between tests, so a test sets it to 0 before counting.
int gDestroyed = 0;

// Counts the destruction and passes every message on, so the window otherwise behaves as with the
// default procedure.
intptr_t countingProc(platform::Window* window, uint32_t message, uintptr_t wParam,
                      intptr_t lParam) {
    if (message == platform::WM_DESTROY) ++gDestroyed;
    return platform::defWindowProc(window, message, wParam, lParam);
}

TEST_F(LogoutRequests, EscapeInSpaceWithoutTheServerClosesTheWindow) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    // SDL reads SDL_VIDEODRIVER when its video starts, so the variable has to be set before this
    // call. The offscreen driver needs no display.
    ASSERT_TRUE(platform::initWindowing(&error)) << error;
    platform::WindowDesc desc;
    desc.openGl = false;
    desc.proc = countingProc;
    gDestroyed = 0;
    // In the first pass the window survives escape and is destroyed by hand at the end of the
    // loop; in the second, escape destroys it. Each pass gives one WM_DESTROY, which makes the 2
    // expected below.
    for (const uint8_t storing : {1, 0}) {
        platform::Window* window = platform::createWindow(desc, &error);
        ASSERT_NE(window, nullptr) << error;
        client.hwnd = window;
        client.hangarStoreInFlight = storing;
        handleEscapeKey(&client);
        EXPECT_EQ(platform::isWindow(window), storing != 0)
            << (storing ? "a ship being stored keeps the window" : "nothing holds the window");
        if (platform::isWindow(window)) platform::destroyWindow(window);
    }
    EXPECT_EQ(gDestroyed, 2);
    // The client outlives the window, so it must not keep the handle.
    client.hwnd = nullptr;
    platform::shutdownWindowing();
}

TEST_F(LogoutRequests, CloseRequestsNeverLeaveTheWindowUnclosable) {
    // Off the world, or online without an active zone, the close disconnects and passes.
    {
        // Lives in its own block so that this link is gone before the second one is set up on the
        // same client.
        ServerLink link;
        ASSERT_TRUE(goOnline(link));
        client.outOfWorld = 1;
        net.zoneActive = 0;
        EXPECT_TRUE(acceptCloseRequest(&client));
        EXPECT_FALSE(client.network.isOnline());
    }
    GameClient& g = client;
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    g.outOfWorld = 0;
    g.clientClock = 100.0f;
    EXPECT_FALSE(acceptCloseRequest(&g)) << "the first asks for the logout";
    ASSERT_EQ(link.received(MessageType::LogoutRequest, 1).size(), 1u);
    // 4 s after the refusal at 100, so still inside the 5 s limit.
    g.clientClock = 104.0f;
    EXPECT_TRUE(acceptCloseRequest(&g)) << "a second within 5 s closes";
    // Cleared by hand so that the close at 200 starts a new sequence with no earlier refusal on
    // record.
    g.closeRefused = 0;
    g.clientClock = 200.0f;
    EXPECT_FALSE(acceptCloseRequest(&g));
    g.clientClock = 206.0f;
    EXPECT_FALSE(acceptCloseRequest(&g)) << "6 s later it is a first request again";
}

// The window's own close goes through the same rule: in the world the first close only asks for
// the logout, a second within 5 s closes the window.
TEST_F(LogoutRequests, TheWindowCloseAsksForTheLogoutFirst) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    ASSERT_TRUE(platform::initWindowing(&error)) << error;
    platform::WindowDesc desc;
    desc.openGl = false;
    // The program's own procedure, so that WM_CLOSE takes the real path to the close rule.
    desc.proc = mainWindowProc;
    platform::Window* window = platform::createWindow(desc, &error);
    ASSERT_NE(window, nullptr) << error;
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    client.outOfWorld = 0;
    client.clientClock = 50.0f;
    // mainWindowProc is handed a window but no client and finds the client through this global.
    // Set it before the first message and clear it before the fixture's client goes away.
    activeClient = &client;
    platform::sendMessage(window, platform::WM_CLOSE, 0, 0);
    EXPECT_TRUE(platform::isWindow(window)) << "the first close waits for the logout";
    EXPECT_EQ(link.received(MessageType::LogoutRequest, 1).size(), 1u);
    client.clientClock = 52.0f;
    platform::sendMessage(window, platform::WM_CLOSE, 0, 0);
    EXPECT_FALSE(platform::isWindow(window)) << "a second close within 5 s closes";
    // Runs only if the check above failed, so that no window is left when the windowing shuts
    // down.
    if (platform::isWindow(window)) platform::destroyWindow(window);
    activeClient = nullptr;
    platform::shutdownWindowing();
}

}  // namespace
}  // namespace halcyra
