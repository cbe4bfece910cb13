/*
 * Moves, recharges, damps and collides the ships held in client->entities, where slot 0 is the own
 * ship. stepAllShips takes live ships through timers, recharge, sub-stepped travel against
 * obstacles and damping, but an online or classed own ship stops after its cooldowns.
 * resolveShipContacts tests pairs with their contactShape outlines, separates them and applies
 * damage. Both passes share hitTimer, which contacts raise and which holds back shield recharge,
 * and contactCooldown, which spaces out the damage. destroyWreckedShips has to run after the
 * contacts to catch hull lost to them in the same frame.
 */
#include "sim/flight/ship_movement.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "rules/hull_shapes.h"
#include "rules/ship_classes.h"
#include "sim/collision/collision_shape.h"
#include "sim/collision/entity_shape.h"
#include "sim/collision/obstacle_contact.h"
#include "sim/combat/effects.h"
#include "sim/combat/ship_destruction.h"
#include "sim/combat/weapon_fire.h"
#include "sim/flight/flight_model.h"
#include "sim/flight/ship_contact.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

constexpr float kOtherCapacitorRecharge = 15.0f;
constexpr float kOtherCapacitorLimit = 100.0f;
constexpr float kOtherShieldRecharge = 5.0f;
constexpr float kOwnCapacitorRecharge = 15.0f;
constexpr float kEscortShieldRecharge = 4.0f;
constexpr float kOwnShieldRecharge = 5.0f;
constexpr float kShieldRechargePerRepairLevel = 1.2f;
constexpr float kHullRepairPerLevel = 2.5f;
constexpr float kSubStepsPerRz = 0.125f;  // one collision test per 8 Rz of travel
constexpr float kBounce = -0.35f;
constexpr float kDampingPerFrameAt60 = 0.996f;
constexpr int kCapacitorBoosterKind = 14;
constexpr int kContactDamperKind = 5;

constexpr float kContactShieldShare = 0.02f;
constexpr float kContactHullShare = 0.04f;
constexpr float kContactHitTimer = 1.1f;
constexpr float kEscortContactHitTimer = 3.5f;
constexpr float kContactCooldown = 0.75f;
constexpr float kShieldHitFlash = 0.42f;
constexpr float kContactSparkDistance = 26.0f;
constexpr Color kContactSparkColour{0.35f, 0.8f, 1.0f, 1.0f};
constexpr int kContactSparks = 7;
constexpr float kContactSparkSpeed = 115.0f;

// Identity is the address of slot 0, so callers must pass references into client->entities; a copy
// of the own ship would be treated as another ship.
bool isOwnShip(const GameClient* client, const ZoneEntity& e) {
    return &e == &client->entities[0];
}

// Shields up: a bubble; shields down: the hull itself.
CollisionShape movingShape(const GameClient* client, const ZoneEntity& e) {
    if (isOwnShip(client, e))
        return ownShipCollisionShape(client->activeShipClass, e.angle, e.shields);
    // Other ships meet obstacles with their hull outline even while their shields hold; only
    // contactShape gives them a bubble.
    return entityHullPolygon(entityShapeDescriptor(e));
}

// The quality bonus of the first fitted capacitor booster; quality 0 counts as none.
float ownCapacitorRechargeFactor(const GameClient* client) {
    for (const ModuleSlot& slot : client->moduleSlots) {
        if (!slot.present || slot.kind != kCapacitorBoosterKind) continue;
        // A quality 50 booster gives 1.15 + 0.25 = 1.4, so 21 capacitor a second instead of 15.
        // The loop ends at the first booster, so a second one adds nothing.
        return slot.quality > 0 ? 1.15f + 0.005f * static_cast<float>(slot.quality) : 1.0f;
    }
    return 1.0f;
}

