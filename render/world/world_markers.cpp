/*
 * Draws the marks that accompany world objects: rift gates, jurisdiction rings, shots, missiles,
 * shield flashes and pickup glows, with small helpers for colours, fades and atlas cells. Gates
 * and rings split into a part that stays the same between frames, offered to the shape pictures
 * under a key, and a moving part queued directly each frame. If no picture can be drawn, the same
 * queue function fills the text overlay instead, so both ways look alike. Shots, missiles, exhaust
 * and flashes go straight to the triangle drawing and animate from the client clock or a timer.
 */
#include "render/world/world_markers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "client/game_client.h"
#include "hud/zone/rift_gate_label.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "render/world/shape_pictures.h"
#include "render/world/ship_drawing.h"
#include "render/world/world_drawing.h"
#include "render/world/world_pass.h"
#include "render/world/world_scene.h"
#include "render/world/zone_structures.h"
#include "rules/fitting_rules.h"

namespace halcyra {

namespace {

constexpr float kPi = 3.1415927f;

constexpr std::array<Color, 6> kFactionColours = {{
    {0.8f, 0.85f, 0.89f, 1.0f},
    {0.72f, 0.36f, 0.95f, 1.0f},
    {0.32f, 0.38f, 0.93f, 1.0f},
    {0.22f, 0.62f, 0.98f, 1.0f},
    {0.22f, 0.88f, 0.52f, 1.0f},
    {0.96f, 0.24f, 0.22f, 1.0f},
}};

// Indexed by zone kind like the colours above, so the two tables must keep the same order and
// length.
constexpr std::array<const char*, 6> kJurisdictionRules = {
    "PEACEKEEPING",         "PEACEKEEPING", "PEACEKEEPING",
    "FACTION DEFENSE ONLY", "PEACEKEEPING", "FACTION DEFENSE ONLY",
};

Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// The jurisdiction marks show only around a faction base of an ordinary zone.
bool jurisdictionShown(const GameClient* client) {
    return !client->inAlienWreckageField && !client->escortInstance &&
           client->factionBaseRadius > 0.0f;
}

}  // namespace

RiftGateRecord riftGateRecord(const ZoneGate& gate) {
    return RiftGateRecord{{gate.x, gate.y}, gate.angle, 0};
}

RiftGateColours riftGateColours(uint8_t flags) {
    // The tests run in order of rank: escort, then descending, then exit. A gate with several
    // flags takes the colours of the first match.
    if (flags & kRiftGateEscort) return {{1.0f, 0.72f, 0.2f, 1.0f}, {1.0f, 0.62f, 0.18f, 0.035f}};
    if (flags & kRiftGateDescending)
        return {{1.0f, 0.72f, 0.16f, 0.9f}, {1.0f, 0.13f, 0.025f, 0.035f}};
    if (flags & kRiftGateExit) return {{0.9f, 1.0f, 1.0f, 0.95f}, {0.55f, 0.92f, 1.0f, 0.035f}};
    return {{0.35f, 0.88f, 1.0f, 0.92f}, {0.04f, 0.48f, 1.0f, 0.035f}};
}

Color factionColour(int32_t zoneKind) {
    // Out-of-range kinds take the nearest end of the table: -1 gives row 0 and 9 gives row 5.
    return kFactionColours[static_cast<size_t>(std::clamp(zoneKind, 0, 5))];
}

const char* jurisdictionRuleText(int32_t zoneKind) {
    // Unlike factionColour, a kind outside 0 to 5 falls back to row 0 on either side.
    return kJurisdictionRules[zoneKind >= 0 && zoneKind <= 5 ? static_cast<size_t>(zoneKind) : 0];
}

bool riftGateOnScreen(Vec2 p, float width, float height) {
    // Must exceed the gate's reach in pixels: the widest glow stroke ends at 74 + 12.5 = 86.5, the
    // outer arc near 77. With a smaller margin a gate would pop in at the edge.
    constexpr float kMargin = 110.0f;
    return p.x >= -kMargin && p.y >= -kMargin && p.x <= width + kMargin && p.y <= height + kMargin;
}

namespace {

// What a gate's vortex draws that stays the same from frame to frame.
struct GateFrame {
    float squash = 0.0f;
    float turn = 0.0f;
    RiftGateColours colours;
};

// The outline's glow and rings, then the dark core and its rim. The core comes after the rotating
// arcs in the vortex's order, but lies well inside them (radius 46 against 61), so it can go
// with the rest of the frame under them.
void queueGateFrame(TextOverlay& o, Vec2 p, const void* context) {
    // The context must point to a GateFrame; the callback's signature is shared by all shape
    // pictures, so the compiler cannot check this.
    const GateFrame& g = *static_cast<const GateFrame*>(context);
    const Color& m = g.colours.main;
    // Five strokes of shrinking width lie over each other, so the glow builds up towards the line.
    // With alpha 0.035 each, ordinary blending reaches about 0.16 where all five overlap.
    for (float width : {25.0f, 20.0f, 15.0f, 10.0f, 5.0f})
        queueOverlayEllipse(o, p, 74.0f, g.squash, g.turn, width, g.colours.glow);
    queueOverlayEllipse(o, p, 74.0f, g.squash, g.turn, 5.0f, withAlpha(m, 0.75f));
    queueOverlayEllipse(o, p, 74.0f, g.squash, g.turn, 1.4f, m);
    for (int n = 4; n >= 1; --n)
        o.addCircle(p.x, p.y, 52.0f + 1.5f * n, 2.0f * n, withAlpha(m, 0.025f));
    o.addCircle(p.x, p.y, 53.0f, 1.4f, withAlpha(m, 0.55f));
}

void queueGateCore(TextOverlay& o, Vec2 p, const Color& m) {
    o.addCircle(p.x, p.y, 45.0f, 0.0f, Color{0.015f, 0.008f, 0.025f, 1.0f});
    o.addCircle(p.x, p.y, 46.0f, 1.3f, withAlpha(m, 0.25f));
}

// Used when the gate is one picture, where nothing can be drawn between frame and core. The
// separate functions serve the direct way, which puts the arcs between them.
void queueGateFrameAndCore(TextOverlay& o, Vec2 p, const void* context) {
    queueGateFrame(o, p, context);
    queueGateCore(o, p, static_cast<const GateFrame*>(context)->colours.main);
}

// Goes into the key ahead of the values, so that a gate and a ring with equal numbers still get
// different keys.
constexpr uint64_t kGatePicture = 1;

}  // namespace

void drawRiftGate(GameClient* client, const RiftGateRecord& gate) {
    const Vec2 p = worldToScreen(client, gate.position);
    if (!riftGateOnScreen(p, static_cast<float>(client->clientWidth),
                          static_cast<float>(client->clientHeight)))
        return;
    GateFrame frame;
    frame.colours = riftGateColours(gate.flags);
    // Only the fractional part of the phase counts here, so the squash stays between 0.24 and
    // 0.40. A phase of 2.5 gives 0.32, and a turn of 0.775 radians.
    frame.squash = 0.24f + 0.16f * (gate.phase - std::floor(gate.phase));
    frame.turn = 0.31f * gate.phase;
    const Color& m = frame.colours.main;
    TextOverlay& o = client->textOverlay;
    // The key has to hold each value that the queue functions read from the frame. One left out
    // would let a gate be shown with the picture of a different one.
    const uint64_t key = pictureKey(
        kGatePicture, {frame.squash, frame.turn, m.r, m.g, m.b, m.a, frame.colours.glow.r,
                       frame.colours.glow.g, frame.colours.glow.b, frame.colours.glow.a});
    // A picture already includes the core, so the arcs come on top of it; without one, frame, arcs
    // and core are queued in that order.
    const bool pictured = drawShapePicture(client, key, p, queueGateFrameAndCore, &frame);
    if (!pictured) queueGateFrame(o, p, &frame);
    const float speed = (gate.flags & kRiftGateDescending) ? 0.42f : 0.34f;
    for (int i = 0; i < 3; ++i) {
        // Three arcs at radii 62, 69 and 76, started about a third of a turn apart.
        const float r = 62.0f + 7.0f * i;
        for (int j = 0; j < 28; ++j) {
            // Segments start 0.023 radians apart but span 0.026, so neighbours overlap and leave
            // no gaps. The 28 of them cover about 0.65 radians, with the alpha falling from 0.55
            // to about 0.16.
            const float a = 0.023f * j + speed * client->clientClock + gate.phase + 2.09f * i;
            const float b = a + 0.026f;
            o.addLine(p.x + r * std::cos(a), p.y + r * std::sin(a), p.x + r * std::cos(b),
                      p.y + r * std::sin(b), 1.4f, withAlpha(m, (1.0f - j / 28.0f) * 0.4f + 0.15f));
        }
    }
    if (!pictured) queueGateCore(o, p, m);
}

void drawRiftGateLabel(GameClient* client, const RiftGateRecord& gate) {
    // The escort caption depends on neither rift depth nor distance, and does not end the
    // function: in a rift a nearby escort gate gets the second label as well.
    if (gate.flags & kRiftGateEscort) {
        drawWorldPointCaption(client, "ESCORT MISSION", gate.position, 165.0f,
                              Color{1.0f, 0.62f, 0.18f, 1.0f});
    }
    if (client->riftDepth == 0) return;
    const ZoneEntity& own = client->entities[0];
    // The wrapped difference is used so that a gate across the zone's seam is measured the short
    // way round. Comparing squares avoids a square root.
    const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, gate.position);
    if (d.x * d.x + d.y * d.y >= 720.0f * 720.0f) return;
    // The label is written into a string kept on the client, whose storage can be reused from
    // frame to frame.
    std::string& text = client->zoneHudTexts.gateLabel;
    riftGateLabel(client->riftDepth, gate.flags, static_cast<uint8_t>(client->currentZoneKind),
                  &text);
    // Amber marks a descending gate only if it is not also an exit.
    const bool amber = (gate.flags & kRiftGateDescending) != 0 && (gate.flags & kRiftGateExit) == 0;
    drawWorldPointCaption(client, text, gate.position, 150.0f,
                          amber ? Color{1.0f, 0.72f, 0.2f, 1.0f} : Color{0.35f, 1.0f, 1.0f, 1.0f});
}

