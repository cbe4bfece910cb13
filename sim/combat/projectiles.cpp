#include "sim/combat/projectiles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "client/game_client.h"
#include "sim/collision/collision_shape.h"
#include "sim/collision/obstacle_contact.h"
#include "sim/collision/obstacle_sweeps.h"
#include "sim/collision/ship_reach_grid.h"
#include "sim/combat/effects.h"
#include "sim/combat/gun_shots.h"
#include "sim/combat/ship_destruction.h"
#include "sim/flight/ship_movement.h"
#include "sim/modules/mining.h"

namespace halcyra {

namespace {

// Slots a projectile or a mine may hit: every ship but the own one.
constexpr size_t kFirstTargetSlot = 1;

constexpr float kShieldHitFlash = 0.42f;
constexpr float kProjectileHitTimer = 2.0f;
constexpr float kProjectileHitThickness = 8.0f;
constexpr float kBroadReach = 2.0f;

// The blast of a guided missile's hit.
constexpr Color kProjectileFlashColour{1.0f, 0.45f, 0.06f, 1.0f};
constexpr Color kProjectileFireSparks{1.0f, 0.42f, 0.055f, 1.0f};
constexpr Color kProjectileBlueSparks{0.18f, 0.72f, 1.0f, 1.0f};

// Mines.
constexpr float kMineSeekRange2 = 90000.0f;  // 300 Rz
constexpr float kMineSeekRange = 300.0f;
constexpr float kMineTriggerSeconds = 3.0f;
constexpr float kMineStickDistance2 = 2500.0f;
constexpr float kMineBodyRadius = 16.0f;
constexpr float kMineBounce = -0.35f;
constexpr float kMineDampingAt60 = 0.995f;
constexpr float kMineBlastReach = 90.0f;
constexpr float kEliteBlastRadius = 36.0f;
constexpr float kShipBlastRadius = 27.0f;
constexpr float kMineBlastHitTimer = 1.1f;
constexpr float kMineShotRange2 = 256.0f;
constexpr Color kMineDebrisColour{0.3f, 1.0f, 0.55f, 1.0f};

float lengthSquared(WorldPoint p) {
    return p.x * p.x + p.y * p.y;
}

// Whether a body at `centre` of bounding radius `radius` can meet the path from `start` whose
// motion is `travel` long; outlines stick out past their broad radius, hence the generous reach.
bool mayReach(WorldPoint start, float travel, WorldPoint centre, float radius) {
    const float reach = travel + radius * kBroadReach + kProjectileHitThickness + 1.0f;
    return lengthSquared(wrappedDelta(start, centre)) <= reach * reach;
}

// The target ships of this frame side by side, for the seekers' and the mines' searches:
// nothing moves a ship or brings one back while missiles and mines fly, though a hit may end one.
struct TargetShips {
    std::array<uint16_t, kZoneEntitySlots> slots;
    std::array<float, kZoneEntitySlots> x;
    std::array<float, kZoneEntitySlots> y;
    size_t count = 0;

