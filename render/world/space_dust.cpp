/*
 * Draws motes and debris flecks as a field that wraps around the client area. Each record holds a
 * fixed place (u, v) and a depth; its screen point is worked out anew each frame from the total
 * distance travelled, so the records are only read here. The depth scales drift, size and streak
 * together, which makes deeper values look nearer. Twinkle and spin come from the client clock and
 * each record's phase, and motes are drawn before flecks.
 */
#include "render/world/space_dust.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/game_client.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"

namespace halcyra {
namespace {

// Motes.
constexpr float kMoteMinDepth = 0.28f;
constexpr float kMoteMaxDepth = 1.18f;
constexpr float kMoteRadiusPerDepth = 0.72f;
constexpr float kMoteRadiusBase = 0.55f;
constexpr float kMoteRedBase = 0.5f;
constexpr float kMoteRedPerDepth = 0.12f;
constexpr float kMoteGreenBase = 0.72f;
constexpr float kMoteGreenPerDepth = 0.13f;
constexpr float kMoteBlue = 1.0f;
// Base and swing add up to 1, so the twinkle only dims: motes range from 0.56 to 1, flecks from
// 0.44 to 1.
constexpr float kMoteTwinkleBase = 0.78f;
constexpr float kMoteTwinkleSwing = 0.22f;
constexpr float kMoteTwinkleRateBase = 0.72f;
constexpr float kMoteTwinkleRatePerDepth = 0.24f;
constexpr float kMoteAlphaBase = 0.09f;
constexpr float kMoteAlphaPerDepth = 0.19f;
constexpr float kMoteMinStreak = 0.35f;
// A mote of the greatest depth has a radius of only about 1.4 pixels, so six sides are enough.
constexpr int kMoteSegments = 6;

// Flecks.
constexpr float kFleckDepthOffset = 0.55f;
constexpr float kFleckTwinkleBase = 0.72f;
constexpr float kFleckTwinkleSwing = 0.28f;
constexpr float kFleckTwinkleRate = 0.9f;
constexpr float kFleckMinStreak = 0.6f;
constexpr float kFleckStreakWidthShare = 0.25f;
constexpr float kFleckMinStreakWidth = 0.8f;
constexpr float kFleckCoreShare = 0.48f;
// The farthest outline point lies about 1.01 sizes from the centre, so 1.1 covers the fleck at any
// angle. A longer outline needs a larger value, or flecks would vanish while still partly in
// sight.
constexpr float kFleckReach = 1.1f;
constexpr std::array<Color, 4> kFleckPalette = {
    Color{0.39f, 0.46f, 0.52f, 0.3f}, Color{0.35f, 0.48f, 0.52f, 0.27f},
    Color{0.5f, 0.43f, 0.34f, 0.25f}, Color{0.43f, 0.42f, 0.48f, 0.26f}};
constexpr std::array<Vec2, 8> kFleckOutline = {
    Vec2{-1.0f, -0.14f}, Vec2{-0.55f, -0.47f}, Vec2{0.1f, -0.39f}, Vec2{0.86f, -0.18f},
    Vec2{1.0f, 0.13f},   Vec2{0.33f, 0.45f},   Vec2{-0.4f, 0.33f}, Vec2{-0.85f, 0.19f}};

Vec2 along(Vec2 p, Vec2 e, float length) {
    return {p.x + e.x * length, p.y + e.y * length};
}

// A rough, rotating flake: opaque at its core, fading to nothing at its outline.
void drawFleck(const TriangleTarget& target, Vec2 centre, float size, float angle,
               const Color& colour) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    std::array<Vec2, 8> outer;
    std::array<Vec2, 8> inner;
    for (size_t i = 0; i < outer.size(); ++i) {
        const Vec2 o = kFleckOutline[i];
        const Vec2 d{size * (o.x * c - o.y * s), size * (o.x * s + o.y * c)};
        outer[i] = {centre.x + d.x, centre.y + d.y};
        inner[i] = {centre.x + kFleckCoreShare * d.x, centre.y + kFleckCoreShare * d.y};
    }
    // Keeps the colour and drops only the alpha, so that the rim fades out without shifting
    // towards black.
    const Color clear{colour.r, colour.g, colour.b, 0.0f};
    for (size_t i = 0; i < outer.size(); ++i) {
        const size_t j = (i + 1) % outer.size();
        // Each of the eight sides takes three triangles: one wedge of the solid core, and two that
        // fill the band between the inner and outer outline.
        drawShadedTriangle(target, centre, colour, inner[i], colour, inner[j], colour);
        drawShadedTriangle(target, inner[i], colour, outer[i], clear, outer[j], clear);
        drawShadedTriangle(target, inner[i], colour, outer[j], clear, inner[j], colour);
    }
}

}  // namespace

