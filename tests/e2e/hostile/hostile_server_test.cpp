// A client that has logged in for real and flies in the game server stand-in's zone, sent what a
// hostile server sends: random bytes, wrong lengths, values out of range, floods, and abrupt
// ends of the connection. After every burst the client must still fly: its frames run, its own
// ship moves under the cruise it was given, and its flight input reaches the server, and the
// heap it holds must not have grown past what the burst's kind may leave (the transfer budget
// for transfers held open, little for everything else). An abrupt end must leave it running and
// saying that the link was lost.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <thread>

#include "client/game_client.h"
#include "frontend/login_flow.h"
#include "frontend/server_connection.h"
#include "net/network_client_impl.h"
#include "net/receive/transfer_assembler.h"
#include "rules/byte_codec.h"
#include "shell/settings.h"
#include "sim/flight/flight_controls.h"
#include "sim/simulation.h"
#include "tests/e2e/fake_server_hostile.h"
#include "tests/support/game_server_fake.h"
#include "tests/support/network_client_access.h"
#include "tests/support/transfer_chunks.h"
#include "tests/support/transfer_payloads.h"
#include "tests/support/zone_layout_messages.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALCYRA_HEAP_FROM_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HALCYRA_HEAP_FROM_SANITIZER 1
#endif
#if defined(HALCYRA_HEAP_FROM_SANITIZER)
// GCC's sanitizer runtime has the call but ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace halcyra {
namespace {

namespace fs = std::filesystem;
using namespace halcyra::testing;
using Clock = std::chrono::steady_clock;
using T = MessageType;

constexpr char kPilot[] = "ORRIN";
constexpr float kFrame = 1.0f / 60.0f;
constexpr uint32_t kLayoutTransferId = 7;
constexpr uint32_t kBaselineTransferId = 8;
constexpr uint32_t kBaselineTick = 1100;
constexpr uint32_t kGrantTick = 1200;
// Clear of the layout's blocking cell; the ship cruises back toward it after each burst.
constexpr float kHomeX = -1500.0f;
constexpr float kHomeY = -2000.0f;
constexpr size_t kMiB = size_t{1} << 20;

// Bytes the heap holds: the allocator's own count, so freed memory counts as freed at once.
size_t heapInUse() {
#if defined(HALCYRA_HEAP_FROM_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

uint16_t typeOf(const transport::Message& m) {
    return loadU16At(m.data, 6);
}

// The stand-in's side of the login and the zone entry: greet, accept the password, name the
// pilot, answer the space crawl's mode request with the layout, the baseline after the layout's
// acknowledgement, and the grant with the ship's place after the baseline's.
ServerScript loginAndZoneEntry() {
    ServerScript s;
    s.ignore(T::FlightInput).ignore(T::PilotFlagsUpdate);
    s.send(sessionHelloMessage(4711))
        .expect(T::LoginRequest, {}, "the password login")
        .respond([](std::span<const uint8_t>) {
            LoginAnswer answer;
            answer.name = kPilot;
            answer.text = "WELCOME BACK";
            answer.balance = 1000;
            return loginResultMessage(answer);
        })
        .send(MessageBuilder(T::PilotIdentity, 12).u32(8, kFixturePilotId).bytes)
        .expect(T::ModeRequest, {}, "the space crawl's mode request")
        .respond([](std::span<const uint8_t> request) {
            MessageBuilder result(T::ModeResult, 79);
            result.u32(8, loadU32At(request, 8)).u8(12, 1).u8(13, 1).text(14, "SPACE CRAWL READY");
            return result.bytes;
        });
    const ZoneLayout layout = fixtureLayout();
    for (const auto& chunk :
         transferChunks({0, kLayoutTransferId, layout.instanceId, 1000, layout.layoutId, 0},
                        zoneLayoutMessage(layout)))
        s.send(chunk);
    s.expect(T::TransferAck, {}, "the layout's acknowledgement");
    for (const auto& chunk : transferChunks(
             {1, kBaselineTransferId, kFixtureLayoutInstance, kBaselineTick, kFixtureLayoutId, 0},
             baselinePayload(kFixtureLayoutInstance, kBaselineTick)))
        s.send(chunk);
    s.expect(T::TransferAck, {}, "the baseline's acknowledgement");
    s.send(zoneEntryGranted(kFixturePilotId, kFixtureLayoutInstance, kGrantTick, kFixtureLayoutId));
    MessageBuilder place(T::OwnShipRelocation, 61);
    place.u32(8, 1).u32(12, kFixturePilotId).u32(16, kFixtureLayoutInstance);
    place.u32(20, kGrantTick + 1).u32(24, kFixtureZoneId).f32(28, kHomeX).f32(32, kHomeY);
    s.send(place.bytes);
    return s;
}

// How far the own ship got and what reached the server while it flew.
struct Flight {
    float distance = 0;
    size_t inputs = 0;          // flight-input messages the server received
    size_t cruisingInputs = 0;  // of them, those with thrust in their control word
    bool finite = true;
};

// One logged-in client flying in the stand-in's zone, on this thread with its server.
struct FlyingClient {
    GameServerFake server;
    fs::path folder;
    std::unique_ptr<GameClient> client;
    transport::ConnectionHandle link = transport::kInvalidConnection;
    uint32_t nextSequence = 1'000'000;
    std::mt19937 random{28};

    NetworkClientAccess::State& net() { return NetworkClientAccess::state(client->network); }

    FlyingClient() {
        folder = fs::temp_directory_path() / ("halcyra-hostile-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    ~FlyingClient() {
        client.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    void frame() {
        server.pump();
        simulateFrame(client.get(), kFrame);
        decayCorrectionOffset(client.get(), kFrame);
    }

    // Frames until `done`, for at most `seconds` of wall time; true when done.
    template <typename Done>
    bool runUntil(Done done, double seconds) {
        const auto giveUp = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > giveUp) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // Starts the stand-in and the client, logs in with a password and enters the zone.
    ::testing::AssertionResult enterZone() {
        std::string error;
        if (!server.start(&error)) return ::testing::AssertionFailure() << error;
        server.setScript(loginAndZoneEntry());
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        const std::string address = "127.0.0.1:" + std::to_string(server.port);
        ::setenv("HALCYRA_SERVER", address.c_str(), 1);
        client = std::make_unique<GameClient>();
        loadSettings(client.get());
        client->network.setServerPublicKey(server.key.publicKey);
        connectToServer(client.get());
        client->pilotNameText = kPilot;
        for (const char c : std::string("hostile-pass-1"))
            client->passwordText.append(c);
        if (!runUntil([&] { return client->network.isLoginReady(); }, 10))
            return ::testing::AssertionFailure() << "no hello reached the client";
        loginWithPassword(client.get(), 0);
        const bool entered = runUntil(
            [&] {
                return server.scriptFailed() ||
                       (server.scriptDone() && client->network.isZoneActive() &&
                        !client->outOfWorld && client->entities[0].alive &&
                        std::abs(client->entities[0].x - kHomeX) < 1.0f);
            },
            10);
        if (server.scriptFailed()) return ::testing::AssertionFailure() << server.scriptFailure;
        if (!entered) return ::testing::AssertionFailure() << "the client did not enter the zone";
        link = server.newestOpenClient();
        return ::testing::AssertionSuccess();
    }

    HostileZone zone() {
        HostileZone z;
        z.ownPilot = kFixturePilotId;
        z.instance = kFixtureLayoutInstance;
        z.layoutId = kFixtureLayoutId;
        z.tick = net().newestServerTick + 1;
        z.sequence = nextSequence;
        nextSequence += 1'000'000;
        return z;
    }

    // Sends the burst reliably, lets it all arrive before the client's next frame (so the
    // client takes it in as few frames as it can, the heaviest way), and runs frames until the
    // client has taken every message off its link; false when it has not within `seconds`.
    bool deliver(HostileBurst burst, double seconds) {
        const uint64_t taken = net().messagesReceived + burst.size();
        for (const std::vector<uint8_t>& m : burst)
            if (!server.send(link, m)) return false;
        burst = {};
        const auto arrived = [&] {
            transport::RealTimeStatus status;
            return transport::getConnectionRealTimeStatus(server.sockets, link, &status) ==
                       transport::kResultOk &&
                   status.pendingReliableBytes == 0 && status.sentUnackedReliableBytes == 0;
        };
        server.waitFor(arrived, {}, std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
        return runUntil([&] { return net().messagesReceived >= taken; }, seconds);
    }

    // Cruises at full throttle for `frames` frames, back toward home when it has strayed.
    Flight fly(int frames, int leg) {
        ZoneEntity& own = client->entities[0];
        const float awayX = own.x - kHomeX, awayY = own.y - kHomeY;
        const float heading = std::hypot(awayX, awayY) > 300.0f ? std::atan2(-awayY, -awayX)
                                                                : static_cast<float>(leg) * 1.3f;
        client->autopilot.cruiseThrottle = 1.0f;
        Flight flight;
        if (setManualHeading(client.get(), heading, 0, false) == 0) return flight;
        server.received.clear();
        const float fromX = own.x, fromY = own.y;
        for (int i = 0; i < frames; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        // The last inputs are on their way.
        for (int i = 0; i < 20; ++i) {
            server.pump();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        flight.distance = std::hypot(own.x - fromX, own.y - fromY);
        flight.finite = std::isfinite(own.x) && std::isfinite(own.y);
        for (const transport::Message& m : server.received) {
            if (typeOf(m) != static_cast<uint16_t>(T::FlightInput) || m.data.size() != 28) continue;
            ++flight.inputs;
            if ((loadU32At(m.data, 20) & kThrust) != 0) ++flight.cruisingInputs;
        }
        server.received.clear();
        return flight;
    }
};

// A burst the client flies on through, and what it may leave on the heap.
struct StaysOpenCase {
    const char* kind;
    HostileBuilder build;
    size_t heapGrowthLimit;
    // False where the burst holds transfers open: whether the flight input keeps going then is
    // the business of its own test; here the frames and the own ship must go on.
    bool flightInputChecked = true;
};

// Each kind after the ones before it, in one session, as a server would send them.
const StaysOpenCase kStaysOpen[] = {
    {"random bytes", randomBytes, 2 * kMiB},
    {"random bodies at every type's length", randomBodies, 2 * kMiB},
    {"wrong lengths: fragments, bare headers, one byte short or long", wrongLengths, 2 * kMiB},
    {"wrong lengths: sixteen messages of 1 MiB", oversizedMessages, 2 * kMiB},
    {"values out of range: list counts one past their limits", countsOverLimit, 2 * kMiB},
    {"values out of range: fields past their limits", fieldsOutOfRange, 2 * kMiB},
    {"another zone, another pilot, old sequences, types never received", foreignOrStale, 2 * kMiB},
    {"transfer chunks that break the head's rules, payloads that do not check", badTransferChunks,
     2 * kMiB},
    {"flood: 5000 chat lines", chatFlood, 2 * kMiB},
    {"flood: 1500 snapshots with their ship transfers", snapshotFlood, 2 * kMiB},
    {"flood: 20000 ship updates of new ships", shipUpdateFlood, 2 * kMiB},
    // The tick book keeps each removed ship until the next ship transfer raises its floor.
    {"flood: 20000 removals of ships", shipRemovalFlood, 4 * kMiB},
    {"flood: 20000 shots", shotFlood, 2 * kMiB},
    {"flood: 1000 of the largest messages", largestMessagesFlood, 2 * kMiB},
    // Held open, a transfer keeps the bytes it claims, within the transfer budget.
    {"flood: 3000 transfers opened and never finished", openTransfers, 3000 * 2048 + 2 * kMiB,
     false},
    {"flood: 1 MiB transfers opened past the transfer budget", transfersPastBudget,
     kTransferBudgetBytes + 2 * kMiB, false},
};

TEST(HostileServer, TheClientFliesOnThroughEveryKindWithItsHeapBounded) {
    FlyingClient c;
    ASSERT_TRUE(c.enterZone());
    const Flight before = c.fly(30, 0);
    ASSERT_GT(before.distance, 1.0f) << "the own ship does not cruise before any burst";
    ASSERT_GE(before.cruisingInputs, 10u) << "no flight input reaches the server";

    int leg = 1;
    for (const StaysOpenCase& row : kStaysOpen) {
        SCOPED_TRACE(row.kind);
        const auto started = Clock::now();
        const size_t heapBefore = heapInUse();
        ASSERT_TRUE(c.deliver(row.build(c.zone(), c.random), 20))
            << "the client did not take the burst";
        const Flight after = c.fly(30, leg++);
        const size_t heapAfter = heapInUse();
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        std::printf("%-76s %5.2f s, heap %+7.2f MiB, flight inputs %zu\n", row.kind, seconds,
                    (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) / kMiB,
                    after.cruisingInputs);

        NetworkClient& net = c.client->network;
        EXPECT_TRUE(net.isOnline());
        EXPECT_TRUE(net.isZoneActive());
        EXPECT_EQ(net.ownPilotId(), kFixturePilotId);
        EXPECT_FALSE(c.client->outOfWorld);
        EXPECT_FALSE(c.client->uplinkFailureScreen);
        EXPECT_TRUE(c.client->entities[0].alive);
        EXPECT_TRUE(after.finite);
        // It cruises back whenever it strays; only a placement no valid message made takes it far.
        const ZoneEntity& own = c.client->entities[0];
        EXPECT_LT(std::hypot(own.x - kHomeX, own.y - kHomeY), 1000.0f)
            << "the own ship is at " << own.x << ", " << own.y;
        EXPECT_GT(after.distance, 1.0f) << "the own ship no longer moves under its cruise";
        if (row.flightInputChecked) {
            EXPECT_GE(after.cruisingInputs, 10u) << "the flight input no longer reaches the server";
        }
        EXPECT_LE(heapAfter, heapBefore + row.heapGrowthLimit)
            << "the heap grew by " << (heapAfter - heapBefore) << " bytes";
    }
}

// How the connection ends after the burst.
enum class End : uint8_t {
    ServerCloses,   // the server closes the link with "Server shutdown"
    ClientRefuses,  // the burst itself makes the client end the link
};

struct AbruptEndCase {
    const char* kind;
    HostileBuilder build;  // null: nothing before the end
    End end;
};

const AbruptEndCase kAbruptEnds[] = {
    {"close in the zone", nullptr, End::ServerCloses},
    {"close right after a flood of random bytes", randomBytes, End::ServerCloses},
    {"close in the middle of a transfer", halfATransfer, End::ServerCloses},
    {"a message of another protocol version", otherProtocolVersion, End::ClientRefuses},
};

TEST(HostileServer, AnAbruptEndIsReportedAndTheClientRunsOn) {
    for (const AbruptEndCase& row : kAbruptEnds) {
        SCOPED_TRACE(row.kind);
        FlyingClient c;
        ASSERT_TRUE(c.enterZone());
        c.fly(10, 0);
        const size_t heapBefore = heapInUse();
        ::testing::internal::CaptureStderr();
        if (row.build != nullptr) {
            ASSERT_TRUE(c.deliver(row.build(c.zone(), c.random), 10));
        }
        if (row.end == End::ServerCloses) c.server.closeClient(c.link, 0, "Server shutdown");
        NetworkClient& net = c.client->network;
        const bool ended = c.runUntil([&] { return !net.isOnline(); }, 5);
        // A second of frames after the loss.
        for (int i = 0; i < 60; ++i)
            c.frame();
        const std::string said = ::testing::internal::GetCapturedStderr();
        const size_t heapAfter = heapInUse();
        std::printf("%-76s heap %+8.2f MiB\n", row.kind,
                    (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) / kMiB);

        ASSERT_TRUE(ended) << "the client did not notice the end of its link";
        EXPECT_FALSE(net.isZoneActive());
        EXPECT_LE(heapAfter, heapBefore + 2 * kMiB);
        if (row.end == End::ServerCloses) {
            EXPECT_NE(said.find("Network connection ended: Server shutdown"), std::string::npos)
                << said;
            EXPECT_TRUE(c.client->uplinkFailureScreen);
            EXPECT_EQ(c.client->uplinkDetail, "The server shut down for a restart.");
        } else {
            // The client wants another version and stops there: no reconnecting on its own.
            EXPECT_TRUE(c.client->serverDemandedUpdate);
            EXPECT_TRUE(c.client->uplinkFailureScreen);
            EXPECT_EQ(c.client->uplinkDetail, "The server requires a different client version.");
            EXPECT_TRUE(c.server.waitFor([&] { return c.server.clients.size() == 1; },
                                         [&] { c.frame(); }, std::chrono::milliseconds(200)));
        }
    }
}

}  // namespace
}  // namespace halcyra
