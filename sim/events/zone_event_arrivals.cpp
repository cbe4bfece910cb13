/*
 * Turns zone messages held by the network client into changes to the own ship, notices and
 * short-lived effects. Relocations, entity events, burst awards and hit sums are taken out of the
 * client, so each is handled once; the portal is read in place. Fields are loaded from fixed byte
 * offsets in the records. Relocations, the portal and entity events carry a zone instance and are
 * ignored when it is not the current one, which keeps leftovers of a previous zone from acting
 * here.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "client/game_client.h"
#include "rules/byte_codec.h"
#include "rules/hull_shapes.h"
#include "rules/number_format.h"
#include "shell/world_reset.h"
#include "sim/collision/obstacle_contact.h"
#include "sim/combat/effects.h"
#include "sim/events/zone_events.h"
#include "sim/flight/own_ship_reconciliation.h"
#include "sim/missions/escort_mission.h"
#include "sim/missions/sparring_results.h"
#include "sim/modules/mining.h"
#include "sim/modules/module_activation.h"
#include "sim/notices.h"
#include "sim/zones/world_hazards.h"
#include "sim/zones/zone_bounds.h"
#include "sim/zones/zone_labels.h"

namespace halcyra {

namespace {

// Zone portal record.
constexpr size_t kPortalInstanceAt = 12;
constexpr size_t kPortalFlagAt = 20;
constexpr size_t kPortalXAt = 21;
constexpr size_t kPortalYAt = 25;

// Own-ship relocation record.
constexpr size_t kRelocationInstanceAt = 16;
constexpr size_t kRelocationXAt = 28;
constexpr size_t kRelocationYAt = 32;
constexpr size_t kRelocationHeadingAt = 36;
constexpr size_t kRelocationKindAt = 40;
constexpr size_t kRelocationNameAt = 41;
constexpr size_t kRelocationNameBytes = 20;
constexpr uint8_t kRelocationDestroyed = 3;
constexpr uint8_t kRelocationRevived = 4;
constexpr uint8_t kRelocationQuiet = 5;  // moves the ship, nothing else
constexpr int32_t kDestroyedScreenTab = 4;
constexpr float kRevivalTransitionSeconds = 1.2f;
constexpr float kArrivalTransitionSeconds = 2.2f;
constexpr float kBlackHoleBannerSeconds = 2.2f;

// Entity event record.
constexpr size_t kEntityKindAt = 12;
constexpr size_t kEntityIdAt = 13;
constexpr size_t kEntityInstanceAt = 17;
constexpr size_t kEntityZoneAt = 25;
constexpr size_t kEntityXAt = 29;
constexpr size_t kEntityYAt = 33;

constexpr size_t kBurstAmountAt = 24;
constexpr size_t kAwardPopupLimit = 8;

// Another ship's mining beam.
constexpr size_t kShipTypeAt = 46;
constexpr size_t kAsteroidRadiusAt = 12;
constexpr float kBeamAsteroidReach = 16.0f;
constexpr float kBeamMuzzleShare = 0.8f;
constexpr float kMiningBeamSeconds = 0.65f;
constexpr uint8_t kMiningBeamStyle = 1;
constexpr float kBlackHolePullSeconds = 0.52f;
constexpr int32_t kBlackHolePullPhase = 5;
constexpr float kConvoyBeamSeconds = 0.38f;

void addBlastRing(GameClient* client, float x, float y, float life) {
    appendEffect(client->blastRings,
                 BlastRing{x, y, life, life, 106.0f, BlastRingPlain, 0.0f, 1.0f, 0.0f},
                 kBlastRingLimit);
}

Vec2 ownPoint(const GameClient* client) {
    return {client->entities[0].x, client->entities[0].y};
}

// The name field needs no terminator: reading stops at the first zero byte or after 20 bytes, so a
// name that fills the field is still read within bounds.
std::string relocationPilotName(std::span<const uint8_t, sizeof(OwnShipRelocationMessage)> m) {
    const char* text = reinterpret_cast<const char*>(m.data() + kRelocationNameAt);
    return std::string(text, strnlen(text, kRelocationNameBytes));
}

// Moves the own ship to the server's point and then branches on the kind: destroyed and revived
// finish early with their own state and notice, while the other kinds go on to the arrival
// effects.
void applyRelocation(GameClient* client, const OwnShipRelocationMessage& record) {
    const std::span<const uint8_t, sizeof(OwnShipRelocationMessage)> m(record);
    if (loadU32<kRelocationInstanceAt>(m) != client->zoneInstanceId) return;
    const uint8_t kind = loadU8<kRelocationKindAt>(m);
    ZoneEntity& own = client->entities[0];
    // An offset left from easing the old position would otherwise be carried over to the new one.
    clearCorrectionOffset(client);
    own.x = loadF32<kRelocationXAt>(m);
    own.y = loadF32<kRelocationYAt>(m);
    own.vx = 0;
    own.vy = 0;
    // A quiet move stops the ship at the new point but keeps its heading, and it posts no arrival
    // notice further down.
    if (kind != kRelocationQuiet) {
        haltOwnShip(client);
        own.angle = loadF32<kRelocationHeadingAt>(m);
        flagObjectsUnderOwnHull(client);
    }
    if (kind == kRelocationRevived) {
        resetWorldTuning(client, true);
        // The maxima are read after the reset, so the pools are filled to the values in force from
        // then on.
        own.shields = client->shipMaxima.maxShields;
        own.hull = client->shipMaxima.maxHull;
        own.capacitor = client->shipMaxima.maxCapacitor;
        own.alive = 1;
        postNotice(client, "REVIVED AT CONVOY CHECKPOINT  STARTER SHIP RESTORED", 3.0f);
    } else if (kind == kRelocationDestroyed) {
        own.hull = 0;
        own.shields = 0;
        own.alive = 0;
        // A lost ship counts as docked, with the screen tab set to 4, although its hull is gone.
        client->docked = 1;
        client->screenTab = kDestroyedScreenTab;
        postNotice(client, "ACTIVE SHIP LOST  PLUNDER REMAINS FOR 180 SECONDS", 4.0f);
    }
    if (kind == kRelocationDestroyed || kind == kRelocationRevived) {
        own.weaponCooldown = 0;
        own.contactCooldown = 0;
        // The server has answered the recovery; the next loss may ask for one again.
        client->recoveryRequested = 0;
        client->zoneTransitionEffectTimer = kRevivalTransitionSeconds;
        return;
    }
    client->zoneTransitionEffectTimer = kArrivalTransitionSeconds;
    const std::string name = relocationPilotName(m);
    // The banner needs the name of another pilot: an empty name or the own pilot's name shows
    // none.
    if (!name.empty() && name != client->network.pilotName()) {
        client->blackHoleBannerText = "YOU ARE PULLED INTO " + name + "'S BLACK HOLE";
        client->blackHoleBannerTimer = kBlackHoleBannerSeconds;
    }
    const int32_t phase = client->zoneTransitionState;
    // A relocation that lands during a zone transition marks the jump arrival instead of posting
    // the zone notice. Phase 4 also moves on to the black hole pull, which sets phase 5.
    if (phase != 0) {
        client->jumpArrivalEffect = 1;
        if (phase == 4) startBlackHolePull(client);
    } else if (kind != kRelocationQuiet) {
        const ZoneStanding standing{client->currentZoneKind, client->riftDepth, 0,
                                    client->zoneIntensity};
        postNotice(client,
                   client->escortInstance ? std::string("CONVOY SECTOR  ESCORT THE FREIGHTER")
                                          : zoneArrivalText(standing),
                   3.0f);
    }
}

// The shield flash of another pilot hit, while its snapshot record shows it alive with shields.
void flashPilotShield(GameClient* client, uint32_t pilotId) {
    for (const ZonePilot& p : client->network.zonePilots()) {
        const std::span<const uint8_t, kZonePilotSize> r(p);
        if (loadU32<kZonePilotIdOffset>(r) != pilotId) continue;
        // Bit 0 of the flags must be set and the shields above zero; either way the search ends at
        // this pilot's record.
        if ((loadU8<kZonePilotFlagsOffset>(r) & 1u) && loadF32<kZonePilotShieldsOffset>(r) > 0) {
            float& flash = client->hitFlashTimers[pilotId];
            // Taking the larger value restarts a fading flash but never cuts short one that has
            // longer to run.
            flash = std::max(kShieldFlashSeconds, flash);
        }
        return;
    }
}

// A convoy loss is traced back to the route point nearest to it.
void addConvoyRouteBeam(GameClient* client, WorldPoint at) {
    const std::span<const WorldPoint> route = escortRoutePoints(client);
    const WorldPoint* nearest = nullptr;
    float best = 0;
    for (const WorldPoint& p : route) {
        // The wrapped difference measures the short way across the zone's edge, so a route point
        // just beyond it still counts as near.
        const WorldPoint d = wrappedDelta(p, at);
        const float squared = d.x * d.x + d.y * d.y;
        // The null test accepts the first point whatever best holds. Squares are enough for
        // ranking: offsets of (30, 40) and (60, 0) give 2500 and 3600, so the first wins. On a tie
        // the earlier point stays.
        if (nearest == nullptr || squared < best) {
            nearest = &p;
            best = squared;
        }
    }
    // Without route points there is nothing to trace from, and the loss shows only its explosion.
    if (nearest == nullptr) return;
    client->beams.push_back(BeamEffect{nearest->x, nearest->y, at.x, at.y, kConvoyBeamSeconds,
                                       kConvoyBeamSeconds, 0, 0});
}

// Both the instance and the zone must match before anything is shown. Which fields count depends
// on the kind: 9 and 10 use only the id, 6 and 7 the id and the point, 11 neither, and the other
// handled kinds only the point. Unknown kinds are ignored.
void applyEntityEvent(GameClient* client, const EntityEventMessage& event) {
    const std::span<const uint8_t, sizeof(EntityEventMessage)> m(event);
    if (loadU32<kEntityInstanceAt>(m) != client->zoneInstanceId ||
        loadU32<kEntityZoneAt>(m) != currentZoneIdForEvents(client))
        return;
    const uint8_t kind = loadU8<kEntityKindAt>(m);
    const uint32_t id = loadU32<kEntityIdAt>(m);
    const Vec2 at{loadF32<kEntityXAt>(m), loadF32<kEntityYAt>(m)};
    switch (kind) {
        case 15:
            addBlastRing(client, at.x, at.y, 0.38f);
            spawnSparks(client, at, {1.0f, 0.52f, 0.12f, 1.0f}, 12, 90.0f, 1.0f);
            break;
        case 6:
            showShipMiningBeam(client, id, {at.x, at.y});
            spawnImpact(client, at, {0, 0}, false);
            break;
        case 7:
            addMiningBeam(client, id, {at.x, at.y});
            break;
        case 11:
            if (client->escortInstance) client->freighterHitFlash = kShieldFlashSeconds;
            break;
        case 8:
            spawnSparks(client, at, {0.16f, 0.7f, 1.0f, 1.0f}, 28, 260.0f, 1.0f);
            break;
        case 9:
            // The own ship's shields are read from the live entity, those of other pilots from
            // their snapshot records.
            if (id == client->network.ownPilotId()) {
                ZoneEntity& own = client->entities[0];
                if (own.shields > 0)
                    own.shieldFlash = std::max(kShieldFlashSeconds, own.shieldFlash);
            } else {
                flashPilotShield(client, id);
            }
            break;
        case 10:
            // The scan does not stop at the first match, so every living, shielded entity with
            // this replicated id flashes.
            for (ZoneEntity& e : client->entities)
                if (e.alive && e.replicatedId == id && e.shields > 0)
                    e.shieldFlash = std::max(kShieldFlashSeconds, e.shieldFlash);
            break;
        case 4:
            spawnImpact(client, at, {0, 0}, false);
            break;
        case 5:
            spawnLargeBlast(client, at);
            break;
        case 2:
            addBlastRing(client, at.x, at.y, 0.72f);
            spawnSparks(client, at, {0.5f, 0.75f, 0.82f, 1.0f}, 24, 210.0f, 1.0f);
            client->audio.playExplosion();
            break;
        case 0:
            spawnExplosionEffect(client, at, {0.05f, 0.65f, 1.0f, 1.0f}, 64.0f, 1.0f);
            client->audio.playExplosion();
            break;
        case 1:
            spawnExplosionEffect(client, at, {1.0f, 0.12f, 0.025f, 1.0f}, 64.0f, 0.65f);
            client->audio.playExplosion();
            break;
        case 3:
            addConvoyRouteBeam(client, {at.x, at.y});
            spawnExplosionEffect(client, at, {0.08f, 0.72f, 1.0f, 1.0f}, 64.0f, 1.0f);
            client->audio.playExplosion();
            break;
        default:
            break;
    }
}

}  // namespace

// Draws the beam from near the ship's hull to the asteroid's surface rather than between the
// centres. A ship that is not among the replicated ones gets no beam, since its position and type
// are needed.
void showShipMiningBeam(GameClient* client, uint32_t shipId, WorldPoint point) {
    const ReplicatedShip* ship = findReplicatedShip(client, shipId);
    if (!ship) return;
    const std::span<const uint8_t, kReplicatedShipSize> r(*ship);
    const WorldPoint from{loadF32<4>(r), loadF32<8>(r)};
    const WorldPoint d = wrappedDelta(from, point);
    const float length = std::hypot(d.x, d.y);
    // When ship and point coincide there is no direction; the zero vector avoids a division by
    // zero.
    const WorldPoint u = length > 0 ? WorldPoint{d.x / length, d.y / length} : WorldPoint{};
    float asteroidRadius = 0;
    // The event gives only a point, so the asteroid is found by position: the first one centred
    // within 16 units supplies the radius. If none is found the radius stays 0 and the beam runs
    // to the point itself.
    for (const ZoneWreck& a : client->network.zoneAsteroids()) {
        const std::span<const uint8_t, kZoneWreckSize> w(a);
        if (std::hypot(loadF32<4>(w) - point.x, loadF32<8>(w) - point.y) <= kBeamAsteroidReach) {
            asteroidRadius = loadF32<kAsteroidRadiusAt>(w);
            break;
        }
    }
    const float muzzle = kBeamMuzzleShare * entityRadiusForType(loadU8<kShipTypeAt>(r));
    // For a ship at (0, 0) and a point at (300, 400), the length is 500 and the direction (0.6,
    // 0.8). With a hull radius of 20 the muzzle lies 16 out, at (9.6, 12.8); an asteroid radius of
    // 50 ends the beam at (270, 360).
    const BeamEffect beam{from.x + u.x * muzzle,
                          from.y + u.y * muzzle,
                          point.x - u.x * asteroidRadius,
                          point.y - u.y * asteroidRadius,
                          kMiningBeamSeconds,
                          kMiningBeamSeconds,
                          kMiningBeamStyle,
                          shipId};
    // The ship id serves as the beam number, so a repeated event replaces the running beam and
    // renews its life instead of stacking a second one.
    for (BeamEffect& b : client->beams)
        if (b.life > 0 && b.beamNumber == shipId) {
            b = beam;
            return;
        }
    client->beams.push_back(beam);
}

void startBlackHolePull(GameClient* client) {
    client->zoneTransitionState = kBlackHolePullPhase;
    client->zoneTransitionTimer = kBlackHolePullSeconds;
    client->audio.playBlackHoleStatic();
}

// Answers from the banner timer, not from the transition phase: a relocation that names another
// pilot makes this true even when startBlackHolePull was not called.
bool isBlackHolePullRunning(const GameClient* client) {
    return client->blackHoleBannerTimer > 0.0f;
}

// With no portal record, inside the alien wreckage field, or with a record of another instance,
// the last flag and point stay as they are.
void applyZonePortal(GameClient* client) {
    const ZoneFeatureImage* portal = client->network.zoneFeature();
    if (!portal || client->inAlienWreckageField) return;
    const std::span<const uint8_t, sizeof(ZoneFeatureImage)> m(*portal);
    if (loadU32<kPortalInstanceAt>(m) != client->zoneInstanceId) return;
    // In an escort instance the flag is forced to 0, though the point is still updated.
    client->unknownPortalFlag = loadU8<kPortalFlagAt>(m) && !client->escortInstance ? 1 : 0;
    client->unknownPortalPoint = {loadF32<kPortalXAt>(m), loadF32<kPortalYAt>(m)};
}

void applyOwnShipRelocations(GameClient* client) {
    // Taken every frame so a move met while travelling is not replayed on arrival.
    const std::vector<OwnShipRelocationMessage> records = client->network.takeOwnShipRelocations();
    if (isMovingBetweenZones(client)) return;
    // Records are applied in arrival order, so when several match the instance the last one
    // decides where the ship ends up.
    for (const OwnShipRelocationMessage& record : records)
        applyRelocation(client, record);
}

// An event that applySparringResult accepts goes no further, so it does not also set off the
// effects of its kind.
void applyEntityEvents(GameClient* client) {
    // Sparring results travel as entity events; the training grounds take theirs first.
    for (const EntityEventMessage& event : client->network.takeEntityEvents())
        if (!applySparringResult(client, event)) applyEntityEvent(client, event);
}

// All awards of a frame are merged into one popup, one notice and one sound.
void applyBurstAwards(GameClient* client) {
    // The amounts are 32-bit, but their sum may not be: two awards of 3,000,000,000 make
    // 6,000,000,000.
    uint64_t sum = 0;
    for (const BurstAwardMessage& award : client->network.takeBurstAwards())
        sum += loadU32<kBurstAmountAt>(std::span<const uint8_t, sizeof(BurstAwardMessage)>(award));
    if (sum == 0) return;
    const std::string amount = formatThousands(sum);
    // The oldest popup makes room, so adding one does not push a list of eight past its limit.
    if (client->awardPopups.size() >= kAwardPopupLimit)
        client->awardPopups.erase(client->awardPopups.begin());
    client->awardPopups.push_back({"+" + amount + " BURST", 0.0f, 1});
    postNotice(client, "BURST AWARD  +" + amount, 2.6f);
    spawnSparks(client, ownPoint(client), {1.0f, 0.68f, 0.08f, 1.0f}, 18, 175.0f, 1.0f);
    client->audio.playUpgradePickup();
}

// Shows that the own ship was hit; shields and hull are not changed here. The value is taken
// before the checks, so hits on a dead ship or inside a harmonic field are dropped, not saved for
// later.
void applyHitSum(GameClient* client) {
    const float hits = client->network.takeValueAward();
    ZoneEntity& own = client->entities[0];
    // Written as a negated comparison so that a NaN is rejected along with zero and negative sums.
    if (!(hits > 0) || !own.alive || isInHarmonicField(client, {own.x, own.y})) return;
    // The timer is only ever raised: with 2.0 seconds left it stays at 2.0 in an ordinary zone and
    // becomes 3.5 in an escort instance.
    own.hitTimer = std::max(own.hitTimer, client->escortInstance ? 3.5f : 1.1f);
    spawnSparks(client, ownPoint(client), {1.0f, 0.28f, 0.08f, 1.0f}, 9, 150.0f, 1.0f);
}

}  // namespace halcyra
