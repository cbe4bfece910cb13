/*
 * Fires the own ship's fitted weapons for one frame. The entry function counts the weapons, builds
 * a ship record and its module bonuses once, staggers the gun cycles, then walks the slots in
 * order and lets each weapon whose cooldown has run out fire through fireOnce. That helper works
 * out muzzle, direction and lifetime and appends a shot or a projectile. The caller charges the
 * capacitor and restarts the cooldown only on success, so a refused shot costs nothing. Cooldowns
 * and lag are kept in the client by slot and carry over between frames.
 */
#include "station/weapon_mounts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/game_client.h"
#include "rules/fitting_rules.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "rules/ship_performance.h"
#include "sim/collision/obstacle_sweeps.h"
#include "sim/combat/gun_shots.h"
#include "sim/combat/projectiles.h"
#include "sim/combat/weapon_fire.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

constexpr float kMountSpacing = 13.0f;         // Rz between neighbouring muzzles across the bow
constexpr float kDefaultMuzzleReach = 38.0f;   // ahead of the ship's centre
constexpr float kLargeHullMuzzleShare = 0.8f;  // of the hull's draw size, for the big hulls
constexpr float kGunSpreadStep = 0.05235988f;  // 3 degrees between gun pairs
constexpr float kMinimumLifetime = 0.2f;
constexpr float kMuzzleFlashSeconds = 0.05f;

// Classes 9 to 19, both included, place the muzzle by draw size; the other classes use the fixed
// reach.
bool isLargeHull(int hullClass) {
    return hullClass >= 9 && hullClass <= 19;
}

bool isMountedKind(int kind) {
    return isGunWeaponKind(kind) || isMissileWeaponKind(kind);
}

// Guns alternate to either side of the axis: 0, +3, -3, +6, -6 degrees, ...
float gunSpread(int gunIndex) {
    if (gunIndex == 0) return 0.0f;
    // Integer division puts guns 1 and 2 in pair 1 and guns 3 and 4 in pair 2; odd indices turn
    // positive, so gun 3 gets +6 degrees.
    const float pairs = static_cast<float>((gunIndex + 1) / 2);
    return pairs * (gunIndex % 2 == 1 ? 1.0f : -1.0f) * kGunSpreadStep;
}

struct Mount {
    int hullClass;
    int mountIndex;
    int gunIndex;  // -1 for a missile launcher
    int weaponCount;
};

// One shot or launch from the mount; false when the capacitor or the muzzle refuses it.
bool fireOnce(GameClient* client, ZoneEntity& own, const Mount& mount, const WeaponStats& w) {
    if (w.capacitorPerShot > own.capacitor) return false;
    const float forward = isLargeHull(mount.hullClass)
                              ? kLargeHullMuzzleShare * shipClass(mount.hullClass).drawSize
                              : kDefaultMuzzleReach;
    // Centres the row on the ship's axis: three weapons sit at -13, 0 and 13, two at -6.5 and 6.5.
    const float lateral =
        (static_cast<float>(mount.mountIndex) - static_cast<float>(mount.weaponCount - 1) * 0.5f) *
        kMountSpacing;
    const float a = own.angle;
    const WorldPoint muzzle{own.x + forward * std::cos(a) - lateral * std::sin(a),
                            own.y + forward * std::sin(a) + lateral * std::cos(a)};
    // Range 600 at velocity 300 lives 2 seconds. The divisor is at least 1, so a zero velocity
    // cannot divide by zero.
    const float lifetime = std::max(w.range / std::max(w.velocity, 1.0f), kMinimumLifetime);
    WorldPoint velocity;
    if (mount.gunIndex >= 0) {
        // Guns add the ship's own velocity to the shot; launchers start at their own speed along
        // the heading.
        const float direction = a + gunSpread(mount.gunIndex);
        velocity = {w.velocity * std::cos(direction) + own.vx,
                    w.velocity * std::sin(direction) + own.vy};
    } else {
        velocity = {w.velocity * std::cos(a), w.velocity * std::sin(a)};
    }
    // The stretch from the ship's centre to the muzzle is swept, and the shot starts with the
    // position and velocity that come back.
    const SweepResult sweep =
        sweepPointAgainstObstacles(client, WorldPoint{own.x, own.y}, muzzle, velocity);
    if (!sweep.valid) return false;
    const WorldPoint at = sweep.position;
    const WorldPoint v = sweep.velocity;
    if (mount.gunIndex >= 0) {
        return appendShot(client, Shot{at.x, at.y, v.x, v.y, lifetime, own.entityNumber, w.damage,
                                       client->ownWeaponDamageKind, 0, 0});
    }
    return appendProjectile(
        client, Projectile{at.x, at.y, v.x, v.y, a, lifetime, w.damage, kProjectileStraightDistance,
                           w.guidance, w.velocity});
}

}  // namespace

