/*
 * Turns the autopilot state into one control word per clock value. computeFlightControls checks
 * that the ship can be flown, refreshes the target point, gets an ideal heading and throttle from
 * computeAutopilotSteering, lets steerAroundObstacles bend the heading, and packs the result with
 * encodeSteerWord. Commands such as startAutopilotCommand and setManualHeading just write that
 * state, and they call clearAutopilot before setting the new target or course because it wipes
 * both. Timers, the target's smoothed velocity and the detour live in the same state between
 * frames, so the calculation must advance them once per clock value.
 */
#include "sim/flight/flight_controls.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "hud/modules/module_effects.h"
#include "hud/nav/nav_status.h"
#include "hud/targets/contact_list.h"
#include "rules/byte_codec.h"
#include "rules/hull_shapes.h"
#include "rules/ship_classes.h"
#include "sim/collision/obstacle_contact.h"
#include "sim/commands/player_requests.h"
#include "sim/flight/flight_model.h"
#include "sim/flight/navigation_commands.h"
#include "sim/flight/own_ship_reconciliation.h"
#include "sim/modules/mining.h"
#include "sim/notices.h"
#include "station/active_ship_record.h"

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
// Twenty-four headings lie 15 degrees apart.
constexpr int kDetourHeadings = 24;
// How long the wanted heading must stay clear before a detour is dropped, so the ship does not
// flicker between the two at an obstacle's edge.
constexpr float kBackOnCourseSeconds = 0.25f;
constexpr float kStuckWithoutHeadingSeconds = 3;
constexpr float kStuckOnDetourSeconds = 5;
constexpr float kStuckSpeed = 2;

// Autopilot tuning.
constexpr float kFirstStep = 1.0f / 60.0f;
// A longer frame counts as this much, so one hitch cannot use up the stuck, orbit or escape
// timers.
constexpr float kLongestStep = 0.1f;
constexpr float kDefaultArrivalDistance = 40;
constexpr float kOpenCourseStopDistance = 40;  // escape combat and cruise
constexpr float kContactStandoff = 90;         // beyond both radii
constexpr float kCruiseAimDistance = 10000;
constexpr float kTargetLeadSeconds = 0.25f;
constexpr float kVelocitySmoothing = 4;  // 1/s
constexpr float kFastestTargetSample = 100000;
constexpr float kRouteClearance = 12;
constexpr float kLookAheadMargin = 90;
constexpr float kOrbitReviewSeconds = 3;
constexpr float kOrbitSwitchMargin = 1.5f;
constexpr float kEscapeSearchSeconds = 1;
constexpr int kEscapeHeadings = 24;
constexpr float kThreatWeightDistance = 2000;
constexpr float kThreatNearest = 500;
constexpr float kTransitSeconds = 0.78f;
constexpr float kNoticeSeconds = 2;

// The combat byte of the server's own-ship state: 1 while the pilot is in combat.
constexpr uint8_t kInCombat = 1;

float dot(WorldPoint a, WorldPoint b) {
    return a.x * b.x + a.y * b.y;
}

WorldPoint ownPosition(const GameClient* client) {
    return {client->entities[0].x, client->entities[0].y};
}

WorldPoint ownVelocity(const GameClient* client) {
    return {client->entities[0].vx, client->entities[0].vy};
}

// The class size the autopilot keeps clear of and stops short by.
float classRadius(const GameClient* client) {
    return shipClass(client->activeShipClass).drawSize;
}

// Whether the server's own-ship state for this zone says the pilot has left combat.
bool serverReportsCombatOver(const GameClient* client) {
    const std::span<const uint8_t, kMessageImageSize<MessageType::OwnShipState>> state(
        client->network.appliedOwnShipState());
    // A state stamped for another zone is ignored, so a leftover "not in combat" from there cannot
    // end an escape here.
    const bool current = loadU32<8>(state) != 0 && loadU32<12>(state) == client->zoneInstanceId;
    return current && loadU8<27>(state) != kInCombat;
}

// Contacts the escape search runs from: pilots and machine ships that are aggressive.
bool isThreat(const SensorContact& c) {
    return c.kind < kContactAsteroid &&
           (c.hostility == kHostilityAggressive || c.threat == kHostilityAggressive);
}

// The word of a frame the autopilot stops in; it is also the word a second call at the same
// clock returns.
FlightControlBits stopWord(AutopilotState& a) {
    a.lastWord = kBrakeWord;
    return kBrakeWord;
}

