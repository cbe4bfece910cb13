// The client's side of the connection: starting it from HALCYRA_SERVER, the return to the login
// screen, and the per-frame watch that raises the uplink-failure screen with its texts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "client/game_client.h"
#include "frontend/server_connection.h"
#include "frontend/session_status.h"
#include "render/graphics_startup.h"
#include "tests/support/game_server_fake.h"
#include "tests/support/network_client_access.h"
#include "tests/support/test_files.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Exercises how the client starts, loses and regains its server connection, first by writing the
// network client's state directly and then against a fake server on the loopback address.
// handleServerDisconnect compares that state with what the client remembers, so the order matters:
// the tests set a state, call the handler, and only then read the screen, texts and flags. A test
// about losing a session must let the handler see the client online before endConnection is
// called. endConnection itself only leaves the traces of an end; the next handler call reacts to
// them.
class SessionConnection : public ::testing::Test {
protected:
    GameClient client;
    // A reference into client.network, so client has to be declared first. Writes through it
    // change the very state the handler reads.
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    // What a connection end leaves in the network client.
    void endConnection(const char* endText) {
        net.connectionState = ConnectionState::NetOffline;
        ++net.disconnectCount;
        // The whole buffer is zeroed first because strncpy writes at most 127 bytes and adds no
        // terminator to a text that fills them.
        std::memset(net.status.lastEndText.data(), 0, net.status.lastEndText.size());
        std::strncpy(net.status.lastEndText.data(), endText, 127);
    }
};

TEST_F(SessionConnection, AnEndBeforeTheClientWasOnlineOpensNoScreen) {
    endConnection("Server shutdown");
    handleServerDisconnect(&client);
    EXPECT_EQ(client.uplinkFailureScreen, 0);
    // The end is still counted as seen although no screen opened, so the stored count matches the
    // network client's again.
    EXPECT_EQ(client.lastDisconnectCount, 1);
}

TEST_F(SessionConnection, EndsAfterBeingOnlineExplainThemselves) {
    // This first call lets the handler notice that the client is online. Without it the end below
    // would be one before the client was online, which opens no screen.
    net.connectionState = ConnectionState::NetOnline;
    handleServerDisconnect(&client);
    client.loginPending = 1;
    client.passkeyLoginPending = 1;
    client.pressedChartButton = 2;
    endConnection("Server shutdown");
    handleServerDisconnect(&client);
    EXPECT_EQ(client.uplinkFailureScreen, 1);
    EXPECT_EQ(client.uplinkDetail, "The server shut down for a restart.");
    EXPECT_EQ(client.uplinkStatus, "");
    EXPECT_EQ(client.pressedChartButton, -1);
    EXPECT_EQ(client.loginPending, 0);
    EXPECT_EQ(client.passkeyLoginPending, 0);

    // A second end with an unknown text keeps the first explanation; one during a
    // reconnection says the reconnection failed.
    client.uplinkReconnecting = 1;
    endConnection("The remote host stopped responding");
    handleServerDisconnect(&client);
    EXPECT_EQ(client.uplinkDetail, "The server shut down for a restart.");
    EXPECT_EQ(client.uplinkStatus, "RECONNECT FAILED  ·  TRY AGAIN WHEN READY");
    EXPECT_EQ(client.uplinkReconnecting, 0);

    // A text the handler knows replaces the earlier explanation even though the screen is already
    // up.
    endConnection("Server full or unavailable");
    handleServerDisconnect(&client);
    EXPECT_EQ(client.uplinkDetail, "The server is full or currently unavailable.");
}

TEST_F(SessionConnection, AReconnectionClosesTheScreenOnceBackInAZone) {
    client.uplinkFailureScreen = 1;
    client.uplinkReconnecting = 1;
    client.outOfWorld = 0;
    net.connectionState = ConnectionState::NetOnline;
    client.frontScreen = 0;
    handleServerDisconnect(&client);
    EXPECT_EQ(client.uplinkFailureScreen, 1);  // online, but no zone yet
    // Now the client is online and in a zone, so what still keeps the screen open in the loop is
    // the single condition each pass sets.
    net.zoneActive = 1;
    // Not while the login screens are still up, nor while a restored ship awaits its
    // acknowledgement.
    for (const auto& holdBack : {+[](GameClient& c) { c.frontScreen = 1; },
                                 +[](GameClient& c) { c.pendingShipRecordAck = 42; }}) {
        // Each condition is set alone and cleared again afterwards, which shows that either one is
        // enough to hold the screen. The unary plus turns both lambdas into the same function
        // pointer type, as the braced list needs.
        holdBack(client);
        handleServerDisconnect(&client);
        EXPECT_EQ(client.uplinkReconnecting, 1);
        client.frontScreen = 0;
        client.pendingShipRecordAck = 0;
    }
    // The same call as in the loop now closes the screen, because neither condition is left.
    handleServerDisconnect(&client);
    EXPECT_EQ(client.uplinkFailureScreen, 0);
    EXPECT_EQ(client.uplinkReconnecting, 0);
}

