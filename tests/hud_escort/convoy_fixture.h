#pragma once
// A client flying escort on a 1280 x 720 client area, with a mission status written field by
// field and held by the network client as if the server had sent it.
#include <cstdint>
#include <span>

#include "client/game_client.h"
#include "net/network_client.h"
#include "rules/byte_codec.h"
#include "sim/zones/zone_bounds.h"
#include "tests/support/network_client_access.h"

namespace halcyra::testing {

struct ConvoyStatus {
    float seconds = 400.0f;
    WorldPoint freighter{-9000.0f, 600.0f};
    float shields = 2400.0f, maxShields = 3000.0f;
    float hull = 3100.0f, maxHull = 4000.0f;
    float fraction = 0.82f;
    uint8_t underAttack = 0;
    uint8_t upgradeTaken = 0;
    uint8_t enemyLocks = 0;
};

inline EscortMissionStatusImage convoyStatusImage(const ConvoyStatus& s) {
    EscortMissionStatusImage image{};
    const std::span<uint8_t> bytes(image);
    const auto f32At = [&](size_t at, float v) { ByteWriter(bytes.subspan(at, 4)).f32(v); };
    bytes[16] = 1;  // running
    f32At(20, s.seconds);
    f32At(24, s.freighter.x);
    f32At(28, s.freighter.y);
    f32At(40, s.shields);
    f32At(44, s.maxShields);
    f32At(48, s.hull);
    f32At(52, s.maxHull);
    f32At(60, s.fraction);
    bytes[77] = s.underAttack;
    bytes[80] = s.upgradeTaken;
    bytes[87] = s.enemyLocks;
    return image;
}

inline void holdConvoyStatus(GameClient& client, const ConvoyStatus& s) {
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);
    net.escortMission = convoyStatusImage(s);
    net.escortMissionPresent = 1;
}

// Also puts the escort zone's bounds in place (no wrapping); `EscortZoneBounds` puts back the
// ones it found.
inline void enterEscortFlight(GameClient& client) {
    zoneBounds = kEscortZoneBounds;
    client.clientWidth = 1280;
    client.clientHeight = 720;
    client.outOfWorld = 0;
    client.frontScreen = 0;
    client.escortMode = 1;
    client.escortInstance = 1;
    client.entities[0].alive = 1;
    client.entities[0].x = -9400.0f;
    client.entities[0].y = 300.0f;
    client.mouseX = -100;
    client.mouseY = -100;
}

struct EscortZoneBounds {
    ZoneBounds saved = zoneBounds;
    ~EscortZoneBounds() { zoneBounds = saved; }
};

}  // namespace halcyra::testing
