#include "tests/support/game_server_fake.h"

#include <algorithm>
#include <thread>

namespace halcyra::testing {

namespace {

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
    step.message.assign(message.begin(), message.end());
    step.reliable = reliable;
    steps.push_back(std::move(step));
    return *this;
}

ServerScript& ServerScript::respond(MessageResponder responder, bool reliable) {
    Step step;
    step.action = Action::Respond;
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
    ignored.push_back(type);
    return *this;
}

GameServerFake::~GameServerFake() {
    stop();
}

bool GameServerFake::start(std::string* error) {
    sockets = transport::init(error);
    if (!sockets) return false;
    if (!transport::generateKeyPair(&key)) {
        if (error) *error = "server key could not be made";
        stop();
        return false;
    }
    transport::ListenOptions options;
    options.onStatusChanged = onServerStatus;
    options.user = this;
    options.serverKey = key;
    listenSocket =
        transport::createListenSocket(sockets, transport::ipv4Address(0x7F000001, 0), options);
    port = listenSocket ? transport::listenSocketPort(sockets, listenSocket) : 0;
    if (port == 0) {
        if (error) *error = "game server fake could not listen on loopback";
        stop();
        return false;
    }
    return true;
}

void GameServerFake::stop() {
    if (!sockets) return;
    transport::kill(sockets);
    sockets = nullptr;
    listenSocket = transport::kInvalidListenSocket;
    port = 0;
}

bool GameServerFake::isClosed(transport::ConnectionHandle client) const {
    return std::find(closedClients.begin(), closedClients.end(), client) != closedClients.end();
}

transport::ConnectionHandle GameServerFake::newestOpenClient() const {
    for (auto it = clients.rbegin(); it != clients.rend(); ++it)
        if (!isClosed(*it)) return *it;
    return transport::kInvalidConnection;
}

void GameServerFake::pump() {
    if (!sockets) return;
    transport::runCallbacks(sockets);
    for (transport::ConnectionHandle client : clients) {
        if (isClosed(client)) continue;
        transport::Message batch[16];
        int n = 0;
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

void GameServerFake::setScript(ServerScript next) {
    script = std::move(next);
    scriptStep = 0;
    scriptFailure.clear();
    scriptClient = transport::kInvalidConnection;
    scriptCursor = received.size();
    lastMatched.clear();
}

void GameServerFake::runScript() {
    using Action = ServerScript::Action;
    while (scriptFailure.empty() && scriptStep < script.steps.size()) {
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
                    const transport::Message& m = received[scriptCursor++];
                    if (m.connection != scriptClient) continue;
                    ByteReader in(m.data);
                    const MessageHeader header = readMessageHeader(in);
                    const auto type = static_cast<MessageType>(header.type);
                    if (in.ok() && header.magic == kMessageMagic &&
                        std::find(script.ignored.begin(), script.ignored.end(), type) !=
                            script.ignored.end())
                        continue;
                    next = &m;
                    break;
                }
                if (!next) return;  // wait for the client's next message
                const std::string wanted =
                    typeText(step.type) + (step.what.empty() ? "" : " (" + step.what + ")");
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
        ++scriptStep;
    }
}

bool GameServerFake::waitFor(const std::function<bool()>& done,
                             const std::function<void()>& alsoPump,
                             std::chrono::milliseconds timeout) {
    const auto giveUp = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < giveUp) {
        if (alsoPump) alsoPump();
        pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace halcyra::testing
