#pragma once
// A ring gauge of 100 separated segments, filled clockwise from twelve o'clock.
#include "render/kit/triangle_batch.h"

namespace halcyra {

struct GameClient;

inline constexpr int kRingSegmentCount = 100;
inline constexpr float kRingSegmentStep = 0.06283186f;  // radians per segment
inline constexpr float kRingSegmentGap = 0.00879646f;   // left open at each end of a segment

// The angles (radians, 0 at twelve o'clock, clockwise) a segment covers.
struct RingSegmentSpan {
    float from = 0.0f;
    float to = 0.0f;
};
RingSegmentSpan ringSegmentSpan(int segment);
// How much of segment `segment` the fraction fills, 0-1.
float ringSegmentFill(float fraction, int segment);

// The ring piece between angles a and b, `thickness` wide about `radius`.
void drawArcGauge(GameClient* client, Vec2 centre, float radius, float thickness, float a, float b,
                  const Color& colour);
void drawSegmentedRing(GameClient* client, Vec2 centre, float radius, float thickness,
                       float fraction, const Color& fillColour, const Color& emptyColour);

}  // namespace halcyra
