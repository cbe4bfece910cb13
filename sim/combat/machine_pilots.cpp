#include "sim/combat/machine_pilots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "client/game_client.h"
#include "sim/collision/obstacle_contact.h"
#include "sim/combat/weapon_fire.h"
#include "sim/zones/world_random.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

namespace {

// How an ordinary raider and the elite fly and fight; speeds and accelerations are multiplied by
// the pilot's size share.
struct PilotTuning {
    float startPursuit;   // engage when the own ship comes closer
    float giveUpPursuit;  // disengage when it gets farther
    float frontProbe;     // reach of the obstacle probe ahead
    float probeKeepOut;   // clearance the probes ask for around the pilot's own hull
    float turnRate;       // rad/s before the quarter factor
    float brakeAcceleration;
    float thrustAcceleration;
    float topSpeed;
    float fireCone;  // rad either side of the nose
    float fireRange;
};

constexpr PilotTuning kOrdinaryPilot{850, 1200, 140, 27, 2.35f, 105, 82, 145, 0.14f, 1050};
constexpr PilotTuning kElitePilot{1000, 1400, 165, 36, 2.85f, 135, 118, 195, 0.18f, 1120};

constexpr size_t kFirstPilotSlot = 1;
constexpr size_t kLastPilotSlot = 18;

constexpr float kProbeRadius = 7;
// A pilot slot that carries no entity number keeps the own ship's wide berth.
constexpr float kUnnumberedProbeKeepOut = 56;
constexpr float kSideProbeShare = 0.82f;
constexpr float kSideProbeAngle = 0.68f;
constexpr float kSteerAroundSide = 0.7f;
constexpr float kSteerAroundFront = 1.35f;
constexpr float kSteerHard = 1.55f;
constexpr float kTurnShare = 0.25f;
constexpr float kAgileTurnFactor = 1.15f;  // the light hulls, shape kinds 0 and 10
constexpr float kBlockedBrakeSpeed = 18;

constexpr float kReactionDelayMin = 0.4f;
constexpr float kReactionDelayMax = 1.2f;
constexpr float kWanderReached = 105;
constexpr float kWanderDistanceBase = 360;
constexpr float kWanderDistanceSpan = 400;
constexpr float kWanderTimeBase = 5;
constexpr float kWanderTimeSpan = 5;
constexpr float kRoamThrustBeyond = 115;

constexpr float kEvadeBelow = 360;
constexpr float kEvadeTimeMin = 1.1f;
constexpr float kEvadeTimeMax = 1.7f;
constexpr float kEvadeOffset = 0.68f;

constexpr float kEliteHoldOff = 620;
constexpr float kEliteCoastWithin = 850;

constexpr float kDamping = 0.99f;
constexpr float kBlockedDamping = 0.975f;

constexpr float kRespawnHalfArea = 2600;
constexpr float kRespawnWanderMin = 320;
constexpr float kRespawnWanderMax = 680;
constexpr float kRespawnWanderTimeMin = 4;
constexpr float kRespawnWanderTimeMax = 8;
constexpr float kRespawnCapacitor = 100;

float length(WorldPoint v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float sizeShare(const ZoneEntity& e) {
    return 0.5f * std::clamp(e.scale, 0.86f, 1.22f);
}

WorldPoint pointAlong(const ZoneEntity& e, float distance, float angle) {
    return {e.x + distance * std::cos(angle), e.y + distance * std::sin(angle)};
}

void setWanderPoint(ZoneEntity& e, float distance, float angle) {
    WorldPoint wander = pointAlong(e, distance, angle);
    wrapPosition(wander);
    e.wanderX = wander.x;
    e.wanderY = wander.y;
}

void respawnWhenDue(GameClient* client, ZoneEntity& e, float dt) {
    e.thrust = 0;
    e.reverse = 0;
    e.boost = 0;
    e.engaged = 0;
    e.pursuitState = 0;
    e.reactionDelay = 0;
    e.hitTimer -= dt;
    if (e.hitTimer > 0) return;
    // Anywhere in the square, obstacles and the own ship notwithstanding; x is drawn before y.
    e.x = randomFloat(client, -kRespawnHalfArea, kRespawnHalfArea);
    e.y = randomFloat(client, -kRespawnHalfArea, kRespawnHalfArea);
    e.vx = 0;
    e.vy = 0;
    e.shields = e.maxShields;
    e.hull = e.maxHull;
    e.capacitor = kRespawnCapacitor;
    const float distance = randomFloat(client, kRespawnWanderMin, kRespawnWanderMax);
    const float angle = randomFloat(client, -kHalfTurn, kHalfTurn);
    setWanderPoint(e, distance, angle);
    e.wanderTimer = randomFloat(client, kRespawnWanderTimeMin, kRespawnWanderTimeMax);
    e.alive = 1;
}

// Updates the pursuit wish and then lets a fresh pursuit wait out its reaction delay.
void updatePursuit(GameClient* client, ZoneEntity& e, const PilotTuning& tune, float dist,
                   float dt) {
    const ZoneEntity& own = client->entities[0];
    if (own.alive && !client->docked) {
        if (dist < tune.startPursuit)
            e.engaged = 1;
        else if (dist > tune.giveUpPursuit)
            e.engaged = 0;
    } else {
        e.engaged = 0;
    }
    if (!e.engaged) {
        e.pursuitState = 0;
        e.reactionDelay = 0;
    } else if (!e.pursuitState) {
        // Held off for this frame; a pilot that leaves the start distance before the next
        // frame keeps engaged 0 and so drops the pending pursuit.
        e.pursuitState = 1;
        e.reactionDelay = randomFloat(client, kReactionDelayMin, kReactionDelayMax);
        e.engaged = 0;
    } else {
        e.reactionDelay = std::max(0.0f, e.reactionDelay - dt);
        e.engaged = e.reactionDelay <= 0 ? 1 : 0;
    }
}

// The offset from the pilot to its roaming goal, picking a new goal when it is reached or due.
WorldPoint roam(GameClient* client, ZoneEntity& e, float dt) {
    e.wanderTimer -= dt;
    WorldPoint w = wrappedDelta({e.x, e.y}, {e.wanderX, e.wanderY});
    if (length(w) < kWanderReached || e.wanderTimer <= 0) {
        const float distance =
            kWanderDistanceBase + kWanderDistanceSpan * randomFloat(client, 0, 1);
        const float angle = -kHalfTurn + kFullTurn * randomFloat(client, 0, 1);
        setWanderPoint(e, distance, angle);
        e.wanderTimer = kWanderTimeBase + kWanderTimeSpan * randomFloat(client, 0, 1);
        w = wrappedDelta({e.x, e.y}, {e.wanderX, e.wanderY});
    }
    return w;
}

struct Probes {
    bool front = false;
    bool left = false;
    bool right = false;
};

Probes probeAhead(const GameClient* client, const ZoneEntity& e, const PilotTuning& tune,
                  int32_t slot) {
    const float keepOut = e.entityNumber == 0 ? kUnnumberedProbeKeepOut : tune.probeKeepOut;
    const float radius = kProbeRadius + keepOut;
    const float side = kSideProbeShare * tune.frontProbe;
    Probes p;
    p.front = isPositionBlocked(client, pointAlong(e, tune.frontProbe, e.angle), radius, slot);
    p.left =
        isPositionBlocked(client, pointAlong(e, side, e.angle - kSideProbeAngle), radius, slot);
    p.right =
        isPositionBlocked(client, pointAlong(e, side, e.angle + kSideProbeAngle), radius, slot);
    return p;
}

float steeringOffset(const Probes& p, float headingError) {
    if (!p.front) {
        if (p.left) return kSteerAroundSide;
        if (p.right) return -kSteerAroundSide;
        return 0;
    }
    if (p.left && !p.right) return kSteerAroundFront;
    if (p.right && !p.left) return -kSteerAroundFront;
    return headingError >= 0 ? kSteerHard : -kSteerHard;
}

// The top speed, lowered inside every live field zone the pilot is in.
float speedCap(const GameClient* client, const ZoneEntity& e, float topSpeed) {
    float cap = topSpeed;
    for (const FieldZone& zone : client->fieldZones) {
        if (zone.secondsLeft <= 0) continue;
        if (length(wrappedDelta({e.x, e.y}, {zone.x, zone.y})) > zone.radius) continue;
        const float t = std::clamp((static_cast<float>(zone.level) - 35.0f) / 65.0f, 0.0f, 1.0f);
        cap = std::min(cap, (0.2f - 0.15f * t) * topSpeed);
    }
    return cap;
}

void flyPilot(GameClient* client, ZoneEntity& e, int32_t slot, float dt) {
    const ZoneEntity& own = client->entities[0];
    const PilotTuning& tune = e.elite ? kElitePilot : kOrdinaryPilot;
    const WorldPoint d = wrappedDelta({e.x, e.y}, {own.x, own.y});
    const float dist = length(d);
    updatePursuit(client, e, tune, dist, dt);
    const WorldPoint w = roam(client, e, dt);
    const WorldPoint g = e.engaged ? d : w;

    e.evadeTimer = std::max(0.0f, e.evadeTimer - dt);
    if (e.engaged && !e.elite && e.evadeTimer == 0 && dist < kEvadeBelow)
        e.evadeTimer = randomFloat(client, kEvadeTimeMin, kEvadeTimeMax);
    float desired = std::atan2(g.y, g.x);
    // Neighbouring pilots break to opposite sides.
    if (e.evadeTimer > 0) desired += (e.entityNumber & 1) ? kEvadeOffset : -kEvadeOffset;

    const Probes probes = probeAhead(client, e, tune, slot);
    const float headingError = wrapAngle(desired - e.angle);
    const float offset = steeringOffset(probes, headingError);
    const float agility = (e.shapeKind == 0 || e.shapeKind == 10) ? kAgileTurnFactor : 1.0f;
    const float maxTurn = agility * kTurnShare * tune.turnRate * dt;
    e.angle += std::clamp(offset + headingError, -maxTurn, maxTurn);

    const WorldPoint fwd{std::cos(e.angle), std::sin(e.angle)};
    const bool allBlocked = probes.front && probes.left && probes.right;
    const bool brake = (allBlocked && e.vx * fwd.x + e.vy * fwd.y > kBlockedBrakeSpeed) ||
                       (e.engaged && e.elite && dist < kEliteHoldOff);
    e.reverse = brake ? 1 : 0;
    e.boost = 0;
    const bool thrust = !brake && (e.engaged ? (!e.elite || dist > kEliteCoastWithin)
                                             : length(g) > kRoamThrustBeyond);
    e.thrust = thrust ? 1 : 0;

    const float s = sizeShare(e);
    if (brake) {
        e.vx -= fwd.x * tune.brakeAcceleration * s * dt;
        e.vy -= fwd.y * tune.brakeAcceleration * s * dt;
    } else if (thrust) {
        e.vx += fwd.x * tune.thrustAcceleration * s * dt;
        e.vy += fwd.y * tune.thrustAcceleration * s * dt;
    }
    // Per frame, not per second: even a frame of no time bleeds speed.
    const float damping = probes.front ? kBlockedDamping : kDamping;
    e.vx *= damping;
    e.vy *= damping;
    const float cap = speedCap(client, e, tune.topSpeed * s);
    const float speed = length({e.vx, e.vy});
    if (speed > cap) {
        e.vx *= cap / speed;
        e.vy *= cap / speed;
    }

    const float bearing = wrapAngle(std::atan2(d.y, d.x) - e.angle);
    if (e.engaged && own.alive && !client->docked && std::fabs(bearing) < tune.fireCone &&
        dist < tune.fireRange && e.weaponCooldown <= 0)
        fireShipWeapon(client, e);
}

}  // namespace

void stepMachinePilots(GameClient* client, float dt) {
    // The server flies every other ship online; the wreckage field has no raiders of its own.
    if (client->networkStarted) return;
    for (size_t slot = kFirstPilotSlot; slot <= kLastPilotSlot; ++slot) {
        if (client->inAlienWreckageField) return;
        ZoneEntity& e = client->entities[slot];
        if (!e.alive)
            respawnWhenDue(client, e, dt);
        else
            flyPilot(client, e, static_cast<int32_t>(slot), dt);
    }
}

}  // namespace halcyra
