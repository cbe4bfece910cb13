#pragma once
// A game server stand-in for tests: it listens on loopback through the real transport (with
// its own server key), accepts clients, sends them framed game messages and keeps what they
// send. Everything runs on the test's thread through pump().
//
// A test can also script it: "send these messages, expect those". The script talks to the
// newest open client; its steps run in order as pump() sees the client's messages:
//   server.script.send(hello).expect(MessageType::LoginRequest, checkLogin)
//                .respond(loginResultFor).ignore(MessageType::FlightInput);
// A send runs as soon as the step is reached and a client is connected; an expectation waits
// for the client's next message that is not of an ignored type and fails the script when its
// type, header, length or check is wrong. A failed script stops and says why in failure().

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "net/wire/message_framing.h"
#include "platform/transport/transport.h"

namespace halcyra::testing {

using MessageCheck = std::function<bool(std::span<const uint8_t> message)>;
// Builds a reply from the client message the previous expectation matched.
using MessageResponder = std::function<std::vector<uint8_t>(std::span<const uint8_t> matched)>;

struct ServerScript {
    enum class Action : uint8_t { Send, Respond, Expect, Close };

    struct Step {
        Action action = Action::Send;
        std::vector<uint8_t> message;  // Send
        bool reliable = true;          // Send, Respond
        MessageResponder responder;    // Respond
        MessageType type{};            // Expect
        MessageCheck check;            // Expect; empty means any content
        std::string what;              // Expect, for the failure text
        int32_t closeReason = 0;       // Close
        std::string closeText;         // Close
    };

    std::vector<Step> steps;
    // Client message types that an expectation passes over (such as the flight-input stream).
    std::vector<MessageType> ignored;

    ServerScript& send(std::span<const uint8_t> message, bool reliable = true);
    ServerScript& respond(MessageResponder responder, bool reliable = true);
    // The next client message must be a whole message of `type` (header, exact length) and
    // pass `check` when one is given.
    ServerScript& expect(MessageType type, MessageCheck check = {}, std::string what = {});
    // Ends the connection to the client from the server's side.
    ServerScript& close(int32_t reason, std::string text);
    ServerScript& ignore(MessageType type);
};

struct GameServerFake {
    transport::Sockets* sockets = nullptr;
    transport::KeyPair key;
    transport::ListenSocketHandle listenSocket = transport::kInvalidListenSocket;
    uint16_t port = 0;
    // Clients in the order the transport reported them connected; closed ones stay listed.
    std::vector<transport::ConnectionHandle> clients;
    std::vector<transport::ConnectionHandle> closedClients;
    // Every message a client sent, oldest first.
    std::vector<transport::Message> received;

    // The script and how far it has got; set it before or while clients connect.
    ServerScript script;
    size_t scriptStep = 0;
    std::string scriptFailure;
    transport::ConnectionHandle scriptClient = transport::kInvalidConnection;
    size_t scriptCursor = 0;  // index into `received` of the next message to look at
    std::vector<uint8_t> lastMatched;

    GameServerFake() = default;
    GameServerFake(const GameServerFake&) = delete;
    GameServerFake& operator=(const GameServerFake&) = delete;
    ~GameServerFake();

    // Listens on 127.0.0.1 at a free port; false with a reason in `error`.
    bool start(std::string* error);
    // The same at `port` (0: a free one), with the given key pair instead of a new one.
    bool start(std::string* error, uint16_t port, const transport::KeyPair& serverKey);
    void stop();
    // Delivers status changes, takes every waiting client message and runs the script.
    void pump();
    // Sends one game message; true when the transport took it.
    bool send(transport::ConnectionHandle client, std::span<const uint8_t> message,
              bool reliable = true);
    // Ends a client's connection from the server's side.
    bool closeClient(transport::ConnectionHandle client, int32_t reason, const std::string& text);
    // The address a client connects to.
    transport::IpAddress address() const;
    // The public key in lower-case hexadecimal, as the client's settings file names it.
    std::string publicKeyHex() const;

    // The newest client that is still open, or kInvalidConnection.
    transport::ConnectionHandle newestOpenClient() const;
    bool isClosed(transport::ConnectionHandle client) const;

    // Replaces the script and starts it from its first step with the next client it finds.
    void setScript(ServerScript next);
    bool scriptDone() const { return scriptFailure.empty() && scriptStep == script.steps.size(); }
    bool scriptFailed() const { return !scriptFailure.empty(); }

    // Pumps the server and `alsoPump` (the client side, which runs on the same thread) until
    // `done` is true or `timeout` passes; true when `done` became true.
    bool waitFor(const std::function<bool()>& done, const std::function<void()>& alsoPump = {},
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

private:
    void runScript();
};

// Scripted login: the server's side of the sealed login. The fake greets with a SessionHello,
// opens the client's sealed record with its own secret key, and answers with a LoginResult.
struct OpenedLogin {
    uint32_t requestToken = 0;              // LoginRequest offset 8
    std::array<uint8_t, 36> helloFields{};  // token and session data A, B, C as echoed
    uint8_t mode = 0;
    std::string name;
    std::string secret;
};

// The hello with `token` and session data derived from `seed`.
std::vector<uint8_t> sessionHelloMessage(uint32_t token, uint8_t seed = 1);
// Opens a LoginRequest sealed to `key`; false when it is not one or does not open.
bool openSealedLogin(const transport::KeyPair& key, std::span<const uint8_t> request,
                     OpenedLogin* out);

struct LoginAnswer {
    uint8_t result = 0;
    std::array<uint8_t, 5> flags{};
    uint64_t balance = 0;
    std::string name;
    std::string text;
    uint8_t issued = 0;
    std::array<uint8_t, 32> passkey{};
};
std::vector<uint8_t> loginResultMessage(const LoginAnswer& answer);

// A check for ServerScript::expect: the request opens with the server's key, echoes `hello`
// and carries the wanted mode, name and secret.
MessageCheck sealedLoginCheck(const GameServerFake& server, std::vector<uint8_t> hello,
                              uint8_t mode, std::string name, std::string secret);

// A one-line description of a message for failure texts: its type name and number, or why
// it has none, and its length.
std::string describeMessage(std::span<const uint8_t> message);

}  // namespace halcyra::testing