bool fireFittedWeaponsLocally(GameClient* client, ZoneEntity* own) {
    const int hullClass = client->activeShipClass;
    const size_t slots = std::min<size_t>(shipClass(hullClass).slotCount, kModuleSlotCount);
    int weaponCount = 0;
    for (size_t i = 0; i < slots; ++i) {
        const ModuleSlot& slot = client->moduleSlots[i];
        if (slot.present && isWeaponKind(slot.kind)) ++weaponCount;
    }
    if (weaponCount == 0) return false;

    ShipRecord record;
    buildActiveShipRecord(client, record);
    const ShipModuleBonuses bonuses = computeModuleBonuses(record);

    // Slots without an accepted gun keep a cycle of 0, launchers included.
    std::array<float, kModuleSlotCount> cycles{};
    for (size_t i = 0; i < slots; ++i) {
        const ModuleSlot& slot = client->moduleSlots[i];
        if (!slot.present || !isGunWeaponKind(slot.kind) ||
            !slotAcceptsItemKind(hullClass, static_cast<int>(i), slot.kind))
            continue;
        cycles[i] = weaponStats(record, record.fittedSlots[i], bonuses).interval;
    }
    staggerModuleCycleOffsets(GunLatches{client->gunsFiring, client->firedThisFrame},
                              client->slotCooldowns, client->slotOvershoot, cycles);

    int mountIndex = 0;
    int gunIndex = 0;
    bool fired = false;
    for (size_t i = 0; i < slots; ++i) {
        const ModuleSlot& slot = client->moduleSlots[i];
        if (!slot.present || !isMountedKind(slot.kind) ||
            !slotAcceptsItemKind(hullClass, static_cast<int>(i), slot.kind))
            continue;
        const bool gun = isGunWeaponKind(slot.kind);
        // Both indices advance even when the weapon is still cooling down, so the other weapons
        // keep their muzzle and spread from frame to frame.
        const Mount mount{hullClass, mountIndex++, gun ? gunIndex++ : -1, weaponCount};
        float& cooldown = client->slotCooldowns[i];
        float& lag = client->slotOvershoot[i];
        if (!(cooldown <= 0)) continue;
        while (cooldown <= 0) {
            const WeaponStats w = weaponStats(record, record.fittedSlots[i], bonuses);
            // A refusal ends this weapon's turn and leaves its cooldown and lag unchanged, so the
            // shot stays due.
            if (!fireOnce(client, *own, mount, w)) break;
            fired = true;
            own->capacitor -= w.capacitorPerShot;
            // Lag shortens the next wait and is used up by it. With interval 0.1 and lag 0.25 the
            // loop fires three times: lag falls to 0.15, 0.05 and 0, and the cooldown ends at
            // 0.05.
            cooldown = std::max(w.interval - lag, 0.0f);
            lag = std::max(lag - w.interval, 0.0f);
            float& shown = client->kindCooldownMaxima[slot.kind];
            shown = std::max(shown, cooldown);
            // A weapon without a positive interval would fire without end in one frame.
            if (!(w.interval > 0)) break;
        }
    }
    if (fired) {
        client->phaseCloakLevel = 0;
        client->phaseCloakDrainTimer = 0;
        own->weaponCooldown = 0;
        client->muzzleFlashTimer = kMuzzleFlashSeconds;
        client->audio.playLaser();
    }
    return true;
}

}  // namespace halcyra
