/*
 * Works out where the autopilot should point and how hard to thrust, bends that course around
 * obstacles, and packs a throttle into a control word. computeAutopilotSteering is a pure
 * calculation from relative position and velocities; steerAroundObstacles edits such a result in
 * place, testing headings with isHeadingClear. The detour memory is an AvoidanceState that must be
 * kept between calls, since its timers decide when to return to the course and when to report
 * being stuck. clearAutopilot and allStop reset the one held in the client's autopilot state.
 */
#include "sim/flight_controls.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "sim/notices.h"
#include "sim/obstacle_contact.h"

namespace halcyra {

namespace {

float lengthOf(WorldPoint p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

float headingOf(WorldPoint p) {
    return std::atan2(p.y, p.x);
}

float clampTo(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}

// Route check: probes every 12 Rz along a heading; a detour is searched among 24 headings.
constexpr float kProbeSpacing = 12;
constexpr int kDetourHeadings = 24;
constexpr float kBackOnCourseSeconds = 0.25f;
constexpr float kStuckWithoutHeadingSeconds = 3;
constexpr float kStuckOnDetourSeconds = 5;
constexpr float kStuckSpeed = 2;

}  // namespace

FlightControlBits encodeSteerWord(float throttle, bool useHeadingTarget) {
    // NaN throttles count as 0.
    const float t = throttle > 0 ? std::min(throttle, 1.0f) : 0.0f;
    // A throttle under half a step rounds to 0 and then leaves kThrust off as well. The heading
    // itself is not in the word, only the flag that one is used.
    const auto q = static_cast<FlightControlBits>(std::round(t * kThrottleSteps));
    FlightControlBits word = (q << kThrottleShift) | kSteerMode;
    if (q > 0) word |= kThrust;
    if (useHeadingTarget) word |= kUseHeadingTarget;
    return word;
}

AutopilotSteering computeAutopilotSteering(NavMode mode, WorldPoint offset, WorldPoint ownVelocity,
                                           float ownAngle, float range, float stopDistance,
                                           float topSpeed, float turnRate,
                                           WorldPoint targetVelocity, float acceleration,
                                           int orbitDirection) {
    const float u = lengthOf(offset);
    const float m = std::max(u, 1.0f);
    const WorldPoint n{offset.x / m, offset.y / m};
    // Holds at least 40 beyond the stop distance: stopDistance 100 and range 120 give 140.
    const float standoff = std::max(stopDistance + 40.0f, range);
    const float gap = u - standoff;
    const WorldPoint rel{ownVelocity.x - targetVelocity.x, ownVelocity.y - targetVelocity.y};
    const float brake = 2.0f * std::max(acceleration, 0.1f);
    const float top = std::max(topSpeed, 1.0f);

    AutopilotSteering s;
    switch (mode) {
        case NavApproach: {
            // Never faster than the ship can still brake from before the standoff.
            const float v = std::sqrt(brake * std::max(gap, 0.0f));
            // The speed follows v = sqrt(2ad): acceleration 50 and a gap of 100 allow 100. Adding
            // the target's velocity makes that speed relative to a moving target.
            const WorldPoint w{n.x * v + targetVelocity.x, n.y * v + targetVelocity.y};
            s.heading = headingOf(w);
            s.throttle = u <= standoff ? 0.0f : clampTo(lengthOf(w) / top, 0, 1);
            s.arrived = u <= standoff;
            break;
        }
        case NavOrbit: {
            const float d = static_cast<float>(orbitDirection);
            // Circling at this speed needs only 65% of turnRate, which leaves some turn to correct
            // the radius. For standoff 200 and turnRate 1 it is 130, cut to 120 when topSpeed is
            // 150.
            const float tangential =
                clampTo(standoff * turnRate * 0.65f, 0.2f * topSpeed, 0.8f * topSpeed);
            // Pulls inward outside the standoff and outward inside it, less a quarter of the
            // closing speed to damp swings through the circle.
            const float radial = clampTo(0.65f * gap - 0.25f * (rel.x * n.x + rel.y * n.y),
                                         -0.45f * topSpeed, 0.45f * topSpeed);
            const WorldPoint w{radial * n.x + tangential * d * n.y + targetVelocity.x,
                               radial * n.y - tangential * d * n.x + targetVelocity.y};
            s.heading = headingOf(w);
            s.throttle = std::min(lengthOf(w) / top, 0.9f);
            break;
        }
        case NavEscapeCombat:
            s.heading = ownAngle;
            s.throttle = 1;
            break;
        case NavCruise:
            s.heading = headingOf(offset);
            s.throttle = 1;
            break;
        case NavFollow: {
            // Station behind the target along its motion, or on the line of sight when it
            // barely moves.
            const float tv = lengthOf(targetVelocity);
            const WorldPoint behind =
                tv > 4 ? WorldPoint{targetVelocity.x / tv, targetVelocity.y / tv} : n;
            const WorldPoint p{offset.x - standoff * behind.x, offset.y - standoff * behind.y};
            const float l = lengthOf(p);
            const float dead = std::max(0.025f * standoff, 12.0f);
            // Inside the dead zone k is 0 and so is the speed cap below, so the ship only matches
            // the target's velocity. With l 40 and dead 12, k is 0.7; the pull grows from nothing
            // at the zone's edge.
            const float k = l > dead ? (l - dead) / std::max(l, 1.0f) : 0.0f;
            WorldPoint c{0.45f * k * p.x - 0.25f * rel.x, 0.45f * k * p.y - 0.25f * rel.y};
            const float most = std::sqrt(brake * std::max(l - dead, 0.0f));
            const float cl = lengthOf(c);
            if (cl > most) {
                const float scale = cl > 0 ? most / cl : 0.0f;
                c = {c.x * scale, c.y * scale};
            }
            const WorldPoint w{c.x + targetVelocity.x, c.y + targetVelocity.y};
            // A near-zero velocity has no usable direction, so the ship keeps its present heading.
            s.heading = lengthOf(w) <= 0.5f ? ownAngle : headingOf(w);
            s.throttle = clampTo(lengthOf(w) / top, 0, 1);
            break;
        }
        default: {
            const float g = std::max(u - stopDistance, 0.0f);
            s.heading =
                headingOf({offset.x - 0.65f * ownVelocity.x, offset.y - 0.65f * ownVelocity.y});
            s.throttle = g < 4 ? 0.0f : clampTo(std::sqrt(brake * g) / top, 0, 1);
            // Being close is not enough here: the ship must also have slowed below 8.
            s.arrived = g < 18 && lengthOf(ownVelocity) < 8;
            break;
        }
    }
    s.heading = std::remainder(s.heading, kFullTurn);
    return s;
}

bool isHeadingClear(const RouteProbe& probe, float heading, float lookAhead) {
    // From an obstructed start the path counts as clear only once a free probe is met. With
    // clearance 30 the probes at 12 and 24 may be blocked, but a blocked one at 36 fails; after a
    // free probe the next blocked one fails at once.
    bool clear = !probe.startObstructed;
    if (!(lookAhead >= kProbeSpacing)) return clear;
    // Bounded: no route check looks further than a zone is wide.
    const float reach = std::min(lookAhead, 131072.0f);
    const float cx = std::cos(heading);
    const float cy = std::sin(heading);
    for (float c = kProbeSpacing; c <= reach; c += kProbeSpacing) {
        WorldPoint p{probe.position.x + c * cx, probe.position.y + c * cy};
        wrapPosition(p);
        if (!isPositionObstructed(probe.client, p, probe.clearance)) {
            clear = true;
        } else if (clear || c > probe.clearance) {
            // A ship starting inside an obstacle may pass through its own radius.
            return false;
        }
    }
    return clear;
}

// Returns false only when the stuck time runs out; a true result can still carry throttle 0 when
// no heading is clear.
bool steerAroundObstacles(AvoidanceState& state, AutopilotSteering& steering, float speed, float dt,
                          float lookAhead, const RouteProbe& probe) {
    const float h = clampTo(dt, 0, 0.1f);
    if (!(steering.throttle > 0.001f)) {
        state = AvoidanceState{};
        return true;
    }
    const float wanted = steering.heading;
    bool search = false;
    if (isHeadingClear(probe, wanted, lookAhead)) {
        if (!state.detouring) {
            state.stuckTime = 0;
            return true;
        }
        state.clearTime += h;
    } else {
        state.clearTime = 0;
        search = !state.detouring;
    }
    if (!search) {
        // The wanted heading must stay clear for more than 0.25 s, three calls at 0.1 s, before
        // the detour ends, so the ship does not flick between courses at an obstacle's edge.
        if (state.clearTime > kBackOnCourseSeconds) {
            state = AvoidanceState{};
            return true;
        }
        // A running detour is kept while it stays clear; a new search starts only when it is
        // blocked too.
        search = !isHeadingClear(probe, state.detourHeading, lookAhead);
    }
    if (search) {
        bool found = false;
        float best = 0;
        float bestScore = 0;
        for (int i = 0; i < kDetourHeadings; ++i) {
            const float a = std::remainder(
                static_cast<float>(i) * kFullTurn / static_cast<float>(kDetourHeadings) + wanted,
                kFullTurn);
            if (!isHeadingClear(probe, a, lookAhead)) continue;
            // The second term favours the side already chosen. With the old detour at 45 degrees
            // from the course, a candidate at 60 scores 1 + 1.16 = 2.16 and beats one at -45 with
            // 1.41.
            const float score = 2.0f * std::cos(a - wanted) +
                                (state.detouring ? 1.2f * std::cos(a - state.detourHeading) : 0.0f);
            if (!found || score > bestScore) {
                found = true;
                best = a;
                bestScore = score;
            }
        }
        if (!found) {
            steering.throttle = 0;
            state.stuckTime += h;
            return state.stuckTime < kStuckWithoutHeadingSeconds;
        }
        state.detourHeading = best;
        state.detouring = 1;
        state.clearTime = 0;
    }
    steering.heading = state.detourHeading;
    // stuckTime is shared with the case above where no heading is clear, and a speed of 2 or more
    // on a detour sets it back to 0.
    state.stuckTime = speed < kStuckSpeed ? state.stuckTime + h : 0.0f;
    return state.stuckTime < kStuckOnDetourSeconds;
}

// Leaves mode, gateId, arrivalDistance and cruiseThrottle alone; allStop sets those itself.
void clearAutopilot(GameClient* client) {
    AutopilotState& a = client->autopilot;
    a.target = ContactRef{};
    a.targetPoint = WorldPoint{};
    a.headingTarget = -1.0f;
    a.courseHeading = -1.0f;
    a.escapeHeading = -1.0f;
    a.avoidance = AvoidanceState{};
    a.orbitDirection = 0;
    a.estimateTime = -1.0f;
    a.targetVelocity = WorldPoint{};
}

void allStop(GameClient* client, bool notify) {
    AutopilotState& a = client->autopilot;
    a.gateId = 0;
    if (notify) postNotice(client, "ALL STOP", 2);
    a.dockingApproach = 0;
    a.arrivalDistance = 40;
    // The server-side navigation cancel belongs to the navigation commands.
    clearAutopilot(client);
    a.mode = NavAllStop;
    a.target = ContactRef{};
    a.cruiseThrottle = 0;
}

}  // namespace halcyra
