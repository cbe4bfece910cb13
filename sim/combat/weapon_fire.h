#pragma once
// sim/combat/: combat in the world: gun shots, guided ordnance, weapon launch, target locks, the
// machine pilots, destruction, the visual effects of combat, loot and the short-lived fields. May
// include: client/, the other game folders and the shell's services, the lower libraries.
//
// Weapon launch rules: the basic gun of the machine pilots, the sweep that turns a muzzle point
// into a shot, the bonuses of fitted augments, the staggering of guns that open fire together,
// the strength of stasis fields, and the per-slot weapon state kept in step with the server's
// weapon status.
#include <cstdint>
#include <span>

#include "rules/item_stats.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;
struct ZoneEntity;

// What the fitted augment modules add to the own ship: the same sums the ship's rules take from
// its systems-upgrade modules (shields, fire speed, capacitor, boost bonus, speed and shield
// recharge as shares, and the emergency warp).
using AugmentBonuses = UpgradeBonuses;

AugmentBonuses sumAugmentBonuses(const GameClient* client);

// One firing attempt of a machine pilot's gun; sets the ship's weapon cooldown when it fires.
void fireShipWeapon(GameClient* client, ZoneEntity& ship);

// The own ship's fire command of this frame, where the client flies the fight itself (offline,
// and in the wreckage field behind an unknown portal). Offline the big hulls (classes 9-19) and
// ships carrying mining lasers fire their fitted weapons from their mounts, and so does every
// ship in the wreckage field; a ship with no fitted weapon, and any other ship offline, fires
// its basic gun instead. Online outside the field the server fires the own ship's weapons.
void stepWeaponFire(GameClient* client);

// Sweeps from the shooter to the muzzle and, when a free point is found, appends a basic bolt
// there with the (possibly reflected) velocity. False when the shooter stands in rock or the
// shot list is full.
bool addShotIfPathClear(GameClient* client, const ZoneEntity& shooter, WorldPoint muzzle,
                        WorldPoint velocity, float damage);

// The two latches the module timers and the mounted guns share.
struct GunLatches {
    uint8_t& gunsFiring;
    uint8_t& firedThisFrame;
};

// Spreads the start of guns that open fire together evenly over the shortest cycle, once per
// opening: only when the guns-firing latch was clear and no slot with a cycle is still running.
void staggerModuleCycleOffsets(GunLatches latches, std::span<float> cooldowns,
                               std::span<float> overshoots, std::span<const float> intervals);

// The share of speed a stasis field takes away per second: 0.8 at level 35, 0.95 at 100.
float stasisSlowFraction(int level);
// The share of a full capacitor a stasis field drains per second: 0.02 at 35, 0.1 at 100.
float stasisDrainFraction(int level);

// The weapon launch rules, run every frame: the server's per-slot weapon status applied with its
// stop messages, retry timers, and the faction-attack confirmation kept valid.
void applyWeaponStatus(GameClient* client, float dt);

// Drops a faction-attack confirmation that no longer holds, and the attack orders waiting for
// the pilot's answer once they cannot be sent any more.
void updateFactionAttackConfirmation(GameClient* client);

}  // namespace halcyra
