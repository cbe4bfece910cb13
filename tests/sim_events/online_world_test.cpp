// Online the world shows what the server sent: its machine ships in the zone's slots, moving
// as the server's updates say, and nothing of the client's own local universe.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "client/game_client.h"
#include "net/network_client_impl.h"
#include "rules/byte_codec.h"
#include "sim/simulation.h"
#include "sim/zones/zone_bounds.h"
#include "tests/e2e/fake_server_snapshots.h"
#include "tests/support/network_client_access.h"
#include "tests/support/zone_fixtures.h"
#include "tests/support/zone_layout_messages.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerUpdate = 3;  // 20 updates a second
static_assert(std::abs(kFramesPerUpdate * kFrame - kZoneUpdateSeconds) < 1e-6f);
constexpr float kNexusX = -500.0f;
constexpr float kNexusY = -2000.0f;

struct Drawn {
    float x = 0;
    float y = 0;
};

// A client logged in and flying in the stand-in's zone, entered and active, its own ship far
// from everything; the server's messages reach it through the receive path.
struct OnlineWorld {
    GameClient client;
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);
    ZoneMotion motion =
        sessionZoneMotion(kFixtureLayoutInstance, kFixtureLayoutId, kNexusX, kNexusY);

    OnlineWorld() {
        zoneBounds = kOpenZoneBounds;
        client.networkStarted = 1;
        client.frontEndState = 3;
        client.outOfWorld = 0;
        client.activeShipClass = 1;
        ZoneEntity& own = client.entities[0];
        own.x = -1500.0f;
        own.y = 1500.0f;
        net.networkingStarted = 1;
        net.connectionState = ConnectionState::NetOnline;
        net.ownPilotId = kFixturePilotId;
        net.zoneLayout = fixtureLayout();
        net.zoneLayoutPresent = 1;
        net.layoutAcknowledged = 1;
        net.baselineApplied = 1;
        net.zoneActive = 1;
        net.zoneInstanceId = kFixtureLayoutInstance;
        net.baselineTick = 1100;
        net.newestServerTick = 1201;
        net.lastSnapshotSequence = 1201;
    }
    ~OnlineWorld() { zoneBounds = kOpenZoneBounds; }

    void update(uint32_t n) {
        for (const std::vector<uint8_t>& m : zoneUpdateMessages(motion, n))
            net.receiveMessage(m);
    }
    void frame() { simulateFrame(&client, kFrame); }

    // The living slots of the zone, by the server id they show; slots with none count under 0.
    std::multimap<uint32_t, Drawn> drawnShips() const {
        std::multimap<uint32_t, Drawn> ships;
        for (size_t slot = 1; slot < client.entities.size(); ++slot) {
            const ZoneEntity& e = client.entities[slot];
            if (e.alive) ships.insert({e.replicatedId, Drawn{e.x, e.y}});
        }
        return ships;
    }
};

float speedOf(const ReplicatedShip& ship) {
    const std::span<const uint8_t, kReplicatedShipSize> r(ship);
    return std::hypot(loadF32<12>(r), loadF32<16>(r));
}

TEST(OnlineWorld, WithoutUpdatesNothingTheServerSentMovesOrMultiplies) {
    OnlineWorld w;
    w.update(0);
    const std::vector<ReplicatedShip> sent = zoneShipsAt(w.motion, 0);
    // The ships were last seen moving: they coast on for at most 0.35 s, then settle.
    for (int i = 0; i < 60; ++i)
        w.frame();
    const auto settled = w.drawnShips();
    ASSERT_EQ(settled.size(), sent.size());
    for (const ReplicatedShip& ship : sent) {
        const std::span<const uint8_t, kReplicatedShipSize> r(ship);
        const uint32_t id = loadU32<0>(r);
        ASSERT_EQ(settled.count(id), 1u) << "ship " << id;
        const Drawn at = settled.find(id)->second;
        const float coasted = std::hypot(at.x - loadF32<4>(r), at.y - loadF32<8>(r));
        EXPECT_LE(coasted, speedOf(ship) * 0.35f + 0.5f) << "ship " << id;
    }
    const size_t pickups = w.client.localPickups.size();
    const size_t obstacles = w.client.obstacles.size();
    for (int i = 0; i < 240; ++i) {
        w.frame();
        const auto now = w.drawnShips();
        ASSERT_EQ(now.size(), settled.size()) << "frame " << i << ": no ship comes or goes";
        for (const auto& [id, at] : now) {
            ASSERT_NE(id, 0u) << "frame " << i << ": a slot shows a ship the server never sent";
            const Drawn before = settled.find(id)->second;
            EXPECT_NEAR(at.x, before.x, 0.5f) << "frame " << i << " ship " << id;
            EXPECT_NEAR(at.y, before.y, 0.5f) << "frame " << i << " ship " << id;
        }
        ASSERT_EQ(w.client.localPickups.size(), pickups) << "frame " << i;
        ASSERT_EQ(w.client.obstacles.size(), obstacles) << "frame " << i;
    }
}

TEST(OnlineWorld, ShipsMovingSteadilyInTheUpdatesMoveSteadilyOnScreen) {
    OnlineWorld w;
    std::map<uint32_t, float> speeds;
    for (const ReplicatedShip& ship : zoneShipsAt(w.motion, 0))
        speeds[loadU32<0>(std::span<const uint8_t, kReplicatedShipSize>(ship))] = speedOf(ship);
    std::multimap<uint32_t, Drawn> previous;
    std::map<uint32_t, float> travelled;
    for (uint32_t n = 0; n < 60; ++n) {
        w.update(n);
        for (int f = 0; f < kFramesPerUpdate; ++f) {
            w.frame();
            const auto now = w.drawnShips();
            ASSERT_EQ(now.size(), speeds.size()) << "update " << n;
            for (const auto& [id, at] : now) {
                ASSERT_TRUE(speeds.contains(id)) << "update " << n << ": ship " << id;
                const auto last = previous.find(id);
                if (last == previous.end()) continue;
                const float step = std::hypot(at.x - last->second.x, at.y - last->second.y);
                EXPECT_LE(step, speeds[id] * kFrame * 1.01f + 0.01f)
                    << "update " << n << " frame " << f << " ship " << id;
                travelled[id] += step;
            }
            previous = now;
        }
    }
    // Three seconds of the circling ships' flight show on screen, less the first glide in.
    for (const CircleCourse& c : w.motion.courses)
        EXPECT_GT(travelled[c.shipId], speeds[c.shipId] * 2.5f) << "ship " << c.shipId;
    EXPECT_LT(travelled[77], 0.01f) << "the parked ship stays";
}

}  // namespace
}  // namespace halcyra
