/*
 * Builds ring gauges from short curved bands, each a ten-point polygon. A single band can be drawn
 * alone, while the segmented ring gathers the bands of its segments into two point arrays, one per
 * colour, and hands each to the text overlay in one call. The unfilled set goes first, so a partly
 * filled segment shows its filled part on top of a full unfilled band.
 */
#include "station/ship_overview/segmented_ring.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/game_client.h"
#include "render/ui/text_helpers.h"

namespace halcyra {

namespace {

constexpr size_t kArcCorners = 10;
using ArcPoints = std::array<Vec2, kArcCorners>;

// Five points along the outer edge from a to b, then five back along the inner edge.
void arcPoints(Vec2 centre, float radius, float thickness, float a, float b, Vec2* out) {
    const float outer = radius + thickness * 0.5f;
    const float inner = radius - thickness * 0.5f;
    // Index 9 - i mirrors the outer point, so the outline turns from out[4] to out[5] at the far
    // end and closes from out[9] to out[0] without crossing itself.
    for (size_t i = 0; i <= 4; ++i) {
        const float angle = a + static_cast<float>(i) * (b - a) / 4.0f;
        const float s = std::sin(angle);
        const float c = std::cos(angle);
        // With y growing downwards, sine for x and minus cosine for y put angle 0 at the top and
        // run clockwise.
        out[i] = {centre.x + s * outer, centre.y - c * outer};
        out[kArcCorners - 1 - i] = {centre.x + s * inner, centre.y - c * inner};
    }
}

}  // namespace

RingSegmentSpan ringSegmentSpan(int segment) {
    // Segment 0 runs from about 0.0088 to 0.0540, leaving two gaps, about 0.0176, between
    // neighbours.
    const auto d = static_cast<float>(segment);
    return {d * kRingSegmentStep + kRingSegmentGap,
            (d + 1.0f) * kRingSegmentStep - kRingSegmentGap};
}

float ringSegmentFill(float fraction, int segment) {
    // A fraction of 0.425 is 42.5 segments: segment 41 gets 1, segment 42 gets 0.5 and segment 43
    // gets 0.
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    return std::clamp(f * static_cast<float>(kRingSegmentCount) - static_cast<float>(segment), 0.0f,
                      1.0f);
}

void drawArcGauge(GameClient* client, Vec2 centre, float radius, float thickness, float a, float b,
                  const Color& colour) {
    ArcPoints points;
    arcPoints(centre, radius, thickness, a, b, points.data());
    drawPolygon2D(client, points, colour, 0.0f);
}

void drawSegmentedRing(GameClient* client, Vec2 centre, float radius, float thickness,
                       float fraction, const Color& fillColour, const Color& emptyColour) {
    // Each colour goes to the overlay as one path of many pieces rather than a hundred fills.
    std::array<Vec2, kArcCorners * kRingSegmentCount> empty;
    std::array<Vec2, kArcCorners * kRingSegmentCount> filled;
    // Both counts are in points, not segments; just that much of the arrays is written and passed
    // on.
    size_t emptyCount = 0;
    size_t filledCount = 0;
    for (int d = 0; d < kRingSegmentCount; ++d) {
        const RingSegmentSpan span = ringSegmentSpan(d);
        const float e = ringSegmentFill(fraction, d);
        if (e < 1.0f) {
            arcPoints(centre, radius, thickness, span.from, span.to, &empty[emptyCount]);
            emptyCount += kArcCorners;
        }
        if (e > 0.0f) {
            arcPoints(centre, radius, thickness, span.from, span.from + e * (span.to - span.from),
                      &filled[filledCount]);
            filledCount += kArcCorners;
        }
    }
    if (emptyCount > 0)
        client->textOverlay.addPolygonSet(empty.data(), emptyCount, kArcCorners, emptyColour);
    if (filledCount > 0)
        client->textOverlay.addPolygonSet(filled.data(), filledCount, kArcCorners, fillColour);
}

}  // namespace halcyra
