#pragma once
// A client in the world on a 1280 x 720 client area at the training grounds: in a match in the
// arena, or docked at the grounds' structure, with the held layout of a surface system.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/game_client.h"
#include "sim/missions/training_arena.h"
#include "sim/zones/zone_bounds.h"
#include "tests/support/network_client_access.h"

namespace halcyra::testing {

inline constexpr uint8_t kGroundsSurfaceSystem = 2;
inline constexpr uint8_t kTrainingGroundsSite = 15;
inline constexpr uint32_t kGroundsSiteId = 31;
// A surface system wide enough to hold the grounds far from its centre, with closed edges.
inline constexpr ZoneBounds kGroundsZoneBounds{96000, 54000, 0, 0};

struct TrainingClient : ::testing::Test {
    GameClient client;
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    void SetUp() override {
        zoneBounds = kGroundsZoneBounds;
        client.outOfWorld = 0;
        client.frontScreen = 0;
        client.clientWidth = 1280;
        client.clientHeight = 720;
        client.activeShipClass = 1;
        client.entities[0].alive = 1;
        client.mouseX = -100;
        client.mouseY = -100;
    }
    void TearDown() override { zoneBounds = kOpenZoneBounds; }

    WorldPoint arenaCentre() const { return trainingGroundsLayout(&client).centre; }

    // Docked at the grounds' structure, which stands under the own ship.
    void dockAtGrounds() {
        const WorldPoint c = arenaCentre();
        client.entities[0].x = c.x;
        client.entities[0].y = c.y;
        net.zoneLayoutPresent = 1;
        net.zoneLayout.zoneClass = kGroundsSurfaceSystem;
        net.zoneLayout.sites.clear();
        net.zoneLayout.sites.push_back({kGroundsSiteId, kTrainingGroundsSite, 0, c.x, c.y, 150.0f});
        client.docked = 1;
    }
};

}  // namespace halcyra::testing
