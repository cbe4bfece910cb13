#pragma once
// Projectiles and homing missiles.

#include <cstdint>

namespace halcyra {

struct GameClient;

// One magnetic mine: it seeks a ship, locks on, sticks and blows after its trigger time.
struct HomingMissile {
    float x = 0;
    float y = 0;
    float vx = 0;
    float vy = 0;
    float offsetX = 0;  // from the target once stuck
    float offsetY = 0;
    float life = 0;  // seconds left; spent at 0 or below
    float triggerTimer = 0;
    float hitPoints = 0;
    float damage = 0;
    int32_t target = -1;  // zone entity slot
    uint8_t state = 0;    // 0 seeking, 1 locked, 2 stuck
    uint8_t level = 35;
};

void updateMissiles(GameClient* client, float dt);
void updateProjectiles(GameClient* client, float dt);

}  // namespace halcyra