namespace {

// One of the jurisdiction's rings, which stay the same from frame to frame but for where the
// base stands.
struct JurisdictionRing {
    float radius = 0.0f;
    float stroke = 0.0f;
    Color colour;
};

void queueJurisdictionRing(TextOverlay& o, Vec2 c, const void* context) {
    const JurisdictionRing& ring = *static_cast<const JurisdictionRing*>(context);
    o.addCircle(c.x, c.y, ring.radius, ring.stroke, ring.colour);
}

// Tells the tiled drawing whether the ring touches a given rectangle, so that empty tiles need no
// picture. The centre is not passed on, so the corners are measured from it.
bool jurisdictionRingInked(float x0, float y0, float x1, float y1, const void* context) {
    const JurisdictionRing& ring = *static_cast<const JurisdictionRing*>(context);
    return ringBandReaches(ring.radius, ring.stroke, x0, y0, x1, y1);
}

// Rings up to this radius are one picture; larger ones, which can span many windows, are tiled.
constexpr float kWholeRingRadius = 256.0f;
constexpr uint64_t kJurisdictionRingPicture = 2;

}  // namespace

void drawJurisdictionZone(GameClient* client) {
    if (!jurisdictionShown(client)) return;
    const Vec2 c = worldToScreen(client, client->factionBasePoint);
    const float s = pixelsPerWorldUnit(client);
    const float r = kJurisdictionRadius * s;
    const float w = static_cast<float>(client->clientWidth);
    const float h = static_cast<float>(client->clientHeight);
    // r belongs to the jurisdiction's own ring; if its bounding box misses the client area, the
    // whole mark is skipped, captions aside.
    if (c.x < -r || c.y < -r || c.x > w + r || c.y > h + r) return;
    // Triangles batched so far are sent out before the rings are queued, which keeps the rings
    // above them.
    flushGeometryBatch(client);
    const Color faction = factionColour(client->currentZoneKind);
    TextOverlay& o = client->textOverlay;
    const JurisdictionRing rings[3] = {
        {r, 1.0f, withAlpha(faction, 0.2f)},
        {3000.0f * s, 1.0f, withAlpha(faction, 0.34f)},
        {client->factionBaseRadius * s, 1.5f, withAlpha(faction, 0.7f)}};
    for (const JurisdictionRing& ring : rings) {
        // The radius in pixels is part of the key, so a change of zoom asks for a new picture.
        const uint64_t key = pictureKey(
            kJurisdictionRingPicture,
            {ring.radius, ring.stroke, ring.colour.r, ring.colour.g, ring.colour.b, ring.colour.a});
        // The 3000-unit ring is 150 pixels at 0.05 pixels per unit and drawn whole; at 0.1 it is
        // 300 pixels and goes to the tiles.
        const bool pictured = ring.radius <= kWholeRingRadius
                                  ? drawShapePicture(client, key, c, queueJurisdictionRing, &ring)
                                  : drawTiledShapePicture(client, key, c, queueJurisdictionRing,
                                                          jurisdictionRingInked, &ring);
        if (!pictured) queueJurisdictionRing(o, c, &ring);
    }
    const float spin = client->currentZoneKind == 3 ? 0.06f : 0.018f;
    const float t = client->clientClock;
    // Six arcs start sixty degrees apart just outside 1100 units and turn slowly with the clock,
    // faster for kind 3. Adding i to the sine lets them brighten one after another, between 0.2
    // and 0.5 alpha. They change each frame, so they are queued directly.
    for (int i = 0; i < 6; ++i) {
        o.addArc(c.x, c.y, 1100.0f * 1.035f * s, 1100.0f * 1.025f * s, i * kPi / 3.0f + t * spin,
                 0.24f, withAlpha(faction, 0.35f + 0.15f * std::sin(2.0f * t + i)));
    }
    // Sends out the queued rings and arcs now, so that whatever is drawn next comes after them.
    flushAllLayers(client);
}

