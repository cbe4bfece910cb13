/*
 * Draws ships as rotated pictures and their engine flames as triangles. The own ship is placed at
 * the camera centre with its display heading, other entities at their own position and angle.
 * Flames take two steps: engineFlameShape lays out points in ship-local coordinates, then
 * drawEngineFlames turns, scales and places them on the screen. The distortion, flicker and flame
 * pulses are computed afresh from the client clock, the transfer timers and the jump fade on each
 * call, so these functions keep no state of their own between frames.
 */
#include "render/world/ship_drawing.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "hud/nav/flight_readouts.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/texture_catalog.h"
#include "render/world/world_markers.h"
#include "render/world/world_scene.h"
#include "rules/ship_classes.h"
#include "sim/travel/phase_jump.h"
#include "sim/travel/zone_travel.h"

namespace halcyra {
namespace {

constexpr float kLayerChargeSeconds = 5.0f;
// Shared by easeTransition and drawOwnShipTransition, so that both run over the same span; a
// separate value in either would let them drift apart.
constexpr float kTransitionSeconds = 0.78f;

constexpr uint8_t kCapitalForgeKind = 20;
constexpr uint8_t kTranslucentShipKind = 21;
constexpr uint8_t kFactionBaseKind = 19;
// Kinds below this one are looked up among a faction's ship pictures, kinds from here up to 20
// among its structures. The picture offsets in drawEntityShip count from this value.
constexpr uint8_t kFirstStructureKind = 7;

constexpr Color kMachineFlameOuter{1.0f, 0.2f, 0.03f, 1.0f};
constexpr Color kMachineFlameInner{1.0f, 0.85f, 0.25f, 1.0f};
constexpr Color kPilotFlameOuter{0.08f, 0.42f, 1.0f, 1.0f};
constexpr Color kPilotFlameInner{0.65f, 0.95f, 1.0f, 1.0f};

float clamp01(float x) {
    return std::min(std::max(x, 0.0f), 1.0f);
}

// Expects x already within 0 to 1; outside that range the cubic leaves 0 to 1, which is why
// callers clamp first. It is flat at both ends: 0.25 gives 0.16 and 0.75 gives 0.84.
float smoothstep01(float x) {
    return (3.0f - 2.0f * x) * x * x;
}

const platform::GpuTexture* slotTexture(const GameClient* client, int slot) {
    return client->textures.slots[static_cast<size_t>(slot)];
}

// A class number that is not a real hull falls back to class 1, so the size lookup gets a valid
// class whatever the caller holds.
float classSizeValue(int hullClass) {
    return shipClass(isRealHullClass(hullClass) ? hullClass : 1).drawSize;
}

// The own ship's picture: its class picture, or the modular hull of its four design values.
const platform::GpuTexture* ownShipTexture(const GameClient* client) {
    return slotTexture(client, hullPictureSlot(client->activeShipClass, client->designDigits));
}

// The entity's angle is left out on purpose: the outline must stay in local coordinates, because
// drawEngineFlames turns the finished flame points by that angle. Turning it here as well would
// rotate the flames twice.
CollisionShape entityHullOutline(const ZoneEntity& e) {
    return buildHullPolygon(e.shapeVariant, e.shapeKind, 0.0f, e.overseer != 0, e.shapeFlagB != 0,
                            e.elite != 0, e.specialistIndex);
}

void drawEntityFlames(GameClient* client, const ZoneEntity& e, bool thrust, bool reverse,
                      bool boost) {
    if (!e.alive) return;
    // The entity number shifts the pulse, so that ships side by side do not flicker in step.
    const float phase = static_cast<float>(e.entityNumber);
    // Entity 0 is the own ship. It is drawn where drawOwnShip puts the picture, with the pilot
    // colours and the measurements of its hull class, rather than from the entity's own position
    // and outline.
    if (e.entityNumber == 0) {
        const int hullClass = client->activeShipClass;
        drawEngineFlames(client, cameraCentre(client), displayHeading(client), hullClass,
                         classSizeValue(hullClass), thrust, reverse, boost, false, phase, nullptr);
        return;
    }
    const CollisionShape outline = entityHullOutline(e);
    // Hull class 0 has no effect here, since engineFlameShape looks at the outline first. The
    // outline is a local that only has to live until this call returns.
    drawEngineFlames(client, {e.x, e.y}, e.angle, 0, entityRadiusForType(e.shapeKind), thrust,
                     reverse, boost, true, phase, &outline);
}

}  // namespace

float transferChargeLevel(const GameClient* client) {
    if (client->routeCalibration < 0) return 0.0f;
    const float remaining = client->calibrationCountdown;
    if (remaining > kLayerChargeSeconds) return 0.0f;
    // With 1.25 seconds left the linear share is 0.75, which smoothstep turns into about 0.84. A
    // countdown that has run below zero is held at 1.
    return smoothstep01(clamp01((kLayerChargeSeconds - remaining) / kLayerChargeSeconds));
}

float easeTransition(int32_t state, float elapsed) {
    const float x = clamp01(elapsed / kTransitionSeconds);
    // y is the share still to go. A quarter of the way in, y is 0.75, so state 1 gives about 0.84
    // and state 6 about 0.16; the two curves mirror each other.
    const float y = 1.0f - x;
    switch (state) {
        case 1:
            return smoothstep01(y);
        case 6:
            return 1.0f - smoothstep01(y);
        case 2:
        case 5:
            return 1.0f;
        default:
            return 0.0f;
    }
}

float zoneTransferElapsed(const GameClient* client) {
    const int32_t state = client->zoneTransitionState;
    // The check keeps the state within the stage table before it is used as an index.
    if (state < 1 || state > 7) return 0.0f;
    // A timer standing above its stage's length counts as no time elapsed instead of a negative
    // time.
    return std::max(
        0.0f, kTransferStageSeconds[static_cast<size_t>(state)] - client->zoneTransitionTimer);
}

void drawOwnShip(GameClient* client) {
    const platform::GpuTexture* picture = ownShipTexture(client);
    const float h = classSizeValue(client->activeShipClass) * authoredSpriteScale(client);
    const float jump = jumpTransitionFade(client);
    // The stronger of the two effects drives the distortion, so a jump during a charging transfer
    // does not add up to more than either alone.
    const float e = std::max(transferChargeLevel(client), jump);
    // Opacity of the white picture: a full jump fade leaves 0.3 and a phase cloak multiplies by
    // 0.6, so both together leave 0.18.
    const float f = (1.0f - 0.7f * jump) * (client->phaseCloakLevel > 0.0f ? 0.6f : 1.0f);
    const float angle = displayHeading(client);
    const WorldPoint at = cameraCentre(client);
    if (e <= 0.0f) {
        drawRotatedWorldSprite(client, at, h, h, angle, picture, f, {0.0f, 0.0f}, kWhiteTint);
        return;
    }
    const float t = client->clientClock;
    // The red and blue copies are pushed apart by this much to either side, from just over 1.5 for
    // a faint effect to 29.5 at full strength. Their opacity scales with e too, so the split grows
    // in gradually.
    const float x = 28.0f * e + 1.5f;
    drawRotatedWorldSprite(client, at, h, h, angle, picture, 0.36f * e,
                           {x, 3.0f * std::sin(71.0f * t) + 1.0f}, {1.0f, 0.03f, 0.03f});
    drawRotatedWorldSprite(client, at, h, h, angle, picture, 0.31f * e,
                           {-x, 3.0f * std::cos(67.0f * t) - 1.0f}, {0.03f, 0.08f, 1.0f});
    drawRotatedWorldSprite(client, at, h, h, angle, picture, 0.22f * e,
                           {6.0f * std::sin(59.0f * t), 0.32f * x}, {0.02f, 1.0f, 0.18f});
    // The fractional part of 29t runs from 0 to 1 twenty-nine times per clock second. While it is
    // below the threshold the picture drops to 0.12; at full strength that is 21.5 % of each
    // cycle. Otherwise the brightness swings between 0.64 and 1.
    const float dropout = 29.0f * t - std::floor(29.0f * t);
    const float g =
        dropout < 0.19f * e + 0.025f ? 0.12f : 0.64f + 0.36f * (0.5f + 0.5f * std::sin(83.0f * t));
    // The white picture comes last so that it lies over the coloured copies.
    drawRotatedWorldSprite(client, at, h, h, angle, picture, g * f, {0.0f, 0.0f}, kWhiteTint);
}

void drawOwnShipTransition(GameClient* client) {
    const int32_t state = client->zoneTransitionState;
    if (state != 1 && state != 6) return;
    const float t = client->clientClock;
    const float x = clamp01(zoneTransferElapsed(client) / kTransitionSeconds);
    // f is how much of the ship is present: it rises through state 1 and falls through state 6. r
    // is the missing share and drives the distortion, so the picture is undistorted when f reaches
    // 1.
    const float f = state == 1 ? x : 1.0f - x;
    const float r = 1.0f - f;
    // Halves the opacity in every second interval of 1/48 of a clock second.
    const float flicker = (static_cast<int64_t>(std::floor(48.0f * t)) & 1) ? 0.5f : 1.0f;
    const float o = clamp01(f * flicker);
    // The ship grows from 16 % of its size while being stretched along B and squeezed along A.
    // Halfway, m is 0.58, so B is 1.45 x 0.58 = 0.84 and A is 0.74 x 0.58 = 0.43 of the normal
    // size; at f = 1 both are exactly 1.
    const float m = 0.16f + 0.84f * f;
    const float u = m * authoredSpriteScale(client) * classSizeValue(client->activeShipClass);
    const float B = (1.0f + 0.9f * r) * u;
    const float A = (1.0f - 0.52f * r) * u;
    const float F = displayHeading(client) + 0.18f * r * std::sin(72.0f * t);
    const WorldPoint at = cameraCentre(client);
    const platform::GpuTexture* picture = ownShipTexture(client);
    const float v = 26.0f * r + 2.0f;
    drawRotatedWorldSprite(client, at, 1.14f * B, 0.9f * A, F, picture, 0.34f * o,
                           {5.0f * std::sin(91.0f * t) + v, -3.0f}, {1.0f, 0.03f, 0.03f});
    drawRotatedWorldSprite(client, at, 0.9f * B, 1.1f * A, F, picture, 0.31f * o,
                           {-v - 5.0f * std::cos(77.0f * t), 3.0f}, {0.03f, 0.12f, 1.0f});
    drawRotatedWorldSprite(client, at, B, A, F, picture, 0.23f * o,
                           {0.42f * v * std::sin(67.0f * t), 0.26f * v}, {0.03f, 1.0f, 0.22f});
    drawRotatedWorldSprite(client, at, B, A, F, picture, o, {0.0f, 0.0f}, kWhiteTint);
}

void drawEntityShip(GameClient* client, const ZoneEntity& e) {
    const float k = authoredSpriteScale(client);
    const WorldPoint at{e.x, e.y};
    const uint8_t kind = e.shapeKind;
    const uint8_t v = e.shapeVariant;
    // The order of these tests decides the picture: a faction's forge first, then a real hull
    // class, then faction structures and ships, and last the general enemy pictures. The forge has
    // a fixed size and takes neither the authored scale nor the entity's angle.
    if (kind == kCapitalForgeKind && v < kFactionCount) {
        drawWorldSprite(client, at, 946.0f, 946.0f, 0.0f,
                        slotTexture(client, factionSlot(v, FactionCapitalForge)));
        return;
    }
    if (isRealHullClass(e.hullClass)) {
        const float h = k * classSizeValue(e.hullClass);
        drawRotatedWorldSprite(
            client, at, h, h, e.angle, slotTexture(client, shipClassSlot(e.hullClass)),
            kind == kTranslucentShipKind ? 0.58f : 1.0f, {0.0f, 0.0f}, kWhiteTint);
        return;
    }
    const platform::GpuTexture* picture = nullptr;
    float w = 0.0f, hh = 0.0f;
    if (v < kFactionCount && kind >= kFirstStructureKind && kind <= kCapitalForgeKind) {
        // The faction base has a slot of its own; other structures count up from the first one, so
        // kind 9 takes FactionPopulationFirst + 2.
        picture = slotTexture(
            client, kind == kFactionBaseKind
                        ? factionSlot(v, FactionBase)
                        : factionSlot(v, FactionPopulationFirst + (kind - kFirstStructureKind)));
        w = hh = selectionRingScale(kind);
    } else if (v < kFactionCount && kind < kFirstStructureKind) {
        picture = slotTexture(client, factionSlot(v, FactionShipFirst + kind));
        // Overseer outranks shapeFlagB, and both outrank the size by kind.
        if (e.overseer)
            w = 82.0f;
        else if (e.shapeFlagB)
            w = 56.0f;
        else
            w = kind == 2 ? 68.0f : kind == 1 ? 57.0f : 48.0f;
        hh = w;
    } else {
        // Catches what the tests above let through, such as a variant outside the factions. A
        // valid specialist index changes the picture but not the size, which depends on elite
        // alone.
        if (e.specialistIndex >= 0 && e.specialistIndex < kSpecialistIconCount)
            picture = slotTexture(client, specialistSlot(e.specialistIndex));
        else
            picture = slotTexture(client, singleSlot(e.elite ? PicEnemyGeneral : PicEnemyShip));
        w = e.elite ? 61.0f : 45.6f;
        hh = e.elite ? 48.0f : 33.6f;
    }
    // These pictures are never class pictures, so the general sprite adds no class sizing.
    drawRotatedWorldSprite(client, at, w * k, hh * k, e.angle, picture, 1.0f, {0.0f, 0.0f},
                           kWhiteTint);
}

void drawEntityThrust(GameClient* client, const ZoneEntity& entity) {
    // Reverse is passed as false because drawEntityReverseThrust draws that flame in its own call.
    // In a combined call engineFlameShape would let reverse win and the rear flames would vanish.
    drawEntityFlames(client, entity, entity.thrust != 0, false, entity.boost != 0);
}

void drawEntityReverseThrust(GameClient* client, const ZoneEntity& entity) {
    drawEntityFlames(client, entity, false, entity.reverse != 0, false);
}

EngineFlameShape engineFlameShape(float clock, int hullClass, float size, bool thrust, bool reverse,
                                  bool boost, float phase, const CollisionShape* hullPolygon) {
    EngineFlameShape shape;
    // The shape is returned with its triangle count still 0, which drawEngineFlames takes as its
    // sign to stop; the points mean nothing then.
    if (!thrust && !reverse) return shape;
    float front, rear, height;
    if (hullPolygon != nullptr) {
        front = hullPolygon->maxX;
        rear = hullPolygon->minX;
        height = hullPolygon->maxY - hullPolygon->minY;
    } else if (isRealHullClass(hullClass)) {
        const SpriteScale q = hullSpriteScale(hullClass);
        const CollisionShape outline = transformHullShape(hullShape(hullClass), 0.0f, q.x, q.y);
        front = outline.maxX;
        rear = outline.minX;
        height = outline.maxY - outline.minY;
    } else {
        const float half = size / kReferenceZoom;
        front = half;
        rear = -half;
        height = 2.0f * half;
    }
    // tau points the way the flame blows: forward from the front edge when reversing, otherwise
    // backward from the rear edge.
    const float tau = reverse ? 1.0f : -1.0f;
    const float b = reverse ? front : rear;
    // The sine swings the length between 60 % and 100 %. At size 75 a normal flame measures 19.2
    // to 32 units and a boosted one 37.2 to 62; larger ships scale up in proportion, while ships
    // below size 60 keep the factor 0.8.
    const float m = (boost ? 62.0f : 32.0f) *
                    (0.8f + 0.2f * std::sin(2.7f * phase + 37.0f * clock)) *
                    std::max(size / 75.0f, 0.8f);
    const float C = std::max(0.065f * size, 4.0f);
    int n = 0;
    for (const float y0 : {-0.2f * height, 0.2f * height}) {
        // The outer triangle starts 2 units inside the hull edge, so that no gap shows between
        // flame and hull. The inner one starts at the edge with 45 % of the width and 75 % of the
        // length.
        shape.points[n++] = {b - 2.0f * tau, y0 + C};
        shape.points[n++] = {b - 2.0f * tau, y0 - C};
        shape.points[n++] = {b + tau * m, y0};
        shape.points[n++] = {b, y0 + 0.45f * C};
        shape.points[n++] = {b, y0 - 0.45f * C};
        shape.points[n++] = {b + 0.75f * tau * m, y0};
    }
    shape.triangles = 4;
    return shape;
}

void drawEngineFlames(GameClient* client, WorldPoint position, float angle, int hullClass,
                      float size, bool thrust, bool reverse, bool boost, bool machineShip,
                      float phase, const CollisionShape* hullPolygon) {
    const EngineFlameShape shape = engineFlameShape(client->clientClock, hullClass, size, thrust,
                                                    reverse, boost, phase, hullPolygon);
    if (shape.triangles == 0) return;
    const Vec2 p = worldToScreen(client, position);
    const float s = pixelsPerWorldUnit(client);
    const float c = std::cos(angle), sn = std::sin(angle);
    Vec2 screen[12];
    for (int i = 0; i < 12; ++i) {
        const Vec2 l = shape.points[i];
        // Rotation comes first, then the scale to pixels, then the offset to the ship's screen
        // point.
        screen[i] = {p.x + s * (l.x * c - l.y * sn), p.y + s * (l.x * sn + l.y * c)};
    }
    const Color& outer = machineShip ? kMachineFlameOuter : kPilotFlameOuter;
    const Color& inner = machineShip ? kMachineFlameInner : kPilotFlameInner;
    for (int flame = 0; flame < 2; ++flame) {
        // Six points belong to each flame, and the outer triangle is drawn first so that the
        // brighter inner one lies over it. This relies on the point order of engineFlameShape.
        const Vec2* q = screen + 6 * flame;
        drawTriangle(client, q[0], q[1], q[2], outer);
        drawTriangle(client, q[3], q[4], q[5], inner);
    }
}

}  // namespace halcyra