void stopWithNotice(GameClient* client, std::string_view text) {
    allStop(client, false);
    postNotice(client, text, kNoticeSeconds);
}

// Within a harmonic field of the current server zone, where ships cannot fight or collide.
bool insideHarmonicField(const ZoneLayout& layout, WorldPoint p) {
    for (const ZoneArea& area : layout.areas) {
        if (area.areaKind != 0) continue;
        // The smaller half-extent makes a circle that fits inside the area: 300 by 200 counts only
        // within 200 of its centre.
        const float r = std::min(area.radiusX, area.radiusY);
        const WorldPoint d = wrappedDelta(p, {area.x, area.y});
        if (dot(d, d) < r * r) return true;
    }
    return false;
}

// A contact that a probe point comes too close to: ships only, and none while either side lies
// inside a harmonic field of the current server zone.
bool contactBlocksPoint(const RouteProbe& probe, WorldPoint p) {
    const GameClient* client = probe.client;
    if (client == nullptr || !client->networkStarted || client->inAlienWreckageField) return false;
    const ZoneLayout* layout = client->network.zoneLayout();
    const bool layoutCurrent = layout != nullptr && layout->instanceId == client->zoneInstanceId;
    // Judged at the ship's present position, not at the probe point, so while the ship is in a
    // field no contact blocks its route, even at points beyond the field's edge.
    const bool ownInField = layoutCurrent && insideHarmonicField(*layout, probe.position);
    for (const SensorContact& c : currentContacts(client)) {
        if (c.kind >= kContactAsteroid) continue;
        if (ownInField || (layoutCurrent && insideHarmonicField(*layout, {c.x, c.y}))) continue;
        const WorldPoint d = wrappedDelta(p, {c.x, c.y});
        const float reach = probe.clearance + c.radius;
        if (dot(d, d) < reach * reach) return true;
    }
    return false;
}

}  // namespace

FlightControlBits encodeSteerWord(float throttle, bool useHeadingTarget) {
    // NaN throttles count as 0.
    const float t = throttle > 0 ? std::min(throttle, 1.0f) : 0.0f;
    // Throttle is sent in whole steps. One that rounds to 0 also leaves the thrust bit off, so the
    // word cannot ask for thrust at zero throttle.
    const auto q = static_cast<FlightControlBits>(std::round(t * kThrottleSteps));
    FlightControlBits word = (q << kThrottleShift) | kSteerMode;
    if (q > 0) word |= kThrust;
    if (useHeadingTarget) word |= kUseHeadingTarget;
    return word;
}

