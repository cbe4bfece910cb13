/*
 * Works on two maps keyed by pilot id: the shields last seen and the seconds a flash has left.
 * Watching the snapshots starts or restarts flashes; ageing removes them at zero.
 */
#include "sim/combat/pilot_hit_flashes.h"

#include <algorithm>
#include <span>

#include "client/game_client.h"
#include "net/messages/zone_snapshot.h"
#include "sim/events/network_step.h"

namespace halcyra {

namespace {

constexpr float kHitFlashSeconds = 0.42f;
// Shield regeneration and rounding move the value a little; only a real drop is a hit.
constexpr float kShieldDropTolerance = 0.01f;

}  // namespace

void ageHitFlashes(GameClient* client, float dt) {
    // Erasing already yields the next iterator, so the loop header must not advance it.
    for (auto it = client->hitFlashTimers.begin(); it != client->hitFlashTimers.end();) {
        it->second = std::max(0.0f, it->second - dt);
        it = it->second <= 0.0f ? client->hitFlashTimers.erase(it) : std::next(it);
    }
}

void watchPilotShields(GameClient* client) {
    const uint32_t zoneNumber = client->inAlienWreckageField
                                    ? kAlienWreckageZoneNumber
                                    : static_cast<uint32_t>(client->currentZoneKind);
    for (const ZonePilot& pilot : client->network.zonePilots()) {
        const std::span<const uint8_t, kZonePilotSize> p(pilot);
        if (loadU32<kZonePilotZoneNumberOffset>(p) != zoneNumber ||
            !(loadU8<kZonePilotFlagsOffset>(p) & 1))
            continue;
        const uint32_t id = loadU32<kZonePilotIdOffset>(p);
        const float shields = loadF32<kZonePilotShieldsOffset>(p);
        const auto [memory, added] = client->pilotShieldMemory.try_emplace(id, shields);
        // A pilot seen for the first time only sets the baseline and cannot flash.
        if (!added) {
            const float old = memory->second;
            // From 50, a reading of 49.995 is ignored and 49 flashes. Shields rising from exactly
            // zero flash too.
            if ((old > 0.0f && shields < old - kShieldDropTolerance) ||
                (old == 0.0f && shields > 0.0f))
                client->hitFlashTimers[id] = kHitFlashSeconds;
            // Stored even after an ignored change, so a comparison spans just two consecutive
            // sightings.
            memory->second = shields;
        }
    }
}

}  // namespace halcyra
