#pragma once
// The own ship's flight model: one frame of turning, drive, boost, capacitor and shield charging,
// and movement against the zone's obstacles. Local flight and the replay of unacknowledged
// inputs from the server's pose both run `stepShipFlight`, and nothing in it reads the clock,
// the random generator or client state other than its arguments and the obstacle tests, so the
// same inputs from the same state give the same bits.

#include <cstdint>

#include "rules/ship_performance.h"
#include "sim/flight/flight_controls.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

struct ShipMotion {
    float x = 0;
    float y = 0;
    float vx = 0;
    float vy = 0;
    float angle = 0;  // -pi..pi
    float angularVelocity = 0;
    uint8_t boostLocked = 0;  // a reserve-keeping boost drained the capacitor to its floor
};

struct ShipEnergy {
    float shields = 0;
    float hull = 0;
    float capacitor = 0;
    float shieldCapacity = 0;
    float hullCapacity = 0;
    float capacitorCapacity = 0;
    float hitTimer = 0;  // only ever lowered here
};

struct FlightStepResult {
    int32_t subSteps = 0;  // 0 when the step was refused
    int32_t shapeTests = 0;
    uint8_t thrusting = 0;  // during the last sub-step
    uint8_t reversing = 0;  // during the last sub-step
    uint8_t boosting = 0;   // in any sub-step
    uint8_t blocked = 0;    // an obstacle refused a turn or a move
    uint8_t shieldRaiseBlocked = 0;
    uint8_t shieldsEngaged = 0;  // the shields went from empty to charged
};

// Charging order of `ShipPerformance::powerMode`.
enum PowerPriority : uint8_t {
    PowerCombat = 0,
    PowerDefense = 1,
    PowerRepair = 2,
};

// The two values of `ShipPerformance` the caller fills in; the performance rules leave these
// words 0.
inline float& weaponReserve(ShipPerformance& p) {
    return p.reserved0;
}
inline float weaponReserve(const ShipPerformance& p) {
    return p.reserved0;
}
inline float& headingTarget(ShipPerformance& p) {
    return p.reserved1;
}
inline float headingTarget(const ShipPerformance& p) {
    return p.reserved1;
}

// The performance rules keep the boost factors in their overdrive words: the boost acceleration
// factor and the boost drain (capacitor per second = drain x 22).
inline float boostAccelerationFactor(const ShipPerformance& p) {
    return p.overdriveSpeedFactor;
}
inline float boostDrain(const ShipPerformance& p) {
    return p.overdriveThrustFactor;
}

// A frame time up to this is flown; longer frames are no frames of this client.
inline constexpr float kLongestFlightFrame = 0.1f;
// Sub-steps: at most 1/120 s and 8 Rz each ...
inline constexpr float kSubStepsPerSecond = 120;
inline constexpr float kLongestSubStepMove = 8;
// ... but never more than this many, whatever speed a server pose claims.
inline constexpr int32_t kMostFlightSubSteps = 128;
// The speed those sub-steps cover at the longest frame; a server pose that claims more is flown
// at this speed.
inline constexpr float kFastestFlight =
    static_cast<float>(kMostFlightSubSteps) * kLongestSubStepMove / kLongestFlightFrame;

// One frame of flight. With `skipMotion` only the energy part runs (the server steers the ship).
FlightStepResult stepShipFlight(ShipMotion& motion, ShipEnergy& energy,
                                const ShipPerformance& performance, FlightControlBits controls,
                                float dt, const ZoneBounds& bounds, const GameClient* client,
                                bool skipMotion);

// Acceleration in Rz/s^2.
float computeShipAcceleration(const ShipPerformance& performance, bool boost);

// The heading after one sub-step of turning; updates the angular velocity, not the angle.
float turnTowardHeading(ShipMotion& motion, const ShipPerformance& performance,
                        FlightControlBits controls, float h);

// Whether the own ship's shape at (x, y) overlaps an obstacle: a circle of `radius` when
// `circle` is set, else the active class's hull outline at `angle`.
bool isShipShapeBlockedAt(const GameClient* client, float x, float y, float radius, float angle,
                          bool circle);

// Moves capacitor energy into `pool` over `h` seconds, keeping `reserve` in the capacitor.
void chargeFromCapacitor(float& pool, float& capacitor, float target, float rate, float cost,
                         float reserve, float h);

}  // namespace halcyra