// Works from its arguments alone and keeps no state. The offset runs from the ship to the aim
// point; most laws build a wanted velocity, take its direction as the heading and its length over
// the top speed as the throttle.
AutopilotSteering computeAutopilotSteering(NavMode mode, WorldPoint offset, WorldPoint ownVelocity,
                                           float ownAngle, float range, float stopDistance,
                                           float topSpeed, float turnRate,
                                           WorldPoint targetVelocity, float acceleration,
                                           int orbitDirection) {
    const float u = lengthOf(offset);
    // The floor of 1 prevents a division by zero on top of the target; closer than one unit, n
    // simply shrinks toward zero.
    const float m = std::max(u, 1.0f);
    const WorldPoint n{offset.x / m, offset.y / m};
    // The requested range holds unless it is too close: with a stop distance of 250, a range of
    // 200 becomes 290. The arrival test in computeFlightControls repeats this formula, so the two
    // must change together.
    const float standoff = std::max(stopDistance + 40.0f, range);
    const float gap = u - standoff;
    const WorldPoint rel{ownVelocity.x - targetVelocity.x, ownVelocity.y - targetVelocity.y};
    // Twice the acceleration, so that sqrt(brake * distance) is the speed that can be shed over
    // that distance: acceleration 20 and a gap of 90 give sqrt(40 * 90) = 60.
    const float brake = 2.0f * std::max(acceleration, 0.1f);
    const float top = std::max(topSpeed, 1.0f);

    AutopilotSteering s;
    switch (mode) {
        case NavApproach: {
            // Never faster than the ship can still brake from before the standoff.
            const float v = std::sqrt(brake * std::max(gap, 0.0f));
            // The closing speed is relative to the target, so its velocity is added back;
            // otherwise a ship chasing a moving contact would fall behind.
            const WorldPoint w{n.x * v + targetVelocity.x, n.y * v + targetVelocity.y};
            s.heading = headingOf(w);
            s.throttle = u <= standoff ? 0.0f : clampTo(lengthOf(w) / top, 0, 1);
            s.arrived = u <= standoff;
            break;
        }
        case NavOrbit: {
            const float d = static_cast<float>(orbitDirection);
            // A circle of this radius at 65% of the turn rate, which leaves some turning in
            // reserve for corrections. A standoff of 400 and a turn rate of 0.5 give 130, then
            // held between 20% and 80% of top speed.
            const float tangential =
                clampTo(standoff * turnRate * 0.65f, 0.2f * topSpeed, 0.8f * topSpeed);
            // Pulls inward when too far out and pushes outward when too close, damped by the
            // closing speed: a gap of 100 closing at 40 gives 65 - 10 = 55.
            const float radial = clampTo(0.65f * gap - 0.25f * (rel.x * n.x + rel.y * n.y),
                                         -0.45f * topSpeed, 0.45f * topSpeed);
            // The tangent is the line of sight turned a quarter turn, to the side chosen by the
            // sign of d. scoreOrbitDirection assumes the same sign.
            const WorldPoint w{radial * n.x + tangential * d * n.y + targetVelocity.x,
                               radial * n.y - tangential * d * n.x + targetVelocity.y};
            s.heading = headingOf(w);
            s.throttle = std::min(lengthOf(w) / top, 0.9f);
            break;
        }
        case NavEscapeCombat:
            // Stands in until the caller overwrites heading and throttle with the result of the
            // escape search.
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
            // Inside this distance of the station there is no position correction, so the ship
            // does not hunt around the point. A standoff of 800 gives 20; below 480 the floor of
            // 12 applies.
            const float dead = std::max(0.025f * standoff, 12.0f);
            // Scales the error so that it starts from zero at the edge of the dead zone instead of
            // jumping: at distance 100 with a dead zone of 20 the factor is 0.8.
            const float k = l > dead ? (l - dead) / std::max(l, 1.0f) : 0.0f;
            WorldPoint c{0.45f * k * p.x - 0.25f * rel.x, 0.45f * k * p.y - 0.25f * rel.y};
            const float most = std::sqrt(brake * std::max(l - dead, 0.0f));
            const float cl = lengthOf(c);
            // Limits the correction to a speed the ship can brake from before the dead zone,
            // keeping its direction.
            if (cl > most) {
                const float scale = cl > 0 ? most / cl : 0.0f;
                c = {c.x * scale, c.y * scale};
            }
            const WorldPoint w{c.x + targetVelocity.x, c.y + targetVelocity.y};
            // The direction of a near-zero velocity is noise, so the nose stays where it is.
            s.heading = lengthOf(w) <= 0.5f ? ownAngle : headingOf(w);
            s.throttle = clampTo(lengthOf(w) / top, 0, 1);
            break;
        }
        default: {
            // Waypoints end up here. Part of the ship's own velocity is taken off the offset so
            // that the nose counters sideways drift.
            const float g = std::max(u - stopDistance, 0.0f);
            s.heading =
                headingOf({offset.x - 0.65f * ownVelocity.x, offset.y - 0.65f * ownVelocity.y});
            s.throttle = g < 4 ? 0.0f : clampTo(std::sqrt(brake * g) / top, 0, 1);
            // Needs both nearness and low speed, so a ship racing through the point is not
            // reported as arrived. The throttle is already cut within 4 units of the stop
            // distance.
            s.arrived = g < 18 && lengthOf(ownVelocity) < 8;
            break;
        }
    }
    s.heading = std::remainder(s.heading, kFullTurn);
    return s;
}

// Steps along the heading and fails at the first blocked probe. A ship that starts obstructed
// begins as not clear and must reach a free probe to pass; with clearance 50 the probes at 12, 24,
// 36 and 48 may still be obstructed, but one at 60 may not.
bool isHeadingClear(const RouteProbe& probe, float heading, float lookAhead) {
    bool clear = !probe.startObstructed;
    // Too short for a single probe, or NaN: only the starting position decides.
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
        // Contacts get no such allowance: one too near a probe blocks the heading even close to
        // the start.
        if (contactBlocksPoint(probe, p)) return false;
    }
    return clear;
}

