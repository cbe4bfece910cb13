#include "sim/flight/own_ship_reconciliation.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "hud/nav/flight_readouts.h"
#include "rules/hull_shapes.h"
#include "sim/collision/obstacle_contact.h"
#include "sim/flight/pose_correction.h"
#include "sim/simulation.h"

namespace halcyra {

namespace {

// The critically damped spring that eases the offset away, per second.
constexpr float kEaseRate = 9;
// Offsets below these are nothing to show.
constexpr float kSettledLength = 0.01f;
constexpr float kSettledAngle = 0.0001f;
// A shown ship this far from its simulated place may be shown inside something solid.
constexpr float kTestedOffset = 32;

float lengthOf(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Not finite, or longer than `limit`.
bool beyond(float x, float y, float limit) {
    const float l = lengthOf(x, y);
    return !std::isfinite(l) || l > limit;
}

bool displayedPoseHitsObstacle(const GameClient* client) {
    const ZoneEntity& own = client->entities[0];
    const CollisionShape shape =
        ownShipCollisionShape(client->activeShipClass, displayHeading(client), own.shields);
    return collisionShapeHitsObstacle(client, cameraCentre(client), shape, 0);
}

// Drops an offset of more than 32 Rz whose shown ship would overlap an obstacle.
void dropIfShownInObstacle(GameClient* client) {
    const PoseCorrection& c = client->poseCorrection;
    if (lengthOf(c.x, c.y) > kTestedOffset && displayedPoseHitsObstacle(client))
        clearCorrectionOffset(client);
}

}  // namespace

void clearCorrectionOffset(GameClient* client) {
    client->poseCorrection = PoseCorrection{};
}

void reconcileOwnShipPosition(GameClient* client, WorldPoint previousPosition,
                              WorldPoint previousVelocity, float previousAngle) {
    const ZoneEntity& own = client->entities[0];
    const WorldPoint dp = wrappedDelta(previousPosition, {own.x, own.y});
    const float dvx = own.vx - previousVelocity.x;
    const float dvy = own.vy - previousVelocity.y;
    const float rawTurn = own.angle - previousAngle;
    const float da = wrapAngle(rawTurn);
    if (beyond(dp.x, dp.y, kSnapPositionError) || !std::isfinite(rawTurn) ||
        std::fabs(da) > kSnapHeadingError || beyond(dvx, dvy, kSnapVelocityError)) {
        clearCorrectionOffset(client);
        return;
    }
    // Shown where it was before the correction.
    PoseCorrection& c = client->poseCorrection;
    c.x -= dp.x;
    c.y -= dp.y;
    c.angle = std::remainder(c.angle - da, kFullTurn);
    c.vx -= dvx;
    c.vy -= dvy;
    if (beyond(c.x, c.y, kSnapPositionError) || !(std::fabs(c.angle) <= kSnapHeadingError) ||
        beyond(c.vx, c.vy, kSnapVelocityError)) {
        clearCorrectionOffset(client);
        return;
    }
    dropIfShownInObstacle(client);
}

void decayCorrectionOffset(GameClient* client, float t) {
    PoseCorrection& c = client->poseCorrection;
    if (t > 0 && std::isfinite(t)) {
        const float h = std::min(t, 0.1f);
        const float e = std::exp(-kEaseRate * h);
        // The exact step of a critically damped spring: the offset glides to zero without
        // overshooting.
        auto ease = [&](float& u, float& w) {
            const float push = kEaseRate * u + w;
            const float u2 = (u + h * push) * e;
            const float w2 = (w - kEaseRate * h * push) * e;
            u = u2;
            w = w2;
        };
        ease(c.x, c.vx);
        ease(c.y, c.vy);
        c.angle = c.angle * e;
        if (lengthOf(c.x, c.y) < kSettledLength && lengthOf(c.vx, c.vy) < kSettledLength) {
            c.x = 0;
            c.y = 0;
            c.vx = 0;
            c.vy = 0;
        }
        if (std::fabs(c.angle) < kSettledAngle) c.angle = 0;
    }
    dropIfShownInObstacle(client);
}

}  // namespace halcyra
