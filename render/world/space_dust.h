#pragma once
// The parallax dust over the world: twinkling motes and slowly turning debris flecks that drift
// against the own ship's travel and draw speed streaks behind them once it flies fast.
#include "render/kit/triangle_batch.h"

namespace halcyra {

struct GameClient;

// The dust field overhangs the client area by this many pixels on every side, so that a mote
// wrapping at one edge is never seen to pop in.
inline constexpr float kDustFieldMargin = 56.0f;
// Below this speed (units per second) nothing streaks.
inline constexpr float kDustStreakOnsetSpeed = 70.0f;
inline constexpr float kDustStreakPerSpeed = 0.032f;
inline constexpr float kDustStreakMax = 36.0f;
// Flecks streak shorter than motes.
inline constexpr float kFleckStreakShare = 0.72f;

// The screen point of a dust record at (u, v) and `depth` once the view has travelled
// (`travelX`, `travelY`) units at `pixelsPerUnit`, over a client of `width` x `height`. Double
// precision keeps the drift exact however far the ship has flown.
Vec2 dustScreenPoint(double u, double v, double depth, double travelX, double travelY,
                     double pixelsPerUnit, float width, float height);
// The length in pixels of a mote's streak at `speed`.
float dustStreakLength(float speed, float depth);

void drawSpaceDust(GameClient* client);

}  // namespace halcyra