// Changes the steering in place and keeps the detour between calls. True means carry on, possibly
// at zero throttle; false means the ship has been stuck too long and the caller must decide what
// to do.
bool steerAroundObstacles(AvoidanceState& state, AutopilotSteering& steering, float speed, float dt,
                          float lookAhead, const RouteProbe& probe) {
    const float h = clampTo(dt, 0, 0.1f);
    // A ship that is not asked to move needs no detour, and its old detour and stuck time are
    // forgotten.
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
        // A detour already under way is kept while its heading stays clear, so a new search starts
        // only when there is none or, further down, when it becomes blocked.
        search = !state.detouring;
    }
    if (!search) {
        if (state.clearTime > kBackOnCourseSeconds) {
            state = AvoidanceState{};
            return true;
        }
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
            // Prefers headings near the wanted one, with a pull toward the current detour so the
            // ship does not swap sides of an obstacle. With no detour yet, 15 degrees off scores
            // about 1.93 and 90 degrees scores 0.
            const float score = 2.0f * std::cos(a - wanted) +
                                (state.detouring ? 1.2f * std::cos(a - state.detourHeading) : 0.0f);
            if (!found || score > bestScore) {
                found = true;
                best = a;
                bestScore = score;
            }
        }
        // Nowhere to go: hold still for up to three seconds in case a passing contact opens a way,
        // then report failure.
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
    // Any speed of 2 or more resets the timer, so only a ship that hardly moves on its detour runs
    // into the five-second limit.
    state.stuckTime = speed < kStuckSpeed ? state.stuckTime + h : 0.0f;
    return state.stuckTime < kStuckOnDetourSeconds;
}

// Wipes target, course and estimates only. Mode, gate id, docking flag, zone stamp and throttles
// remain, so callers set those themselves.
void clearAutopilot(GameClient* client) {
    AutopilotState& a = client->autopilot;
    a.target = ContactRef{};
    a.targetPoint = WorldPoint{};
    a.headingTarget = -1.0f;
    a.courseHeading = -1.0f;
    a.escapeHeading = -1.0f;
    a.avoidance = AvoidanceState{};
    a.orbitDirection = 0;
    // A negative time makes leadTarget start afresh; otherwise the step from the old target to the
    // new one would be read as speed.
    a.estimateTime = -1.0f;
    a.targetVelocity = WorldPoint{};
}

// The last throttle is kept, so a later setManualHeading that asks to reuse it resumes at the
// earlier speed.
void allStop(GameClient* client, bool notify) {
    AutopilotState& a = client->autopilot;
    a.gateId = 0;
    if (notify) postNotice(client, "ALL STOP", 2);
    a.dockingApproach = 0;
    a.arrivalDistance = kDefaultArrivalDistance;
    cancelPendingNavigation(client);
    clearAutopilot(client);
    a.mode = NavAllStop;
    a.target = ContactRef{};
    a.cruiseThrottle = 0;
    a.cruisePercentage = kDefaultCruisePercentage;
}

float scoreOrbitDirection(const OrbitScoreInputs& in, int direction) {
    // The heading the ship would take on that side: the bearing to the target less a quarter turn
    // for 1, plus a quarter turn for -1.
    const float h = in.bearing - static_cast<float>(direction) * kHalfTurn / 2.0f;
    float score = 1.4f * std::cos(h - in.ownHeading);
    const WorldPoint rel{in.ownVelocity.x - in.targetVelocity.x,
                         in.ownVelocity.y - in.targetVelocity.y};
    if (lengthOf(in.ownVelocity) > 8) score += 2.0f * std::cos(h - headingOf(rel));
    score += 0.15f * std::cos(h - in.targetHeading);
    // A penalty, not a ban: the cosine terms reach at most 3.55, so a strongly favoured side can
    // win while blocked, as 3.55 - 5 = -1.45 beats -3.55 on the other.
    if (in.probe != nullptr && !isHeadingClear(*in.probe, h, in.lookAhead)) score -= 5;
    return score;
}

// Packs four yes/no values, one per byte. Offline in escort mode with shields armed and no cloak,
// the result is 0x01010001.
uint32_t ownShipPerformanceFlags(const GameClient* client) {
    const bool clearForShields = !client->networkStarted || !client->shieldsAwaitingClearance;
    return static_cast<uint32_t>(client->escortMode ? 1 : 0) |
           static_cast<uint32_t>(client->phaseCloakLevel > 0 ? 1 : 0) << 8 |
           static_cast<uint32_t>(client->shieldsArmed ? 1 : 0) << 16 |
           static_cast<uint32_t>(clearForShields ? 1 : 0) << 24;
}

ShipPerformance ownShipPerformance(const GameClient* client) {
    ShipRecord record;
    return computeShipPerformance(buildActiveShipRecord(client, record),
                                  ownShipPerformanceFlags(client));
}

