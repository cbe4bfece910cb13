#pragma once
// Guided ordnance of a locally simulated zone: the own ship's guided missiles (projectiles),
// which fly straight and then seek the nearest ship or rock, and the magnetic mines (homing
// missiles), which drift, lock on, stick and blow up. Both lists keep launch order and are
// compacted in place.
#include <cstddef>
#include <cstdint>

namespace halcyra {

struct GameClient;

struct Projectile {
    float x = 0;
    float y = 0;
    float vx = 0;
    float vy = 0;
    float heading = 0;
    float life = 0;  // seconds left; spent at 0 or less
    float damage = 0;
    float straightDistance = 0;  // Rz to fly straight before seeking
    float turnRate = 0;          // rad/s while seeking
    float speed = 0;             // Rz/s; 0 flies at kDefaultProjectileSpeed
};

enum MineState : uint8_t {
    MineSeeking = 0,
    MineLocked = 1,
    MineStuck = 2,
};

struct HomingMissile {
    float x = 0;
    float y = 0;
    float vx = 0;
    float vy = 0;
    float offsetX = 0;  // from the target while stuck
    float offsetY = 0;
    float life = 0;  // seconds left; spent at 0 or less
    float triggerTimer = 0;
    float hitPoints = 0;
    float damage = 0;
    int32_t target = -1;  // zone entity slot, -1 none
    uint8_t state = MineSeeking;
    uint8_t level = 35;  // quality of the laying module, 35-100
};

inline constexpr float kDefaultProjectileSpeed = 379.59998f;
inline constexpr float kProjectileStraightDistance = 300.0f;
inline constexpr float kMineLife = 45.0f;
inline constexpr float kMineHitPoints = 20.0f;
// Bounds of the two lists: every launcher of a full rack or every mine of a long fight stays
// below them; past them a launch is refused instead of growing the list.
inline constexpr size_t kProjectileLimit = 256;
inline constexpr size_t kHomingMissileLimit = 128;

// Append to the lists; false (and nothing appended) when the list is full.
bool appendProjectile(GameClient* client, const Projectile& projectile);
bool appendHomingMissile(GameClient* client, const HomingMissile& mine);

void updateProjectiles(GameClient* client, float dt);
// Online outside the wreckage field the server flies the mines: the list is emptied.
void updateMissiles(GameClient* client, float dt);

}  // namespace halcyra
