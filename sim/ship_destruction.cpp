#include "sim/ship_destruction.h"

#include "client/game_client.h"
#include "sim/effects.h"
#include "sim/obstacle_contact.h"

namespace halcyra {

namespace {
constexpr float kRespawnDelay = 3.5f;  // a machine pilot comes back after this
constexpr Color kRaiderExplosion{1.0f, 0.12f, 0.025f, 1.0f};
constexpr Color kOwnExplosion{0.05f, 0.65f, 1.0f, 1.0f};
}  // namespace

void destroyZoneEntity(GameClient* client, ZoneEntity& e) {
    const bool own = e.entityNumber == 0;
    if (!e.alive || (own && client->docked)) return;
    const size_t firstPickup = client->localPickups.size();
    // The elite's and the raiders' loot drops arrive with combat.
    const float radius = entityCollisionRadius(client, e);
    e.alive = 0;
    e.thrust = 0;
    e.reverse = 0;
    e.boost = 0;
    e.hitTimer = own ? 0.0f : kRespawnDelay;
    spawnExplosionEffect(client, Vec2{e.x, e.y}, own ? kOwnExplosion : kRaiderExplosion, radius,
                         own ? 1.0f : 0.65f);
    client->audio.playExplosion();
    gatherWreckLoot(client, firstPickup, WorldPoint{e.x, e.y});
}

// Wreck containers arrive with salvage; until then loose pickups stay where they fell.
void gatherWreckLoot(GameClient*, size_t, WorldPoint) {}

}  // namespace halcyra
