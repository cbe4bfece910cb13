/*
 * Flies one frame of the own ship's turning, drive, energy use and obstacle-checked movement.
 * stepShipFlight cleans the incoming pose, splits the frame into equal sub-steps and runs them on
 * one FlightStep, which refers to the caller's motion and energy, so each sub-step continues from
 * what the last one left. A sub-step turns, recharges the capacitor, does the early charging,
 * drives, caps the speed, moves along x and then y, and does the late charging. That order decides
 * who reaches the capacitor first and which pose each obstacle test sees, so changing it changes
 * the replayed path as well. With skipMotion only the energy steps run.
 */
#include "sim/flight/flight_model.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "rules/hull_shapes.h"
#include "sim/collision/obstacle_contact.h"

namespace halcyra {

namespace {

// Shares of the velocity a refused move reflects, and of the damping per 1/60 s of manual flight.
constexpr float kBounce = -0.72f;
constexpr float kManualDamping = 0.996f;
constexpr float kReverseShare = 0.55f;
// Boost drain per unit of the performance's drain factor, per second.
constexpr float kBoostDrainPerSecond = 22;
// Steer-mode boost only while the nose is this close to the wanted heading.
constexpr float kBoostCone = 0.25f;
// Thrust more than about 95 degrees off the nose shows as reversing.
constexpr float kReversingCosine = -0.1f;

float lengthOf(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Server poses may carry anything; the step flies only numbers it can keep finite. Values that
// are already sane (all of normal flight) pass through bit for bit.
void settleFlightState(ShipMotion& m, ShipEnergy& e, const ZoneBounds& bounds) {
    auto finiteOr0 = [](float& v) {
        if (!std::isfinite(v)) v = 0;
    };
    finiteOr0(m.x);
    finiteOr0(m.y);
    finiteOr0(m.vx);
    finiteOr0(m.vy);
    finiteOr0(m.angularVelocity);
    // No ship flies faster than the bounded sub-steps can follow 8 Rz at a time.
    const double speed = std::hypot(static_cast<double>(m.vx), static_cast<double>(m.vy));
    // The length is taken in double because the squares of large floats would overflow. The limit
    // is 128 * 8 / 0.1 = 10240 Rz/s; a pose that claims (20480, 0) is flown at (10240, 0), so the
    // direction is kept.
    if (speed > kFastestFlight) {
        const double scale = kFastestFlight / speed;
        m.vx = static_cast<float>(m.vx * scale);
        m.vy = static_cast<float>(m.vy * scale);
    }
    // The negated comparison also sends NaN to wrapAngle, while an angle already in range keeps
    // its exact bits.
    if (!(std::fabs(m.angle) <= kHalfTurn)) m.angle = wrapAngle(m.angle);
    // A wrapping axis far outside is reduced exactly first; one wrap then finishes the job.
    if (bounds.wrapX && std::fabs(m.x) > bounds.halfExtentX)
        m.x = std::remainder(m.x, 2 * bounds.halfExtentX);
    // With a half extent of 1000, y = 5300 becomes 5300 - 3 * 2000 = -700.
    if (bounds.wrapY && std::fabs(m.y) > bounds.halfExtentY)
        m.y = std::remainder(m.y, 2 * bounds.halfExtentY);
    WorldPoint p{m.x, m.y};
    wrapPosition(bounds, p);
    if (std::isfinite(p.x)) m.x = p.x;
    if (std::isfinite(p.y)) m.y = p.y;
    m.boostLocked = m.boostLocked ? 1 : 0;
    for (float* v : {&e.shields, &e.hull, &e.capacitor, &e.shieldCapacity, &e.hullCapacity,
                     &e.capacitorCapacity, &e.hitTimer})
        finiteOr0(*v);
}

// One frame's working set; the sub-steps share it.
struct FlightStep {
    ShipMotion& m;
    ShipEnergy& e;
    const ShipPerformance& p;
    FlightStepResult& r;
    const GameClient* client;
    // Length of one sub-step in seconds.
    float h;

    // The shape every test uses: the shield bubble while the shields hold, else the hull.
    bool blockedAt(float x, float y, float angle) {
        ++r.shapeTests;
        // Without a positive hull radius there is no circle to test, so the outline is used even
        // while shields hold.
        const bool bubble = e.shields > 0 && p.hullRadius > 0;
        return isShipShapeBlockedAt(client, x, y, p.hullRadius, angle, bubble);
    }

    void repairHull(float reserve) {
        chargeFromCapacitor(e.hull, e.capacitor, e.hullCapacity, p.hullRepair, p.repairDrawPerPoint,
                            reserve, h);
    }

    // Raising shields from empty switches the tested shape from the hull outline to the circle.
    // The circle is therefore tried at the current pose first, and the raise is refused if it
    // overlaps an obstacle; otherwise the ship would be stuck the moment the shields came up.
    // Shields already above 0 skip the test. The blocked flag is rewritten on each call, so it
    // tells of the latest one.
    void rechargeShields(float reserve) {
        bool raiseBlocked = false;
        if (p.shieldsArmed && e.shields <= 0 && p.hullRadius > 0) {
            if (!p.shieldsClear) {
                raiseBlocked = true;
            } else {
                ++r.shapeTests;
                raiseBlocked = isShipShapeBlockedAt(client, m.x, m.y, p.hullRadius, m.angle, true);
            }
        }
        r.shieldRaiseBlocked = raiseBlocked ? 1 : 0;
        if (!p.shieldsArmed || raiseBlocked) return;
        const float before = e.shields;
        chargeFromCapacitor(e.shields, e.capacitor, e.shieldCapacity, p.shieldRecharge,
                            p.shieldDrawPerPoint, reserve, h);
        if (before <= 0 && e.shields > 0) r.shieldsEngaged = 1;
    }

    // Runs before the drive, so these charges take their energy ahead of boost and may empty the
    // capacitor. Repair mode serves the hull first and the shields from what is left.
    void chargeBeforeMove() {
        if (p.powerMode == PowerRepair) {
            repairHull(0);
            rechargeShields(0);
        } else if (p.powerMode == PowerDefense) {
            rechargeShields(0);
        }
    }

    // Runs after the drive and leaves the weapon reserve in the capacitor. Combat mode does all
    // its charging here, shields first; defense mode only repairs the hull.
    void chargeAfterMove() {
        if (p.powerMode == PowerCombat) {
            rechargeShields(weaponReserve(p));
            repairHull(weaponReserve(p));
        } else if (p.powerMode == PowerDefense) {
            repairHull(weaponReserve(p));
        }
    }

    // The gap between the two thresholds keeps boost from flickering on and off at the floor. With
    // a capacity of 100 the lock sets at 25 or below and releases only above 50. A word without
    // the reserve bit clears it at once.
    void updateBoostLock(FlightControlBits c, float floor) {
        if (!(c & kKeepBoostReserve)) {
            m.boostLocked = 0;
        } else if (floor >= e.capacitor) {
            m.boostLocked = 1;
        } else if (m.boostLocked && e.capacitor > e.capacitorCapacity * 0.5f) {
            m.boostLocked = 0;
        }
    }

    void drainBoost(FlightControlBits c, float floor) {
        const float least = (c & kKeepBoostReserve) ? floor : 0.0f;
        e.capacitor = std::max(e.capacitor - boostDrain(p) * kBoostDrainPerSecond * h, least);
    }

    void turn(FlightControlBits c) {
        const float next = turnTowardHeading(m, p, c, h);
        if (next == m.angle) return;
        // The current angle is tested only when the new one is blocked. The angular velocity was
        // already changed by turnTowardHeading, so a refused turn has to clear it or the spin
        // would go on building against the obstacle.
        if (blockedAt(m.x, m.y, next) && !blockedAt(m.x, m.y, m.angle)) {
            r.blocked = 1;
            m.angularVelocity = 0;
            return;
        }
        // A ship already stuck may still turn.
        m.angle = next;
    }

    void steer(FlightControlBits c, float floor) {
        const float throttle = (c & kThrust) ? static_cast<float>(throttleSteps(c)) /
                                                   static_cast<float>(kThrottleSteps)
                                             : 0.0f;
        // A heading target without a direction steers along the nose.
        const float wanted = headingTarget(p);
        const float target = (c & kUseHeadingTarget) && std::isfinite(wanted) ? wanted : m.angle;
        const float d = wrapAngle(target - m.angle);
        // Refreshing the lock first means a reserve-keeping boost starts only with the capacitor
        // above the floor. The second call, after the drain, locks the boost for the next sub-step
        // once the floor is reached.
        updateBoostLock(c, floor);
        const bool boosting = (c & kBoost) && throttle > 0 && std::fabs(d) < kBoostCone &&
                              e.capacitor > 0 && (!(c & kKeepBoostReserve) || !m.boostLocked);
        const float cosD = std::cos(d);
        const float sinD = std::sin(d);
        const float lateral = computeShipTopSpeed(p, false);
        // Only boost makes the two speeds differ; without it the ellipse is a circle. With a
        // boosted speed of 300, a lateral speed of 200, full throttle and d = 0.2, s comes to
        // about 293.
        const float forward = cosD >= 0 ? computeShipTopSpeed(p, boosting) : lateral;
        // The reachable speed toward d lies on an ellipse of the forward and lateral top speeds;
        // a ship without top speed wants to stand still.
        float s = 0;
        if (throttle > 0 && forward > 0 && lateral > 0)
            s = throttle /
                std::sqrt(cosD * cosD / (forward * forward) + sinD * sinD / (lateral * lateral));
        // At throttle 0, s is 0 and the wanted change is the negated velocity, so the same lines
        // brake the ship.
        const float dx = s * std::cos(target) - m.vx;
        const float dy = s * std::sin(target) - m.vy;
        const float gap = lengthOf(dx, dy);
        float k = 1;
        // The velocity moves straight toward the wanted one by at most acceleration * h. A gap of
        // 10 at 240 Rz/s^2 over 1/120 s allows a change of 2, so k is 0.2; a smaller gap is closed
        // exactly.
        if (gap > 0.0001f) k = std::min(1.0f, computeShipAcceleration(p, boosting) * h / gap);
        m.vx += k * dx;
        m.vy += k * dy;
        if (boosting) {
            drainBoost(c, floor);
            updateBoostLock(c, floor);
        }
        r.thrusting = throttle > 0;
        r.reversing = throttle > 0 && cosD < kReversingCosine;
        r.boosting |= boosting ? 1 : 0;
    }

    void driveManually(FlightControlBits c, float floor) {
        // Both keys together give 1 - 0.55 = 0.45, which still counts as forward thrust and
        // permits boost.
        const float a = ((c & kThrust) ? 1.0f : 0.0f) - ((c & kReverse) ? kReverseShare : 0.0f);
        const bool boosting = (c & kBoost) && a > 0 && e.capacitor > 0;
        if (boosting) drainBoost(c, floor);
        updateBoostLock(c, floor);
        r.thrusting = a > 0;
        r.reversing = a < 0;
        r.boosting |= boosting ? 1 : 0;
        const float f = computeShipAcceleration(p, boosting);
        // The exponent makes damping independent of the sub-step count: two sub-steps of 1/120 s
        // multiply to the same 0.996 as one of 1/60 s.
        const float g = std::pow(kManualDamping, h * 60.0f);
        m.vx = (m.vx + f * a * h * std::cos(m.angle)) * g;
        m.vy = (m.vy + f * a * h * std::sin(m.angle)) * g;
        const float top = computeShipTopSpeed(p, boosting);
        const float speed = lengthOf(m.vx, m.vy);
        if (speed > top && speed > 0.001f) {
            m.vx *= top / speed;
            m.vy *= top / speed;
        }
    }

    void applySpeedFactor() {
        if (!(p.handlingScale < 1)) return;
        // r.boosting stays set for the rest of the frame, so the boosted cap still applies in
        // sub-steps after the boost has ended.
        const float top = computeShipTopSpeed(p, r.boosting != 0);
        const float speed = lengthOf(m.vx, m.vy);
        if (speed > top) {
            const float scale = speed > 0 ? top / speed : 0.0f;
            m.vx *= scale;
            m.vy *= scale;
        }
    }

    // One axis of movement; a refused move reflects part of that axis's velocity.
    void moveAlong(bool xAxis, const ZoneBounds& bounds) {
        // Moving one axis at a time lets a ship that hits a wall in x keep sliding in y. A refused
        // move leaves the position alone and turns a velocity of 100 on that axis into -72.
        WorldPoint next{m.x, m.y};
        if (xAxis) {
            next.x = m.x + m.vx * h;
        } else {
            next.y = m.y + m.vy * h;
        }
        // Wrapping comes before the test, so a ship crossing the zone edge is tested where it
        // arrives.
        wrapPosition(bounds, next);
        const float moved = xAxis ? next.x : next.y;
        const float current = xAxis ? m.x : m.y;
        if (moved == current) return;
        if (blockedAt(xAxis ? moved : m.x, xAxis ? m.y : moved, m.angle)) {
            (xAxis ? m.vx : m.vy) *= kBounce;
            r.blocked = 1;
            return;
        }
        (xAxis ? m.x : m.y) = moved;
    }
};

}  // namespace

float computeShipAcceleration(const ShipPerformance& p, bool boost) {
    if (p.cruiseSpeed > 0) boost = boost && p.overdriveActive;
    if (p.thrust > 0) {
        const float a = p.thrust / p.mass;
        return boost ? a * (1.44f * boostAccelerationFactor(p)) : a;
    }
    // Fallback for a ship without a thrust value: engine level 2 with both factors at 1 gives 240
    // * 1.2 * 0.5 = 144 without boost.
    const float base = boost ? 345.6f * boostAccelerationFactor(p) : 240.0f;
    return base * (1.0f + 0.1f * static_cast<float>(p.engineLevel)) * p.speedFactor * p.agility *
           0.5f;
}

float turnTowardHeading(ShipMotion& m, const ShipPerformance& p, FlightControlBits c, float h) {
    // A turn key overrides both heading flags.
    const bool headingMode =
        !(c & (kTurnNegative | kTurnPositive)) && (c & (kUseHeadingTarget | kHoldHeading));
    const float a = wrapAngle(headingTarget(p) - m.angle);
    const float alpha = p.turnAcceleration;
    const float alphaMin = std::max(alpha, 0.01f);
    const float most = computeShipTurnRate(p);
    // The cap is the fastest spin that can still stop within the remaining angle. With an
    // acceleration of 2 and 0.25 rad to go it is sqrt(2 * 2 * 0.25) = 1 rad/s, so the turn slows
    // as it nears the heading. Without a turn acceleration the full rate applies at once.
    const float cap = alpha > 0 ? std::min(std::sqrt(2.0f * alphaMin * std::fabs(a)), most) : most;
    float wanted;
    if (headingMode) {
        wanted = a < 0 ? -cap : cap;
    } else {
        wanted = most * (((c & kTurnPositive) ? 1.0f : 0.0f) - ((c & kTurnNegative) ? 1.0f : 0.0f));
    }
    if (alpha > 0) {
        m.angularVelocity += std::clamp(wanted - m.angularVelocity, -alphaMin * h, alphaMin * h);
    } else {
        m.angularVelocity = wanted;
    }
    float turn = m.angularVelocity * h;
    // Land on the heading without overshoot.
    if (headingMode && a * turn >= 0 && std::fabs(turn) >= std::fabs(a)) {
        turn = a;
        m.angularVelocity = 0;
    }
    return wrapAngle(m.angle + turn);
}

bool isShipShapeBlockedAt(const GameClient* client, float x, float y, float radius, float angle,
                          bool circle) {
    const CollisionShape shape =
        circle ? makeCircleShape(radius) : placedClassOutline(client->activeShipClass, angle);
    return collisionShapeHitsObstacle(client, {x, y}, shape, 0);
}

void chargeFromCapacitor(float& pool, float& capacitor, float target, float rate, float cost,
                         float reserve, float h) {
    // The smallest of three limits wins: the room left in the pool, the rate, and what the
    // capacitor can pay above the reserve. Pool 90 of 100, rate 60 over 1/120 s, capacitor 30,
    // reserve 25 and cost 20 allow 10, 0.5 and 0.25, so 0.25 is added and the capacitor falls to
    // 25. A pool above its target is not lowered.
    const float add = std::min({std::max(target - pool, 0.0f), rate * h,
                                std::max(capacitor - reserve, 0.0f) / std::max(cost, 0.001f)});
    pool += add;
    capacitor = std::max(capacitor - add * cost, 0.0f);
}

FlightStepResult stepShipFlight(ShipMotion& motion, ShipEnergy& energy,
                                const ShipPerformance& performance, FlightControlBits controls,
                                float dt, const ZoneBounds& bounds, const GameClient* client,
                                bool skipMotion) {
    FlightStepResult result;
    // A fixed top speed replaces the boost request by the afterburner.
    if (performance.cruiseSpeed > 0) {
        controls &= ~(kBoost | kKeepBoostReserve);
        if (performance.overdriveActive) controls |= kBoost;
    }
    // The negated comparisons refuse NaN too. A refused frame leaves motion and energy untouched.
    if (!(dt > 0) || !(dt <= kLongestFlightFrame)) return result;
    settleFlightState(motion, energy, bounds);

    // The small offset keeps rounding noise from adding a sub-step: 1/60 s gives 2, not 3.
    int32_t n = std::max(1, static_cast<int32_t>(std::ceil(dt * kSubStepsPerSecond - 0.0001f)));
    if (!skipMotion) {
        const float fastest =
            std::max(computeShipTopSpeed(performance, true), lengthOf(motion.vx, motion.vy));
        // At 2400 Rz/s a 1/60 s frame covers 40 Rz and needs 5 sub-steps. The count stays a float
        // until it is known to be below the limit, because converting a huge float to an integer
        // is undefined.
        const float byDistance = std::ceil(fastest * dt / kLongestSubStepMove);
        if (byDistance > static_cast<float>(n))
            n = byDistance >= static_cast<float>(kMostFlightSubSteps)
                    ? kMostFlightSubSteps
                    : static_cast<int32_t>(byDistance);
    }
    result.subSteps = n;

    // Dropping the shields here also makes the hull outline the shape for all obstacle tests of
    // this frame.
    if (!performance.shieldsArmed) energy.shields = 0;
    const float floor = std::max(energy.capacitorCapacity, 0.0f) * 0.25f;
    FlightStep step{motion, energy, performance, result, client, dt / static_cast<float>(n)};
    step.updateBoostLock(controls, floor);

    for (int32_t i = 0; i < n; ++i) {
        if (!skipMotion) step.turn(controls);
        // Also cuts a capacitor above its capacity back to it, and a negative capacity gives 0.
        energy.capacitor =
            std::max(0.0f, std::min(energy.capacitor + step.h * performance.capacitorRecharge,
                                    energy.capacitorCapacity));
        energy.hitTimer = std::max(0.0f, energy.hitTimer - step.h);
        step.chargeBeforeMove();
        if (!skipMotion) {
            if (controls & kSteerMode) {
                step.steer(controls, floor);
            } else {
                step.driveManually(controls, floor);
            }
            step.applySpeedFactor();
            step.moveAlong(true, bounds);
            step.moveAlong(false, bounds);
        }
        step.chargeAfterMove();
    }
    return result;
}

}  // namespace halcyra
