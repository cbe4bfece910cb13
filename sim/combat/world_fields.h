#pragma once
// Short-lived areas of the zone that the frame ages: pulse waves, EMP rings and the field zones
// that slow and drain the ships inside them.
#include <cstddef>
#include <cstdint>

#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

struct PulseWave {
    float x = 0;
    float y = 0;
    float age = 0;
};

// An EMP discharge; while it expands it stops the shots it reaches.
struct EmpPulseRing {
    float x = 0;
    float y = 0;
    float age = 0;
    float radius = 0;
};

struct FieldZone {
    float x = 0;
    float y = 0;
    float radius = 0;
    float secondsLeft = 0;
    float totalSeconds = 0;
    uint8_t level = 35;  // 35-100
};

inline constexpr float kPulseWaveLifetime = 2.0f;
inline constexpr float kEmpPulseRingLifetime = 0.5f;
// The oldest pulse wave gives way to a new one beyond this many.
inline constexpr size_t kPulseWaveLimit = 32;

void agePulseWaves(GameClient* client, float dt);
void ageEmpPulseRings(GameClient* client, float dt);
// Slows and drains every live ship but the own one inside a field, then drops spent fields.
void stepFieldZones(GameClient* client, float dt);

}  // namespace halcyra
