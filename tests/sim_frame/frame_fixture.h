#pragma once
// A headless client in the open wrapping zone with no rocks, every slot empty but the own ship,
// flying offline in the world.

#include "client/game_client.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra::testing {

struct FrameWorld {
    FrameWorld() {
        zoneBounds = kOpenZoneBounds;
        client.activeShipClass = 1;
        client.outOfWorld = 0;
        // Empty slots stay empty: a dead machine pilot comes back once its timer runs out.
        for (ZoneEntity& e : client.entities) {
            e.alive = 0;
            e.hitTimer = 1e9f;
        }
        ZoneEntity& own = client.entities[0];
        own.alive = 1;
        own.hitTimer = 0;
        own.shields = 100;
        own.hull = 100;
        own.capacitor = 125;
    }
    // A machine pilot of no hull class (its outline comes from its shape bytes).
    ZoneEntity& raider(size_t slot, float x, float y) {
        ZoneEntity& e = client.entities[slot];
        e = ZoneEntity{};
        e.entityNumber = static_cast<int32_t>(slot);
        e.x = x;
        e.y = y;
        e.shapeKind = 0;
        e.shapeVariant = 0;
        return e;
    }
    GameClient client;
};

}  // namespace halcyra::testing