namespace {

// The ship's motion limits the steering laws plan with (no boost).
struct Handling {
    float acceleration = 0;
    float topSpeed = 0;
    float turnRate = 0;
};

Handling ownHandling(const GameClient* client) {
    const ShipPerformance p = ownShipPerformance(client);
    return {computeShipAcceleration(p, false), computeShipTopSpeed(p, false),
            computeShipTurnRate(p)};
}

// Smooths the target's velocity from the movement of its last known point, and returns the
// point the ship should aim at: a little ahead of the target along that velocity.
WorldPoint leadTarget(AutopilotState& a, float now, float step) {
    if (a.estimateTime < 0) {
        a.previousTargetPoint = a.targetPoint;
        a.estimateTime = now;
    }
    const WorldPoint d = wrappedDelta(a.previousTargetPoint, a.targetPoint);
    const float e = now - a.estimateTime;
    // Samples only when the known point has moved, since a contact can stand still between updates
    // and an unchanged point would read as zero speed.
    if (dot(d, d) > 0.01f && e > 0.01f) {
        WorldPoint sample{d.x / e, d.y / e};
        // A leap this fast is a jump, not motion, and counts as a zero sample so the aim is not
        // flung far ahead.
        if (lengthOf(sample) > kFastestTargetSample) sample = {};
        // The old estimate's weight depends on the time passed, not on the frame count: after 0.25
        // s it keeps about 37%.
        const float keep = std::exp(-kVelocitySmoothing * e);
        a.targetVelocity = {sample.x * (1 - keep) + a.targetVelocity.x * keep,
                            sample.y * (1 - keep) + a.targetVelocity.y * keep};
        a.previousTargetPoint = a.targetPoint;
        a.estimateTime = now;
    } else if (e > 1) {
        // With no movement for over a second the target has probably stopped, so the estimate
        // fades out frame by frame.
        const float keep = std::exp(-kVelocitySmoothing * step);
        a.targetVelocity = {a.targetVelocity.x * keep, a.targetVelocity.y * keep};
    }
    // Capped at a quarter second: a target at 200 units per second is led by at most 50.
    const float lead = std::min(std::max(now - a.estimateTime, 0.0f), kTargetLeadSeconds);
    WorldPoint aim{a.targetPoint.x + lead * a.targetVelocity.x,
                   a.targetPoint.y + lead * a.targetVelocity.y};
    wrapPosition(aim);
    return aim;
}

// Picks the orbit side every few seconds; a side once chosen changes only for a clearly better
// one, so the ship does not swing between the two.
void reviewOrbitDirection(AutopilotState& a, const OrbitScoreInputs& in, float step) {
    a.orbitTimer -= step;
    // No side chosen yet skips the wait, so a new orbit gets its direction on the first frame.
    if (a.orbitDirection != 0 && a.orbitTimer > 0) return;
    a.orbitTimer = kOrbitReviewSeconds;
    const float plus = scoreOrbitDirection(in, 1);
    const float minus = scoreOrbitDirection(in, -1);
    const int8_t better = plus >= minus ? 1 : -1;
    if (a.orbitDirection == 0) {
        a.orbitDirection = better;
    } else if (better != a.orbitDirection) {
        // With side 1 in use at 0.5, the other side at 1.5 gains only 1.0 and is refused; at 2.5
        // it gains 2.0 and takes over.
        const float gain = better > 0 ? plus - minus : minus - plus;
        if (gain > kOrbitSwitchMargin) a.orbitDirection = better;
    }
}

// Every second: the clear heading that leads away from the threats, turning as little as it
// can from the current escape heading and the ship's nose.
void searchEscapeHeading(const GameClient* client, AutopilotState& a, const RouteProbe& probe,
                         float lookAhead) {
    const float ownHeading = client->entities[0].angle;
    const WorldPoint own = ownPosition(client);
    bool found = false;
    float best = 0;
    float bestScore = 0;
    for (int i = 0; i < kEscapeHeadings; ++i) {
        // The first candidate is the current escape heading itself; the others follow in 15 degree
        // steps.
        const float h = std::remainder(
            a.escapeHeading + static_cast<float>(i) * kFullTurn / kEscapeHeadings, kFullTurn);
        if (!isHeadingClear(probe, h, lookAhead)) continue;
        float score = 0.25f * std::cos(h - ownHeading) + 0.7f * std::cos(h - a.escapeHeading);
        const WorldPoint dir{std::cos(h), std::sin(h)};
        for (const SensorContact& c : currentContacts(client)) {
            if (!isThreat(c)) continue;
            const WorldPoint t = wrappedDelta(own, {c.x, c.y});
            const float dist = lengthOf(t);
            // A threat on top of the ship has no direction to flee from, and its distance would be
            // a divisor near zero.
            if (dist < 1) continue;
            // Nearer threats weigh more: 2 at a distance of 1000, 4 at 500 or less, and a floor of
            // 0.15 from about 13333 outward.
            const float w =
                clampTo(kThreatWeightDistance / std::max(dist, kThreatNearest), 0.15f, 4.0f);
            score -= w * dot(dir, t) / dist;
        }
        if (!found || score > bestScore) {
            found = true;
            best = h;
            bestScore = score;
        }
    }
    // On failure the old heading is kept and only the flag is raised; the caller then cuts the
    // throttle until a later search succeeds.
    a.noEscapeHeading = found ? 0 : 1;
    if (found) a.escapeHeading = best;
}

// Whether the autopilot must let go of the ship: nothing to fly, or no zone to fly it in.
bool autopilotMustReset(const GameClient* client) {
    if (client->docked || !client->entities[0].alive || client->outOfWorld) return true;
    if (client->uplinkFailureScreen || client->controlTransition) return true;
    return client->networkStarted &&
           (!client->network.isOnline() || !client->network.isZoneActive());
}

}  // namespace

