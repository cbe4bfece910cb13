#include "hud/nav/flight_readouts.h"

#include <cmath>

#include "client/game_client.h"

namespace halcyra {
namespace {

// Brings a coordinate into -e..e one zone width at a time, as the view expects at the seam.
// Values many widths away (only ever from a damaged pose) are reduced exactly instead of looping.
float wrapIntoZone(float v, float e) {
    if (!std::isfinite(v) || !(e > 0.0f)) return v;
    const float width = 2.0f * e;
    if (std::fabs(v) > 4.0f * width) v = std::remainder(v, width);
    while (v < -e)
        v += width;
    while (v > e)
        v -= width;
    return v;
}

}  // namespace

WorldPoint cameraCentre(const GameClient* client) {
    const ZoneEntity& own = client->entities[0];
    WorldPoint p{own.x + client->poseCorrection.x, own.y + client->poseCorrection.y};
    if (zoneBounds.wrapX) p.x = wrapIntoZone(p.x, zoneBounds.halfExtentX);
    if (zoneBounds.wrapY) p.y = wrapIntoZone(p.y, zoneBounds.halfExtentY);
    return p;
}

float displayHeading(const GameClient* client) {
    return wrapAngle(client->entities[0].angle + client->poseCorrection.angle);
}

float compassDegreesToRadians(float degrees) {
    float m = std::fmod(degrees, 360.0f);
    if (m < 0.0f) m += 360.0f;
    return std::remainder((m - 90.0f) * kHalfTurn / 180.0f, kFullTurn);
}

}  // namespace halcyra
