#pragma once
// A headless client flying in the world at the origin of an open zone, offline until a test
// links it to the game server fake; then it is online in an active zone, as a completed zone
// entry leaves it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "sim/zones/zone_bounds.h"
#include "tests/support/server_link.h"

namespace halcyra::testing {

inline constexpr uint32_t kCommandZoneInstance = 4242;
inline constexpr uint8_t kSurfaceSystem = 2;

inline uint32_t u32At(const std::vector<uint8_t>& m, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, m.data() + at, 4);
    return v;
}
inline uint16_t u16At(const std::vector<uint8_t>& m, size_t at) {
    return static_cast<uint16_t>(m[at] | (m[at + 1] << 8));
}
inline float f32At(const std::vector<uint8_t>& m, size_t at) {
    float v = 0;
    std::memcpy(&v, m.data() + at, 4);
    return v;
}
template <size_t N>
uint32_t u32At(const std::array<uint8_t, N>& m, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, m.data() + at, 4);
    return v;
}
template <size_t N>
uint16_t u16At(const std::array<uint8_t, N>& m, size_t at) {
    return static_cast<uint16_t>(m[at] | (m[at + 1] << 8));
}
template <size_t N>
void putU32(std::array<uint8_t, N>& m, size_t at, uint32_t v) {
    std::memcpy(m.data() + at, &v, 4);
}
template <size_t N>
void putF32(std::array<uint8_t, N>& m, size_t at, float v) {
    std::memcpy(m.data() + at, &v, 4);
}

// A row of a salvage container's loot.
inline LocalPickup lootEntry(int32_t id, int32_t kind, int32_t amount) {
    LocalPickup p;
    p.id = id;
    p.kind = kind;
    p.amount = amount;
    p.active = 1;
    return p;
}

// An item row of a salvage container's loot, every item byte set.
inline LocalPickup itemEntry(int32_t id, uint8_t itemKind, uint8_t quality) {
    LocalPickup p = lootEntry(id, 9, 1);
    p.itemKind = itemKind;
    p.itemQuality = quality;
    p.itemSize = 2;
    p.itemReactorLoad = 0x1234;
    p.itemParams = {1, 2, 3, 4, 5, 6, 7, 8};
    p.itemFlags = 0x40;
    return p;
}

struct CommandClient : ::testing::Test {
    GameClient client;
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    void SetUp() override {
        zoneBounds = kOpenZoneBounds;
        client.outOfWorld = 0;
        client.activeShipClass = 1;
        ZoneEntity& own = client.entities[0];
        own.alive = 1;
        own.x = 0;
        own.y = 0;
        client.nexusDockPoint = {5000.0f, 5000.0f};  // out of reach unless a test moves it
    }
    void TearDown() override { zoneBounds = kOpenZoneBounds; }

    // Online in an active zone over a real connection to the fake; false with the reason.
    bool goOnline(ServerLink& link) {
        std::string error;
        if (!link.attach(client.network, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        client.networkStarted = 1;
        net.zoneActive = 1;
        net.zoneInstanceId = kCommandZoneInstance;
        client.zoneInstanceId = kCommandZoneInstance;
        net.zoneLayout.instanceId = kCommandZoneInstance;  // the layout the client applied
        return true;
    }

    // A site of the held layout of a surface system.
    void placeSite(uint32_t id, uint8_t kind, float x, float y, float radius) {
        net.zoneLayoutPresent = 1;
        net.zoneLayout.zoneClass = kSurfaceSystem;
        net.zoneLayout.sites.push_back({id, kind, 0, x, y, radius});
    }

    // Docked at the Nexus, which stands under the own ship.
    void dockAtNexus() {
        client.nexusDockPoint = {0.0f, 0.0f};
        client.docked = 1;
    }
};

}  // namespace halcyra::testing