FlightControlBits computeFlightControls(GameClient* client) {
    // Brakes without touching the autopilot, so the course survives, whereas the reset below drops
    // it and returns an empty word.
    if (isPilotSessionActive(client)) return kBrakeWord;
    if (autopilotMustReset(client)) {
        allStop(client, false);
        return 0;
    }
    AutopilotState& a = client->autopilot;
    const float now = client->clientClock;
    // A second call in the same frame gets the same word, and the timers below do not advance
    // twice.
    if (a.clock == now) return a.lastWord;
    const float previousClock = a.clock;
    // A negative clock means there is no earlier frame to measure from, so a sixtieth of a second
    // is assumed.
    const float step = a.clock < 0 ? kFirstStep : clampTo(now - a.clock, 0, kLongestStep);
    a.clock = now;

    const ZoneEntity& own = client->entities[0];
    float headingTarget = own.angle;
    bool headingFlag = false;
    float throttle = a.cruiseThrottle;

    if (a.mode != NavAllStop) {
        if (a.zoneInstance != client->zoneInstanceId) {
            allStop(client, false);
            return stopWord(a);
        }
        if (a.gateId != 0) {
            const auto gate = std::find_if(
                client->gates.begin(), client->gates.end(),
                [&](const ZoneGate& g) { return static_cast<uint32_t>(g.id) == a.gateId; });
            if (gate == client->gates.end()) {
                allStop(client, false);
                return stopWord(a);
            }
            a.targetPoint = {gate->x, gate->y};
        }

        const NavMode mode = a.mode;
        const bool tracksContact = mode == NavApproach || mode == NavOrbit || mode == NavFollow;
        float stopDistance = kOpenCourseStopDistance;
        const SensorContact* contact = nullptr;
        if (mode == NavWaypoint) stopDistance = a.arrivalDistance;
        if (tracksContact) {
            contact = findContact(client, a.target);
            if (contact == nullptr) {
                stopWithNotice(client, "ALL STOP · TARGET LOST");
                return stopWord(a);
            }
            a.targetPoint = {contact->x, contact->y};
            // Containers need no room, though the standoff still keeps at least 40. For ships,
            // radii of 30 and 50 give 30 + 50 + 90 = 170.
            stopDistance = contact->kind == kContactContainer
                               ? 0.0f
                               : classRadius(client) + contact->radius + kContactStandoff;
        }

        const WorldPoint position = ownPosition(client);
        WorldPoint offset;
        if (mode == NavCruise) {
            // An offset, not a point: a point 10000 Rz out would be wrapped back into a smaller
            // zone and turn the course.
            offset = {kCruiseAimDistance * std::cos(a.courseHeading),
                      kCruiseAimDistance * std::sin(a.courseHeading)};
        } else {
            const WorldPoint aim = tracksContact ? leadTarget(a, now, step) : a.targetPoint;
            offset = wrappedDelta(position, aim);
        }

        if (mode == NavEscapeCombat && serverReportsCombatOver(client)) {
            setManualHeading(client, own.angle, 0, false);
            // Has to follow setManualHeading, which writes the cruise throttle itself.
            a.cruiseThrottle = 1;
            a.lastThrottle = 1;
            postNotice(client, "COMBAT ENDED · CRUISE", kNoticeSeconds);
            // Run again as a cruise in this same frame.
            a.clock = previousClock;
            // Without the clock put back, this call would see an unchanged clock and return the
            // previous frame's word.
            return computeFlightControls(client);
        }

        const Handling handling = ownHandling(client);
        const WorldPoint velocity = ownVelocity(client);
        AutopilotSteering steering = computeAutopilotSteering(
            mode, offset, velocity, own.angle, a.range, stopDistance, handling.topSpeed,
            handling.turnRate, a.targetVelocity, handling.acceleration, 1);

        bool arrived = steering.arrived != 0;
        if (mode == NavCruise) steering.throttle = a.cruiseThrottle;
        if (mode == NavApproach) {
            const WorldPoint toContact = wrappedDelta(position, a.targetPoint);
            // Measured to the contact's real position, because the steering law works on the aim
            // point, which leads a moving target and may be nearer or farther.
            arrived = lengthOf(toContact) <= std::max(stopDistance + 40.0f, a.range);
        }
        if (arrived) {
            // Read before the stop, since allStop clears the flag.
            const bool docking = a.dockingApproach != 0;
            if (mode == NavWaypoint) clearNavigationTarget(client);
            stopWithNotice(client,
                           docking ? "ALL STOP · DOCKING RANGE" : "ALL STOP · DESTINATION REACHED");
            return stopWord(a);
        }

        const bool shieldsUp = own.shields > 0;
        // Raised shields use the hull class radius in place of the draw size, so the room kept
        // around the ship depends on them.
        const float clearance =
            (shieldsUp ? hullClassRadius(client->activeShipClass) : classRadius(client)) +
            kRouteClearance;
        RouteProbe probe{client, position, clearance, 0};
        probe.startObstructed = isPositionObstructed(client, position, clearance) ? 1 : 0;
        const float speed = lengthOf(velocity);
        // Distance covered in 0.65 s, plus braking distance, plus clearance: speed 100,
        // acceleration 50 and clearance 40 give 65 + 100 + 40 = 205. At rest the minimum is 130.
        const float lookAhead =
            std::max(speed * 0.65f +
                         speed * speed / (2.0f * std::max(handling.acceleration, 0.1f)) + clearance,
                     clearance + kLookAheadMargin);

        if (mode == NavOrbit) {
            OrbitScoreInputs in;
            in.bearing = headingOf(wrappedDelta(position, a.targetPoint));
            in.ownHeading = own.angle;
            in.ownVelocity = velocity;
            in.targetVelocity = a.targetVelocity;
            in.targetHeading = contact != nullptr ? contact->heading : own.angle;
            in.probe = &probe;
            in.lookAhead = lookAhead;
            reviewOrbitDirection(a, in, step);
            steering = computeAutopilotSteering(
                mode, offset, velocity, own.angle, a.range, stopDistance, handling.topSpeed,
                handling.turnRate, a.targetVelocity, handling.acceleration, a.orbitDirection);
        } else if (mode == NavEscapeCombat) {
            a.escapeTimer -= step;
            if (a.escapeTimer <= 0) {
                a.escapeTimer = kEscapeSearchSeconds;
                searchEscapeHeading(client, a, probe, lookAhead);
            }
            steering.heading = a.escapeHeading;
            steering.throttle = a.noEscapeHeading ? 0.0f : 1.0f;
            a.courseHeading = a.escapeHeading;
        }

        // A cruise without throttle skips the route check and leaves the heading flag off, so a
        // stopped ship is not turned toward its old course.
        if (!(mode == NavCruise && steering.throttle <= 0)) {
            float routeLookAhead = lookAhead;
            // Looks no further than the stopping point, so an obstacle behind the destination does
            // not cause a detour. The minimum still allows one probe.
            if (mode == NavApproach || mode == NavFollow || mode == NavWaypoint)
                routeLookAhead =
                    std::min(std::max(lengthOf(offset) - stopDistance, kProbeSpacing), lookAhead);
            if (steerAroundObstacles(a.avoidance, steering, speed, step, routeLookAhead, probe)) {
                headingTarget = steering.heading;
                // An escape does not give up when stuck: it cuts the throttle and stays in its
                // mode, so the search goes on, where other modes stop for good.
                headingFlag = true;
            } else if (mode == NavEscapeCombat) {
                steering.throttle = 0;
                a.noEscapeHeading = 1;
            } else {
                stopWithNotice(client, "ALL STOP · NO CLEAR ROUTE");
                return stopWord(a);
            }
        }
        throttle = steering.throttle;
    }

    // Facing the rock overrides the course heading but not the throttle, and it works with the
    // autopilot at rest too. The focus ends once the laser no longer holds.
    if (a.miningFocus != 0) {
        if (!miningLaserHolds(client, a.miningFocus)) {
            a.miningFocus = 0;
        } else if (const WorldObstacle* rock =
                       findActiveWorldObject(client, static_cast<int32_t>(a.miningFocus))) {
            headingTarget = headingOf(wrappedDelta(ownPosition(client), {rock->x, rock->y}));
            headingFlag = true;
        }
    }

    a.headingTarget = headingTarget;
    a.lastWord = encodeSteerWord(throttle, headingFlag);
    return a.lastWord;
}

