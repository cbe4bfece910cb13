// The connection to the game server and the sealed login, driven against the game-server fake
// on loopback: attempts, hello, password and passkey logins, every refusal, the transport's
// refusals, the protocol-version end, retries and time-outs stepped by frame time.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "net/login/sealed_login.h"
#include "net/login/server_endpoint.h"
#include "net/network_client.h"
#include "net/network_client_impl.h"
#include "platform/transport/end_reasons.h"
#include "rules/item_record.h"
#include "rules/item_rolls.h"
#include "tests/support/game_server_fake.h"
#include "tests/support/message_builder.h"
#include "tests/support/network_client_access.h"
#include "tests/support/transfer_payloads.h"
#include "tests/support/zone_layout_messages.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;
using T = MessageType;

constexpr char kPassword[] = "correct horse 42";
constexpr char kPilot[] = "ACE-7";

// Each test gets its own fake server and its own client. Members are built top to bottom and
// destroyed in reverse, so the client goes away while the server still exists. SetUp must have run
// before a test asks for the address or connects.
class ConnectionTest : public ::testing::Test {
protected:
    GameServerFake server;
    NetworkClient client;
    // A reference into the client's internals, so it has to be declared after client. Tests use it
    // to read timers and handles, and to plant zone progress without playing a whole zone entry
    // through messages.
    NetworkClientAccess::State& state = NetworkClientAccess::state(client);
    OwnShipStatus ownShip{};

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
        // The client has to know the server's key before it connects. The wrong-key test
        // overwrites it at this same point, before its connect.
        client.setServerPublicKey(server.key.publicKey);
    }

    // Reads the port at the time of the call, so it is useful only once start has succeeded.
    std::string address() const { return "127.0.0.1:" + std::to_string(server.port); }
    // One client frame with no controls held and heading 0. The client's timers move by dt alone,
    // not by real time.
    void step(float dt) { client.tick(dt, ownShip, 0, 0.0f); }
    // Waits with frames of zero length: messages and transport events get through, but retry and
    // time-out countdowns stand still. That is why tests can compare a timer with its exact
    // starting value after pumping.
    bool pumpUntil(const std::function<bool()>& done) {
        return server.waitFor(done, [&] { step(0.0f); });
    }
    // Counts connections opened so far, closed ones included. The silent-server test sees 2 after
    // its first connection has already been closed.
    size_t openedClients() const { return server.clients.size(); }

    // Connects, takes the hello and logs in with the password; the script answers `answer`.
    void logInWithPassword(const LoginAnswer& answer, uint32_t token = 77) {
        // The same hello bytes go to the client and into the check of the sealed login, because
        // the login has to match the hello it answers.
        const std::vector<uint8_t> hello = sessionHelloMessage(token);
        ServerScript script;
        script.send(hello)
            .expect(T::LoginRequest,
                    sealedLoginCheck(server, hello, LoginModePassword, kPilot, kPassword),
                    "password login")
            .respond([answer](std::span<const uint8_t>) { return loginResultMessage(answer); });
        server.setScript(std::move(script));
        // Connects on the first call only. Later calls in the same test use the connection that is
        // still open, or the retry already under way, which lets a test log in repeatedly without
        // resetting the client.
        if (!state.networkingStarted) {
            ASSERT_TRUE(client.connect(address()));
        }
        // A login can go out only after the hello has arrived, so sendLogin has to wait for this.
        ASSERT_TRUE(pumpUntil([&] { return client.isLoginReady(); })) << client.stateName();
        ASSERT_TRUE(client.sendLogin(kPilot, kPassword, LoginModePassword));
        EXPECT_EQ(client.stateName(), "AUTHENTICATING");
        EXPECT_EQ(client.loginStatusText(), "CHECKING PILOT");
        // Sending clears the code of an earlier refusal and uses up the hello, so the client is no
        // longer ready for another login.
        EXPECT_EQ(client.loginResultCode(), kNoLoginResult);
        EXPECT_FALSE(client.isLoginReady());
        // Stops on failure as well as success, so a login that fails the check is reported with
        // the script's own text instead of as a plain time-out.
        ASSERT_TRUE(pumpUntil([&] { return server.scriptDone() || server.scriptFailed(); }));
        ASSERT_FALSE(server.scriptFailed()) << server.scriptFailure;
        // A finished script means only that the server has sent its answer. The client still needs
        // ticks to read it and leave the AUTHENTICATING state.
        ASSERT_TRUE(pumpUntil([&] { return client.stateName() != "AUTHENTICATING"; }));
    }

    // Builds a login answer with result 0, the only code these tests treat as success. The name
    // must be the pilot's valid upper-case one, since an accepted answer with a lower-case name is
    // dropped.
    static LoginAnswer accepted(bool issuePasskey) {
        LoginAnswer answer;
        answer.result = 0;
        answer.flags = {1, 0, 1, 0, 1};
        // Larger than 32 bits can hold (4294967295), so a balance cut to 32 bits on the way would
        // show up in the comparison.
        answer.balance = 123456789012ull;
        answer.name = kPilot;
        answer.text = "WELCOME BACK";
        answer.issued = issuePasskey ? 1 : 0;
        // Fills the key with 32 different non-zero bytes, 0xA0 to 0xBF, so a shifted or shortened
        // copy would not compare equal. An issued key of all zeros would make the client drop the
        // whole answer.
        if (issuePasskey)
            for (size_t i = 0; i < 32; ++i)
                answer.passkey[i] = static_cast<uint8_t>(0xA0 + i);
        return answer;
    }
};

