#pragma once
// Weapon launch rules: the per-frame weapon status, the augment bonuses the fitted modules add,
// and the strength of stasis fields.
#include <cstdint>

namespace halcyra {

struct GameClient;

// What the fitted augment modules add to the own ship.
struct AugmentBonuses {
    float shieldRecharge = 0;  // a share: 0.1 recharges shields 10% faster
};

// The weapon launch rules, run every frame.
void applyWeaponStatus(GameClient* client, float dt);

AugmentBonuses sumAugmentBonuses(const GameClient* client);

// The share of speed a stasis field takes away per second: 0.8 at level 35, 0.95 at 100.
float stasisSlowFraction(int level);
// The share of a full capacitor a stasis field drains per second: 0.02 at 35, 0.1 at 100.
float stasisDrainFraction(int level);

// Machine pilots: one firing attempt of a machine pilot's gun (filled in with weapon fire).
struct ZoneEntity;
void fireShipWeapon(GameClient* client, ZoneEntity& ship);

}  // namespace halcyra
