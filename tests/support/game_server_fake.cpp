/*
 * Runs a scripted game server inside a test, over a loopback listening socket. `start` opens the
 * socket, and each `pump` then handles status changes, which fill `clients` and `closedClients`,
 * moves waiting messages into `received`, and lets `runScript` go as far as it can. `scriptStep`
 * and `scriptCursor` keep the script's place between pumps, so a step that has to wait simply
 * returns and is tried again on the next call. The login functions at the end build and open the
 * messages that such a script exchanges with a client.
 */
#include "tests/support/game_server_fake.h"

#include "tests/support/message_builder.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace halcyra::testing {

namespace {

// `user` is the `GameServerFake` that `start` put into the listen options, so the object must stay
// at its address while it listens. Handles are only added here: a closed client goes into
// `closedClients` and keeps its place in `clients`.
void onServerStatus(const transport::ConnectionStatusChange& change, void* user) {
    auto* server = static_cast<GameServerFake*>(user);
    if (change.state == transport::ConnectionState::Connected) {
        server->clients.push_back(change.connection);
    } else if (change.state == transport::ConnectionState::ClosedByPeer ||
               change.state == transport::ConnectionState::ProblemDetectedLocally) {
        server->closedClients.push_back(change.connection);
    }
}

std::string typeText(MessageType type) {
    const MessageTypeInfo* info = messageTypeInfo(static_cast<uint16_t>(type));
    const std::string number = std::to_string(static_cast<unsigned>(type));
    return info ? std::string(info->name) + " (" + number + ")" : "type " + number;
}

}  // namespace

std::string describeMessage(std::span<const uint8_t> message) {
    const std::string length = std::to_string(message.size()) + " bytes";
    // The length is tested before the header is read, so a short message is reported by its size
    // alone. The magic comes next, because the type number means nothing without it.
    if (message.size() < kMessageHeaderSize) return "a fragment of " + length;
    ByteReader in(message);
    const MessageHeader header = readMessageHeader(in);
    if (header.magic != kMessageMagic) return "no game message (" + length + ")";
    std::string text = typeText(static_cast<MessageType>(header.type)) + " of " + length;
    if (header.version != kProtocolVersion)
        text += " with protocol version " + std::to_string(header.version);
    return text;
}

ServerScript& ServerScript::send(std::span<const uint8_t> message, bool reliable) {
    Step step;
    step.action = Action::Send;
    // The bytes are copied, so the caller's buffer may go away before the step runs.
    step.message.assign(message.begin(), message.end());
    step.reliable = reliable;
    steps.push_back(std::move(step));
    return *this;
}

ServerScript& ServerScript::respond(MessageResponder responder, bool reliable) {
    Step step;
    step.action = Action::Respond;
    // Only the function is stored; it is called when the script reaches the step, since the
    // message it answers does not exist yet.
    step.responder = std::move(responder);
    step.reliable = reliable;
    steps.push_back(std::move(step));
    return *this;
}

ServerScript& ServerScript::expect(MessageType type, MessageCheck check, std::string what) {
    Step step;
    step.action = Action::Expect;
    step.type = type;
    step.check = std::move(check);
    step.what = std::move(what);
    steps.push_back(std::move(step));
    return *this;
}

ServerScript& ServerScript::close(int32_t reason, std::string text) {
    Step step;
    step.action = Action::Close;
    step.closeReason = reason;
    step.closeText = std::move(text);
    steps.push_back(std::move(step));
    return *this;
}

ServerScript& ServerScript::ignore(MessageType type) {
    // This is no step: the type is passed over by every expectation of the script, including those
    // queued before this call.
    ignored.push_back(type);
    return *this;
}

GameServerFake::~GameServerFake() {
    stop();
}

