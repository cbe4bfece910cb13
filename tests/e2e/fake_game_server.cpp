// A game server stand-in as a program, for playing the built client end to end: it greets the
// client, accepts any password login, deploys the space crawl on the client's mode request
// (layout, baseline and entry grant, each after the client's acknowledgement of the one before)
// and completes a logout at once. It prints its port and public key for the test script and
// writes what it receives, one line per event, to the log file named on its command line.
//
// Usage: fake_game_server LOG_FILE [SECONDS]
// It ends when the client's connection ends after a login, or after SECONDS (default 90).

#include <sodium.h>

#include <bit>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/fake_server_snapshots.h"
#include "tests/support/game_server_fake.h"
#include "tests/support/transfer_chunks.h"
#include "tests/support/transfer_payloads.h"
#include "tests/support/zone_layout_messages.h"

namespace {

using namespace halcyra;
using namespace halcyra::testing;
using T = MessageType;

constexpr uint32_t kHelloToken = 4711;
// The baseline's pilot record carries this id, so the pilot the client flies is in the zone.
constexpr uint32_t kOwnPilot = kFixturePilotId;
constexpr uint32_t kLayoutTransferId = 7;
constexpr uint32_t kBaselineTransferId = 8;
constexpr uint32_t kBaselineTick = 1100;
constexpr uint32_t kGrantTick = 1200;
constexpr uint8_t kLogoutComplete = 3;
// The own ship is placed on entry with the NEXUS a short, clear flight east of it (away from the
// layout's blocking terrain cell): the player flies by double-clicking the station, which starts
// the approach to its dock.
constexpr float kEntryX = -1500.0f;
constexpr float kEntryY = -2000.0f;
constexpr float kNexusX = kEntryX + 1000.0f;
constexpr float kNexusY = kEntryY;
constexpr uint8_t kNexusSiteKind = 1;

ZoneLayout sessionLayout() {
    ZoneLayout layout = fixtureLayout();
    for (ZoneSite& site : layout.sites) {
        if (site.kind != kNexusSiteKind) continue;
        site.x = kNexusX;
        site.y = kNexusY;
    }
    return layout;
}

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

uint16_t typeOf(std::span<const uint8_t> m) {
    return m.size() >= 8 ? static_cast<uint16_t>(m[6] | (m[7] << 8)) : 0xFFFF;
}

uint32_t u32At(std::span<const uint8_t> m, size_t at) {
    return m.size() < at + 4
               ? 0
               : static_cast<uint32_t>(m[at]) | (static_cast<uint32_t>(m[at + 1]) << 8) |
                     (static_cast<uint32_t>(m[at + 2]) << 16) |
                     (static_cast<uint32_t>(m[at + 3]) << 24);
}

struct Session {
    GameServerFake server;
    FILE* log = nullptr;
    transport::ConnectionHandle client = transport::kInvalidConnection;
    size_t cursor = 0;
    bool loggedIn = false;
    bool ended = false;
    uint32_t stateSequence = 0;
    ZoneUpdateStream zoneUpdates;

    void note(const std::string& line) {
        std::fprintf(log, "%s\n", line.c_str());
        std::fflush(log);
    }

    void sendAll(const std::vector<std::vector<uint8_t>>& messages) {
        for (const auto& m : messages)
            server.send(client, m);
    }

    void sendLayout() {
        const ZoneLayout layout = sessionLayout();
        sendAll(transferChunks({0, kLayoutTransferId, layout.instanceId, 1000, layout.layoutId, 0},
                               zoneLayoutMessage(layout)));
        note("sent layout");
    }

    void sendBaseline() {
        sendAll(transferChunks(
            {1, kBaselineTransferId, kFixtureLayoutInstance, kBaselineTick, kFixtureLayoutId, 0},
            baselinePayload(kFixtureLayoutInstance, kBaselineTick)));
        note("sent baseline");
    }

    void answerLogin(std::span<const uint8_t> request) {
        OpenedLogin opened;
        if (!openSealedLogin(server.key, request, &opened)) {
            note("login unreadable");
            return;
        }
        // Only that a login came, for whom and how: the password never reaches the log.
        note("login name=" + opened.name + " mode=" + std::to_string(opened.mode));
        sodium_memzero(opened.secret.data(), opened.secret.size());
        LoginAnswer answer;
        answer.result = 0;
        answer.name = opened.name;
        answer.text = "WELCOME BACK";
        answer.balance = 1000;
        server.send(client, loginResultMessage(answer));
        MessageBuilder identity(T::PilotIdentity, 12);
        identity.u32(8, kOwnPilot);
        server.send(client, identity.bytes);
        loggedIn = true;
    }