void rechargeShip(GameClient* client, ZoneEntity& e, float dt) {
    const bool own = isOwnShip(client, e);
    if (!own) {
        e.capacitor = std::min(kOtherCapacitorLimit, e.capacitor + kOtherCapacitorRecharge * dt);
        if (e.hitTimer <= 0)
            e.shields = std::min(e.maxShields, e.shields + kOtherShieldRecharge * dt);
        return;
    }
    const ShipMaxima& maxima = client->shipMaxima;
    if (!(client->phaseCloakLevel > 0))
        e.capacitor =
            std::min(maxima.maxCapacitor,
                     e.capacitor + kOwnCapacitorRecharge * ownCapacitorRechargeFactor(client) * dt);
    if (e.hitTimer <= 0) {
        // Escort mode uses a flat 4 and ignores the repair level; otherwise level 3 gives 5 + 3.6
        // = 8.6 a second before augments.
        const float base = client->escortMode ? kEscortShieldRecharge
                                              : kOwnShieldRecharge + kShieldRechargePerRepairLevel *
                                                                         client->shieldRepairLevel;
        const float rate = base * (1.0f + sumAugmentBonuses(client).shieldRecharge);
        e.shields = std::min(maxima.maxShields, e.shields + rate * dt);
    }
    if (client->hullRepairLevel > 0)
        e.hull =
            std::min(maxima.maxHull, e.hull + client->hullRepairLevel * kHullRepairPerLevel * dt);
}

// At most one collision test per 8 Rz, bounded as the flight model bounds its sub-steps so that
// a wild velocity cannot stall the frame.
int movementSubSteps(float speed, float dt) {
    const float wanted = std::ceil(speed * dt * kSubStepsPerRz);
    // Negated so that a ship at rest and a NaN speed both give one step, which keeps the division
    // in moveShip valid. At 900 Rz a second and dt 1/60 the ship travels 15 Rz and gets 2 steps.
    if (!(wanted >= 1.0f)) return 1;
    return static_cast<int>(std::min(wanted, static_cast<float>(kMostFlightSubSteps)));
}

void moveShip(GameClient* client, ZoneEntity& e, float dt) {
    const CollisionShape shape = movingShape(client, e);
    const int n = movementSubSteps(std::hypot(e.vx, e.vy), dt);
    const float h = dt / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        WorldPoint p{e.x + e.vx * h, e.y + e.vy * h};
        wrapPosition(p);
        // The next point is tested before it is taken, so a hit leaves the ship at its last free
        // point, turns it back at 35% of its speed and drops the rest of the frame's travel.
        if (collisionShapeHitsObstacle(client, p, shape, e.entityNumber)) {
            e.vx *= kBounce;
            e.vy *= kBounce;
            break;
        }
        e.x = p.x;
        e.y = p.y;
    }
}

// Cooldowns and the power-up run before the early returns, so they also count down for an own ship
// that is docked, online or classed. In the online and classed cases its hitTimer is not counted
// down here.
void stepShip(GameClient* client, ZoneEntity& e, float dt) {
    e.weaponCooldown -= dt;
    e.contactCooldown -= dt;
    e.powerUpTime -= dt;
    if (e.powerUpTime <= 0) e.powerUpKind = 0;
    const bool own = isOwnShip(client, e);
    // A classed own ship is moved by the flight model, and online by nothing else.
    if (own && (client->networkStarted || isRealHullClass(client->activeShipClass))) return;
    e.hitTimer -= dt;
    if (own && client->docked) return;
    rechargeShip(client, e, dt);
    moveShip(client, e, dt);
    // Raising to dt * 60 makes the loss independent of the frame rate: 0.996 for a 1/60 s frame,
    // about 0.79 over a full second.
    const float damping = std::pow(kDampingPerFrameAt60, dt * 60.0f);
    e.vx *= damping;
    e.vy *= damping;
    if (e.hull <= 0) destroyZoneEntity(client, e);
}

bool isStructure(const ZoneEntity& e) {
    return e.shapeKind == 6 || (e.shapeKind >= 13 && e.shapeKind <= 20);
}

float contactDamage(const GameClient* client, const ZoneEntity& e) {
    const bool own = isOwnShip(client, e);
    const float maxShields = own ? client->shipMaxima.maxShields : std::max(1.0f, e.maxShields);
    const float maxHull = own ? client->shipMaxima.maxHull : std::max(1.0f, e.maxHull);
    float dmg = e.shields > 0 ? kContactShieldShare * maxShields : kContactHullShare * maxHull;
    if (own && !client->docked) {
        const int level = fittedModuleLevel(client, kContactDamperKind);
        if (level > 0) dmg *= 1.0f - (static_cast<float>(level) / 300.0f + 0.1f);
    }
    return dmg;
}

void takeContactDamage(GameClient* client, ZoneEntity& e) {
    const float dmg = contactDamage(client, e);
    if (e.shields > 0) {
        // What the shields cannot hold is lost, not passed to the hull.
        const float absorbed = std::min(dmg, e.shields);
        e.shields -= absorbed;
        if (absorbed > 0) e.shieldFlash = kShieldHitFlash;
    } else {
        e.hull -= dmg;
    }
    const float hold =
        isOwnShip(client, e) && client->escortMode ? kEscortContactHitTimer : kContactHitTimer;
    // Taking the larger value keeps a longer hold that is already running, so a new contact does
    // not shorten the wait for shield recharge.
    e.hitTimer = std::max(e.hitTimer, hold);
}