    void take(const GameClient* client) {
        count = 0;
        for (size_t i = kFirstTargetSlot; i < client->entities.size(); ++i) {
            const ZoneEntity& e = client->entities[i];
            if (!e.alive) continue;
            slots[count] = static_cast<uint16_t>(i);
            x[count] = e.x;
            y[count] = e.y;
            ++count;
        }
    }
};

// The nearest live ship (slots 1 on) or active rock, ships first on a tie.
bool nearestSeekerTarget(const GameClient* client, const TargetShips& ships, WorldPoint from,
                         WorldPoint& target) {
    float best = 0;
    bool found = false;
    std::array<float, kZoneEntitySlots> d2;
    for (size_t k = 0; k < ships.count; ++k)
        d2[k] = lengthSquared(wrappedDelta(from, WorldPoint{ships.x[k], ships.y[k]}));
    for (size_t k = 0; k < ships.count; ++k) {
        // Only a nearer ship is looked up: one ended by an earlier hit is passed over.
        if ((!found || d2[k] < best) && client->entities[ships.slots[k]].alive) {
            best = d2[k];
            target = WorldPoint{ships.x[k], ships.y[k]};
            found = true;
        }
    }
    for (const WorldObstacle& o : client->obstacles) {
        if (!o.active) continue;
        const float d2 = lengthSquared(wrappedDelta(from, WorldPoint{o.x, o.y}));
        if (!found || d2 < best) {
            best = d2;
            target = WorldPoint{o.x, o.y};
            found = true;
        }
    }
    return found;
}

// Shields take what they can, the hull the rest.
void absorbIntoShieldsThenHull(ZoneEntity& e, float damage) {
    const float absorbed = std::min(damage, e.shields);
    if (absorbed > 0) e.shieldFlash = kShieldHitFlash;
    e.shields -= absorbed;
    e.hull -= damage - absorbed;
}

// What one frame of the projectile step reads about the ships.
struct ShipView {
    ShipReach reach{};
    ShipReachGrid grid;
    TargetShips targets;
};

bool projectileHitsShip(GameClient* client, const Projectile& p, WorldPoint from, WorldPoint motion,
                        float travel, const ShipView& ships) {
    const ShipReachGrid::Slots near = ships.grid.near(from, travel);
    for (size_t word = 0; word < near.size(); ++word) {
        for (uint64_t bits = near[word]; bits != 0; bits &= bits - 1) {
            const size_t i = word * 64 + static_cast<size_t>(std::countr_zero(bits));
            if (i >= client->entities.size()) return false;
            if (i < kFirstTargetSlot) continue;
            ZoneEntity& e = client->entities[i];
            if (!e.alive) continue;
            const WorldPoint centre{e.x, e.y};
            if (!mayReach(from, travel, centre, ships.reach[i])) continue;
            const WorldPoint a = wrappedDelta(centre, from);
            const WorldPoint b{a.x + motion.x, a.y + motion.y};
            if (!shapeTouchesSegment(contactShape(client, e), a, b, kProjectileHitThickness))
                continue;
            absorbIntoShieldsThenHull(e, p.damage);
            e.hitTimer = kProjectileHitTimer;
            if (e.hull <= 0) {
                ++client->killCount;
                destroyZoneEntity(client, e);
            }
            return true;
        }
    }
    return false;
}

bool projectileHitsObstacle(GameClient* client, const Projectile& p, WorldPoint from,
                            WorldPoint motion, float travel) {
    for (WorldObstacle& o : client->obstacles) {
        if (!o.active) continue;
        const WorldPoint centre{o.x, o.y};
        if (!mayReach(from, travel, centre, o.radius)) continue;
        const WorldPoint a = wrappedDelta(centre, from);
        const WorldPoint b{a.x + motion.x, a.y + motion.y};
        if (!shapeTouchesSegment(obstacleOutline(o), a, b, kProjectileHitThickness)) continue;
        o.hitPoints -= p.damage;
        if (o.hitPoints <= 0) destroyObstacle(client, o);
        return true;
    }
    return false;
}

void projectileBlast(GameClient* client, const Projectile& p) {
    appendEffect(client->blastRings,
                 BlastRing{p.x, p.y, 0.52f, 0.52f, 72.0f, BlastRingPlain, 0.0f, 1.0f, 0.0f},
                 kBlastRingLimit);
    appendEffect(
        client->explosionFlashes,
        ExplosionFlash{p.x, p.y, 0.46f, 0.46f, 0.0f, kProjectileFlashColour, 94.0f, 1.0f, 0.0f},
        kExplosionFlashLimit);
    spawnSparks(client, Vec2{p.x, p.y}, kProjectileFireSparks, 30, 270.0f, 1.0f);
    spawnSparks(client, Vec2{p.x, p.y}, kProjectileBlueSparks, 12, 190.0f, 1.0f);
    client->audio.playExplosion();
}

void stepProjectile(GameClient* client, Projectile& p, float dt, const ShipView& ships) {
    p.life -= dt;
    if (p.life <= 0) return;
    const float speed = p.speed > 0 ? p.speed : kDefaultProjectileSpeed;
    const WorldPoint from{p.x, p.y};
    WorldPoint target;
    if (p.straightDistance <= 0 && nearestSeekerTarget(client, ships.targets, from, target)) {
        const WorldPoint d = wrappedDelta(from, target);
        const float turn = wrapAngle(std::atan2(d.y, d.x) - p.heading);
        const float limit = dt * p.turnRate;
        p.heading += std::clamp(turn, -limit, limit);
    }
    p.vx = speed * std::cos(p.heading);
    p.vy = speed * std::sin(p.heading);
    WorldPoint to{from.x + p.vx * dt, from.y + p.vy * dt};
    wrapPosition(to);
    p.x = to.x;
    p.y = to.y;
    const WorldPoint motion{p.vx * dt, p.vy * dt};
    for (const EmpPulseRing& ring : client->empPulseRings) {
        const WorldPoint offset = wrappedDelta(WorldPoint{ring.x, ring.y}, from);
        if (sweptCircleOverlap(offset.x, offset.y, motion.x, motion.y, ring.age, dt, ring.radius)) {
            p.life = 0;
            return;
        }
    }
    p.straightDistance = std::max(p.straightDistance - std::max(speed * dt, 0.0f), 0.0f);
    const float travel = std::sqrt(lengthSquared(motion));
    if (projectileHitsShip(client, p, from, motion, travel, ships) ||
        projectileHitsObstacle(client, p, from, motion, travel)) {
        p.life = 0;
        projectileBlast(client, p);
    }
}

bool isTargetSlot(int32_t slot) {
    return slot >= static_cast<int32_t>(kFirstTargetSlot) &&
           slot < static_cast<int32_t>(kZoneEntitySlots);
}

// The nearest live ship within seeking range that the mine can see, -1 none.
int32_t findMineTarget(const GameClient* client, const TargetShips& ships, const HomingMissile& m) {
    const WorldPoint at{m.x, m.y};
    int32_t best = -1;
    float bestD2 = kMineSeekRange2;
    for (size_t k = 0; k < ships.count; ++k) {
        const WorldPoint centre{ships.x[k], ships.y[k]};
        const float d2 = lengthSquared(wrappedDelta(at, centre));
        // The line test is the expensive part: only for a nearer candidate.
        if (d2 >= bestD2) continue;
        // A ship ended by an earlier blast is passed over.
        if (!client->entities[ships.slots[k]].alive) continue;
        if (!isMissileLineClear(client, at, centre)) continue;
        best = static_cast<int32_t>(ships.slots[k]);
        bestD2 = d2;
    }
    return best;
}

void chaseTarget(GameClient* client, HomingMissile& m) {
    const ZoneEntity* target =
        isTargetSlot(m.target) ? &client->entities[static_cast<size_t>(m.target)] : nullptr;
    const WorldPoint at{m.x, m.y};
    if (target != nullptr && target->alive) {
        const WorldPoint targetAt{target->x, target->y};
        const WorldPoint d = wrappedDelta(at, targetAt);
        const float d2 = lengthSquared(d);
        if (d2 < kMineSeekRange2 && isMissileLineClear(client, at, targetAt)) {
            return;
        }
    }
    m.target = -1;
    m.state = MineSeeking;
    m.triggerTimer = 0;
    m.vx *= 0.25f;
    m.vy *= 0.25f;
}

void pullTowardTarget(GameClient* client, HomingMissile& m, float dt) {
    const ZoneEntity& target = client->entities[static_cast<size_t>(m.target)];
    const WorldPoint d = wrappedDelta(WorldPoint{m.x, m.y}, WorldPoint{target.x, target.y});
    const float length = std::sqrt(lengthSquared(d));
    const float closeness = std::clamp(length / kMineSeekRange, 0.0f, 1.0f);
    const float level = std::clamp((static_cast<float>(m.level) - 35.0f) / 65.0f, 0.0f, 1.0f);
    if (length > 0.001f) {
        const float far = 1.0f - closeness;
        const float gain = (170.0f + 130.0f * level) * (1.0f + 4.0f * far * far) * dt;
        m.vx += d.x / length * gain;
        m.vy += d.y / length * gain;
    }
    const float top = 150.0f + 130.0f * level;
    const float speed = std::sqrt(m.vx * m.vx + m.vy * m.vy);
    if (speed > top) {
        m.vx *= top / speed;
        m.vy *= top / speed;
    }
    if (length * length <= kMineStickDistance2) {
        m.state = MineStuck;
        const WorldPoint offset =
            wrappedDelta(WorldPoint{target.x, target.y}, WorldPoint{m.x, m.y});
        m.offsetX = offset.x;
        m.offsetY = offset.y;
        m.vx = 0;
        m.vy = 0;
    }
}

void moveMine(GameClient* client, HomingMissile& m, float dt) {
    if (m.state == MineStuck && isTargetSlot(m.target)) {
        const ZoneEntity& target = client->entities[static_cast<size_t>(m.target)];
        WorldPoint at{target.x + m.offsetX, target.y + m.offsetY};
        wrapPosition(at);
        m.x = at.x;
        m.y = at.y;
        m.vx = 0;
        m.vy = 0;
        return;
    }
    WorldPoint next{m.x + m.vx * dt, m.y + m.vy * dt};
    wrapPosition(next);
    if (isPositionObstructed(client, next, kMineBodyRadius)) {
        m.vx *= kMineBounce;
        m.vy *= kMineBounce;
    } else {
        m.x = next.x;
        m.y = next.y;
    }
    const float damping = std::pow(kMineDampingAt60, dt * 60.0f);
    m.vx *= damping;
    m.vy *= damping;
}

void detonateMine(GameClient* client, HomingMissile& m) {
    const WorldPoint at{m.x, m.y};
    for (size_t i = kFirstTargetSlot; i < client->entities.size(); ++i) {
        ZoneEntity& e = client->entities[i];
        if (!e.alive) continue;
        const float reach = (e.elite ? kEliteBlastRadius : kShipBlastRadius) + kMineBlastReach;
        if (lengthSquared(wrappedDelta(at, WorldPoint{e.x, e.y})) > reach * reach) continue;
        if (e.shields > 0) {
            // The blast spends itself on shields: what they cannot hold is lost.
            const float absorbed = std::min(m.damage, e.shields);
            if (absorbed > 0) e.shieldFlash = kShieldHitFlash;
            e.shields -= absorbed;
        } else {
            e.hull -= m.damage;
        }
        e.hitTimer = std::max(e.hitTimer, kMineBlastHitTimer);
        if (e.hull <= 0) destroyZoneEntity(client, e);
    }
    spawnLargeBlast(client, Vec2{m.x, m.y});
    m.life = 0;
}

// The shots that can bring a mine down, hashed by their cell once per mine step (shots do not
// move while the mines step; a shot spent meanwhile is skipped by the exact test). A mine then
// reads the shots in the cells around it, and around its copies one zone width across each
// wrapping seam, instead of every shot. Shots far out or not finite are always read, and a mine
// that is either, or a list longer than the grid holds, reads the whole list.
class MineShotGrid {
public:
    void build(const GameClient* client) {
        const ZoneBounds& b = zoneBounds;
        usable_ = client->shots.size() <= kShotLimit && std::fabs(b.halfExtentX) < kFar &&
                  std::fabs(b.halfExtentY) < kFar;
        indexed_ = client->shots.size();
        strays_ = 0;
        if (!usable_) return;
        heads_.fill(-1);
        for (size_t i = 0; i < indexed_; ++i) {
            const Shot& s = client->shots[i];
            if (s.life <= 0 || s.shooter == 0) continue;
            if (!isNear(s.x, s.y)) {
                strayShots_[strays_++] = static_cast<int32_t>(i);
                continue;
            }
            const size_t bucket = bucketOf(cellOf(s.x), cellOf(s.y));
            next_[i] = heads_[bucket];
            heads_[bucket] = static_cast<int32_t>(i);
        }
    }