void drawJurisdictionCaptions(GameClient* client) {
    if (!jurisdictionShown(client)) return;
    const int32_t kind = client->currentZoneKind;
    const size_t row = kind >= 0 && kind <= 5 ? static_cast<size_t>(kind) : 0;
    const WorldPoint base = client->factionBasePoint;
    drawWorldPointCaption(client, factionForgeTable[row].name, base, -1250.0f, factionColour(kind));
    char rule[96];
    // The two escaped bytes are a middle dot in UTF-8. The distance is plain text, so a change to
    // kJurisdictionRadius does not reach it.
    std::snprintf(rule, sizeof(rule), "%s \xC2\xB7 JURISDICTION 6,500 Rz",
                  jurisdictionRuleText(kind));
    drawWorldPointCaption(client, rule, base, -1420.0f, Color{0.58f, 0.88f, 0.92f, 1.0f});
}

// p is the head of the shot in screen pixels and u its direction, expected at unit length because
// the trail is measured along it.
void drawShotMarker(GameClient* client, Vec2 p, Vec2 u, bool hostile, float phase) {
    // The pulse b runs from 0.3 to 1 and drives trail, ring radius and ring brightness together:
    // the trail grows from 13.55 to 16 pixels. The phase keeps shots from pulsing in unison.
    const float b = 0.65f + 0.35f * std::sin(18.0f * client->clientClock + phase);
    const Color k = hostile ? Color{1.0f, 0.055f, 0.075f, 1.0f} : Color{0.035f, 0.52f, 1.0f, 1.0f};
    const float trail = 12.5f + 3.5f * b;
    drawThickLine(client, {p.x - trail * u.x, p.y - trail * u.y}, p, 3.3f, k);
    drawFilledDisc(client, p, 2.65f,
                   hostile ? Color{1.0f, 0.52f, 0.48f, 1.0f} : Color{0.55f, 0.9f, 1.0f, 1.0f}, 8);
    drawRing(client, p, 5.3f + 2.2f * b, 1.45f, Color{k.r * b, k.g * b, k.b * b, 0.95f}, 12);
}