// The contact is looked up before anything is cleared, so a refused command leaves the current
// course running.
void startAutopilotCommand(GameClient* client, NavMode mode, ContactRef contact, float range) {
    const SensorContact* c = findContact(client, contact);
    if (c == nullptr || isPilotShipLaunched(client)) return;
    AutopilotState& a = client->autopilot;
    a.dockingApproach = 0;
    a.gateId = 0;
    cancelPendingNavigation(client);
    clearAutopilot(client);
    a.mode = mode;
    a.target = contact;
    a.zoneInstance = client->zoneInstanceId;
    a.range = range > 0 ? range : defaultEngagementRange(client);
    a.startDistance = lengthOf(wrappedDelta(ownPosition(client), {c->x, c->y}));
    const char* verb = mode == NavApproach ? "APPROACHING "
                       : mode == NavFollow ? "FOLLOWING "
                                           : "ORBITING ";
    postNotice(client, verb + formatNavStatusLine(client), kNoticeSeconds);
}

// A cruise counts only while it has throttle; the other active modes count even when they are
// momentarily at zero.
bool isShipUnderWay(const GameClient* client) {
    const AutopilotState& a = client->autopilot;
    return (a.mode != NavAllStop && a.mode != NavCruise) || a.cruiseThrottle > 0;
}