TEST_F(SessionConnection, ARefusedAutomaticLoginEndsTheReconnection) {
    client.uplinkFailureScreen = 1;
    client.uplinkReconnecting = 1;
    client.loginMessage = "PASSKEY REJECTED  ENTER YOUR PILOT PASSWORD";
    net.connectionState = ConnectionState::LoginRequired;
    net.loginReady = 1;
    net.loginStatusText = "PASSKEY REJECTED";
    handleServerDisconnect(&client);
    EXPECT_EQ(client.uplinkReconnecting, 0);
    // The screen shows the client's longer loginMessage, which tells the pilot what to do next,
    // and not the network client's loginStatusText.
    EXPECT_EQ(client.uplinkStatus, client.loginMessage);
}

// Adds a listening fake server to the fixture. The client gets that server's public key, and
// HALCYRA_SERVER names its address, so connectToServer finds it the same way it finds a real one.
class ServerConnection : public SessionConnection {
protected:
    GameServerFake server;
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // server.
        ASSERT_TRUE(server.start(&error)) << error;
        client.network.setServerPublicKey(server.key.publicKey);
        const std::string address = "127.0.0.1:" + std::to_string(server.port);
        // setenv copies the text, so the local string may end with this function.
        setenv("HALCYRA_SERVER", address.c_str(), 1);
    }
    // The environment belongs to the whole process, so the address is removed before another test
    // can pick it up.
    void TearDown() override { unsetenv("HALCYRA_SERVER"); }
};

TEST_F(ServerConnection, ConnectToServerUsesTheEnvironmentAndSaysSo) {
    connectToServer(&client);
    EXPECT_EQ(client.networkStarted, 1);
    EXPECT_EQ(client.noticeText, "CONNECTING TO SHARED UNIVERSE");
    EXPECT_EQ(net.serverAddress, "127.0.0.1:" + std::to_string(server.port));
    OwnShipStatus ownShip{};
    // The wait takes a condition and a client tick, so the client's side of the handshake can
    // advance while the test waits.
    ASSERT_TRUE(server.waitFor([&] { return client.network.stateName() == "LOGIN REQUIRED"; },
                               [&] { client.network.tick(0.0f, ownShip, 0, 0.0f); }));
}

TEST_F(ServerConnection, RequireLoginDropsTheSessionAndConnectsAgain) {
    connectToServer(&client);
    OwnShipStatus ownShip{};
    ASSERT_TRUE(server.waitFor([&] { return server.clients.size() == 1; },
                               [&] { client.network.tick(0.0f, ownShip, 0, 0.0f); }));
    // These fields stand for a session in progress. requireLogin has to reset them all, or the
    // login screen would come up with an old chart, course or failure screen.
    client.uplinkFailureScreen = 1;
    client.wasOnline = 1;
    client.serverNavigationActive = 1;
    client.zoneChartOpen = 1;
    client.autopilot.cruiseThrottle = 1.0f;
    requireLogin(&client);
    EXPECT_EQ(client.loginMessage, "PILOT LOGIN REQUIRED");
    EXPECT_EQ(client.uplinkFailureScreen, 0);
    EXPECT_EQ(client.wasOnline, 0);
    EXPECT_EQ(client.serverNavigationActive, 0);
    EXPECT_EQ(client.zoneChartOpen, 0);
    // The cruise throttle goes back to 0.4 and not to zero.
    EXPECT_EQ(client.autopilot.cruiseThrottle, 0.4f);
    EXPECT_EQ(client.outOfWorld, 1);
    // The old connection is closed and the front end started a new attempt.
    ASSERT_TRUE(server.waitFor([&] { return server.isClosed(server.clients.front()); },
                               [&] { client.network.tick(0.0f, ownShip, 0, 0.0f); }));
    EXPECT_EQ(client.networkStarted, 1);
    // The closed connection stays in the server's list, so the new attempt shows as a second
    // entry.
    ASSERT_TRUE(server.waitFor([&] { return server.clients.size() == 2; },
                               [&] { client.network.tick(0.0f, ownShip, 0, 0.0f); }));
}

// Start-up ends on the login form with the connection already started, to the server and with the
// key the settings name: otherwise the form waits for a server that was never called.
TEST_F(ServerConnection, StartUpConnectsWithTheKeyOfTheSettings) {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // directory.
    const std::filesystem::path config =
        std::filesystem::temp_directory_path() / ("startup-connect-" + std::to_string(getpid()));
    writeFile(config / "HalcyraArena" / "settings.cfg",
              "server_public_key=" + server.publicKeyHex() + "\n");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // Takes back the key SetUp installed, since otherwise the test could not show that the one in
    // settings.cfg was loaded.
    client.network.setServerPublicKey({});

    loadSettingsAndEnterFrontEnd(&client);
    unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    // The overload with an error code does not throw, so a failed clean-up cannot end the test.
    std::filesystem::remove_all(config, ec);

    EXPECT_EQ(client.outOfWorld, 1);
    EXPECT_EQ(client.frontScreen, 1);
    EXPECT_EQ(client.frontEndState, 0);
    EXPECT_EQ(client.loginMessage, "CONNECTING TO PILOT SERVER");
    EXPECT_EQ(client.networkStarted, 1);
    OwnShipStatus ownShip{};
    EXPECT_TRUE(server.waitFor([&] { return client.network.stateName() == "LOGIN REQUIRED"; },
                               [&] { client.network.tick(0.0f, ownShip, 0, 0.0f); }))
        << client.network.stateName();
}

}  // namespace
}  // namespace halcyra