void drawMissileMarker(GameClient* client, Vec2 p, Vec2 u, bool hostile) {
    // n stands at right angles to the flight and q is the tail of the body, 7 pixels behind p. The
    // trail ends at q, the tip reaches 5 pixels past p, and the two side stripes follow the body
    // so that they lie over it.
    const Vec2 n{-u.y, u.x};
    const Vec2 q{p.x - 7.0f * u.x, p.y - 7.0f * u.y};
    const Color k = hostile ? Color{1.0f, 0.12f, 0.1f, 1.0f} : Color{0.1f, 0.6f, 1.0f, 1.0f};
    drawThickLine(client, {p.x - 23.0f * u.x, p.y - 23.0f * u.y}, q, 1.6f, withAlpha(k, 0.55f));
    drawThickLine(client, q, p, 5.0f, Color{0.22f, 0.27f, 0.33f, 1.0f});
    drawThickLine(client, {q.x + 1.6f * n.x, q.y + 1.6f * n.y},
                  {p.x + 1.6f * n.x, p.y + 1.6f * n.y}, 1.1f, k);
    drawTriangle(client, {p.x + 5.0f * u.x, p.y + 5.0f * u.y}, {p.x + 2.5f * n.x, p.y + 2.5f * n.y},
                 {p.x - 2.5f * n.x, p.y - 2.5f * n.y}, Color{0.88f, 0.94f, 1.0f, 1.0f});
    drawThickLine(client, {q.x - n.x, q.y - n.y}, {p.x - n.x, p.y - n.y}, 1.2f,
                  Color{0.55f, 0.62f, 0.7f, 1.0f});
}