    void answerModeRequest(std::span<const uint8_t> request) {
        const uint8_t mode = request.size() > 12 ? request[12] : 0xFF;
        note("mode_request mode=" + std::to_string(mode));
        MessageBuilder result(T::ModeResult, 79);
        result.u32(8, u32At(request, 8)).u8(12, mode).u8(13, 1).text(14, "SPACE CRAWL READY");
        server.send(client, result.bytes);
        if (mode == 1) sendLayout();
    }

    void answerTransferAck(std::span<const uint8_t> ack) {
        const uint8_t kind = ack.size() > 28 ? ack[28] : 0xFF;
        const uint8_t status = ack.size() > 29 ? ack[29] : 0xFF;
        note("transfer_ack kind=" + std::to_string(kind) + " status=" + std::to_string(status) +
             " transfer=" + std::to_string(u32At(ack, 8)));
        if (status != 0) return;
        if (kind == 0) {
            sendBaseline();
        } else if (kind == 1) {
            server.send(client, zoneEntryGranted(kOwnPilot, kFixtureLayoutInstance, kGrantTick,
                                                 kFixtureLayoutId));
            MessageBuilder relocation(T::OwnShipRelocation, 61);
            relocation.u32(8, 1).u32(12, kOwnPilot).u32(16, kFixtureLayoutInstance);
            relocation.u32(20, kGrantTick + 1).u32(24, kFixtureZoneId);
            relocation.f32(28, kEntryX).f32(32, kEntryY).f32(36, 0.0f);
            server.send(client, relocation.bytes);
            note("sent grant and the ship's place");
            zoneUpdates.start(client, sessionZoneMotion(kFixtureLayoutInstance, kFixtureLayoutId,
                                                        kNexusX, kNexusY));
            note("zone updates started");
        }
    }

    void answerLogout(std::span<const uint8_t> request) {
        const uint8_t code = request.size() > 16 ? request[16] : 0xFF;
        note("logout_request code=" + std::to_string(code));
        if (code != 1) return;
        // The ship is saved at once: the state reports the logout complete.
        MessageBuilder state(T::OwnShipState, 144);
        state.u32(8, ++stateSequence + 5000).u32(12, kFixtureLayoutInstance);
        state.u8(24, kLogoutComplete);
        server.send(client, state.bytes);
        note("sent logout complete");
    }

    void handle(const transport::Message& message) {
        const std::span<const uint8_t> m(message.data);
        switch (static_cast<T>(typeOf(m))) {
            case T::LoginRequest:
                answerLogin(m);
                break;
            case T::ModeRequest:
                answerModeRequest(m);
                break;
            case T::TransferAck:
                answerTransferAck(m);
                break;
            case T::FlightInput: {
                char line[160];
                std::snprintf(line, sizeof line,
                              "flight seq=%u instance=%u controls=0x%08x heading=%.3f", u32At(m, 8),
                              u32At(m, 12), u32At(m, 20),
                              static_cast<double>(std::bit_cast<float>(u32At(m, 24))));
                note(line);
                break;
            }
            case T::LogoutRequest:
                answerLogout(m);
                break;
            default:
                note("received " + describeMessage(m));
                break;
        }
    }

    void step() {
        server.pump();
        zoneUpdates.sendDue(server);
        if (client == transport::kInvalidConnection && !server.clients.empty()) {
            client = server.clients.back();
            note("connected");
            server.send(client, sessionHelloMessage(kHelloToken));
        }
        for (; cursor < server.received.size(); ++cursor)
            if (server.received[cursor].connection == client) handle(server.received[cursor]);
        if (client != transport::kInvalidConnection && server.isClosed(client)) {
            note("disconnected");
            if (loggedIn) {
                ended = true;
            } else {
                // A connection that ended before its login: the next one is served afresh.
                client = transport::kInvalidConnection;
                server.clients.clear();
                server.closedClients.clear();
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LOG_FILE [SECONDS]\n", argv[0]);
        return 2;
    }
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 90;
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    Session session;
    session.log = std::fopen(argv[1], "w");
    if (!session.log) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 2;
    }
    std::string error;
    if (!session.server.start(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("port=%u\nkey=%s\n", static_cast<unsigned>(session.server.port),
                session.server.publicKeyHex().c_str());
    std::fflush(stdout);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!stopRequested && !session.ended && std::chrono::steady_clock::now() < deadline) {
        session.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    session.note(session.ended ? "ended" : "stopped");
    std::fclose(session.log);
    return 0;
}
