#include "sim/collision/obstacle_sweeps.h"

#include <algorithm>
#include <cmath>

#include "sim/collision/obstacle_contact.h"
#include "sim/collision/terrain_contact.h"

namespace halcyra {

namespace {

// A swept point is a circle of this radius; it moves in steps no longer than the step length.
constexpr float kSweepProbeRadius = 3;
constexpr float kSweepStep = 2;
// Below this length a path has no direction and only its end is tested.
constexpr float kShortestSweep = 0.0001f;

// A missile's line of sight: probes of this radius this far apart, up to this short of the end.
constexpr float kLineProbeRadius = 16;
constexpr float kLineProbeStep = 24;
constexpr float kLineProbeEndGap = 18;

// Blast rings live half a second; roots this close to the step's ends still count.
constexpr float kRingLife = 0.5f;
constexpr double kRootSlack = 0.000001;

bool touchesTerrain(const GameClient* client, WorldPoint p) {
    return findTerrainContact(client, p, kSweepProbeRadius);
}

WorldPoint inZone(WorldPoint p) {
    wrapPosition(p);
    return p;
}

bool withinStep(double s) {
    return s >= -kRootSlack && s <= 1 + kRootSlack;
}

}  // namespace

SweepResult sweepPointAgainstObstacles(const GameClient* client, WorldPoint start, WorldPoint end,
                                       WorldPoint velocity) {
    SweepResult out;
    out.position = inZone(start);
    out.velocity = velocity;
    if (touchesTerrain(client, out.position)) return out;
    const WorldPoint path{end.x - start.x, end.y - start.y};
    const float length = std::sqrt(path.x * path.x + path.y * path.y);
    if (!std::isfinite(length) || !std::isfinite(velocity.x) || !std::isfinite(velocity.y) ||
        length > kLongestSweep)
        return out;
    if (length <= kShortestSweep) {
        out.position = inZone(end);
        out.valid = !touchesTerrain(client, out.position);
        return out;
    }

    const int64_t steps =
        std::max<int64_t>(1, static_cast<int64_t>(std::ceil(length / kSweepStep)));
    WorldPoint lastFree = out.position;
    for (int64_t i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const WorldPoint p = inZone({start.x + t * path.x, start.y + t * path.y});
        if (!touchesTerrain(client, p)) {
            lastFree = p;
            continue;
        }
        // Which axis the wall lies across: a component is kept only when the move along the
        // other axis alone is what runs into the wall.
        const bool xMoveBlocked = touchesTerrain(client, {p.x, lastFree.y});
        const bool yMoveBlocked = touchesTerrain(client, {lastFree.x, p.y});
        if (velocity.x * path.x > 0 && !(yMoveBlocked && !xMoveBlocked))
            out.velocity.x = -velocity.x;
        if (velocity.y * path.y > 0 && !(xMoveBlocked && !yMoveBlocked))
            out.velocity.y = -velocity.y;
        out.position = lastFree;
        out.valid = 1;
        out.hit = 1;
        return out;
    }
    out.position = lastFree;
    out.valid = 1;
    return out;
}

bool isMissileLineClear(const GameClient* client, WorldPoint from, WorldPoint to) {
    const WorldPoint d = wrappedDelta(from, to);
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (distance < 1) return true;
    // A line to nowhere (not a number, or longer than any zone) is not clear, and is not walked.
    if (!(distance <= kLongestSweep)) return false;
    const WorldPoint unit{d.x / distance, d.y / distance};
    for (int32_t k = 1; distance - kLineProbeStep * static_cast<float>(k) > kLineProbeEndGap; ++k) {
        const float s = kLineProbeStep * static_cast<float>(k);
        if (isPositionObstructed(client, inZone({from.x + unit.x * s, from.y + unit.y * s}),
                                 kLineProbeRadius))
            return false;
    }
    return true;
}

bool sweptCircleOverlap(float a, float b, float u, float v, float age, float step, float g) {
    if (!(age < kRingLife) || !(step > 0)) return false;
    const float h = std::min(kRingLife - age, step);
    const float k = h / step;
    if (std::fabs(a) > std::fabs(k * u) + g || std::fabs(b) > std::fabs(k * v) + g) return false;

    // The crossing is solved in double precision: the quadratic's terms cancel closely for a
    // point riding the ring's edge.
    const double ku = static_cast<double>(k) * u;
    const double kv = static_cast<double>(k) * v;
    const double r = std::max(static_cast<double>(age), 0.0) * (2.0 * g);
    const double w = static_cast<double>(h) * (2.0 * g);
    const double c = static_cast<double>(a) * a + static_cast<double>(b) * b - r * r;
    if (std::fabs(c) < 0.000001) return true;
    const double qa = ku * ku + kv * kv - w * w;
    const double qb = 2.0 * (a * ku + b * kv - r * w);
    if (std::fabs(qa) < 1e-8) return std::fabs(qb) > 1e-8 && withinStep(-c / qb);
    const double discriminant = qb * qb - 4.0 * qa * c;
    if (discriminant < 0) return false;
    const double root = std::sqrt(discriminant);
    return withinStep((-qb - root) / (2.0 * qa)) || withinStep((root - qb) / (2.0 * qa));
}

}  // namespace halcyra
