// The game side of the update check: the one check a server demand starts, the four outcomes a
// finished check shows on the uplink screen, and that screen's two buttons.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "client/game_client.h"
#include "frontend/update_banner.h"
#include "shell/updating/manifest_check.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

bool fetchNothing(update::Manifest&, std::string& error) {
    error = "offline";
    return false;
}

// A fetch that answers only once the test lets it, so a check is still running for as long as
// the test needs it to be.
std::atomic<bool> heldFetchMayAnswer{false};
bool heldFetch(update::Manifest&, std::string& error) {
    while (!heldFetchMayAnswer.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    error = "offline";
    return false;
}

class UpdateBanner : public ::testing::Test {
protected:
    GameClient client;
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    // A check that finds nothing new reconnects: to a port where no server answers.
    void SetUp() override { setenv("HALCYRA_SERVER", "127.0.0.1:9", 1); }
    void TearDown() override { unsetenv("HALCYRA_SERVER"); }

    // A check that has already finished with this outcome, as the worker leaves it.
    void finishedCheck(bool ok, uint32_t release) {
        auto check = std::make_shared<ManifestCheck>();
        check->ok = ok ? 1 : 0;
        check->manifest.release = release;
        check->done.store(1, std::memory_order_release);
        client.manifestCheck = check;
    }
};

TEST_F(UpdateBanner, AServerDemandStartsOneCheckPerRun) {
    heldFetchMayAnswer = false;
    client.manifestFetch = heldFetch;
    net.updateRequired = 1;
    pollUpdateCheck(&client);
    ASSERT_TRUE(client.manifestCheck);
    EXPECT_EQ(client.serverDemandedUpdate, 1);
    EXPECT_EQ(client.uplinkFailureScreen, 1);
    EXPECT_EQ(client.uplinkReconnecting, 1);
    EXPECT_EQ(client.outOfWorld, 1);
    EXPECT_EQ(client.networkStarted, 0);
    EXPECT_EQ(client.uplinkDetail, "The server requires a different client version.");
    EXPECT_EQ(client.uplinkStatus, "CHECKING FOR UPDATES...");

    // However many frames pass, and after the check is over, no further automatic check.
    const ManifestCheck* first = client.manifestCheck.get();
    pollUpdateCheck(&client);
    EXPECT_EQ(client.manifestCheck.get(), first);
    heldFetchMayAnswer = true;
    client.manifestCheck.reset();
    pollUpdateCheck(&client);
    EXPECT_FALSE(client.manifestCheck);
}

TEST_F(UpdateBanner, ASecondStartOnlyTakesTheReloginFlag) {
    startUpdateCheck(&client, false, fetchNothing);
    const ManifestCheck* first = client.manifestCheck.get();
    client.uplinkStatus = "KEPT";
    startUpdateCheck(&client, true, fetchNothing);
    EXPECT_EQ(client.manifestCheck.get(), first);
    EXPECT_EQ(client.reloginAfterCheck, 1);
    EXPECT_EQ(client.uplinkStatus, "KEPT");
}

TEST_F(UpdateBanner, FinishedChecksShowTheirOutcome) {
    struct Case {
        const char* name;
        bool ok;
        uint32_t release;
        bool demanded;
        const char* status;
        bool screenShown;
        bool newer;
    };
    const Case cases[] = {
        // A check that could not be made (no manifest address built in) reconnects.
        {"failed", false, 0, false, "", false, false},
        {"failed after a server demand", false, 0, true, "UPDATE CHECK FAILED · RETRY WHEN READY",
         true, false},
        {"newer", true, 229, false, "UPDATE REQUIRED · INSTALL TO RECONNECT", true, true},
        {"still publishing", true, 228, true,
         "SERVER UPDATE IS STILL BEING PUBLISHED · RETRY SHORTLY", true, false},
        {"current", true, 228, false, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.uplinkFailureScreen = 1;
        client.uplinkReconnecting = 1;
        client.newerReleaseAvailable = 0;
        client.serverDemandedUpdate = c.demanded ? 1 : 0;
        client.uplinkStatus = "CHECKING FOR UPDATES...";
        finishedCheck(c.ok, c.release);
        pollUpdateCheck(&client);
        EXPECT_FALSE(client.manifestCheck);
        EXPECT_EQ(client.uplinkStatus, c.status);
        EXPECT_EQ(client.uplinkFailureScreen, c.screenShown ? 1 : 0);
        EXPECT_EQ(client.newerReleaseAvailable, c.newer ? 1 : 0);
        if (c.newer) {
            EXPECT_EQ(client.uplinkDetail, "A new Ostravel client is available.");
        }
    }
    EXPECT_EQ(client.loginMessage, "CONNECTING TO PILOT SERVER");
}

TEST_F(UpdateBanner, ACurrentReleaseOrNoCheckLogsInAgainOnlyWhenAskedAndAPasskeyIsHeld) {
    struct Case {
        bool relogin;
        bool passkey;
        uint8_t wantAutoLogin;
        bool checkMade = true;
    };
    const Case cases[] = {
        {true, true, 1}, {false, true, 0}, {true, false, 0}, {true, true, 1, false}};
    for (const Case& c : cases) {
        client.reloginAfterCheck = c.relogin ? 1 : 0;
        client.devicePasskey = {};
        client.loginFormMode = 0;
        client.pilotNameText = "NOVA";
        if (c.passkey) {
            client.devicePasskey.pilotName = "NOVA";
            client.devicePasskey.passkey[0] = 1;
        }
        client.serverDemandedUpdate = 0;
        finishedCheck(c.checkMade, 200);
        pollUpdateCheck(&client);
        EXPECT_EQ(client.uplinkFailureScreen, 0);
        EXPECT_EQ(client.autoPasskeyLogin, c.wantAutoLogin) << c.relogin << c.passkey;
        EXPECT_EQ(client.uplinkReconnecting, c.wantAutoLogin) << c.relogin << c.passkey;
    }
}

TEST_F(UpdateBanner, ButtonsOfTheUplinkScreen) {
    client.uplinkFailureScreen = 1;
    // Button 0 does nothing while a check is held or a reconnection runs.
    finishedCheck(false, 0);
    client.manifestCheck->done.store(0);
    updateBannerClick(&client, 0);
    EXPECT_EQ(client.uplinkStatus, "");
    client.manifestCheck.reset();
    client.uplinkReconnecting = 1;
    updateBannerClick(&client, 0);
    EXPECT_FALSE(client.manifestCheck);

    // RETRY / RECONNECT starts a check that logs in again afterwards.
    client.uplinkReconnecting = 0;
    updateBannerClick(&client, 0);
    ASSERT_TRUE(client.manifestCheck);
    EXPECT_EQ(client.reloginAfterCheck, 1);
    client.manifestCheck.reset();

    // LOGIN SCREEN starts one that does not.
    client.uplinkReconnecting = 0;
    updateBannerClick(&client, 1);
    ASSERT_TRUE(client.manifestCheck);
    EXPECT_EQ(client.reloginAfterCheck, 0);
    client.manifestCheck.reset();

    // UPDATE GAME with no updater beside the test program names the download site.
    client.uplinkReconnecting = 0;
    client.newerReleaseAvailable = 1;
    updateBannerClick(&client, 0);
    EXPECT_EQ(client.uplinkStatus.rfind("UPDATER COULD NOT START · GET THE CLIENT AT ", 0), 0u);
    EXPECT_EQ(client.uplinkFailureScreen, 1);
}

TEST_F(UpdateBanner, WithTheScreenClosedTheClickBelongsToTheZoneMap) {
    client.uplinkFailureScreen = 0;
    updateBannerClick(&client, 1);
    EXPECT_FALSE(client.manifestCheck);
    EXPECT_EQ(client.uplinkFailureScreen, 0);
}

}  // namespace
}  // namespace halcyra