// Returns 0 and changes nothing when navigation is not allowed, otherwise the zone instance the
// course belongs to.
uint32_t setManualHeading(GameClient* client, float heading, float, bool reuseLastThrottle) {
    if (!canUseNavigation(client, false)) return 0;
    AutopilotState& a = client->autopilot;
    // The remembered throttle is used only when there is none now: cruise 0 with last 0.6 gives
    // 0.6, while cruise 0.3 stays 0.3.
    const float throttle = reuseLastThrottle && a.cruiseThrottle <= 0
                               ? a.lastThrottle
                               : clampTo(a.cruiseThrottle, 0, 1);
    a.gateId = 0;
    cancelPendingNavigation(client);
    clearAutopilot(client);
    a.dockingApproach = 0;
    a.courseHeading = wrapAngle(heading);
    a.mode = NavCruise;
    a.target = ContactRef{};
    a.zoneInstance = client->zoneInstanceId;
    a.cruiseThrottle = throttle;
    // Zero is not remembered, so stopping does not erase the speed to resume at.
    if (throttle > 0) a.lastThrottle = throttle;
    return a.zoneInstance;
}

const WorldObstacle* findActiveWorldObject(const GameClient* client, int32_t id) {
    if (client->escortMode) return nullptr;
    for (const WorldObstacle& o : client->obstacles) {
        if (o.id == id && o.active && o.placed) return &o;
    }
    return nullptr;
}

void beginTransit(GameClient* client, uint8_t kind, int32_t value) {
    clearCorrectionOffset(client);
    client->zoneTransitionKind = kind;
    client->zoneTransitionTarget = value;
    client->zoneTransitionState = 1;
    client->zoneTransitionTimer = kTransitSeconds;
    client->transitionFromCalibration = 0;
    // Makes autopilotMustReset true, so while it is set computeFlightControls drops the course
    // unless a pilot session is active.
    client->controlTransition = 1;
    ZoneEntity& own = client->entities[0];
    // The ship is halted here directly, without waiting for the next control word to brake it.
    own.vx = 0;
    own.vy = 0;
    own.thrust = 0;
    own.reverse = 0;
    own.boost = 0;
    client->autopilot.miningFocus = 0;
    client->audio.setThrusterLoop(false);
    client->audio.playBlackHoleStatic();
}

}  // namespace halcyra