TEST_F(ConnectionTest, PasswordLoginIsSealedToTheServerAndPutsTheClientOnline) {
    EXPECT_EQ(client.stateName(), "NET OFFLINE");
    const LoginAnswer answer = accepted(true);
    logInWithPassword(answer);

    EXPECT_TRUE(client.isOnline());
    EXPECT_EQ(client.stateName(), "NET ONLINE");
    EXPECT_EQ(client.loginResultCode(), 0);
    EXPECT_EQ(client.loginStatusText(), "WELCOME BACK");
    EXPECT_EQ(client.pilotName(), kPilot);
    EXPECT_EQ(client.burstBalance(), 123456789012ull);
    // Past its first 12 bytes the image holds the five flags of the answer in their order, then a
    // sixth byte that is 1 here.
    const PilotFlagsStateImage* flags = client.pilotFlagsState();
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(flags->begin() + 12, flags->end()),
              (std::vector<uint8_t>{1, 0, 1, 0, 1, 1}));
    // The script sent a login result and nothing about bookmarks, so there are none to return.
    EXPECT_EQ(client.pilotBookmarks(), nullptr);

    std::array<uint8_t, kIssuedPasskeyBytes> passkey{};
    // Taking the key also removes it from the client: the first call hands over the bytes and the
    // second returns false. A caller that wants to keep the key must store it after the first
    // call.
    ASSERT_TRUE(client.takeIssuedDevicePasskey(passkey));
    EXPECT_EQ(passkey, answer.passkey);
    EXPECT_FALSE(client.takeIssuedDevicePasskey(passkey));
}

TEST_F(ConnectionTest, AfterAServerDisconnectItRetriesIn3SecondsAndLogsInWithThePasskey) {
    logInWithPassword(accepted(true));
    std::array<uint8_t, kIssuedPasskeyBytes> passkey{};
    ASSERT_TRUE(client.takeIssuedDevicePasskey(passkey));

    server.closeClient(server.newestOpenClient(), transport::kEndAppGeneric, "Server shutdown");
    // The pump adds no time, so the whole 3 second wait still lies ahead when the steps below
    // begin.
    ASSERT_TRUE(pumpUntil([&] { return client.disconnectCount() == 1; }));
    EXPECT_EQ(client.stateName(), "NET OFFLINE");
    // The end of the connection also clears the pilot's name and balance, so no data of the old
    // session shows while offline.
    EXPECT_EQ(client.pilotName(), "");
    EXPECT_EQ(client.burstBalance(), 0u);
    // The snapshot tells the end at once, not at its next refresh.
    EXPECT_STREQ(client.networkStatus()->lastEndText.data(), "Server shutdown");
    EXPECT_EQ(client.networkStatus()->lastEndState, 4);

    // Includes the connection just closed, so the retry must bring the count to exactly one more.
    const size_t before = openedClients();
    // 2.5 s and then 0.5 s add up to exactly 3.0 s. Both values are exact in floating point, so
    // the retry is due in the second step and not a frame later.
    step(2.5f);
    EXPECT_EQ(client.stateName(), "NET OFFLINE");
    // The end dropped the finished lookup: the new attempt looks the name up again first.
    step(0.5f);
    EXPECT_EQ(client.stateName(), "NET CONNECTING");
    // Connecting covers the lookup too. A non-zero handle shows that the lookup has finished and a
    // connection attempt exists.
    ASSERT_TRUE(pumpUntil([&] { return state.connection != 0; }));

    const std::vector<uint8_t> hello = sessionHelloMessage(91, 7);
    // A 32-byte key takes 64 hex digits, and one more character is left for the end. The login
    // request carries the key as this text, although sendPasskeyLogin takes the raw bytes.
    std::array<char, 65> hex;
    formatPasskeyHex(passkey, hex);
    ServerScript script;
    script.send(hello)
        .expect(T::LoginRequest,
                sealedLoginCheck(server, hello, LoginModeDevicePasskey, kPilot,
                                 std::string(hex.data(), 64)),
                "passkey login")
        .respond([](std::span<const uint8_t>) { return loginResultMessage(accepted(false)); });
    // Installed only now, so that the new connection gets this hello. The check is built on the
    // same hello, not on the one from the first session.
    server.setScript(std::move(script));
    ASSERT_TRUE(pumpUntil([&] { return client.isLoginReady(); }));
    EXPECT_EQ(openedClients(), before + 1);
    ASSERT_TRUE(client.sendPasskeyLogin(kPilot, passkey));
    ASSERT_TRUE(pumpUntil([&] { return client.isOnline() || server.scriptFailed(); }));
    EXPECT_FALSE(server.scriptFailed()) << server.scriptFailure;
    // The second answer issued no key, and the first key was already taken, so nothing is left to
    // hand out.
    EXPECT_FALSE(client.takeIssuedDevicePasskey(passkey));
}

