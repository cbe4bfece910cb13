/*
 * Runs the transport for real over loopback UDP, with a server and a client instance in one
 * process. Service threads do the network work; the tests see it through polled messages, polled
 * connection state and status changes that arrive when runCallbacks is called. Tests therefore
 * wait for a condition with a generous limit instead of sleeping for a guessed time, and log the
 * status changes for later checks. Hooks from the testing header hold an instance's service, alter
 * or drop frames on their way out and inject raw ones, which creates failures that loopback would
 * not produce.
 */
#include "platform/transport/transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/transport/transport_testing.h"

namespace halcyra::transport {
namespace {

using namespace std::chrono_literals;

// Only a failing wait takes this long; a loaded machine running every test at once may need
// seconds for what takes milliseconds alone.
constexpr auto kPatience = 20s;

// Records what a status callback was told and in what circumstances. Each instance has its own
// log, passed as the callback's user pointer, so the log must outlive the instance.
struct StatusLog {
    std::vector<ConnectionStatusChange> changes;
    bool inside = false;  // set by the test around runCallbacks
    // Latched by recordStatus when a callback comes while inside is false, and never cleared, so
    // one stray call stays visible to the end of the test.
    bool outsideCall = false;
    // The thread that made the log, which is the test's own; a callback from any other sets
    // foreignThread.
    std::thread::id thread = std::this_thread::get_id();
    bool foreignThread = false;

    bool saw(ConnectionHandle connection, ConnectionState state) const {
        for (const ConnectionStatusChange& change : changes) {
            if (change.connection == connection && change.state == state) return true;
        }
        return false;
    }
    // Searches from the newest entry back. The pointer goes into the vector, so the next recorded
    // change may leave it dangling: fetch it again after pumping callbacks.
    const ConnectionStatusChange* last(ConnectionHandle connection) const {
        for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
            if (it->connection == connection) return &*it;
        }
        return nullptr;
    }
};

void recordStatus(const ConnectionStatusChange& change, void* user) {
    auto* log = static_cast<StatusLog*>(user);
    // The callback only notes irregularities and asserts nothing; the tests that care read the
    // flags afterwards.
    if (!log->inside) log->outsideCall = true;
    if (std::this_thread::get_id() != log->thread) log->foreignThread = true;
    log->changes.push_back(change);
}

// A listening server and a client instance on loopback, as two processes would have them.
class LoopbackTest : public ::testing::Test {
protected:
    // Both instances live in this process, but share nothing except the loopback address, the port
    // and the server's public key.
    void SetUp() override {
        std::string error;
        server = init(&error);
        ASSERT_NE(server, nullptr) << error;
        client = init(&error);
        ASSERT_NE(client, nullptr) << error;
        ASSERT_TRUE(generateKeyPair(&serverKey));
        ListenOptions options;
        options.onStatusChanged = recordStatus;
        options.user = &serverLog;
        options.serverKey = serverKey;
        // Port 0 lets the system choose a free port, so test processes running side by side do not
        // collide; the number is read back for the client to use.
        listenSocket = createListenSocket(server, ipv4Address(0x7F000001, 0), options);
        ASSERT_NE(listenSocket, kInvalidListenSocket);
        port = listenSocketPort(server, listenSocket);
        ASSERT_NE(port, 0);
    }

    // A test that kills an instance itself has to set the pointer to nullptr, or it would be
    // killed a second time here.
    void TearDown() override {
        kill(client);
        kill(server);
    }

    // Sets the flags around both calls, so a callback that arrives at any other moment is recorded
    // as outside.
    void pumpCallbacks() {
        serverLog.inside = clientLog.inside = true;
        runCallbacks(server);
        runCallbacks(client);
        serverLog.inside = clientLog.inside = false;
    }

