/*
 * Ages the short-lived areas of the zone and lets the field zones act on the ships inside them.
 * Each step first moves the timers of a list in the client by dt and then erases what has expired,
 * so no list shrinks while it is walked.
 */
#include "sim/combat/world_fields.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "sim/combat/weapon_fire.h"
#include "sim/zones/world_hazards.h"

namespace halcyra {

void agePulseWaves(GameClient* client, float dt) {
    auto& waves = client->pulseWaves;
    for (PulseWave& w : waves)
        w.age += dt;
    std::erase_if(waves, [](const PulseWave& w) { return w.age >= kPulseWaveLifetime; });
}

void ageEmpPulseRings(GameClient* client, float dt) {
    auto& rings = client->empPulseRings;
    for (EmpPulseRing& r : rings)
        r.age += dt;
    std::erase_if(rings, [](const EmpPulseRing& r) { return r.age >= kEmpPulseRingLifetime; });
}

void stepFieldZones(GameClient* client, float dt) {
    for (FieldZone& zone : client->fieldZones) {
        zone.secondsLeft -= dt;
        // At level 35 a ship keeps 0.2 of its speed after a second. Raised to the power dt, two
        // half-second frames of about 0.447 each slow it as much as one whole second.
        const float slow = 1.0f - stasisSlowFraction(zone.level);
        const float drain = stasisDrainFraction(zone.level);
        // A zero frame multiplies by 1 and drains nothing, as a frame that did not happen should.
        const float factor = std::pow(slow, std::max(dt, 0.0f));
        const WorldPoint centre{zone.x, zone.y};
        const float r2 = zone.radius * zone.radius;
        // Starts at 1 because slot 0 holds the own ship.
        for (size_t k = 1; k < kZoneEntitySlots; ++k) {
            ZoneEntity& e = client->entities[k];
            if (!e.alive) continue;
            const WorldPoint p{e.x, e.y};
            if (isWithinNexusRange(client, p)) continue;
            const WorldPoint d = wrappedDelta(p, centre);
            if (d.x * d.x + d.y * d.y >= r2) continue;
            e.vx *= factor;
            e.vy *= factor;
            // The drain is a share of a capacitor counted to 100: 0.02 takes 2 units per second.
            e.capacitor = std::max(0.0f, e.capacitor - drain * 100.0f * dt);
        }
    }
    std::erase_if(client->fieldZones, [](const FieldZone& z) { return z.secondsLeft <= 0; });
}

}  // namespace halcyra
