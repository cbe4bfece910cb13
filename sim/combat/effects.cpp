/*
 * Fills and ages the client's lists of short-lived visual records. The spawners draw random
 * values, build records and append them, making room by giving up old ones; stepEffects then moves
 * each record, counts down its life and removes it once that runs out. Impact debris can postpone
 * its trimming through a hold shared by a run of impacts, and that hold has to be settled before
 * anything else shortens the debris list.
 */
#include "sim/combat/effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/game_client.h"
#include "sim/zones/world_random.h"

namespace halcyra {
namespace {

constexpr float kTwoPi = 6.2831855f;

float unit(GameClient* client) {
    return randomFloat(client, 0.0f, 1.0f);
}

Vec2 alongAngle(float angle, float length) {
    return {std::cos(angle) * length, std::sin(angle) * length};
}

void addBlastRing(GameClient* client, Vec2 p, float life, float endRadius, uint8_t style,
                  float startRadius, float verticalScale, float angle) {
    // The life goes in twice: stepEffects counts one copy down and leaves the other at its
    // starting value.
    appendEffect(
        client->blastRings,
        BlastRing{p.x, p.y, life, life, endRadius, style, startRadius, verticalScale, angle},
        kBlastRingLimit);
}

void addPlainRing(GameClient* client, Vec2 p, float life, float endRadius) {
    addBlastRing(client, p, life, endRadius, BlastRingPlain, 0.0f, 1.0f, 0.0f);
}

void addFlash(GameClient* client, Vec2 p, float life, float delay, Color colour, float size) {
    appendEffect(client->explosionFlashes,
                 ExplosionFlash{p.x, p.y, life, life, delay, colour, size, 1.0f, 0.0f},
                 kExplosionFlashLimit);
}

// Ages every record with `step` and keeps the live ones in their order, in one pass.
template <typename T, typename Step>
void stepAndCompact(std::vector<T>& list, Step step) {
    // `kept` never passes `i`, so a move only overwrites a record that has already been stepped.
    // With five records of which 1 and 3 expire, 2 moves to 1, 4 moves to 2, and the last two
    // places are erased.
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        step(list[i]);
        if (list[i].life > 0.0f) {
            if (kept != i) list[kept] = list[i];
            ++kept;
        }
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
}

DebrisPiece makeDebris(Vec2 p, float offsetRadius, float offsetAngle, float direction, float speed,
                       float life, float length, float width, Color colour) {
    // Place and heading use separate angles, so a piece need not fly straight away from the point.
    const Vec2 offset = alongAngle(offsetAngle, offsetRadius);
    const Vec2 velocity = alongAngle(direction, speed);
    return DebrisPiece{p.x + offset.x, p.y + offset.y, velocity.x, velocity.y, life,
                       life,           length,         width,      colour};
}

}  // namespace

void spawnSparks(GameClient* client, Vec2 point, Color colour, int count, float maxSpeed,
                 float lifeScale) {
    std::vector<Spark>& sparks = client->sparks;
    const int64_t held = static_cast<int64_t>(sparks.size());
    // Signed arithmetic, because the result is negative while there is room. With the list 10
    // short of the limit and a burst of 30, the excess is 20 and the 20 oldest sparks go before
    // the new ones are added.
    const int64_t excess = held + count - static_cast<int64_t>(kSparkLimit);
    if (excess > 0) dropOldest(sparks, static_cast<size_t>(std::min(excess, held)));
    for (int i = 0; i < count; ++i) {
        const float angle = kTwoPi * unit(client);
        const float life = (0.25f + 0.55f * unit(client)) * lifeScale;
        // Life is multiplied by the scale and speed divided by it, so a scale of 2 gives slower
        // sparks that last longer. The scale must not be zero. With a `maxSpeed` of 90 and a scale
        // of 1, speeds run from 40 to 90.
        const float speed = (40.0f + (maxSpeed - 40.0f) * unit(client)) / lifeScale;
        const Vec2 velocity = alongAngle(angle, speed);
        sparks.push_back(Spark{point.x, point.y, velocity.x, velocity.y, life, life, colour});
    }
    // Only a single burst larger than the whole list gets here: its own first sparks give way.
    if (sparks.size() > kSparkLimit) dropOldest(sparks, sparks.size() - kSparkLimit);
}

namespace {

// One impact's debris: large pieces and small ones.
constexpr int kLargeImpactPieces = 28;
constexpr int kSmallImpactPieces = 12;
constexpr size_t kImpactDebris = kLargeImpactPieces + kSmallImpactPieces;
// Room a held trim may use before it settles: a run of impacts then moves the list down once.
constexpr size_t kHeldDebrisCapacity = 4 * kDebrisLimit;

// How many of the oldest pieces an impact drops from a list of `size`.
size_t debrisTrim(size_t size) {
    // This runs before the new pieces go in, so the list may stand 40 over the limit between
    // impacts: at the limit nothing is dropped, 40 are added, and the next impact drops 40. Above
    // the ceiling the drop is one fixed batch, whatever the size.
    if (size <= kDebrisLimit) return 0;
    return size <= kDebrisTrimCeiling ? size - kDebrisLimit : kDebrisTrimBatch;
}

void spawnImpactDebris(GameClient* client, Vec2 point, Vec2 travelVelocity, bool shieldHit,
                       DebrisTrimHold* hold) {
    // Drawn even when the shot's own direction is used, so every impact takes the same number of
    // random values.
    const float randomAngle = kTwoPi * unit(client);
    const Vec2 v = travelVelocity;
    // A nearly still shot gives no direction to throw the debris back along.
    const Vec2 base =
        v.x * v.x + v.y * v.y > 0.01f ? normalize2({-v.x, -v.y}) : alongAngle(randomAngle, 1.0f);
    const float beta = std::atan2(base.y, base.x);

    std::vector<DebrisPiece>& debris = client->debris;
    if (hold == nullptr) {
        dropOldest(debris, debrisTrim(debris.size()));
    } else {
        // Subtracting what is already owed gives the size the list would have had if trimmed at
        // once, so the same pieces go in the end. At 80 over the limit with 40 held, 40 more are
        // owed. The hold must never exceed the list's size, or this unsigned subtraction wraps.
        hold->held += debrisTrim(debris.size() - hold->held);
        // The run takes its room once, while the fight warms up, and settles when it is full.
        if (debris.capacity() < kHeldDebrisCapacity) debris.reserve(kHeldDebrisCapacity);
        // Checked ahead of the pushes, so the owed pieces make way before the vector would have to
        // grow.
        if (debris.size() + kImpactDebris > debris.capacity()) settleDebrisTrim(client, *hold);
    }

    const Color largeBright =
        shieldHit ? Color{0.9f, 1.0f, 1.0f, 1.0f} : Color{1.0f, 0.96f, 0.48f, 1.0f};
    const Color largeBase =
        shieldHit ? Color{0.12f, 0.68f, 1.0f, 1.0f} : Color{1.0f, 0.36f, 0.035f, 1.0f};
    for (int i = 0; i < kLargeImpactPieces; ++i) {
        // One draw per statement: C++ leaves the order of argument evaluation open, so draws
        // written inside the call could land in different fields.
        const float spread = unit(client);
        const float life = 0.24f + 0.34f * unit(client);
        const float speed = 170.0f + 350.0f * unit(client);
        const float offsetRadius = 4.0f * unit(client);
        const float offsetAngle = kTwoPi * unit(client);
        const float length = 15.0f + 19.0f * unit(client);
        const float width = 1.1f + unit(client);
        // The heading lies within 1.22 radians, about 70 degrees, either side of `beta`, back
        // along the shot's path. Every fourth piece is bright, 7 of the 28.
        debris.push_back(makeDebris(point, offsetRadius, offsetAngle, beta + 2.44f * spread - 1.22f,
                                    speed, life, length, width,
                                    i % 4 == 0 ? largeBright : largeBase));
    }
    const Color smallColour =
        shieldHit ? Color{0.3f, 0.82f, 1.0f, 1.0f} : Color{1.0f, 0.7f, 0.12f, 1.0f};
    // The small pieces are slower and shorter-lived, and spread up to 1.55 radians either side,
    // nearly a half circle.
    for (int i = 0; i < kSmallImpactPieces; ++i) {
        const float spread = unit(client);
        const float life = 0.18f + 0.2f * unit(client);
        const float offsetRadius = 6.0f * unit(client);
        const float offsetAngle = kTwoPi * unit(client);
        const float speed = 65.0f + 155.0f * unit(client);
        const float length = 4.0f + 6.0f * unit(client);
        const float width = 0.7f + 0.6f * unit(client);
        debris.push_back(makeDebris(point, offsetRadius, offsetAngle, beta + 3.1f * spread - 1.55f,
                                    speed, life, length, width, smallColour));
    }
    addFlash(client, point, 0.16f, 0.0f,
             shieldHit ? Color{0.1f, 0.58f, 1.0f, 1.0f} : Color{1.0f, 0.42f, 0.08f, 1.0f}, 24.0f);
}

}  // namespace

void spawnImpact(GameClient* client, Vec2 point, Vec2 travelVelocity, bool shieldHit) {
    spawnImpactDebris(client, point, travelVelocity, shieldHit, nullptr);
}

// The list keeps its owed pieces until the hold is settled, so the caller ends its run with
// settleDebrisTrim.
void spawnImpact(GameClient* client, Vec2 point, Vec2 travelVelocity, bool shieldHit,
                 DebrisTrimHold& hold) {
    spawnImpactDebris(client, point, travelVelocity, shieldHit, &hold);
}

void settleDebrisTrim(GameClient* client, DebrisTrimHold& hold) {
    dropOldest(client->debris, std::min(hold.held, client->debris.size()));
    // Cleared so that the hold can serve another run and a second settle drops nothing.
    hold.held = 0;
}

void spawnSmallBlast(GameClient* client, Vec2 point) {
    addPlainRing(client, point, 0.38f, 106.0f);
    spawnSparks(client, point, {1.0f, 0.52f, 0.12f, 1.0f}, 12, 90.0f, 1.0f);
}

void spawnLargeBlast(GameClient* client, Vec2 point) {
    addPlainRing(client, point, 0.82f, 112.0f);
    addFlash(client, point, 0.7f, 0.0f, {0.1f, 1.0f, 0.42f, 1.0f}, 150.0f);
    // Waits 0.08 and then lives 0.58, so it ends shortly before the first flash, which lives 0.7.
    addFlash(client, point, 0.58f, 0.08f, {1.0f, 0.18f, 0.05f, 1.0f}, 120.0f);
    spawnSparks(client, point, {0.18f, 1.0f, 0.48f, 1.0f}, 42, 330.0f, 1.0f);
    spawnSparks(client, point, {1.0f, 0.22f, 0.04f, 1.0f}, 34, 290.0f, 1.0f);
    client->audio.playExplosion();
}

// Plays no sound, unlike spawnLargeBlast. `timeScale` stretches the lives and divides the speeds
// and spin, so it must be above zero.
void spawnExplosionEffect(GameClient* client, Vec2 point, Color colour, float size,
                          float timeScale) {
    const float a = timeScale;
    addPlainRing(client, point, 1.55f * a, 148.0f);

    const float shockScale = 0.46f + 0.22f * unit(client);
    const float shockAngle = kTwoPi * unit(client);
    // The floors keep a small explosion visible: a size of 40 gives radii from 28 to 150, a size
    // of 100 from 68 to 300.
    addBlastRing(client, point, 2.1f * a, std::max(150.0f, 3.0f * size), BlastRingShock,
                 std::max(28.0f, 0.68f * size), shockScale, shockAngle);

    for (int i = 0; i < 8; ++i) {
        const float offsetRadius = 8.0f + 44.0f * unit(client);
        const float offsetAngle = kTwoPi * unit(client);
        const float life = (0.55f + 0.63f * unit(client)) * a;
        const float endRadius = 70.0f + 55.0f * unit(client);
        const Vec2 offset = alongAngle(offsetAngle, offsetRadius);
        addPlainRing(client, {point.x + offset.x, point.y + offset.y}, life, endRadius);
    }

    spawnSparks(client, point, {1.0f, 0.16f, 0.015f, 1.0f}, 82, 610.0f, a);
    spawnSparks(client, point, {1.0f, 0.78f, 0.12f, 1.0f}, 58, 470.0f, a);
    spawnSparks(client, point, {0.2f, 0.72f, 1.0f, 1.0f}, 42, 540.0f, a);
    // The caller's colour tints only this last burst; the other three are fixed.
    spawnSparks(client, point, colour, 36, 420.0f, a);

    for (int i = 0; i < 26; ++i) {
        const float theta = kTwoPi * unit(client);
        const float life = (1.1f + 1.7f * unit(client)) * a;
        const float offsetRadius = 4.0f + 21.0f * unit(client);
        const float speed = (110.0f + 280.0f * unit(client)) / a;
        const float spin = (14.0f * unit(client) - 7.0f) / a;
        // Offset and velocity share `theta`, so each piece starts off centre and flies straight
        // outward.
        const Vec2 offset = alongAngle(theta, offsetRadius);
        const Vec2 velocity = alongAngle(theta, speed);
        const Color flickerColour =
            i % 3 == 0 ? Color{1.0f, 0.28f, 0.025f, 1.0f} : Color{0.35f, 0.42f, 0.48f, 1.0f};
        appendEffect(client->flickerSparks,
                     FlickerSpark{point.x + offset.x, point.y + offset.y, velocity.x, velocity.y,
                                  theta, spin, life, life, flickerColour},
                     kFlickerSparkLimit);
    }
}

void stepEffects(GameClient* client, float dt) {
    stepAndCompact(client->sparks, [dt](Spark& s) {
        s.x += s.vx * dt;
        s.y += s.vy * dt;
        s.vx *= 0.97f;
        s.vy *= 0.97f;
        s.life -= dt;
    });
    // Scaled by the step so that the slowdown does not depend on its length: a `dt` of 1/60 gives
    // 0.92, and two steps of 1/120 multiply to the same.
    const float debrisDamping = std::pow(0.92f, 60.0f * dt);
    stepAndCompact(client->debris, [dt, debrisDamping](DebrisPiece& d) {
        d.x += d.vx * dt;
        d.y += d.vy * dt;
        d.vx *= debrisDamping;
        d.vy *= debrisDamping;
        d.life -= dt;
    });
    stepAndCompact(client->blastRings, [dt](BlastRing& r) { r.life -= dt; });
    stepAndCompact(client->explosionFlashes, [dt](ExplosionFlash& f) {
        // The delay runs out before life starts to fall, and its overshoot is not carried over:
        // with a delay of 0.08 and steps of 0.05, the third step is the first to shorten life.
        if (f.delay > 0.0f)
            f.delay -= dt;
        else
            f.life -= dt;
    });
    stepAndCompact(client->beams, [dt](BeamEffect& b) { b.life -= dt; });
    stepAndCompact(client->flickerSparks, [dt](FlickerSpark& f) {
        f.x += f.vx * dt;
        f.y += f.vy * dt;
        f.vx *= 0.985f;
        f.vy *= 0.985f;
        f.angle += f.spin * dt;
        f.life -= dt;
    });
}

}  // namespace halcyra