    // The first shot in list order that brings the mine down, -1 none: the one the walk over
    // the whole list would take.
    int32_t firstHit(const GameClient* client, const HomingMissile& m) const {
        const std::vector<Shot>& shots = client->shots;
        if (!usable_ || !isNear(m.x, m.y)) return firstHitInRange(client, m, 0, shots.size());
        int32_t best = firstHitInRange(client, m, indexed_, shots.size());
        const auto consider = [&](int32_t i) {
            if ((best < 0 || i < best) && hits(shots[static_cast<size_t>(i)], m)) best = i;
        };
        for (size_t k = 0; k < strays_; ++k)
            consider(strayShots_[k]);
        const ZoneBounds& b = zoneBounds;
        const float shiftsX[3] = {0, 2 * b.halfExtentX, -2 * b.halfExtentX};
        const float shiftsY[3] = {0, 2 * b.halfExtentY, -2 * b.halfExtentY};
        for (int iy = 0; iy < (b.wrapY ? 3 : 1); ++iy) {
            const int32_t cy = cellOf(m.y + shiftsY[iy]);
            for (int ix = 0; ix < (b.wrapX ? 3 : 1); ++ix) {
                const int32_t cx = cellOf(m.x + shiftsX[ix]);
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx)
                        for (int32_t i = heads_[bucketOf(cx + dx, cy + dy)]; i >= 0;
                             i = next_[static_cast<size_t>(i)])
                            consider(i);
            }
        }
        return best;
    }

private:
    // Twice the reach of a shot that hits a mine, so the cells around a point hold every shot
    // within reach of it.
    static constexpr float kCell = 32.0f;
    static_assert(kCell * kCell >= 4 * kMineShotRange2);
    static constexpr size_t kBuckets = 1024;
    // Beyond this a coordinate's rounding could shift it by a cell; such shots and mines are
    // read without the grid.
    static constexpr float kFar = 1.0e6f;