bool GameServerFake::start(std::string* error) {
    transport::KeyPair made;
    // `sodium_init` returns 1 when the library is already set up, so only a negative result is a
    // failure.
    if (sodium_init() < 0 || !transport::generateKeyPair(&made)) {
        if (error) *error = "server key could not be made";
        return false;
    }
    const bool started = start(error, 0, made);
    // The second `start` has copied the pair into `key`, which opens sealed logins later; this
    // wipes the local copy of the secret half.
    sodium_memzero(made.secretKey.data(), made.secretKey.size());
    return started;
}

bool GameServerFake::start(std::string* error, uint16_t wantedPort,
                           const transport::KeyPair& serverKey) {
    sockets = transport::init(error);
    if (!sockets) return false;
    key = serverKey;
    transport::ListenOptions options;
    options.onStatusChanged = onServerStatus;
    options.user = this;
    options.serverKey = key;
    // 0x7F000001 is 127.0.0.1.
    listenSocket = transport::createListenSocket(
        sockets, transport::ipv4Address(0x7F000001, wantedPort), options);
    // With a wanted port of 0 the number is known only after listening, so it is read back. A port
    // of 0 here also stands for a failed listen.
    port = listenSocket ? transport::listenSocketPort(sockets, listenSocket) : 0;
    if (port == 0) {
        if (error) {
            *error = "game server fake could not listen on loopback";
            if (wantedPort != 0) *error += " port " + std::to_string(wantedPort) + " (in use?)";
        }
        stop();
        return false;
    }
    return true;
}

void GameServerFake::stop() {
    if (!sockets) return;
    transport::kill(sockets);
    // With `sockets` null, `pump`, `send` and `closeClient` return early and a second `stop` does
    // nothing. The client lists, `received` and the script's state are kept, so a test can still
    // inspect them.
    sockets = nullptr;
    listenSocket = transport::kInvalidListenSocket;
    port = 0;
}

bool GameServerFake::isClosed(transport::ConnectionHandle client) const {
    return std::find(closedClients.begin(), closedClients.end(), client) != closedClients.end();
}

transport::ConnectionHandle GameServerFake::newestOpenClient() const {
    // Connections are appended as they are reported, so the search runs backwards: with clients A,
    // B, C and C closed, it returns B.
    for (auto it = clients.rbegin(); it != clients.rend(); ++it)
        if (!isClosed(*it)) return *it;
    return transport::kInvalidConnection;
}

void GameServerFake::pump() {
    if (!sockets) return;
    // Status changes come first, so a client reported connected in this call has its messages read
    // in the same call, and the script below sees both.
    transport::runCallbacks(sockets);
    for (transport::ConnectionHandle client : clients) {
        if (isClosed(client)) continue;
        transport::Message batch[16];
        int n = 0;
        // Takes up to 16 messages at a time until a call yields none or fails: 40 waiting messages
        // arrive as 16, 16 and 8. They are appended client by client, so within one pump
        // `received` is grouped by connection.
        while ((n = transport::receiveMessagesOnConnection(sockets, client, batch, 16)) > 0) {
            for (int i = 0; i < n; ++i)
                received.push_back(std::move(batch[i]));
        }
    }
    runScript();
}

bool GameServerFake::send(transport::ConnectionHandle client, std::span<const uint8_t> message,
                          bool reliable) {
    if (!sockets) return false;
    const int flags = reliable ? transport::kSendReliable : transport::kSendNoDelay;
    return transport::sendMessageToConnection(sockets, client, message.data(),
                                              static_cast<uint32_t>(message.size()), flags,
                                              nullptr) == transport::kResultOk;
}

bool GameServerFake::closeClient(transport::ConnectionHandle client, int32_t reason,
                                 const std::string& text) {
    if (!sockets || isClosed(client)) return false;
    // The transport reports no status change for a connection we close ourselves.
    closedClients.push_back(client);
    return transport::closeConnection(sockets, client, reason, text.c_str(), false);
}

transport::IpAddress GameServerFake::address() const {
    return transport::ipv4Address(0x7F000001, port);
}

