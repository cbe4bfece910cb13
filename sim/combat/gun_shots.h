#pragma once
// Gun shots in flight: the bolts of the own ship's guns and of the machine pilots' weapons while
// the client simulates combat. Each frame a shot flies in short sub-steps, EMP rings swallow it,
// terrain bounces it, and its hit lands on a rock or a ship. The list is kept in firing order
// and compacted in place, so a running fight reuses the same storage.
#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

struct Shot {
    float x = 0;
    float y = 0;
    float vx = 0;
    float vy = 0;
    float life = 0;       // seconds left; spent at 0 or less
    int32_t shooter = 0;  // entity number of the shooter, 0 the own ship
    float damage = 0;
    int32_t damageKind = 0;  // 0 plain, 1-4 bypass shields in part (see the hit rules)
    uint32_t targetContainerId = 0;
    uint8_t targetKind = 0;
};

// The lifetime of a basic gun's bolt.
inline constexpr float kShotLife = 8.643617f;
// A fight of every machine pilot and the own ship's guns stays well below this; past it new
// shots are refused rather than letting the list grow without bound.
inline constexpr size_t kShotLimit = 1024;
// Hits are tested along at most this many sub-segments of one shot per frame.
inline constexpr size_t kShotSegmentLimit = 256;

struct ShotSegment {
    WorldPoint from;
    WorldPoint to;
};

// The sub-segments one shot flew this frame.
struct ShotPath {
    std::array<ShotSegment, kShotSegmentLimit> segments;
    size_t count = 0;
};

// Appends a shot; false (and nothing appended) when the list is full.
bool appendShot(GameClient* client, const Shot& shot);

// Whether any segment of the path passes within r of the point, or the shot now lies within r.
bool shotPassesNear(const ShotPath& path, const Shot& shot, WorldPoint point, float r);

// One frame of every shot in list order: flight, EMP rings, terrain, rocks, ships.
void stepGunShots(GameClient* client, float dt);

// Drops the shots whose life is spent, keeping the order of the rest. The frame runs it once,
// after everything that can spend a shot (mines too) has had its turn.
void removeSpentShots(GameClient* client);

}  // namespace halcyra