    static bool isNear(float x, float y) { return std::fabs(x) < kFar && std::fabs(y) < kFar; }
    static int32_t cellOf(float v) { return static_cast<int32_t>(std::floor(v / kCell)); }
    static size_t bucketOf(int32_t cx, int32_t cy) {
        const uint32_t h =
            static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u;
        return h & (kBuckets - 1);
    }
    static bool hits(const Shot& s, const HomingMissile& m) {
        if (s.life <= 0 || s.shooter == 0) return false;
        return !(lengthSquared(wrappedDelta(WorldPoint{m.x, m.y}, WorldPoint{s.x, s.y})) >=
                 kMineShotRange2);
    }
    static int32_t firstHitInRange(const GameClient* client, const HomingMissile& m, size_t from,
                                   size_t to) {
        for (size_t i = from; i < to; ++i)
            if (hits(client->shots[i], m)) return static_cast<int32_t>(i);
        return -1;
    }

    bool usable_ = false;
    size_t indexed_ = 0;
    size_t strays_ = 0;
    std::array<int32_t, kBuckets> heads_;
    std::array<int32_t, kShotLimit> next_;
    std::array<int32_t, kShotLimit> strayShots_;
};

void shootDownMine(GameClient* client, HomingMissile& m, const MineShotGrid& grid) {
    const int32_t hit = grid.firstHit(client, m);
    if (hit < 0) return;
    Shot& s = client->shots[static_cast<size_t>(hit)];
    m.hitPoints -= s.damage;
    s.life = 0;
    spawnImpact(client, Vec2{m.x, m.y}, Vec2{s.vx, s.vy}, false);
    if (m.hitPoints <= 0) {
        spawnSparks(client, Vec2{m.x, m.y}, kMineDebrisColour, 12, 120.0f, 1.0f);
        m.life = 0;
    }
}

void stepMine(GameClient* client, HomingMissile& m, float dt, const MineShotGrid& grid,
              const TargetShips& ships) {
    m.life -= dt;
    if (m.state == MineSeeking) {
        const int32_t target = findMineTarget(client, ships, m);
        if (target >= 0) {
            m.target = target;
            m.state = MineLocked;
            m.triggerTimer = kMineTriggerSeconds;
        }
    }
    if (m.state == MineLocked) {
        chaseTarget(client, m);
        if (m.state == MineLocked) pullTowardTarget(client, m, dt);
    }
    moveMine(client, m, dt);
    if (m.state == MineLocked || m.state == MineStuck) {
        m.triggerTimer -= dt;
        if (m.triggerTimer <= 0) detonateMine(client, m);
    }
    // A mine that already went off is no longer there to be shot.
    if (m.state != MineStuck && m.life > 0) shootDownMine(client, m, grid);
}

template <typename T, size_t Limit>
bool appendBounded(std::vector<T>& list, const T& item) {
    if (list.size() >= Limit) return false;
    // The whole capacity at once, so a fight allocates once and never again.
    if (list.capacity() < Limit) list.reserve(Limit);
    list.push_back(item);
    return true;
}

}  // namespace