void drawProjectileExhaust(GameClient* client, WorldPoint position, Vec2 u, float phase,
                           bool hostile) {
    const Vec2 p = worldToScreen(client, position);
    const float g = 0.5f + 0.5f * std::sin(47.0f * client->clientClock + phase);
    // The flame starts 11.5 pixels behind the projectile's point.
    const Vec2 c{p.x - 11.5f * u.x, p.y - 11.5f * u.y};
    // With g between 0 and 1 the plume is 11 to 17.5 pixels long.
    const float length = (13.0f * g + 22.0f) / 2.0f;
    const Vec2 n{-u.y, u.x};
    const Vec2 tail{c.x - length * u.x, c.y - length * u.y};
    drawTriangle(client, {c.x + 3.0f * n.x, c.y + 3.0f * n.y}, {c.x - 3.0f * n.x, c.y - 3.0f * n.y},
                 tail,
                 hostile ? Color{1.0f, 0.035f, 0.055f, 1.0f} : Color{0.035f, 0.2f, 1.0f, 1.0f});
    drawThickLine(client, c, {c.x - 0.82f * length * u.x, c.y - 0.82f * length * u.y}, 3.5f,
                  hostile ? Color{1.0f, 0.18f, 0.12f, 1.0f} : Color{0.08f, 0.58f, 1.0f, 1.0f});
    // The bright core moves against the plume, shrinking from 12 to about 10.4 pixels as the plume
    // grows. It is drawn over the two darker layers.
    const float core = ((1.0f - 0.35f * g) * 9.0f + 15.0f) / 2.0f;
    drawThickLine(client, {c.x + u.x, c.y + u.y}, {c.x - core * u.x, c.y - core * u.y}, 1.75f,
                  hostile ? Color{1.0f, 0.72f, 0.62f, 1.0f} : Color{0.72f, 0.98f, 1.0f, 1.0f});
    drawFilledDisc(client, tail, 1.4f,
                   hostile ? Color{1.0f, 0.2f, 0.12f, 1.0f} : Color{0.15f, 0.48f, 1.0f, 1.0f}, 8);
}

std::array<float, 3> shieldFlashAlphas(float timer) {
    // The flash fades linearly over its last 0.42 of the timer and is held at full strength above
    // that. At 0.21 the alphas are 0.066, 0.385 and 0.451 for disc, outer ring and inner ring.
    const float k = std::clamp(timer / 0.42f, 0.0f, 1.0f);
    return {std::min(0.132f * k, 1.0f), std::min(0.77f * k, 1.0f), std::min(0.902f * k, 1.0f)};
}