std::string GameServerFake::publicKeyHex() const {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Each byte gives its high four bits first: 0xAF becomes 'a' (10) and then 'f' (15).
    for (uint8_t b : key.publicKey) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

void GameServerFake::setScript(ServerScript next) {
    script = std::move(next);
    scriptStep = 0;
    scriptFailure.clear();
    scriptClient = transport::kInvalidConnection;
    // Messages already received are not offered to the new script: with three in `received`, its
    // first expectation starts looking at index 3.
    scriptCursor = received.size();
    lastMatched.clear();
}

// Several steps can run in one call. The loop ends when the script is done or has failed, when no
// client is open, or when an expectation has no message to judge yet.
void GameServerFake::runScript() {
    using Action = ServerScript::Action;
    while (scriptFailure.empty() && scriptStep < script.steps.size()) {
        // The script stays with one client until that client closes, then goes on from the same
        // step with the newest open one. A script can therefore close a client and carry on with
        // its reconnection.
        if (scriptClient == transport::kInvalidConnection || isClosed(scriptClient)) {
            const transport::ConnectionHandle newest = newestOpenClient();
            if (newest == transport::kInvalidConnection) return;
            scriptClient = newest;
        }
        const ServerScript::Step& step = script.steps[scriptStep];
        const std::string where = "step " + std::to_string(scriptStep + 1) + ": ";
        switch (step.action) {
            case Action::Send:
                if (!send(scriptClient, step.message, step.reliable)) {
                    scriptFailure =
                        where + "the transport refused to send " + describeMessage(step.message);
                    return;
                }
                break;
            case Action::Respond: {
                // `lastMatched` is empty when no expectation has matched yet, so a responder used
                // before the first one gets an empty span.
                const std::vector<uint8_t> reply = step.responder(lastMatched);
                if (!send(scriptClient, reply, step.reliable)) {
                    scriptFailure =
                        where + "the transport refused to send " + describeMessage(reply);
                    return;
                }
                break;
            }
            case Action::Close:
                closeClient(scriptClient, step.closeReason, step.closeText);
                break;
            case Action::Expect: {
                const transport::Message* next = nullptr;
                while (scriptCursor < received.size()) {
                    // The cursor moves before the message is judged, so each message is looked at
                    // once. Those of other clients and of ignored types are passed for good, even
                    // if the script later turns to that other client.
                    const transport::Message& m = received[scriptCursor++];
                    if (m.connection != scriptClient) continue;
                    ByteReader in(m.data);
                    const MessageHeader header = readMessageHeader(in);
                    const auto type = static_cast<MessageType>(header.type);
                    // A message with a broken header is never ignored, whatever its type field
                    // says; it goes on to the test below and fails the step.
                    if (in.ok() && header.magic == kMessageMagic &&
                        std::find(script.ignored.begin(), script.ignored.end(), type) !=
                            script.ignored.end())
                        continue;
                    // This points into `received`, so a check must not pump the server: an append
                    // could move the messages.
                    next = &m;
                    break;
                }
                if (!next) return;  // wait for the client's next message
                const std::string wanted =
                    typeText(step.type) + (step.what.empty() ? "" : " (" + step.what + ")");
                // Type and length are settled before the check runs, so a check may read at the
                // type's fixed offsets.
                if (!isWholeMessage(next->data, step.type)) {
                    scriptFailure =
                        where + "expected " + wanted + ", got " + describeMessage(next->data);
                    return;
                }
                if (step.check && !step.check(next->data)) {
                    scriptFailure = where + "expected " + wanted + ", its check failed";
                    return;
                }
                lastMatched = next->data;
                break;
            }
        }
        // Reached only by a finished step; waiting and failing return above and leave `scriptStep`
        // on the step concerned.
        ++scriptStep;
    }
}

bool GameServerFake::waitFor(const std::function<bool()>& done,
                             const std::function<void()>& alsoPump,
                             std::chrono::milliseconds timeout) {
    const auto giveUp = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < giveUp) {
        // The client side goes first, so that what it sends can be picked up by the server in the
        // same round. A failed script does not end the wait, so `done` should test for it where
        // that matters.
        if (alsoPump) alsoPump();
        pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look after the deadline; with a timeout of zero it is the only one, and nothing is
    // pumped.
    return done();
}

// Scripted login.

std::vector<uint8_t> sessionHelloMessage(uint32_t token, uint8_t seed) {
    MessageBuilder m(MessageType::SessionHello, 44);
    m.u32(8, token);
    // Fills bytes 12 to 43 with seed plus offset, wrapping at 256: seed 1 gives 13 to 44, and seed
    // 250 starts at 6.
    for (size_t i = 12; i < 44; ++i)
        m.u8(i, static_cast<uint8_t>(seed + i));
    return m.bytes;
}

bool openSealedLogin(const transport::KeyPair& key, std::span<const uint8_t> request,
                     OpenedLogin* out) {
    if (!isWholeMessage(request, MessageType::LoginRequest)) return false;
    // The record is 36 bytes of hello fields, 1 of mode, 20 of name and 129 of secret. Sealing
    // adds 48 bytes, so the buffer suits a sealed part of 234 bytes after the 12 in front.
    constexpr size_t kRecord = 186;
    std::array<uint8_t, kRecord> record{};
    if (crypto_box_seal_open(record.data(), request.data() + 12, request.size() - 12,
                             key.publicKey.data(), key.secretKey.data()) != 0)
        return false;
    ByteReader token(request.subspan(8, 4));
    // This token is read from outside the sealed part; the sealed record carries its own copy at
    // the start of `helloFields`.
    out->requestToken = token.u32();
    std::memcpy(out->helloFields.data(), record.data(), 36);
    out->mode = record[36];
    const auto text = [&](size_t at, size_t width) {
        const char* begin = reinterpret_cast<const char*>(record.data() + at);
        // `strnlen` stops at the field's width, so a name that fills all 20 bytes without a
        // terminator does not run into the secret.
        return std::string(begin, strnlen(begin, width));
    };
    out->name = text(37, 20);
    out->secret = text(57, 129);
    sodium_memzero(record.data(), record.size());
    return true;
}

std::vector<uint8_t> loginResultMessage(const LoginAnswer& answer) {
    // The name has 20 bytes (22 to 41), the text 97 (42 to 138), and the passkey's 32 bytes end
    // the message at 172.
    MessageBuilder m(MessageType::LoginResult, 172);
    m.u8(8, answer.result);
    for (size_t i = 0; i < 5; ++i)
        m.u8(9 + i, answer.flags[i]);
    m.u64(14, answer.balance).text(22, answer.name).text(42, answer.text).u8(139, answer.issued);
    m.raw(140, answer.passkey);
    return m.bytes;
}

MessageCheck sealedLoginCheck(const GameServerFake& server, std::vector<uint8_t> hello,
                              uint8_t mode, std::string name, std::string secret) {
    // The server is held by reference and must outlive the check. Its key is read when the check
    // runs, so the check can be made before `start`.
    return [&server, hello = std::move(hello), mode, name = std::move(name),
            secret = std::move(secret)](std::span<const uint8_t> request) {
        OpenedLogin opened;
        if (!openSealedLogin(server.key, request, &opened)) return false;
        // `hello` must hold at least 44 bytes, as `sessionHelloMessage` makes it: the token at 8
        // is compared with the unsealed one, and the 36 bytes from 8 with the sealed echo.
        ByteReader token(std::span<const uint8_t>(hello).subspan(8, 4));
        return opened.requestToken == token.u32() &&
               std::memcmp(opened.helloFields.data(), hello.data() + 8, 36) == 0 &&
               opened.mode == mode && opened.name == name && opened.secret == secret;
    };
}

}  // namespace halcyra::testing