void resolvePair(GameClient* client, ZoneEntity& k, ZoneEntity& l) {
    const WorldPoint d = wrappedDelta(WorldPoint{k.x, k.y}, WorldPoint{l.x, l.y});
    const CollisionShape shapeK = contactShape(client, k);
    const CollisionShape shapeL = contactShape(client, l);
    const ContactResult touch = collideShapes(shapeK, shapeL, d);
    if (!touch.contact) return;
    const ContactBody a{k.x, k.y, k.vx, k.vy, shapeK.radius, 1.0f};
    // l is placed relative to k through the wrapped delta, so a pair on either side of the zone
    // edge is separated as neighbours. Equal weights give each half: a depth of 10 moves each by
    // 5.25, and closing at 100 gives an impulse of 172, 86 each.
    const ContactBody b{k.x + d.x, k.y + d.y, l.vx, l.vy, shapeL.radius, 1.0f};
    ShipContactResult moved;
    resolveShipContact(moved, a, b, touch.normal.x, touch.normal.y, touch.depth);
    if (moved.contact) {
        // k's position is overwritten next, while l's new one is still built from the old.
        const WorldPoint kOld{k.x, k.y};
        k.x = moved.a.x;
        k.y = moved.a.y;
        k.vx = moved.a.vx;
        k.vy = moved.a.vy;
        l.x = kOld.x + d.x + (moved.b.x - b.x);
        l.y = kOld.y + d.y + (moved.b.y - b.y);
        l.vx = moved.b.vx;
        l.vy = moved.b.vy;
        wrapPositionXY(k.x, k.y);
        wrapPositionXY(l.x, l.y);
    }
    // Raiders bumping each other are harmless; only the own ship's contacts hurt.
    const bool involvesOwn = isOwnShip(client, k) || isOwnShip(client, l);
    // Both cooldowns must have run out, so after one bump the own ship takes no contact damage
    // from other ships for 0.75 s either, though it is still pushed apart.
    if (!involvesOwn || k.contactCooldown > 0 || l.contactCooldown > 0) return;
    takeContactDamage(client, k);
    takeContactDamage(client, l);
    k.contactCooldown = kContactCooldown;
    l.contactCooldown = kContactCooldown;
    const float len = std::hypot(d.x, d.y);
    const float ux = len > 0 ? d.x / len : 0.0f;
    const float uy = len > 0 ? d.y / len : 0.0f;
    spawnSparks(client, Vec2{k.x + kContactSparkDistance * ux, k.y + kContactSparkDistance * uy},
                kContactSparkColour, kContactSparks, kContactSparkSpeed, 1.0f);
}

}  // namespace

CollisionShape contactShape(const GameClient* client, const ZoneEntity& e) {
    if (isOwnShip(client, e)) return movingShape(client, e);
    if (e.shields > 0 && !isStructure(e) && !e.shapeFlagB)
        return makeCircleShape(entityHullRadius(entityShapeDescriptor(e)));
    if (isRealHullClass(e.hullClass))
        return classCollisionShape(e.hullClass, e.angle,
                                   entityHullRadius(entityShapeDescriptor(e)));
    return entityHullPolygon(entityShapeDescriptor(e));
}

void stepAllShips(GameClient* client, float dt) {
    for (ZoneEntity& e : client->entities) {
        if (!e.alive) continue;
        if (client->networkStarted && e.entityNumber != 0) continue;
        stepShip(client, e, dt);
    }
}

// Starting l at k + 1 visits each pair once. Moves are applied in place, so later pairs see
// positions already pushed by earlier ones.
void resolveShipContacts(GameClient* client) {
    auto& ships = client->entities;
    for (size_t k = 0; k < ships.size(); ++k) {
        if (!ships[k].alive) continue;
        if (k == 0 && client->docked) continue;
        for (size_t l = k + 1; l < ships.size(); ++l) {
            if (!ships[l].alive) continue;
            resolvePair(client, ships[k], ships[l]);
        }
    }
}

void destroyWreckedShips(GameClient* client) {
    for (ZoneEntity& e : client->entities)
        if (e.alive && e.hull <= 0) destroyZoneEntity(client, e);
}

}  // namespace halcyra