// Runs seven logins over a single connection. Each round needs a fresh hello, because a refusal
// leaves the client connected but not ready.
TEST_F(ConnectionTest, EveryRefusalKeepsTheCodeAndTextAndWaitsForTheNextHello) {
    struct Case {
        uint8_t code;
        const char* text;
    };
    // Each code other than 0 keeps the client offline, code 6 included, whatever its text says.
    // Code 7 comes with an empty text and shows that the client keeps it empty instead of putting
    // in words of its own.
    const Case cases[] = {
        {1, "INVALID PILOT OR PASSWORD"},
        {2, "PILOT ALREADY CONNECTED"},
        {3, "PILOT NAME TAKEN"},
        {4, "ACCOUNT SUSPENDED"},
        {5, "TOO MANY ATTEMPTS"},
        {6, "PILOT CREATED"},
        {7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        // Only the code and text are set. A refusal that also carried a passkey would be dropped
        // as invalid, as the next test shows, and the login would stay pending.
        LoginAnswer answer;
        answer.result = c.code;
        answer.text = c.text;
        // Tokens run from 101 to 107, so no round's hello equals that of another round.
        logInWithPassword(answer, 100 + c.code);
        EXPECT_EQ(client.stateName(), "LOGIN REQUIRED");
        EXPECT_EQ(client.loginResultCode(), c.code);
        EXPECT_EQ(client.loginStatusText(), c.text);
        EXPECT_FALSE(client.isLoginReady());
        EXPECT_FALSE(client.isOnline());
        EXPECT_EQ(client.pilotFlagsState(), nullptr);
        // No second login before the server greets again.
        EXPECT_FALSE(client.sendLogin(kPilot, kPassword, LoginModePassword));
    }
    // The refusals closed nothing and caused no retry: the seven rounds shared the first
    // connection.
    EXPECT_EQ(openedClients(), 1u);
}

TEST_F(ConnectionTest, LoginResultsNobodyAskedForOrThatBreakTheRulesAreDropped) {
    ServerScript script;
    // The result follows the hello directly, with no login request between them, so the client
    // gets an answer while none is pending.
    script.send(sessionHelloMessage(5)).send(loginResultMessage(accepted(true)));
    server.setScript(std::move(script));
    ASSERT_TRUE(client.connect(address()));
    ASSERT_TRUE(pumpUntil([&] { return server.scriptDone(); }));
    // The script is done once the server has sent both messages. The count shows that the client
    // has also taken them in, so the checks below don't pass merely because nothing has arrived
    // yet.
    ASSERT_TRUE(pumpUntil([&] { return state.messagesReceived == 2; }));
    // An unasked result must not put the client online without a login.
    EXPECT_EQ(client.stateName(), "LOGIN REQUIRED");
    // Dropping the result must drop its passkey too, otherwise the client would later hand out a
    // key from a login that never took place.
    EXPECT_FALSE(state.issuedDevicePasskeyPresent);

    // Four answers that each break one rule: a refusal that carries a key, an issued key of all
    // zeros, a flag other than 0 or 1, and a name in lower case.
    LoginAnswer refusedWithKey;
    refusedWithKey.result = 3;
    refusedWithKey.issued = 1;
    refusedWithKey.passkey[0] = 1;
    LoginAnswer issuedZeroKey = accepted(false);
    issuedZeroKey.issued = 1;
    LoginAnswer badFlag = accepted(false);
    badFlag.flags[4] = 2;
    LoginAnswer badName = accepted(false);
    badName.name = "lower";
    script = ServerScript();
    // No check is given here, so the content of the login request is not examined; it only sets
    // off the four bad answers.
    script.expect(T::LoginRequest);
    for (const LoginAnswer& bad : {refusedWithKey, issuedZeroKey, badFlag, badName})
        script.send(loginResultMessage(bad));
    server.setScript(std::move(script));
    // The hello from the first half is still unused, because the unasked result was dropped
    // without changing the state. No new greeting is needed.
    ASSERT_TRUE(client.sendLogin(kPilot, kPassword, LoginModePassword));
    // Two messages from the first half plus the four bad answers make six.
    ASSERT_TRUE(pumpUntil([&] { return state.messagesReceived == 6; }));
    // A dropped answer does not end the login: the client stays in AUTHENTICATING with no result
    // code, so a valid answer could still be taken.
    EXPECT_EQ(client.stateName(), "AUTHENTICATING");
    EXPECT_EQ(client.loginResultCode(), kNoLoginResult);
}

TEST_F(ConnectionTest, AWrongServerKeyEndsTheAttemptWithTheTransportsReason) {
    transport::KeyPair other;
    ASSERT_TRUE(transport::generateKeyPair(&other));
    // Replaces the key set by SetUp with that of an unrelated pair, so the server holds no private
    // key to match it.
    client.setServerPublicKey(other.publicKey);
    ASSERT_TRUE(client.connect(address()));
    // An end reported by the transport raises this count, unlike a connection the client closes
    // itself after a time-out.
    ASSERT_TRUE(pumpUntil([&] { return client.disconnectCount() == 1; }));
    EXPECT_EQ(client.stateName(), "NET OFFLINE");
    EXPECT_STREQ(client.networkStatus()->lastEndText.data(),
                 "The server could not prove it holds the configured server key (wrong server "
                 "key?)");
    // Set to the full 3 seconds by the end and not yet reduced, since the pump adds no time.
    EXPECT_EQ(state.reconnectTimer, 3.0f);
}

TEST_F(ConnectionTest, ANumericIpv6AddressIsRefusedWithTheReadmesText) {
    // The address parses as a valid numeric one, so connect returns true. The refusal arrives
    // later, as an end with its own text.
    ASSERT_TRUE(client.connect("[::1]:" + std::to_string(server.port)));
    ASSERT_TRUE(pumpUntil([&] { return client.disconnectCount() == 1; }));
    EXPECT_STREQ(client.networkStatus()->lastEndText.data(),
                 "IPv6 server addresses are not supported: this build connects over IPv4 only");
}

TEST_F(ConnectionTest, AnotherProtocolVersionRequiresAnUpdateAndStopsRetrying) {
    MessageBuilder oldHello(T::SessionHello, 44);
    // One version below the client's own is enough to count as another version.
    oldHello.u16(4, kProtocolVersion - 1);
    ServerScript script;
    // A hello of the right version follows at once, to show that nothing behind the wrong one is
    // acted on.
    script.send(oldHello.bytes).send(sessionHelloMessage(3));
    server.setScript(std::move(script));
    ASSERT_TRUE(client.connect(address()));
    ASSERT_TRUE(pumpUntil([&] { return client.updateRequired(); }));
    EXPECT_EQ(client.stateName(), "NET OFFLINE");
    EXPECT_EQ(state.connection, 0u);
    EXPECT_FALSE(client.isLoginReady());  // the hello behind it was released unread
    // 100 frames of 0.1 s make about 10 s, more than three times the usual 3 s wait, so a retry
    // would have shown by now.
    for (int i = 0; i < 100; ++i)
        step(0.1f);
    EXPECT_EQ(state.connection, 0u);
    EXPECT_EQ(openedClients(), 1u);

    // Connecting again is the only way back.
    ASSERT_TRUE(pumpUntil([&] { return server.isClosed(server.clients.front()); }));
    server.setScript(ServerScript().send(sessionHelloMessage(4)));
    ASSERT_TRUE(client.connect(address()));
    // The flag is cleared by connect itself, before a new hello arrives.
    EXPECT_FALSE(client.updateRequired());
    ASSERT_TRUE(pumpUntil([&] { return client.isLoginReady(); }));
}

TEST_F(ConnectionTest, ASilentServerIsDroppedAfter12SecondsAndTriedAgain3SecondsLater) {
    // No script is set, so the server accepts the connection and then says nothing.
    ASSERT_TRUE(client.connect(address()));
    ASSERT_TRUE(pumpUntil([&] { return client.stateName() == "LOGIN REQUIRED"; }));
    ASSERT_TRUE(pumpUntil([&] { return openedClients() == 1; }));
    // 24 frames of 0.5 s make exactly 12.0 s, and the connection must survive that. The extra 0.25
    // s takes it to 12.25 s and past the limit.
    for (int i = 0; i < 24; ++i)
        step(0.5f);  // 12 s: not yet over
    EXPECT_NE(state.connection, 0u);
    step(0.25f);
    EXPECT_EQ(state.connection, 0u);
    EXPECT_EQ(client.stateName(), "NET OFFLINE");
    EXPECT_EQ(client.loginStatusText(), "PILOT SERVER DID NOT RESPOND · RETRYING");
    EXPECT_EQ(client.disconnectCount(), 0u);  // the client closed it: no end is reported
    ASSERT_TRUE(pumpUntil([&] { return server.isClosed(server.clients.front()); }));

    // The countdown began in the tick that timed out; the held lookup is reused at once.
    step(2.5f);
    // The 0.25 s of the tick that timed out plus 2.5 s make 2.75 s. The next 0.25 s reaches 3.0 s
    // and starts the new attempt.
    EXPECT_EQ(state.connection, 0u);
    step(0.25f);
    EXPECT_NE(state.connection, 0u);
    ASSERT_TRUE(pumpUntil([&] { return openedClients() == 2; }));
}

TEST_F(ConnectionTest, DisconnectClosesAndNeverReconnectsUntilConnectedAgain) {
    server.setScript(ServerScript().send(sessionHelloMessage(8)));
    ASSERT_TRUE(client.connect(address()));
    ASSERT_TRUE(pumpUntil([&] { return client.isLoginReady(); }));
    client.disconnect();
    EXPECT_EQ(client.stateName(), "NET OFFLINE");
    EXPECT_EQ(state.connection, 0u);
    ASSERT_TRUE(pumpUntil([&] { return server.isClosed(server.clients.front()); }));
    // About 10 s of frames, well past both the 3 s wait after an end and the 5 s wait after a
    // failed lookup.
    for (int i = 0; i < 100; ++i)
        step(0.1f);
    EXPECT_EQ(state.connection, 0u);
    // disconnect closes the connection but keeps the networking running; only shutdown releases
    // the sockets.
    EXPECT_TRUE(state.networkingStarted);
    client.shutdown();
    EXPECT_EQ(state.sockets, nullptr);
    EXPECT_FALSE(state.networkingStarted);
    // A second shutdown finds nothing left to release and must simply return.
    client.shutdown();
}

TEST_F(ConnectionTest, ANameThatDoesNotResolveIsRetriedEvery5Seconds) {
    // The name fails on the resolver's thread, which may finish before connect returns or a
    // while later: either way the client ends up offline with the retry armed.
    ASSERT_TRUE(client.connect("no-port-given"));
    // A text that is neither a numeric address nor a name with a port is invalid, so no connection
    // is opened. A failed lookup waits 5 s, not the 3 s used after a lost connection.
    ASSERT_TRUE(pumpUntil([&] { return client.stateName() == "NET OFFLINE"; }));
    EXPECT_EQ(state.reconnectTimer, 5.0f);
    EXPECT_EQ(state.resolution, nullptr);
    // 4.5 s and 0.5 s add up to exactly 5.0 s, so the retry falls in the second step.
    step(4.5f);
    EXPECT_EQ(client.stateName(), "NET OFFLINE");
    EXPECT_EQ(state.resolution, nullptr) << "no attempt before the 5 s are up";
    step(0.5f);
    // A new attempt: still resolving, or already failed again and re-armed.
    EXPECT_TRUE(state.resolution != nullptr || state.reconnectTimer == 5.0f);
    ASSERT_TRUE(pumpUntil([&] { return client.stateName() == "NET OFFLINE"; }));
    EXPECT_EQ(state.reconnectTimer, 5.0f);
}

TEST_F(ConnectionTest, ConnectingAgainWithAnotherAddressKeepsTheConnectionUntilItEnds) {
    server.setScript(ServerScript().send(sessionHelloMessage(8)));
    ASSERT_TRUE(client.connect(address()));
    ASSERT_TRUE(pumpUntil([&] { return client.isLoginReady(); }));
    const uint32_t connection = state.connection;
    // While a connection exists, connect only stores the new address and returns true. It starts
    // no lookup, so the new address matters only once the current connection has ended.
    ASSERT_TRUE(client.connect("127.0.0.1:1"));
    EXPECT_EQ(state.connection, connection);
    EXPECT_EQ(state.serverAddress, "127.0.0.1:1");
    EXPECT_EQ(state.resolution, nullptr);
}

TEST_F(ConnectionTest, ANewSessionCountsItsZoneProgressAfresh) {
    logInWithPassword(accepted(false));
    // Far into a session: a zone entered long ago, its transfers and deliveries applied.
    state.zoneActive = 1;
    state.zoneInstanceId = 9;
    // 5000 stands far above the small numbers a restarted server would send. If one of these
    // fields outlived the session, new updates would look old and be ignored.
    state.baselineTick = state.ownPilotFloorTick = 5000;
    state.lastPilotUpdateTick = state.lastShipUpdateTick = state.lastShotUpdateTick = 5000;
    state.lastSceneryUpdateTick = state.lastRemovalTick = 5000;
    state.lastItemDeliverySequence = 5000;
    state.baselineTransferId = 43;
    state.baselineHash = 0x1234;
    state.layoutTransferId = 44;
    state.zoneLayoutImage = {1, 2, 3};
    state.zoneLayoutImageRevision = 44;
    state.casinoSequence = 5000;

    server.closeClient(server.newestOpenClient(), transport::kEndAppGeneric, "Server restart");
    ASSERT_TRUE(pumpUntil([&] { return client.disconnectCount() == 1; }));
    // The list copies the values at this point, after the end has been handled, so it shows what
    // the reset left behind.
    for (uint32_t field :
         {state.baselineTick, state.ownPilotFloorTick, state.lastPilotUpdateTick,
          state.lastShipUpdateTick, state.lastShotUpdateTick, state.lastSceneryUpdateTick,
          state.lastRemovalTick, state.lastItemDeliverySequence, state.baselineTransferId,
          state.layoutTransferId, state.zoneLayoutImageRevision, state.casinoSequence})
        EXPECT_EQ(field, 0u);
    EXPECT_EQ(state.baselineHash, 0u);
    EXPECT_TRUE(state.zoneLayoutImage.empty()) << "a layout delta must not use the old image";

    // The restarted server logs the pilot in again and counts from the start.
    step(3.0f);
    // Networking is already started, so this does not call connect. It logs in on the retry that
    // the 3 second step above set off.
    logInWithPassword(accepted(false));
    ASSERT_TRUE(client.isOnline());
    state.zoneActive = 1;
    state.zoneInstanceId = 3;
    // The payload is a 32-bit 1 followed by a single item record at byte 4.
    MessageBuilder items = payloadBuilder(4 + kItemRecordSize);
    items.u32(0, 1).raw(4, encodeItemRecord(makeStockShipSystems(1)[0]));
    state.applyStateTransfer(completedTransfer({12, 2, 3, 2}, items.bytes));
    EXPECT_EQ(client.takeActiveShipUpdates().size(), 1u) << "the delivery is not lost";
}

// The flight-input stream while online in a zone, and the status snapshot beside it.
class FlightInputStream : public ConnectionTest {
protected:
    // The base SetUp has to run first, since it starts the server the login needs. The zone is
    // entered by writing the state directly, with no zone messages. The instance id 9 and fire
    // counter 4 turn up again in the packets the tests read.
    void SetUp() override {
        ConnectionTest::SetUp();
        logInWithPassword(accepted(false));
        ASSERT_TRUE(client.isOnline());
        state.zoneActive = 1;
        state.zoneInstanceId = 9;
        state.weaponFireCounter = 4;
    }
    // Picks the flight inputs out of everything the server has received, in order of arrival. The
    // list grows over the whole test, so counts taken from it are running totals.
    std::vector<std::vector<uint8_t>> flightInputs() {
        std::vector<std::vector<uint8_t>> inputs;
        for (const transport::Message& m : server.received)
            if (isWholeMessage(m.data, T::FlightInput)) inputs.push_back(m.data);
        return inputs;
    }
    // Ticks and waits until the server holds every input the client counted as sent.
    size_t run(int frames, float dt, uint32_t controls, float heading) {
        for (int i = 0; i < frames; ++i)
            client.tick(dt, ownShip, controls, heading);
        // The history keeps inputs that have not been acknowledged, so without acknowledgements
        // its size is the number sent, up to the cap of 60.
        const size_t sent = state.sentFlightInputs.size();
        server.waitFor([&] { return flightInputs().size() >= sent; });
        return flightInputs().size();
    }
};

TEST_F(FlightInputStream, AtMostOneInputATickAndThirtyASecond) {
    // 20 frames of 0.05 s make 1 s, in which 30 inputs would be due by rate. With at most one per
    // tick only 20 go out.
    EXPECT_EQ(run(20, 0.05f, 0x101, 1.0f), 20u);  // long frames: one a frame, not two
    const uint32_t before = state.flightInputCounter;
    // 100 frames of 0.01 s make 1 s and add 30 inputs to the 20 already there, so the running
    // total is 50.
    EXPECT_EQ(run(100, 0.01f, 0x101, 1.0f), 50u);  // short frames: 30 a second
    EXPECT_EQ(state.flightInputCounter - before, 30u);

    const std::vector<uint8_t> last = flightInputs().back();
    // Skips the first 8 bytes. Then follow the input counter, the zone instance, the fire counter,
    // the controls and the heading, 4 bytes each.
    ByteReader in(std::span<const uint8_t>(last).subspan(8));
    EXPECT_EQ(in.u32(), state.flightInputCounter);
    EXPECT_EQ(in.u32(), 9u);
    EXPECT_EQ(in.u32(), 4u);
    EXPECT_EQ(in.u32(), 0x101u);
    EXPECT_EQ(in.f32(), 1.0f);

    const NetworkStatusSnapshot* status = client.networkStatus();
    EXPECT_EQ(status->online, 1);
    EXPECT_EQ(status->zoneActive, 1);
    EXPECT_EQ(status->statusValid, 1);
    // Loopback can be quick enough to measure 0 ms, so only a negative value is wrong.
    EXPECT_GE(status->pingMs, 0);
    EXPECT_EQ(status->instanceId, 9u);
    EXPECT_GE(status->flightInputsSent, 40u);  // as of its last refresh
}

TEST_F(FlightInputStream, InputsBreakingTheRulesUseASequenceAndSendNothing) {
    struct Case {
        uint32_t controls;
        float heading;
        bool sent;
    };
    // Bit 0x200 needs bit 0x100 beside it. 0x1FFFF sets the 17 lowest bits and is the largest
    // value allowed; 0x20000 is the first bit beyond them. The heading must lie within plus or
    // minus pi (3.14159...), so 3.1415 passes and 3.1416 does not, and NaN is refused.
    const Case cases[] = {
        {0x200, 0.0f, false},  // a heading target without steering
        {0x300, 0.0f, true},
        {0x20000, 0.0f, false},
        {0x1FFFF, 0.0f, true},
        {0x0, 3.1416f, false},
        {0x0, 3.1415f, true},
        {0x0, -3.1415f, true},
        {0x0, std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controls);
        const uint32_t counter = state.flightInputCounter;
        const size_t before = flightInputs().size();
        // A frame of 0.05 s is longer than the 1/30 s between inputs, so one input is due in each
        // case.
        EXPECT_EQ(run(1, 0.05f, c.controls, c.heading), before + (c.sent ? 1 : 0));
        // The counter moves on even when the input is refused, so the server may see gaps in the
        // sequence.
        EXPECT_EQ(state.flightInputCounter, counter + 1);
    }
}

TEST_F(FlightInputStream, NothingStreamsOutsideAZone) {
    state.zoneActive = 0;
    // An arbitrary value planted in the timer. It must come out unchanged, which shows that the
    // stream's clock stands still outside a zone.
    state.flightInputTimer = 0.02f;
    run(10, 0.05f, 0x101, 0.0f);
    EXPECT_EQ(state.flightInputTimer, 0.02f);
    EXPECT_EQ(state.flightInputCounter, 0u);
    EXPECT_TRUE(flightInputs().empty());
}

TEST_F(FlightInputStream, UnacknowledgedInputsPastTheCapMarkTheHistoryTruncated) {
    // Recorded frames keep the history; the server never acknowledges.
    for (int i = 0; i < 61; ++i) {
        // Each frame is recorded before its tick. With 0.05 s a frame, every tick sends one input,
        // so the 61st goes one past the cap.
        client.recordFlightInput(0.05f, 0x101, 0.0f);
        client.tick(0.05f, ownShip, 0x101, 0.0f);
    }
    EXPECT_EQ(state.historyTruncated, 1);
    EXPECT_EQ(state.resyncPending, 1);
    // The history stays at 60 entries instead of growing, and the truncated mark tells that it is
    // no longer complete.
    EXPECT_EQ(state.sentFlightInputs.size(), 60u);
    // The resync is tied to the newest input sent, not to the oldest one still held.
    EXPECT_EQ(state.resyncSequence, state.flightInputCounter);
    EXPECT_EQ(client.networkStatus()->inputSyncStalled, 1);
}

// The address rules of HALCYRA_SERVER and the resolver.
TEST(ServerEndpoint, AddressTextsParseByTheResolversRules) {
    struct Case {
        const char* text;
        EndpointParse parse;
        uint16_t port;
    };
    // A numeric address may leave out its port and then gets 27015; a name must give one from 1 to
    // 65535 in plain digits, so "+12" and "12a" fail. 4294967296 is 2 to the power 32 and would
    // turn into 0 in a 32-bit number, so it must be caught before it wraps.
    const Case cases[] = {
        {"127.0.0.1:4000", EndpointParse::Numeric, 4000},
        {"10.1.2.3", EndpointParse::Numeric, 27015},  // a numeric address without a port
        {"[::1]:5000", EndpointParse::Numeric, 5000},
        {"[::1]", EndpointParse::Numeric, 27015},
        {"game.example:27015", EndpointParse::Lookup, 27015},
        {"game.example:1", EndpointParse::Lookup, 1},
        {"game.example:65535", EndpointParse::Lookup, 65535},
        {"game.example:0", EndpointParse::Invalid, 0},
        {"game.example:65536", EndpointParse::Invalid, 0},
        {"game.example:4294967296", EndpointParse::Invalid, 0},
        {"game.example:12a", EndpointParse::Invalid, 0},
        {"game.example:+12", EndpointParse::Invalid, 0},
        {"game.example:", EndpointParse::Invalid, 0},
        {":27015", EndpointParse::Invalid, 0},
        {"game.example", EndpointParse::Invalid, 0},
        {"", EndpointParse::Invalid, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        transport::IpAddress numeric;
        std::string host;
        uint16_t port = 0;
        EXPECT_EQ(parseServerEndpoint(c.text, &numeric, &host, &port), c.parse);
        // A numeric address brings its port inside the address, while a name comes back as
        // separate host and port. For an invalid text the outputs are not looked at.
        if (c.parse == EndpointParse::Numeric) {
            EXPECT_EQ(numeric.port, c.port);
        }
        if (c.parse == EndpointParse::Lookup) {
            EXPECT_EQ(port, c.port);
            EXPECT_EQ(host, "game.example");
        }
    }
}

TEST(ServerEndpoint, HostNamesResolveToIpv4) {
    transport::IpAddress address;
    ASSERT_TRUE(resolveHostPort("localhost:27015", &address));
    EXPECT_TRUE(transport::isIpv4Mapped(address));
    EXPECT_EQ(transport::ipv4Of(address), 0x7F000001u);
    EXPECT_EQ(address.port, 27015);
    EXPECT_FALSE(resolveHostPort("localhost", &address));
}

TEST(ServerEndpoint, TheEnvironmentValueIsUsedOnlyWhen1To255CharactersLong) {
    EXPECT_EQ(serverAddressFrom(nullptr), defaultServerAddress());
    EXPECT_EQ(serverAddressFrom(""), defaultServerAddress());
    EXPECT_EQ(serverAddressFrom(std::string(256, 'a').c_str()), defaultServerAddress());
    // Only the length is judged here. 255 letters without a port are taken as they are, though
    // they would fail later when parsed as an address.
    EXPECT_EQ(serverAddressFrom(std::string(255, 'a').c_str()), std::string(255, 'a'));
    EXPECT_EQ(serverAddressFrom("host:1"), "host:1");
    EXPECT_EQ(defaultServerAddress(), "localhost:27015");
}

}  // namespace
}  // namespace halcyra