    // Pumps the callbacks before each look at the condition, so the condition may read the logs.
    // It runs many times and may have effects of its own: receive collects messages in it. The
    // result is false once patience has run out.
    bool waitFor(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < giveUp) {
            pumpCallbacks();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // Waits without running callbacks: status changes stay queued meanwhile.
    static bool waitQuietly(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < giveUp) {
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // The state the transport holds now, whatever the callbacks have told so far.
    static ConnectionState stateOf(Sockets* sockets, ConnectionHandle connection) {
        RealTimeStatus status;
        // A handle the transport does not know reads as None, so a caller can compare states
        // without a separate error path.
        if (getConnectionRealTimeStatus(sockets, connection, &status) != kResultOk) {
            return ConnectionState::None;
        }
        return status.state;
    }

    // The key is the one the client will demand of the server. Passing the wrong one is how a test
    // provokes a failed proof; the target is whatever port holds at the time.
    ConnectionHandle connectWithKey(const Key& key) {
        ConnectOptions options;
        options.onStatusChanged = recordStatus;
        options.user = &clientLog;
        options.serverPublicKey = key;
        return connectByIPAddress(client, ipv4Address(0x7F000001, port), options);
    }

    // The server's handle of the first connection it reported as connected after the
    // status change numbered `since`.
    ConnectionHandle acceptedConnection(size_t since = 0) const {
        for (size_t i = since; i < serverLog.changes.size(); ++i) {
            if (serverLog.changes[i].state == ConnectionState::Connected) {
                return serverLog.changes[i].connection;
            }
        }
        return kInvalidConnection;
    }

    // A new client connection that both sides report as connected.
    void connectPair() {
        // Taken before connecting, so a test that calls this twice finds the new connection and
        // not the one accepted earlier.
        const size_t since = serverLog.changes.size();
        clientConnection = connectWithKey(serverKey.publicKey);
        ASSERT_NE(clientConnection, kInvalidConnection);
        // The two sides report separately and in no fixed order, so both reports are awaited.
        ASSERT_TRUE(waitFor([&] {
            return clientLog.saw(clientConnection, ConnectionState::Connected) &&
                   acceptedConnection(since) != kInvalidConnection;
        }));
        serverConnection = acceptedConnection(since);
    }

    // Receives until `count` messages arrived on the connection or patience runs out.
    std::vector<Message> receive(Sockets* sockets, ConnectionHandle connection, size_t count) {
        std::vector<Message> got;
        Message batch[16];
        // The result of the wait is dropped on purpose: on a time-out the caller gets what did
        // arrive, and its own size check reports the shortfall.
        waitFor([&] {
            int n = receiveMessagesOnConnection(sockets, connection, batch, 16);
            for (int i = 0; i < n; ++i)
                got.push_back(std::move(batch[i]));
            // A batch can bring more than was asked for, so the list may end up longer than count.
            return got.size() >= count;
        });
        return got;
    }

    // Whatever arrives within a short quiet period.
    std::vector<Message> drain(Sockets* sockets, ConnectionHandle connection) {
        std::vector<Message> got;
        Message batch[16];
        // Used to show that nothing more comes, which takes a fixed wait. Callbacks are not run
        // meanwhile, so status changes stay queued until the next pump.
        const auto end = std::chrono::steady_clock::now() + 150ms;
        while (std::chrono::steady_clock::now() < end) {
            int n = receiveMessagesOnConnection(sockets, connection, batch, 16);
            for (int i = 0; i < n; ++i)
                got.push_back(std::move(batch[i]));
            std::this_thread::sleep_for(1ms);
        }
        return got;
    }

    // For text whose message number does not matter. The length comes from the string, so no
    // terminating zero is sent.
    int send(Sockets* sockets, ConnectionHandle connection, const std::string& text, int flags) {
        return sendMessageToConnection(sockets, connection, text.data(),
                                       static_cast<uint32_t>(text.size()), flags, nullptr);
    }

    static std::string textOf(const Message& message) {
        return std::string(message.data.begin(), message.data.end());
    }

    // Owned by the fixture: created in SetUp and killed in TearDown, unless a test has done it
    // before.
    Sockets* server = nullptr;
    Sockets* client = nullptr;
    KeyPair serverKey;
    ListenSocketHandle listenSocket = kInvalidListenSocket;
    // connectWithKey reads this on each call, so a test can point later connections at another
    // listener by changing it.
    uint16_t port = 0;
    StatusLog serverLog;
    StatusLog clientLog;
    ConnectionHandle clientConnection = kInvalidConnection;
    ConnectionHandle serverConnection = kInvalidConnection;
};

TEST_F(LoopbackTest, HandshakeConnectsAndMessagesFlowBothWays) {
    connectPair();
    const ConnectionStatusChange* accepted = serverLog.last(serverConnection);
    ASSERT_NE(accepted, nullptr);
    // The server learns which of its listen sockets took the connection; the client's own
    // connection belongs to none.
    EXPECT_EQ(accepted->listenSocket, listenSocket);
    EXPECT_EQ(ipv4Of(accepted->remote), 0x7F000001u);
    const ConnectionStatusChange* connected = clientLog.last(clientConnection);
    EXPECT_EQ(connected->oldState, ConnectionState::Connecting);
    EXPECT_EQ(connected->listenSocket, kInvalidListenSocket);

    EXPECT_EQ(send(client, clientConnection, "login", kSendReliable), kResultOk);
    EXPECT_EQ(
        send(client, clientConnection, "input", kSendUnreliable | kSendNoNagle | kSendNoDelay),
        kResultOk);
    // Both messages are awaited in one call, and they are expected in the order they were sent
    // although they use different channels.
    std::vector<Message> up = receive(server, serverConnection, 2);
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(textOf(up[0]), "login");
    EXPECT_TRUE(up[0].reliable);
    // Numbers start at 1 on each connection.
    EXPECT_EQ(up[0].messageNumber, 1);
    EXPECT_EQ(textOf(up[1]), "input");
    EXPECT_FALSE(up[1].reliable);

    EXPECT_EQ(send(server, serverConnection, "hello", kSendReliable), kResultOk);
    std::vector<Message> down = receive(client, clientConnection, 1);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(textOf(down[0]), "hello");
    // The message carries the receiver's own handle, which is the one it needs for an answer.
    EXPECT_EQ(down[0].connection, clientConnection);
}

TEST_F(LoopbackTest, WrongServerKeyIsRefusedWithAClearReason) {
    KeyPair other;
    ASSERT_TRUE(generateKeyPair(&other));
    clientConnection = connectWithKey(other.publicKey);
    ASSERT_NE(clientConnection, kInvalidConnection);
    // Any first change ends the wait, so an unexpected Connected would be caught by the state
    // check below.
    ASSERT_TRUE(waitFor([&] { return clientLog.last(clientConnection) != nullptr; }));
    const ConnectionStatusChange* end = clientLog.last(clientConnection);
    EXPECT_EQ(end->state, ConnectionState::ProblemDetectedLocally);
    EXPECT_EQ(end->endReason, kEndRemoteBadCert);
    EXPECT_NE(std::string(end->endText).find("server key"), std::string::npos) << end->endText;
    EXPECT_FALSE(clientLog.saw(clientConnection, ConnectionState::Connected));
    // The ended connection keeps its handle until the caller closes it, so the send is refused for
    // its state and not for an unknown handle.
    EXPECT_EQ(send(client, clientConnection, "login", kSendReliable), kResultInvalidState);
    EXPECT_TRUE(closeConnection(client, clientConnection, 0, nullptr, false));
}

// Two kinds of failure: an address that cannot be used gives no handle, while the others give a
// handle and report the reason later through the callback, like any other failed connection.
TEST_F(LoopbackTest, AttemptsThatCannotStart) {
    IpAddress v6;
    ASSERT_TRUE(parseIpAddress("[::1]:27015", &v6));
    struct Case {
        const char* name;
        IpAddress address;
        bool zeroKey;
        int32_t reason;  // 0: no handle at all
    };
    const Case cases[] = {
        {"numeric IPv6 server", v6, false, kEndLocalAddressUnsupported},
        {"no server key", ipv4Address(0x7F000001, port), true, kEndLocalNoServerKey},
        {"port 0", ipv4Address(0x7F000001, 0), false, 0},
        {"unspecified address", ipv4Address(0, port), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectOptions options;
        options.onStatusChanged = recordStatus;
        options.user = &clientLog;
        // Otherwise the options keep the key they were constructed with, which is what the case
        // without a server key relies on.
        if (!c.zeroKey) options.serverPublicKey = serverKey.publicKey;
        ConnectionHandle handle = connectByIPAddress(client, c.address, options);
        if (c.reason == 0) {
            EXPECT_EQ(handle, kInvalidConnection);
            continue;
        }
        ASSERT_NE(handle, kInvalidConnection);
        // Even a failure known at once is told through runCallbacks, so the caller has the handle
        // before it hears about it.
        ASSERT_TRUE(waitFor([&] { return clientLog.last(handle) != nullptr; }));
        const ConnectionStatusChange* end = clientLog.last(handle);
        EXPECT_EQ(end->state, ConnectionState::ProblemDetectedLocally);
        EXPECT_EQ(end->endReason, c.reason);
        // With no peer involved, the text is the standard one for the reason.
        EXPECT_EQ(std::string(end->endText), endReasonText(c.reason));
        EXPECT_TRUE(closeConnection(client, handle, 0, nullptr, false));
    }
    EXPECT_NE(std::string(endReasonText(kEndLocalAddressUnsupported)).find("IPv4 only"),
              std::string::npos);
}

TEST_F(LoopbackTest, StatusChangesArriveOnlyFromRunCallbacks) {
    // From here until waitFor no callback is run, which leaves the reports time to go astray if
    // they could.
    clientConnection = connectWithKey(serverKey.publicKey);
    // The handshake finishes on the service threads; the server makes its report in the step
    // that sends its proof, so once the client holds the proof both sides have reported.
    ASSERT_TRUE(waitQuietly(
        [&] { return stateOf(client, clientConnection) == ConnectionState::Connected; }));
    EXPECT_TRUE(clientLog.changes.empty());
    EXPECT_TRUE(serverLog.changes.empty());
    ASSERT_TRUE(
        waitFor([&] { return clientLog.saw(clientConnection, ConnectionState::Connected); }));
    ASSERT_TRUE(waitFor([&] { return acceptedConnection() != kInvalidConnection; }));
    serverConnection = acceptedConnection();
    ASSERT_TRUE(closeConnection(server, serverConnection, 0, "bye", false));
    // The same quiet wait for the closing direction: the state changes first and the report
    // follows when callbacks are pumped.
    ASSERT_TRUE(waitQuietly(
        [&] { return stateOf(client, clientConnection) == ConnectionState::ClosedByPeer; }));
    ASSERT_TRUE(
        waitFor([&] { return clientLog.saw(clientConnection, ConnectionState::ClosedByPeer); }));
    // These cover all the callbacks so far, including those during the quiet waits.
    EXPECT_FALSE(clientLog.outsideCall);
    EXPECT_FALSE(serverLog.outsideCall);
    EXPECT_FALSE(clientLog.foreignThread);
    EXPECT_FALSE(serverLog.foreignThread);
    // A closed handle gets no further status change.
    const size_t serverChanges = serverLog.changes.size();
    pumpCallbacks();
    // The server closed this handle itself, so it is not told of the closing through its own
    // callback.
    EXPECT_EQ(serverLog.changes.size(), serverChanges);
}

// Closes the connection from inside its own status callback, as the game's handler does.
struct CloseOnEnd {
    // Needed because the callback is given only the change and this pointer, and closing takes the
    // instance as well.
    Sockets* sockets = nullptr;
    int calls = 0;
    bool closed = false;
};

void closeOnEnd(const ConnectionStatusChange& change, void* user) {
    auto* state = static_cast<CloseOnEnd*>(user);
    // Counts every call, the one for Connected included, so a repeated end report would show in
    // the total.
    state->calls += 1;
    if (change.state == ConnectionState::ClosedByPeer ||
        change.state == ConnectionState::ProblemDetectedLocally) {
        state->closed = closeConnection(state->sockets, change.connection, 0, nullptr, false);
    }
}

TEST_F(LoopbackTest, ACallbackMayCloseItsOwnConnection) {
    CloseOnEnd state{client};
    ConnectOptions options;
    options.onStatusChanged = closeOnEnd;
    options.user = &state;
    options.serverPublicKey = serverKey.publicKey;
    clientConnection = connectByIPAddress(client, ipv4Address(0x7F000001, port), options);
    // One call means Connected has been reported; the server side is awaited too, since its handle
    // is needed next.
    ASSERT_TRUE(waitFor([&] { return state.calls == 1 && acceptedConnection() != 0; }));
    serverConnection = acceptedConnection();
    // Left unreceived, so the callback closes a connection that still has a message pending.
    EXPECT_EQ(send(server, serverConnection, "unread", kSendReliable), kResultOk);
    ASSERT_TRUE(closeConnection(server, serverConnection, 0, "restart", false));
    ASSERT_TRUE(waitFor([&] { return state.closed; }));
    // One more round gives a wrongly queued change the chance to arrive before the calls are
    // counted.
    pumpCallbacks();
    // One call for Connected and one for ClosedByPeer; closing from inside the second adds none.
    EXPECT_EQ(state.calls, 2);
    Message message;
    // -1 means the handle is gone, which differs from the 0 of a connection with nothing to read,
    // and the pending message went with it.
    EXPECT_EQ(receiveMessagesOnConnection(client, clientConnection, &message, 1), -1);
}

TEST_F(LoopbackTest, LargeReliableMessagesArriveWholeAndInOrder) {
    connectPair();
    std::vector<uint8_t> big(1u << 20);
    // Random content makes swapped or missing fragments show up; the fixed seed repeats it in each
    // run.
    std::mt19937 random(7);
    for (uint8_t& b : big)
        b = static_cast<uint8_t>(random());
    std::vector<uint8_t> bigger(kMaxReliableMessageBytes, 0xA5);
    // The last byte differs from the filling, so a message cut short or padded at its end does not
    // compare equal.
    bigger.back() = 0x5A;

    EXPECT_EQ(send(client, clientConnection, "before", kSendReliable), kResultOk);
    EXPECT_EQ(sendMessageToConnection(client, clientConnection, big.data(),
                                      static_cast<uint32_t>(big.size()), kSendReliable, nullptr),
              kResultOk);
    // Small messages before, between and after the large ones show that a long transfer is neither
    // overtaken nor able to swallow its neighbours.
    EXPECT_EQ(send(client, clientConnection, "between", kSendReliable), kResultOk);
    EXPECT_EQ(sendMessageToConnection(client, clientConnection, bigger.data(),
                                      static_cast<uint32_t>(bigger.size()), kSendReliable, nullptr),
              kResultOk);
    EXPECT_EQ(send(client, clientConnection, "after", kSendReliable), kResultOk);

    std::vector<Message> got = receive(server, serverConnection, 5);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(textOf(got[0]), "before");
    // Compared as one bool, so a failure does not print the contents of the megabyte.
    EXPECT_TRUE(got[1].data == big);
    EXPECT_EQ(textOf(got[2]), "between");
    EXPECT_TRUE(got[3].data == bigger);
    EXPECT_EQ(textOf(got[4]), "after");
}

TEST_F(LoopbackTest, ReliableOrderHoldsWhileTheServiceThreadIsBusy) {
    connectPair();
    // Sends come faster than ENet's window lets them out, so the sender's service thread is busy
    // with acknowledgements while the caller keeps sending, and some frames wait for it.
    constexpr uint32_t kCount = 3000;
    std::vector<uint8_t> message(2048);
    for (uint32_t i = 0; i < kCount; ++i) {
        // The index travels in the first four bytes and lets the receiver check the order without
        // keeping copies.
        std::memcpy(message.data(), &i, sizeof(i));
        int64_t number = 0;
        ASSERT_EQ(
            sendMessageToConnection(client, clientConnection, message.data(),
                                    static_cast<uint32_t>(message.size()), kSendReliable, &number),
            kResultOk);
        // Both kinds of message draw from one sequence. Each round sends a reliable and then an
        // unreliable one, so reliable message i gets 2 * i + 1: 1, 3, 5.
        ASSERT_EQ(number, 2 * int64_t{i} + 1);
        // No reliable flag, so this one may be lost; it is sent only to mix with the numbered
        // traffic.
        ASSERT_EQ(send(client, clientConnection, "noise", kSendNoDelay), kResultOk);
    }
    // Unreliable ones may be lost on the way; reliable ones arrive once each, in order.
    uint32_t next = 0;
    bool ordered = true;
    Message batch[16];
    ASSERT_TRUE(waitFor([&] {
        int n = receiveMessagesOnConnection(server, serverConnection, batch, 16);
        for (int i = 0; i < n; ++i) {
            if (!batch[i].reliable) continue;
            uint32_t index = 0;
            std::memcpy(&index, batch[i].data.data(), sizeof(index));
            // Latched: once a message is out of order, repeated or of the wrong size, the flag
            // stays false whatever follows.
            ordered = ordered && index == next && batch[i].data.size() == message.size();
            ++next;
        }
        return next >= kCount;
    }));
    EXPECT_TRUE(ordered);
    EXPECT_EQ(next, kCount);
}

TEST_F(LoopbackTest, HeldInstanceTakesNothingOffTheWireEvenRightAfterAReceive) {
    connectPair();
    // A receive that found messages makes the next one read the socket at once: held, it must
    // not, whichever way it would take the traffic.
    ASSERT_EQ(send(client, clientConnection, "first", kSendReliable), kResultOk);
    ASSERT_EQ(receive(server, serverConnection, 1).size(), 1u);
    holdService(server, true);
    ASSERT_EQ(send(client, clientConnection, "second", kSendReliable), kResultOk);
    // Gives the datagram time to reach the server's socket, so that an empty receive means held
    // and not merely early.
    std::this_thread::sleep_for(50ms);
    Message message;
    EXPECT_EQ(receiveMessagesOnConnection(server, serverConnection, &message, 1), 0);
    // Asked twice because a receive may behave differently after one that found messages and after
    // one that did not.
    EXPECT_EQ(receiveMessagesOnConnection(server, serverConnection, &message, 1), 0);
    holdService(server, false);
    // After the release the message is still there: holding delays the traffic and does not lose
    // it.
    std::vector<Message> got = receive(server, serverConnection, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(textOf(got[0]), "second");
}

TEST_F(LoopbackTest, SendResultsAreOneOrNegative) {
    // Before the server has proved itself nothing may go out. Held, the server cannot answer
    // yet, however long this thread waits for the processor.
    holdService(server, true);
    clientConnection = connectWithKey(serverKey.publicKey);
    // Checked while the server is held, so it cannot race with the handshake. The refused message
    // takes no number, which the count further down depends on.
    EXPECT_EQ(send(client, clientConnection, "early", kSendReliable), kResultInvalidState);
    holdService(server, false);
    ASSERT_TRUE(
        waitFor([&] { return clientLog.saw(clientConnection, ConnectionState::Connected); }));
    ASSERT_TRUE(waitFor([&] { return acceptedConnection() != kInvalidConnection; }));
    serverConnection = acceptedConnection();

    // One byte over the limit, so the same buffer serves the largest message allowed and the first
    // one refused.
    std::vector<uint8_t> datagram(kMaxUnreliableMessageBytes + 1);
    std::vector<uint8_t> huge(kMaxReliableMessageBytes + 1);
    struct Case {
        const char* name;
        ConnectionHandle connection;
        const void* data;
        uint32_t size;
        int flags;
        int expected;
    };
    // Limits are checked at the limit itself and one above. A null pointer is accepted with size 0
    // but refused with size 4, and a handle that was never given out is answered like the invalid
    // one.
    const Case cases[] = {
        {"reliable", clientConnection, "x", 1, kSendReliable, kResultOk},
        {"unreliable no delay", clientConnection, "x", 1, 5, kResultOk},
        {"empty message", clientConnection, nullptr, 0, kSendReliable, kResultOk},
        {"largest unreliable", clientConnection, datagram.data(), kMaxUnreliableMessageBytes, 5,
         kResultOk},
        {"unreliable over one datagram", clientConnection, datagram.data(),
         kMaxUnreliableMessageBytes + 1, 5, kResultLimitExceeded},
        {"reliable over the limit", clientConnection, huge.data(), kMaxReliableMessageBytes + 1,
         kSendReliable, kResultLimitExceeded},
        {"no data", clientConnection, nullptr, 4, kSendReliable, kResultInvalidParam},
        {"unknown handle", clientConnection + 1000, "x", 1, kSendReliable, kResultNoConnection},
        {"invalid handle", kInvalidConnection, "x", 1, kSendReliable, kResultNoConnection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sendMessageToConnection(client, c.connection, c.data, c.size, c.flags, nullptr),
                  c.expected);
    }
    int64_t number = 0;
    EXPECT_EQ(sendMessageToConnection(client, clientConnection, "y", 1, kSendReliable, &number),
              kResultOk);
    // The four accepted cases took 1 to 4; the refused ones used up no number, or this would be
    // higher.
    EXPECT_EQ(number, 5) << "four messages went out before";

    // After the peer closed: the handle is still ours but nothing can be sent.
    ASSERT_TRUE(closeConnection(server, serverConnection, 0, nullptr, false));
    ASSERT_TRUE(
        waitFor([&] { return clientLog.saw(clientConnection, ConnectionState::ClosedByPeer); }));
    EXPECT_EQ(send(client, clientConnection, "late", kSendReliable), kResultInvalidState);
    // After our own close the handle is gone.
    ASSERT_TRUE(closeConnection(client, clientConnection, 0, nullptr, false));
    EXPECT_EQ(send(client, clientConnection, "gone", kSendReliable), kResultNoConnection);
    Message message;
    // Receiving and closing agree with sending that the handle is gone: -1 here and false from a
    // second close.
    EXPECT_EQ(receiveMessagesOnConnection(client, clientConnection, &message, 1), -1);
    EXPECT_FALSE(closeConnection(client, clientConnection, 0, nullptr, false));
}

TEST_F(LoopbackTest, CloseCarriesReasonAndTextToThePeer) {
    connectPair();
    // The last argument is linger; without it the close does not wait for queued messages.
    ASSERT_TRUE(closeConnection(client, clientConnection, 1234, "Client shutdown", false));
    ASSERT_TRUE(
        waitFor([&] { return serverLog.saw(serverConnection, ConnectionState::ClosedByPeer); }));
    const ConnectionStatusChange* end = serverLog.last(serverConnection);
    EXPECT_EQ(end->endReason, 1234);
    EXPECT_STREQ(end->endText, "Client shutdown");
    // The peer's close ends the connection, but the server's handle stays valid until the server
    // closes it too.
    EXPECT_TRUE(closeConnection(server, serverConnection, 0, nullptr, false));

    // Reason 0 reads as the generic application reason; control characters never pass.
    connectPair();
    // The escape character becomes a question mark and the printable rest stays, so text from a
    // peer cannot steer a terminal that prints it.
    ASSERT_TRUE(closeConnection(server, serverConnection, 0, "bye\x1b[2J", false));
    ASSERT_TRUE(
        waitFor([&] { return clientLog.saw(clientConnection, ConnectionState::ClosedByPeer); }));
    end = clientLog.last(clientConnection);
    EXPECT_EQ(end->endReason, kEndAppGeneric);
    EXPECT_STREQ(end->endText, "bye?[2J");
}

TEST_F(LoopbackTest, LingeringCloseDeliversQueuedReliableMessages) {
    // One message ENet fragments, and a burst of messages most of which wait for ENet's window
    // without having been handed to it when the close comes.
    struct Case {
        const char* name;
        uint32_t count;
        uint32_t size;
    };
    // Both cases carry 2 MiB, once as a single message and once as 256 * 8 KiB.
    const Case cases[] = {
        {"one large message", 1, 2u << 20},
        {"a burst of messages", 256, 8u << 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connectPair();
        std::vector<uint8_t> message(c.size, 0x11);
        for (uint32_t i = 0; i < c.count; ++i) {
            // Stamps the index into the message, so one that is missing or out of place does not
            // match on the other side.
            std::memcpy(message.data(), &i, sizeof(i));
            ASSERT_EQ(sendMessageToConnection(server, serverConnection, message.data(),
                                              static_cast<uint32_t>(message.size()), kSendReliable,
                                              nullptr),
                      kResultOk);
        }
        // Called while most of the data is still waiting. With linger the transport must send all
        // of it before it tells the peer of the close.
        ASSERT_TRUE(closeConnection(server, serverConnection, 0, "done", true));
        // The client must get every message although the server has already given up its handle.
        std::vector<Message> got = receive(client, clientConnection, c.count);
        ASSERT_EQ(got.size(), c.count);
        for (uint32_t i = 0; i < c.count; ++i) {
            // Rebuilds the expected message in the same buffer; only the index differs from one to
            // the next.
            std::memcpy(message.data(), &i, sizeof(i));
            EXPECT_TRUE(got[i].data == message) << "message " << i;
        }
        ASSERT_TRUE(waitFor(
            [&] { return clientLog.saw(clientConnection, ConnectionState::ClosedByPeer); }));
    }
}

// Changes frames on their way out, as someone on the path could.
struct Tamper {
    // Both counters start at zero when the tap is installed, so set after connectPair they leave
    // the handshake out and index the test's own frames.
    int reliableSeen = 0;
    int unreliableSeen = 0;
    // Indices count from 0, so -1 never matches and means that nothing is spoilt.
    int spoilReliable = -1;    // index among reliable frames to spoil
    int spoilUnreliable = -1;  // index among unreliable frames to spoil
    // A copy of the sealed frame as it would go on the wire, ready to be injected again later.
    std::vector<uint8_t> captured;
    int captureUnreliable = -1;
};

// Counts the frame on its own channel, copies it if it is the one to capture, and then spoils it
// if asked. The copy comes first, so a captured frame is always the genuine one.
void tamperFrame(OutboundFrame& frame, void* user) {
    auto* tamper = static_cast<Tamper*>(user);
    int& seen = frame.reliable ? tamper->reliableSeen : tamper->unreliableSeen;
    const int index = seen++;
    if (!frame.reliable && index == tamper->captureUnreliable) tamper->captured = frame.bytes;
    const int spoil = frame.reliable ? tamper->spoilReliable : tamper->spoilUnreliable;
    // One flipped bit in the middle is enough: the whole frame is authenticated.
    if (index == spoil) frame.bytes[frame.bytes.size() / 2] ^= 0x20;
}

TEST_F(LoopbackTest, TamperedUnreliableMessageIsDropped) {
    connectPair();
    Tamper tamper;
    // Index 1 is the second unreliable send.
    tamper.spoilUnreliable = 1;
    setOutboundTap(client, tamperFrame, &tamper);
    EXPECT_EQ(send(client, clientConnection, "first", 5), kResultOk);
    EXPECT_EQ(send(client, clientConnection, "second", 5), kResultOk);
    EXPECT_EQ(send(client, clientConnection, "third", 5), kResultOk);
    EXPECT_EQ(send(client, clientConnection, "still reliable", kSendReliable), kResultOk);
    std::vector<Message> got = receive(server, serverConnection, 3);
    // Three messages are due; the quiet period afterwards is there to catch a fourth, such as a
    // damaged text handed out after all.
    std::vector<Message> more = drain(server, serverConnection);
    std::vector<std::string> texts;
    for (const Message& m : got)
        texts.push_back(textOf(m));
    for (const Message& m : more)
        texts.push_back(textOf(m));
    const std::vector<std::string> expected = {"first", "third", "still reliable"};
    EXPECT_EQ(texts, expected);
    // An unreliable frame that does not open is dropped without ending the connection, since a
    // stray datagram must not be able to cut a player off.
    EXPECT_FALSE(serverLog.saw(serverConnection, ConnectionState::ProblemDetectedLocally));
}

TEST_F(LoopbackTest, TamperedReliableMessageEndsTheConnection) {
    connectPair();
    Tamper tamper;
    // Spoils "order 2": the tap is installed after the handshake, so "order 1" has index 0.
    tamper.spoilReliable = 1;
    setOutboundTap(client, tamperFrame, &tamper);
    // All three are on the wire before the server can refuse the second and end the connection,
    // which would leave the third nothing to be sent on.
    holdService(server, true);
    EXPECT_EQ(send(client, clientConnection, "order 1", kSendReliable), kResultOk);
    EXPECT_EQ(send(client, clientConnection, "order 2", kSendReliable), kResultOk);
    EXPECT_EQ(send(client, clientConnection, "order 3", kSendReliable), kResultOk);
    holdService(server, false);
    ASSERT_TRUE(waitFor(
        [&] { return serverLog.saw(serverConnection, ConnectionState::ProblemDetectedLocally); }));
    // A reliable stream cannot go on with a gap, so a frame there that does not open ends the
    // whole connection.
    EXPECT_EQ(serverLog.last(serverConnection)->endReason, kEndRemoteBadCrypt);
    // What was opened before the damage can still be read from the ended connection.
    std::vector<Message> got = drain(server, serverConnection);
    ASSERT_EQ(got.size(), 1u) << "nothing after the spoilt message is delivered";
    EXPECT_EQ(textOf(got[0]), "order 1");
    ASSERT_TRUE(
        waitFor([&] { return clientLog.saw(clientConnection, ConnectionState::ClosedByPeer); }));
    // The server passes its reason on, so both sides report the same cause.
    EXPECT_EQ(clientLog.last(clientConnection)->endReason, kEndRemoteBadCrypt);
}

TEST_F(LoopbackTest, ReplayedMessagesAreNeverDeliveredTwice) {
    connectPair();
    Tamper tamper;
    tamper.captureUnreliable = 0;
    setOutboundTap(client, tamperFrame, &tamper);
    EXPECT_EQ(send(client, clientConnection, "thrust", 5), kResultOk);
    EXPECT_EQ(send(client, clientConnection, "turn", 5), kResultOk);
    // The tap has run by the time the first send returns, so the copy can be used straight away.
    ASSERT_FALSE(tamper.captured.empty());
    // ENet's own duplicate filter does not see these as repeats: they are new datagrams.
    for (int i = 0; i < 3; ++i) {
        // The bytes go out exactly as captured, without being sealed again, so they still carry
        // the counter that has already been used.
        EXPECT_EQ(injectFrame(client, clientConnection, false, tamper.captured.data(),
                              tamper.captured.size()),
                  kResultOk);
    }
    // Sent after the repeats to show that refusing them leaves the channel working and newer
    // counters accepted.
    EXPECT_EQ(send(client, clientConnection, "fire", 5), kResultOk);
    std::vector<Message> got = receive(server, serverConnection, 3);
    std::vector<Message> more = drain(server, serverConnection);
    std::vector<std::string> texts;
    for (const Message& m : got)
        texts.push_back(textOf(m));
    for (const Message& m : more)
        texts.push_back(textOf(m));
    const std::vector<std::string> expected = {"thrust", "turn", "fire"};
    EXPECT_EQ(texts, expected);
    EXPECT_FALSE(serverLog.saw(serverConnection, ConnectionState::ProblemDetectedLocally));

    // The same frame moved to the reliable channel is refused, and ends the stream.
    EXPECT_EQ(
        injectFrame(client, clientConnection, true, tamper.captured.data(), tamper.captured.size()),
        kResultOk);
    // The captured frame was sealed as unreliable. On the reliable channel it is not merely
    // dropped, as the repeats above were, but treated as damage to the stream.
    ASSERT_TRUE(waitFor(
        [&] { return serverLog.saw(serverConnection, ConnectionState::ProblemDetectedLocally); }));
    EXPECT_TRUE(drain(server, serverConnection).empty());
}

TEST_F(LoopbackTest, GarbageAfterTheHandshakeIsDroppedOnTheUnreliableChannel) {
    connectPair();
    std::mt19937 random(11);
    for (int i = 0; i < 200; ++i) {
        // Up to 299 bytes and sometimes none, so frames too short for the header and tag are
        // covered as well.
        std::vector<uint8_t> junk(random() % 300);
        for (uint8_t& b : junk)
            b = static_cast<uint8_t>(random());
        // Every other frame starts with the right kind byte, so it is not turned away for its kind
        // and reaches the later checks.
        if (!junk.empty() && i % 2 == 0) junk[0] = static_cast<uint8_t>(FrameKind::Unreliable);
        EXPECT_EQ(injectFrame(client, clientConnection, false, junk.data(), junk.size()),
                  kResultOk);
    }
    // Shows that the connection survived: had any junk ended it, this message would not arrive.
    EXPECT_EQ(send(client, clientConnection, "real", kSendReliable), kResultOk);
    std::vector<Message> got = receive(server, serverConnection, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(textOf(got[0]), "real");
    EXPECT_TRUE(drain(server, serverConnection).empty());
    EXPECT_FALSE(serverLog.saw(serverConnection, ConnectionState::ProblemDetectedLocally));
}

// Rewrites the client's hello before it leaves.
struct HelloRewrite {
    std::function<void(std::vector<uint8_t>&)> rewrite;
    // Set by the first reliable frame, so later ones pass unchanged. The tap is installed before
    // connecting, which makes that first frame the hello.
    bool done = false;
};

void rewriteHello(OutboundFrame& frame, void* user) {
    auto* hello = static_cast<HelloRewrite*>(user);
    if (hello->done || !frame.reliable) return;
    // Set before rewriting, so each HelloRewrite changes one frame; a new attempt needs a new
    // object.
    hello->done = true;
    hello->rewrite(frame.bytes);
}

TEST_F(LoopbackTest, BadHandshakesAndGarbageDoNotDisturbTheListener) {
    std::mt19937 random(3);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> junk(random() % 1500);
        for (uint8_t& b : junk)
            b = static_cast<uint8_t>(random());
        // Sent to the listening port outside any connection, so this junk meets ENet's own parsing
        // before it gets near the handshake.
        ASSERT_TRUE(sendRawDatagram(ipv4Address(0x7F000001, port), junk.data(), junk.size()));
    }

    // Besides the end the client sees, a case says whether the server believed the hello, because
    // only then does the server have reports of its own.
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> rewrite;
        ConnectionState end;
        int32_t reason;
        bool serverAccepts;  // the server took the hello and reports the connection
    };
    // Byte 0 of the hello is the kind, byte 1 the version, and the key follows from byte 2. Each
    // case spoils one of these or the length, and the client must be told the matching reason.
    const Case cases[] = {
        {"truncated hello", [](std::vector<uint8_t>& b) { b.resize(10); },
         ConnectionState::ClosedByPeer, kEndRemoteProtocolViolation, false},
        {"empty hello", [](std::vector<uint8_t>& b) { b.clear(); }, ConnectionState::ClosedByPeer,
         kEndRemoteProtocolViolation, false},
        {"hello with trailing bytes", [](std::vector<uint8_t>& b) { b.resize(b.size() + 64, 7); },
         ConnectionState::ClosedByPeer, kEndRemoteProtocolViolation, false},
        {"hello of another kind", [](std::vector<uint8_t>& b) { b[0] = 9; },
         ConnectionState::ClosedByPeer, kEndRemoteProtocolViolation, false},
        {"hello of another version", [](std::vector<uint8_t>& b) { b[1] = 77; },
         ConnectionState::ClosedByPeer, kEndRemoteBadProtocolVersion, false},
        {"low-order key", [](std::vector<uint8_t>& b) { std::fill(b.begin() + 2, b.end(), 0); },
         ConnectionState::ClosedByPeer, kEndRemoteBadCrypt, false},
        // The server answers a key it was not sent; the client cannot check that proof.
        {"changed key", [](std::vector<uint8_t>& b) { b[5] ^= 1; },
         ConnectionState::ProblemDetectedLocally, kEndRemoteBadCert, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelloRewrite hello{c.rewrite};
        setOutboundTap(client, rewriteHello, &hello);
        // Marks where this attempt's reports begin in the log the server shares between all the
        // cases.
        const size_t serverSince = serverLog.changes.size();
        ConnectionHandle bad = connectWithKey(serverKey.publicKey);
        ASSERT_TRUE(waitFor([&] { return clientLog.last(bad) != nullptr; }));
        const ConnectionStatusChange* end = clientLog.last(bad);
        EXPECT_EQ(end->state, c.end);
        EXPECT_EQ(end->endReason, c.reason);
        EXPECT_FALSE(clientLog.saw(bad, ConnectionState::Connected));
        EXPECT_TRUE(closeConnection(client, bad, 0, nullptr, false));
        // The tap holds the address of hello, which ends with this round of the loop, so it is
        // removed before either way out.
        setOutboundTap(client, nullptr, nullptr);
        if (!c.serverAccepts) {
            EXPECT_EQ(serverLog.changes.size(), serverSince) << "a failed hello is never announced";
            continue;
        }
        // The server's reports of this connection may still be queued when the client's end is
        // told; waiting for them keeps them from passing for the next client's.
        ASSERT_TRUE(waitFor([&] {
            const ConnectionHandle accepted = acceptedConnection(serverSince);
            return accepted != kInvalidConnection &&
                   serverLog.saw(accepted, ConnectionState::ClosedByPeer);
        }));
        // The client's reason reaches the server: having failed to check the proof, it closes with
        // the same cause it reports locally.
        EXPECT_EQ(serverLog.last(acceptedConnection(serverSince))->endReason, kEndRemoteBadCert);
    }

    // The listener still serves a well-behaved client.
    connectPair();
    EXPECT_EQ(send(client, clientConnection, "ping", kSendReliable), kResultOk);
    std::vector<Message> got = receive(server, serverConnection, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(textOf(got[0]), "ping");
}

// Drops every reliable frame, so the ENet connection comes up but the hello is never seen. It
// needs no state, hence the unused pointer.
void dropHello(OutboundFrame& frame, void*) {
    if (frame.reliable) frame.drop = true;
}

TEST_F(LoopbackTest, SilentPeersAndServersTimeOut) {
    // A server that never answers: the attempt ends after the client's connect time-out.
    ConnectOptions options;
    options.onStatusChanged = recordStatus;
    options.user = &clientLog;
    options.serverPublicKey = serverKey.publicKey;
    // Short, so that the two attempts which must run into it do not hold the test up.
    options.connectTimeoutMicroseconds = 300'000;
    // Stays installed to the end of the test: the silent connection further down depends on it
    // too.
    setOutboundTap(client, dropHello, nullptr);
    ConnectionHandle unanswered =
        connectByIPAddress(client, ipv4Address(0x7F000001, port), options);
    // Nobody listening at all.
    ConnectionHandle nobody = connectByIPAddress(client, ipv4Address(0x7F000001, 1), options);
    // A server that stays silent and a port where nobody listens look the same to the client, down
    // to the text.
    for (ConnectionHandle handle : {unanswered, nobody}) {
        ASSERT_TRUE(waitFor([&] { return clientLog.last(handle) != nullptr; }));
        EXPECT_EQ(clientLog.last(handle)->state, ConnectionState::ProblemDetectedLocally);
        EXPECT_EQ(clientLog.last(handle)->endReason, kEndMiscTimeout);
        EXPECT_STREQ(clientLog.last(handle)->endText, "Timed out while connecting to the server");
        EXPECT_TRUE(closeConnection(client, handle, 0, nullptr, false));
    }
    EXPECT_TRUE(serverLog.changes.empty()) << "a peer without a hello is never announced";

    // A peer that never says hello is dropped by the listener after its hello time-out.
    ListenOptions listen;
    listen.serverKey = serverKey;
    // This listener has no status callback, so its connections leave serverLog alone.
    listen.helloTimeoutMicroseconds = 200'000;
    ListenSocketHandle strict = createListenSocket(server, ipv4Address(0x7F000001, 0), listen);
    ASSERT_NE(strict, kInvalidListenSocket);
    // Back to the normal limit, so the listener's 200 ms run out first and the client is closed by
    // its peer instead of timing out itself.
    options.connectTimeoutMicroseconds = kConnectTimeoutMicroseconds;
    ConnectionHandle silent = connectByIPAddress(
        client, ipv4Address(0x7F000001, listenSocketPort(server, strict)), options);
    ASSERT_TRUE(waitFor([&] { return clientLog.last(silent) != nullptr; }));
    EXPECT_EQ(clientLog.last(silent)->state, ConnectionState::ClosedByPeer);
    EXPECT_EQ(clientLog.last(silent)->endReason, kEndMiscTimeout);
    EXPECT_TRUE(closeListenSocket(server, strict));
    // The handle is spent after the first close, and a second one says so instead of failing.
    EXPECT_FALSE(closeListenSocket(server, strict));
}

TEST_F(LoopbackTest, SilentPeersFromAFewAddressesLeaveRoomForOthers) {
    // The fake server's slots, and a hello deadline that outlasts the test: the flood stays.
    ListenOptions listen;
    listen.onStatusChanged = recordStatus;
    listen.user = &serverLog;
    listen.serverKey = serverKey;
    listen.maxConnections = 64;
    // Ten minutes, well past the test's patience, so no slot comes free merely because a hello
    // deadline passed.
    listen.helloTimeoutMicroseconds = 600'000'000;
    ListenSocketHandle guarded = createListenSocket(server, ipv4Address(0x7F000001, 0), listen);
    ASSERT_NE(guarded, kInvalidListenSocket);
    const IpAddress target = ipv4Address(0x7F000001, listenSocketPort(server, guarded));

    // Four addresses open as many connections as the listener takes from one address, which
    // would fill every slot, and none of them says hello.
    struct Flooder {
        Sockets* sockets = nullptr;
        StatusLog log;
        std::vector<ConnectionHandle> connections;
        // The body runs before the members are destroyed, so the log still exists while the
        // instance is killed.
        ~Flooder() { kill(sockets); }
    };
    constexpr int kAddresses = 4;
    // Ties the numbers together: 64 slots over 4 addresses make 16 peers each. If the constant
    // changes, the build stops here instead of the test no longer filling the listener.
    static_assert(kAddresses * kMaxPeersPerAddress == 64);
    // A plain array keeps each log in place; the callbacks hold its address, which a growing
    // vector would change.
    Flooder flooders[kAddresses];
    for (int i = 0; i < kAddresses; ++i) {
        Flooder& flooder = flooders[i];
        flooder.sockets = init(nullptr);
        ASSERT_NE(flooder.sockets, nullptr);
        // Each flooder gets its own loopback address, since the listener counts peers by address.
        // It is set before connecting, so that the connections leave from it.
        setLocalAddress(flooder.sockets, ipv4Address(0x7F000002 + i, 0));
        setOutboundTap(flooder.sockets, dropHello, nullptr);
        ConnectOptions options;
        options.onStatusChanged = recordStatus;
        options.user = &flooder.log;
        options.serverPublicKey = serverKey.publicKey;
        for (uint32_t n = 0; n < kMaxPeersPerAddress; ++n) {
            flooder.connections.push_back(connectByIPAddress(flooder.sockets, target, options));
        }
    }
    // Counts only refusals for too many handshakes, so a connection lost for another reason would
    // not pass as one.
    auto refusedOf = [](const Flooder& flooder) {
        uint32_t refused = 0;
        for (ConnectionHandle connection : flooder.connections) {
            const ConnectionStatusChange* end = flooder.log.last(connection);
            if (end != nullptr && end->state == ConnectionState::ClosedByPeer &&
                end->endReason == kEndMiscTooManyHandshakes) {
                ++refused;
            }
        }
        return refused;
    };
    // Every connection past the cap is refused as it arrives, so each address keeps only the
    // capped number waiting and the slots of the refused ones come free.
    ASSERT_TRUE(waitFor([&] {
        uint32_t refused = 0;
        for (Flooder& flooder : flooders) {
            // The flooders are not part of pumpCallbacks, so their callbacks are run here, inside
            // the wait, with the flag set in the same way.
            flooder.log.inside = true;
            runCallbacks(flooder.sockets);
            flooder.log.inside = false;
            refused += refusedOf(flooder);
        }
        // Per address the connections opened minus those allowed to wait, times four. Waiting for
        // the exact total lets the next loop check that it is spread evenly.
        return refused == kAddresses * (kMaxPeersPerAddress - kMaxPendingHellosPerAddress);
    }));
    for (const Flooder& flooder : flooders) {
        EXPECT_EQ(refusedOf(flooder), kMaxPeersPerAddress - kMaxPendingHellosPerAddress);
        // The refusal is the first thing the flooder hears: no Connected comes before it.
        EXPECT_STREQ(flooder.log.changes.front().endText,
                     endReasonText(kEndMiscTooManyHandshakes).data());
    }

    // A well-behaved client from another address still gets in while the flood waits.
    ConnectOptions options;
    options.onStatusChanged = recordStatus;
    options.user = &clientLog;
    options.serverPublicKey = serverKey.publicKey;
    clientConnection = connectByIPAddress(client, target, options);
    ASSERT_TRUE(waitFor([&] {
        return clientLog.saw(clientConnection, ConnectionState::Connected) &&
               acceptedConnection() != kInvalidConnection;
    }));
    // serverLog is shared by both listeners, so one entry means that only the well-behaved client
    // was reported.
    EXPECT_EQ(serverLog.changes.size(), 1u) << "no silent or refused peer is announced";
}

TEST_F(LoopbackTest, ServerShutdownReachesTheClient) {
    connectPair();
    kill(server);
    // Keeps TearDown from killing the same instance again.
    server = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return clientLog.saw(clientConnection, ConnectionState::ClosedByPeer); }));
    // The peer gets a reason of its own for a shutdown and does not have to wait for a time-out.
    EXPECT_EQ(clientLog.last(clientConnection)->endReason, kEndMiscTransportShutdown);
}

TEST_F(LoopbackTest, ClosingTheListenSocketEndsItsConnections) {
    connectPair();
    ASSERT_TRUE(closeListenSocket(server, listenSocket));
    // The connection's handle goes with its listen socket, without a close of its own, so the send
    // finds no connection.
    EXPECT_EQ(send(server, serverConnection, "late", kSendReliable), kResultNoConnection);
    ASSERT_TRUE(
        waitFor([&] { return clientLog.saw(clientConnection, ConnectionState::ClosedByPeer); }));
    EXPECT_EQ(clientLog.last(clientConnection)->endReason, kEndMiscListenSocketClosed);
}

TEST_F(LoopbackTest, ClosingOneListenSocketLeavesTheOthersServed) {
    // The service thread waits on the sockets without the lock; one closed meanwhile must not
    // stop it serving the rest.
    ListenOptions options;
    options.onStatusChanged = recordStatus;
    options.user = &serverLog;
    options.serverKey = serverKey;
    const ListenSocketHandle other =
        createListenSocket(server, ipv4Address(0x7F000001, 0), options);
    ASSERT_NE(other, kInvalidListenSocket);
    const uint16_t otherPort = listenSocketPort(server, other);
    // Puts a live connection on the first listener, so closing it removes a socket in use and not
    // an idle one.
    connectPair();
    ASSERT_TRUE(closeListenSocket(server, listenSocket));
    // connectWithKey reads port, so the second connectPair goes to the listener that is left.
    port = otherPort;
    connectPair();
    ASSERT_EQ(send(client, clientConnection, "still served", kSendReliable), kResultOk);
    std::vector<Message> got = receive(server, serverConnection, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(textOf(got[0]), "still served");
    // Traffic in the other direction shows that the remaining socket is still served for sending
    // as well as for receiving.
    ASSERT_EQ(send(server, serverConnection, "and answered", kSendReliable), kResultOk);
    got = receive(client, clientConnection, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(textOf(got[0]), "and answered");
}

TEST_F(LoopbackTest, FramesStillInFlightAtShutdownAreLetGo) {
    // The frames ENet still holds go back to the caller's thread to be freed; the sanitizer
    // build finds any that kill leaves behind.
    connectPair();
    // 128 messages of 16 KiB make 2 MiB, more than the client can have delivered by the time the
    // first one arrives.
    std::vector<uint8_t> message(16u << 10, 0x3C);
    for (int i = 0; i < 128; ++i) {
        ASSERT_EQ(
            sendMessageToConnection(client, clientConnection, message.data(),
                                    static_cast<uint32_t>(message.size()), kSendReliable, nullptr),
            kResultOk);
    }
    // One arrival proves that the transfer is under way, so the kill comes in the middle of it and
    // not before it started.
    ASSERT_FALSE(receive(server, serverConnection, 1).empty());
    // Killed with its connection open and frames unsent, which is the point of the test; there is
    // no close beforehand.
    kill(client);
    client = nullptr;
}

TEST_F(LoopbackTest, RealTimeStatusDescribesTheLink) {
    connectPair();
    RealTimeStatus status;
    EXPECT_EQ(getConnectionRealTimeStatus(client, kInvalidConnection, &status),
              kResultNoConnection);
    // Rates and quality describe the last whole window the transport measured, and windows end
    // on the service threads' time. Sending goes on until each side has ended a window that began
    // after the first send (the second change of its rate), however slowly the machine runs.
    RealTimeStatus up;    // the client's view
    RealTimeStatus down;  // the server's view
    // The starting values against which the loop looks for the first change of rate.
    ASSERT_EQ(getConnectionRealTimeStatus(client, clientConnection, &up), kResultOk);
    ASSERT_EQ(getConnectionRealTimeStatus(server, serverConnection, &down), kResultOk);
    // The first change can end a window that began before the sending, so its rate may be too low;
    // the second belongs to a window filled with this traffic.
    int upWindows = 0;
    int downWindows = 0;
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (upWindows < 2 || downWindows < 2) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "no rate window ended";
        // One hundred bytes at most every 5 ms, so up to about 200 a second. The limits below ask
        // for 20, which leaves room for a slow machine.
        EXPECT_EQ(send(client, clientConnection, std::string(100, 'i'), 5), kResultOk);
        std::this_thread::sleep_for(5ms);
        Message batch[16];
        // Keeps the server's queue from growing; the messages themselves do not matter here.
        receiveMessagesOnConnection(server, serverConnection, batch, 16);
        RealTimeStatus nextUp;
        RealTimeStatus nextDown;
        ASSERT_EQ(getConnectionRealTimeStatus(client, clientConnection, &nextUp), kResultOk);
        ASSERT_EQ(getConnectionRealTimeStatus(server, serverConnection, &nextDown), kResultOk);
        // A window's end is seen only by the rate changing, so two windows with exactly equal
        // rates count as one and the loop simply runs longer.
        if (nextUp.outPacketsPerSecond != up.outPacketsPerSecond) ++upWindows;
        if (nextDown.inPacketsPerSecond != down.inPacketsPerSecond) ++downWindows;
        up = nextUp;
        down = nextDown;
    }
    status = up;
    EXPECT_EQ(status.state, ConnectionState::Connected);
    EXPECT_GE(status.pingMs, 0);
    EXPECT_LT(status.pingMs, 500);
    EXPECT_FLOAT_EQ(status.connectionQualityRemote, 1.0f);
    EXPECT_GT(status.outPacketsPerSecond, 20.0f);
    // The payload of 100 bytes sets the floor; headers and the seal's overhead only add to it.
    EXPECT_GT(status.outBytesPerSecond, 20.0f * 100);
    EXPECT_GT(status.sendRateBytesPerSecond, 0);
    EXPECT_GE(status.pendingReliableBytes, 0);
    EXPECT_GE(status.pendingUnreliableBytes, 0);
    EXPECT_GE(status.sentUnackedReliableBytes, 0);
    EXPECT_GE(status.queueTimeMicroseconds, 0);
    EXPECT_GE(status.maxJitterMicroseconds, 0);

    status = down;
    EXPECT_GT(status.inPacketsPerSecond, 20.0f);
    EXPECT_FLOAT_EQ(status.connectionQualityLocal, 1.0f) << "nothing was lost on loopback";
}

TEST(TransportClockTest, TimestampIsMonotonicMicroseconds) {
    const auto before = std::chrono::steady_clock::now();
    // Read after the first clock reading, and the second stamp before the last one, so the clock's
    // interval encloses that of the stamps.
    const int64_t first = localTimestamp();
    std::this_thread::sleep_for(2ms);
    const int64_t second = localTimestamp();
    const int64_t elapsedNanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                           std::chrono::steady_clock::now() - before)
                                           .count();
    // sleep_for waits at least as long as asked, so 2000 microseconds is a firm lower limit.
    EXPECT_GE(second - first, 2000);
    // However long the sleep took, the stamps moved no further than the clock did (one
    // microsecond of rounding at each end).
    EXPECT_LE((second - first - 2) * 1000, elapsedNanoseconds);
}

}  // namespace
}  // namespace halcyra::transport