bool appendProjectile(GameClient* client, const Projectile& projectile) {
    return appendBounded<Projectile, kProjectileLimit>(client->projectiles, projectile);
}

bool appendHomingMissile(GameClient* client, const HomingMissile& mine) {
    return appendBounded<HomingMissile, kHomingMissileLimit>(client->homingMissiles, mine);
}

void updateProjectiles(GameClient* client, float dt) {
    if (client->projectiles.empty()) return;
    // Outline radii cost a polygon each: taken once a frame; no hit changes one.
    ShipView ships;
    for (size_t i = kFirstTargetSlot; i < client->entities.size(); ++i) {
        const ZoneEntity& e = client->entities[i];
        if (e.alive) ships.reach[i] = entityCollisionRadius(client, e);
    }
    ships.grid.build(client, ships.reach, kProjectileHitThickness);
    ships.targets.take(client);
    for (Projectile& p : client->projectiles) {
        if (p.life > 0) stepProjectile(client, p, dt, ships);
    }
    std::erase_if(client->projectiles, [](const Projectile& p) { return !(p.life > 0); });
}

void updateMissiles(GameClient* client, float dt) {
    if (client->networkStarted && !client->inAlienWreckageField) {
        client->homingMissiles.clear();
        return;
    }
    if (client->homingMissiles.empty()) return;
    MineShotGrid grid;
    grid.build(client);
    TargetShips ships;
    ships.take(client);
    for (HomingMissile& m : client->homingMissiles) {
        if (m.life > 0) stepMine(client, m, dt, grid, ships);
    }
    std::erase_if(client->homingMissiles, [](const HomingMissile& m) { return !(m.life > 0); });
}

}  // namespace halcyra