Vec2 dustScreenPoint(double u, double v, double depth, double travelX, double travelY,
                     double pixelsPerUnit, float width, float height) {
    const double fw = static_cast<double>(width) + 2.0 * kDustFieldMargin;
    const double fh = static_cast<double>(height) + 2.0 * kDustFieldMargin;
    // Travel moves the point the opposite way. For a width of 1000, fw is 1112; with u = 0.5,
    // depth 0.5 and one pixel per unit, 2000 units of travel give 556 - 1000 = -444, which wraps
    // to 668 and lands at 612 on the screen.
    double x = std::fmod(fw * u - pixelsPerUnit * travelX * depth, fw);
    double y = std::fmod(fh * v - pixelsPerUnit * travelY * depth, fh);
    // fmod keeps the sign of its first operand, so a negative remainder has to be moved up by one
    // field width.
    if (x < 0) x += fw;
    if (y < 0) y += fh;
    return {static_cast<float>(x - kDustFieldMargin), static_cast<float>(y - kDustFieldMargin)};
}

float dustStreakLength(float speed, float depth) {
    // Negative below the onset speed, which the clamp turns into no streak. At speed 570 and depth
    // 1 the length is 500 x 0.032 = 16 pixels.
    const float base = (std::max(speed, 0.0f) - kDustStreakOnsetSpeed) * kDustStreakPerSpeed;
    // The depth is held to the motes' range for flecks too, as they share this function.
    return std::clamp(base * std::clamp(depth, kMoteMinDepth, kMoteMaxDepth), 0.0f, kDustStreakMax);
}

void drawSpaceDust(GameClient* client) {
    if (client->liveViewActive) return;
    const ZoneEntity& own = client->entities[0];
    const Vec2 velocity{own.vx, own.vy};
    const float speed = std::hypot(velocity.x, velocity.y);
    // Dust moves across the screen against the ship's travel, so a trail behind a mote points
    // along the velocity.
    const Vec2 e = normalize2(velocity);
    const double s = pixelsPerWorldUnit(client);
    const float w = static_cast<float>(client->clientWidth);
    const float h = static_cast<float>(client->clientHeight);
    const float t = client->clientClock;
    const TriangleTarget target = clientTriangles(client);

    for (const DustMote& mote : client->dustMotes) {
        const Vec2 p = dustScreenPoint(mote.u, mote.v, mote.depth, client->travelledX,
                                       client->travelledY, s, w, h);
        const float r = kMoteRadiusPerDepth * mote.depth + kMoteRadiusBase;
        const float streak = dustStreakLength(speed, mote.depth);
        // The field overhangs the client area: what lies wholly beyond its edge is left out.
        if (boxOffTarget(target, p, along(p, e, streak), r + 1.0f)) continue;
        const float twinkle =
            kMoteTwinkleBase +
            kMoteTwinkleSwing *
                std::sin(t * (kMoteTwinkleRatePerDepth * mote.depth + kMoteTwinkleRateBase) +
                         mote.phase);
        const Color colour{kMoteRedBase + kMoteRedPerDepth * mote.depth,
                           kMoteGreenBase + kMoteGreenPerDepth * mote.depth, kMoteBlue,
                           twinkle * (kMoteAlphaPerDepth * mote.depth + kMoteAlphaBase)};
        // Streaks this short are hidden by the mote's own disc and are not drawn.
        if (streak > kMoteMinStreak) drawThickLine(target, p, along(p, e, streak), r, colour);
        drawFilledDisc(target, p, r, colour, kMoteSegments);
    }

    for (const DebrisFleck& fleck : client->debrisFlecks) {
        const Vec2 p = dustScreenPoint(fleck.u, fleck.v, fleck.depth, client->travelledX,
                                       client->travelledY, s, w, h);
        const float size = (fleck.depth + kFleckDepthOffset) * fleck.size;
        const float streak = kFleckStreakShare * dustStreakLength(speed, fleck.depth);
        // The outline reaches just over its size off the centre, the streak less.
        if (boxOffTarget(target, p, along(p, e, streak), kFleckReach * size + 1.0f)) continue;
        // Copied, not referenced, because the twinkle changes its alpha; an index past the last
        // palette entry wraps round.
        Color colour = kFleckPalette[fleck.paletteIndex % kFleckPalette.size()];
        colour.a *=
            kFleckTwinkleBase + kFleckTwinkleSwing * std::sin(kFleckTwinkleRate * t + fleck.phase);
        if (streak > kFleckMinStreak)
            drawThickLine(target, p, along(p, e, streak),
                          std::max(kFleckStreakWidthShare * size, kFleckMinStreakWidth), colour);
        // The angle is a function of the clock, so no turning state has to be stored or advanced.
        drawFleck(target, p, size, fleck.spin * t + fleck.phase, colour);
    }
}

}  // namespace halcyra
