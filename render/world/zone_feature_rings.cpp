/*
 * Draws each area of kind 0 in a zone layout as a tinted disc with inner rings, spokes and a rim,
 * and puts four wider rings around it when the NEXUS stands at its centre. A layout given by the
 * caller is drawn without further checks, while the held one must first match the live zone.
 * Positions and radii start in world units and are turned into pixels once, so the circle helpers
 * here work wholly in pixels.
 */
#include "render/world/zone_feature_rings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "client/game_client.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "sim/zones/world_hazards.h"

namespace halcyra {
namespace {

constexpr uint8_t kHarmonicFieldKind = 0;
// A field is kept while this circle (units, or the field when larger) reaches the widened view,
// so that the NEXUS rings around it show before the field itself does.
constexpr float kFieldCullRadius = 4000.0f;
// Pixels, unlike the radius above.
constexpr float kCullMargin = 40.0f;
// The NEXUS lies at a field's centre when within this many units on both axes.
constexpr float kNexusMatchDistance = 1.0f;
// The largest radius equals kFieldCullRadius; a wider ring added here needs that constant raised
// too, or it vanishes while still in view.
constexpr std::array<float, 4> kNexusRingRadii = {2500.0f, 3000.0f, 3500.0f, 4000.0f};
constexpr Color kNexusRingColour{0.83f, 0.86f, 0.88f, 0.18f};
constexpr float kLineWidth = 1.0f;
constexpr Color kFieldFill{0.04f, 0.42f, 0.16f, 0.045f};
constexpr std::array<float, 3> kFieldRingShares = {0.25f, 0.5f, 0.75f};
constexpr Color kFieldLineColour{0.12f, 0.78f, 0.32f, 0.17f};
constexpr int kSpokes = 16;
constexpr float kSpokeStart = 0.12f;
constexpr float kRimWidth = 1.5f;
constexpr Color kRimColour{0.28f, 0.92f, 0.46f, 0.36f};

// Enough segments that a circle of `radius` pixels looks round.
int circleSegments(float radius) {
    // A chord's gap from its arc is about radius * pi^2 / (2 n^2), so n = 4 * sqrt(radius) holds
    // it near 0.3 pixel. Radius 100 gives 40 segments; up to 36 the floor of 24 applies, and from
    // 4096 the cap of 256.
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(radius, 0.0f)) * 4.0f)), 24,
                      256);
}

void drawCircle(GameClient* client, Vec2 centre, float radius, float width, const Color& colour) {
    drawRing(client, centre, radius, width, colour, circleSegments(radius));
}

bool circleReachesView(const GameClient* client, Vec2 c, float radius) {
    const float left = -kCullMargin;
    const float top = -kCullMargin;
    const float right = static_cast<float>(client->clientWidth) + kCullMargin;
    const float bottom = static_cast<float>(client->clientHeight) + kCullMargin;
    // The offset from the nearest point of the widened client area, zero on an axis where the
    // centre lies within it. With a width of 800, c.x = 900 gives dx = 60.
    const float dx = c.x - std::clamp(c.x, left, right);
    const float dy = c.y - std::clamp(c.y, top, bottom);
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

void drawZoneFeatureRings(GameClient* client, const ZoneLayout* layout) {
    if (!layout) {
        if (!client->networkStarted || client->unknownPortalFlag) return;
        layout = client->network.zoneLayout();
        // A layout held for another zone instance is not drawn.
        if (!layout || layout->instanceId != client->zoneInstanceId) return;
    }
    flushAllLayers(client);
    const float s = pixelsPerWorldUnit(client);
    const ZoneSite* nexus = nexusSite(client, layout);
    for (const ZoneArea& area : layout->areas) {
        if (area.areaKind != kHarmonicFieldKind) continue;
        const Vec2 c = worldToScreen(client, {area.x, area.y});
        // An area with unequal radii is drawn as the circle that fits inside: 3000 by 2000 gives
        // 2000.
        const float r = s * std::min(area.radiusX, area.radiusY);
        if (!circleReachesView(client, c, std::max(kFieldCullRadius * s, r))) continue;
        if (nexus && std::fabs(area.x - nexus->x) <= kNexusMatchDistance &&
            std::fabs(area.y - nexus->y) <= kNexusMatchDistance) {
            for (float radius : kNexusRingRadii)
                drawCircle(client, c, radius * s, kLineWidth, kNexusRingColour);
        }
        drawFilledDisc(client, c, r, kFieldFill, circleSegments(r));
        for (float share : kFieldRingShares)
            drawCircle(client, c, share * r, kLineWidth, kFieldLineColour);
        for (int j = 0; j < kSpokes; ++j) {
            const float angle = static_cast<float>(j) * 2.0f * std::numbers::pi_v<float> / kSpokes;
            const Vec2 d{std::cos(angle), std::sin(angle)};
            // Spokes are 22.5 degrees apart and start at 0.12 of the radius, which leaves the
            // centre open.
            drawThickLine(client, {c.x + kSpokeStart * r * d.x, c.y + kSpokeStart * r * d.y},
                          {c.x + r * d.x, c.y + r * d.y}, kLineWidth, kFieldLineColour);
        }
        drawCircle(client, c, r, kRimWidth, kRimColour);
    }
    flushAllLayers(client);
}

}  // namespace halcyra
