#pragma once
// The short-lived visual effects of combat: sparks, debris, blast rings, explosion flashes,
// flicker sparks and beams. Gameplay spawns them through the five bursts below; the frame steps
// them once and the world pass draws them. Nothing here touches gameplay, but every random draw
// goes through the world generator like any other. Each list is kept in insertion order (the
// drawing layers them by it) and compacted in place, so a running fight reuses the same storage.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/kit/triangle_batch.h"

namespace halcyra {

struct GameClient;

// A record is alive while its life is above 0; life and maximum life are seconds.
struct Spark {
    float x, y;
    float vx, vy;
    float life, maxLife;
    Color colour;
};

struct DebrisPiece {
    float x, y;
    float vx, vy;
    float life, maxLife;
    float length, width;
    Color colour;
};

enum BlastRingStyle : uint8_t {
    BlastRingPlain = 0,
    BlastRingShock = 1,  // the flattened, tilted shock ring of a ship's explosion
};

struct BlastRing {
    float x, y;
    float life, maxLife;
    float endRadius;
    uint8_t style;
    float startRadius;
    float verticalScale;
    float angle;
};

struct ExplosionFlash {
    float x, y;
    float life, maxLife;
    float delay;  // seconds before the flash starts to fade; its life waits meanwhile
    Color colour;
    float size;
    float verticalScale;
    float angle;
};

struct FlickerSpark {
    float x, y;
    float vx, vy;
    float angle;
    float spin;  // rad/s
    float life, maxLife;
    Color colour;
};

// A line between two points, made by the zone events (a laser, a convoy strike).
struct BeamEffect {
    float x1, y1, x2, y2;
    float life, maxLife;
    uint8_t style;
    uint32_t beamNumber;
};

// Long fights must not grow the two busiest lists without bound.
inline constexpr size_t kSparkLimit = 2048;
inline constexpr size_t kDebrisLimit = 900;
// Above this many pieces an impact drops a fixed batch of the oldest instead of trimming all the
// way down to the limit.
inline constexpr size_t kDebrisTrimCeiling = 1080;
inline constexpr size_t kDebrisTrimBatch = 180;
// The other lists that explosions fill, bounded too, well above what the fullest fight fills:
// a burst of server events that each spawn an explosion must not grow them without end.
inline constexpr size_t kBlastRingLimit = 1024;
inline constexpr size_t kExplosionFlashLimit = 2048;
inline constexpr size_t kFlickerSparkLimit = 2048;

template <typename T>
void dropOldest(std::vector<T>& list, size_t count) {
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count));
}

// Appends an effect to a list bounded by `limit`. A full list drops its oldest quarter at once,
// so a long burst moves the list down only now and then.
template <typename T>
void appendEffect(std::vector<T>& list, const T& effect, size_t limit) {
    if (list.size() >= limit) dropOldest(list, list.size() - limit + limit / 4);
    list.push_back(effect);
}

// `count` sparks at `point`, thrown in random directions at up to `maxSpeed` Rz/s. A larger
// `lifeScale` makes them live longer and fly slower. The oldest sparks give way so the list never
// holds more than kSparkLimit after the burst.
void spawnSparks(GameClient* client, Vec2 point, Color colour, int count, float maxSpeed,
                 float lifeScale);

// The burst of a hit: debris thrown back against `travelVelocity` (a random direction when the
// shot was nearly still) in hull or shield colours, and a small flash.
void spawnImpact(GameClient* client, Vec2 point, Vec2 travelVelocity, bool shieldHit);

// The oldest debris an impact drops, held back over a run of impacts instead of moving the whole
// list down at each: between the impacts of the run nothing else may read or change the debris.
// Once settled, the list holds exactly what the impacts one by one would have left.
struct DebrisTrimHold {
    size_t held = 0;  // pieces at the front that are already gone
};
void spawnImpact(GameClient* client, Vec2 point, Vec2 travelVelocity, bool shieldHit,
                 DebrisTrimHold& hold);
void settleDebrisTrim(GameClient* client, DebrisTrimHold& hold);

void spawnSmallBlast(GameClient* client, Vec2 point);
// Also plays the explosion sound.
void spawnLargeBlast(GameClient* client, Vec2 point);

// The explosion of a destroyed ship: rings, a tilted shock ring sized by the ship (`size`),
// sparks partly in `colour`, and spinning flicker sparks. `timeScale` stretches every lifetime
// and slows the flicker sparks to match. The caller plays the sound.
void spawnExplosionEffect(GameClient* client, Vec2 point, Color colour, float size,
                          float timeScale);

// One frame of every effect list, in the order sparks, debris, blast rings, explosion flashes,
// beams, flicker sparks: each record moved and aged, and each list compacted once, keeping order.
// Sparks and flicker sparks lose a fixed share of their speed per frame; debris by frame time.
void stepEffects(GameClient* client, float dt);

}  // namespace halcyra
