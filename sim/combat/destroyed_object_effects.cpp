/*
 * Turns the destroyed-object events taken from the network into blasts. Each record's position is
 * read from its bytes, and one ring, one flash, two spark bursts and the explosion sound are
 * started there through the shared effect lists.
 */
#include "sim/combat/destroyed_object_effects.h"

#include <span>

#include "client/game_client.h"
#include "sim/combat/effects.h"

namespace halcyra {

namespace {

// Byte offsets into a removal record of two floats side by side: x begins at byte 16 and y right
// after it at byte 20.
constexpr size_t kRemovalXOffset = 16;
constexpr size_t kRemovalYOffset = 20;

void spawnBlast(GameClient* client, Vec2 at) {
    appendEffect(client->blastRings,
                 BlastRing{at.x, at.y, 0.52f, 0.52f, 72.0f, 0, 0.0f, 1.0f, 0.0f}, kBlastRingLimit);
    appendEffect(client->explosionFlashes,
                 ExplosionFlash{at.x, at.y, 0.46f, 0.46f, 0.0f, Color{1.0f, 0.45f, 0.06f, 1.0f},
                                94.0f, 1.0f, 0.0f},
                 kExplosionFlashLimit);
    spawnSparks(client, at, Color{1.0f, 0.42f, 0.055f, 1.0f}, 30, 270.0f, 1.0f);
    spawnSparks(client, at, Color{0.18f, 0.72f, 1.0f, 1.0f}, 12, 190.0f, 1.0f);
    client->audio.playExplosion();
}

}  // namespace

void spawnDestroyedObjectEffects(GameClient* client) {
    for (const EntityRemoval& removal : client->network.takeDestroyedObjects()) {
        // Tested inside the loop, so a skipped event is dropped for good rather than shown later.
        if (!client->networkStarted || client->inAlienWreckageField) continue;
        const std::span<const uint8_t, kEntityRemovalSize> r(removal);
        spawnBlast(client, Vec2{loadF32<kRemovalXOffset>(r), loadF32<kRemovalYOffset>(r)});
    }
}

}  // namespace halcyra