void drawShieldFlash(GameClient* client, WorldPoint position, float radiusUnits, float timer) {
    // Written as a negated comparison so that a NaN timer is turned away along with zero and
    // negative ones.
    if (!(timer > 0.0f) || !inLiveViewRange(client, position)) return;
    const std::array<float, 3> alpha = shieldFlashAlphas(timer);
    const Vec2 p = worldToScreen(client, position);
    const float r = radiusUnits * pixelsPerWorldUnit(client);
    drawFilledDisc(client, p, r, Color{0.04f, 0.35f, 1.0f, alpha[0]}, 56);
    drawRing(client, p, r, 4.0f, Color{0.22f, 0.72f, 1.0f, alpha[1]}, 60);
    drawRing(client, p, 0.88f * r, 1.7f, Color{0.62f, 0.92f, 1.0f, alpha[2]}, 56);
}

void drawPickupGlow(GameClient* client, Vec2 p, float x, const Color& colour, bool bright) {
    tessellateRing(p, 1.8f * x, 0.0f, withAlpha(colour, 0.18f), 0.55f * x, client);
    // The stroke never falls below one pixel, so the ring stays visible on small pickups: the
    // floor applies below x of about 15.4.
    tessellateRing(p, 1.65f * x, std::max(0.065f * x, 1.0f), withAlpha(colour, 0.65f), 1.25f,
                   client);
    if (bright) {
        tessellateRing(p, 1.95f * x, std::max(0.07f * x, 1.0f), Color{1.0f, 0.74f, 0.18f, 1.0f},
                       1.25f, client);
    }
}

bool fullScreenOverlayOpen(const GameClient* client) {
    return client->zoneChartOpen != 0 || client->uplinkFailureScreen != 0;
}

int32_t currentZoneId(const GameClient* client) {
    // The wreckage field overrides the zone kind, which may still hold another zone's value.
    return client->inAlienWreckageField ? kChamberZoneId : client->currentZoneKind;
}

float threeSecondFadeLevel(float t) {
    // Rises in a straight line from 0.08 at t = 0 through 0.25 at 1.5 to 0.42 at 3, and stays at
    // the ends outside that span.
    return 0.42f - (1.0f - std::clamp(t / 3.0f, 0.0f, 1.0f)) * 0.34f;
}

float paddedRadius(float a, float b, float c) {
    // Returns 0 for a missing or non-finite measure, so callers can take 0 as no radius.
    if (!std::isfinite(a) || !(a > 0.0f) || !std::isfinite(b) || !std::isfinite(c)) return 0.0f;
    // The larger of a plus 4 % and the diagonal of b and c; negative extents count as 0. For a =
    // 10, b = 6, c = 9 the diagonal 10.82 beats 10.4.
    return std::max(1.04f * a, std::hypot(std::max(b, 0.0f), std::max(c, 0.0f)));
}

// The four atlas functions share one layout: 4 by 4 cells counted row by row from 0 to 15, with
// results as shares of the whole picture. Cell 6 is column 2, row 1, so without an inset it spans
// 0.5 to 0.75 across and 0.25 to 0.5 down. The inset pulls each edge inwards.
float atlasCellLeft(int cell, float inset) {
    return (cell % 4) / 4.0f + inset;
}
float atlasCellRight(int cell, float inset) {
    return ((cell % 4) + 1) / 4.0f - inset;
}
float atlasCellTop(int cell, float inset) {
    return (cell / 4) / 4.0f + inset;
}
float atlasCellBottom(int cell, float inset) {
    return ((cell / 4) + 1) / 4.0f - inset;
}

Vec2 scaleVec2(Vec2 v, float factor) {
    return {v.x * factor, v.y * factor};
}
Vec2 addVec2(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
Vec2 subtractVec2(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
float lengthVec2(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Multiplies component by component before normalising: (1, 2) and (3, 2) give (3, 4) and so (0.6,
// 0.8). A product too short or not finite yields the zero vector, which callers must expect in
// place of a unit one.
Vec2 normalizedProduct(Vec2 a, Vec2 c) {
    const Vec2 v{a.x * c.x, a.y * c.y};
    const float length = lengthVec2(v);
    if (!std::isfinite(length) || length <= 1.0e-4f) return {0.0f, 0.0f};
    return {v.x / length, v.y / length};
}

}  // namespace halcyra
