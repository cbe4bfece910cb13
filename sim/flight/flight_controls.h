#pragma once
// sim/flight/: the own ship's flight: its control word, the autopilot, the flight model and the
// pose correction, and every ship's movement and contacts in the frame. May include: client/, the
// other game folders and the shell's services, the lower libraries.
//
// The own ship's control word and the autopilot that produces it. The pilot never flies stick by
// stick: every command sets the autopilot, and once per frame the autopilot turns the situation
// into one steer-mode word that the flight model runs locally and the server replays.

#include <cstdint>

#include "rules/ship_performance.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;
struct WorldObstacle;

// One frame's flight control word. The flight-input message carries values below 0x20000.
using FlightControlBits = uint32_t;

inline constexpr FlightControlBits kTurnNegative = 0x1;
inline constexpr FlightControlBits kTurnPositive = 0x2;
inline constexpr FlightControlBits kThrust = 0x4;
inline constexpr FlightControlBits kReverse = 0x8;
inline constexpr FlightControlBits kBoost = 0x10;
inline constexpr FlightControlBits kHoldHeading = 0x40;
inline constexpr FlightControlBits kStopInHarmonicField = 0x80;
inline constexpr FlightControlBits kSteerMode = 0x100;
inline constexpr FlightControlBits kUseHeadingTarget = 0x200;
inline constexpr int kThrottleShift = 10;
inline constexpr FlightControlBits kThrottleMask = 0x3F << kThrottleShift;
inline constexpr int kThrottleSteps = 63;
inline constexpr FlightControlBits kKeepBoostReserve = 0x10000;
// Steer mode at throttle 0: the flight model drives the velocity toward zero.
inline constexpr FlightControlBits kBrakeWord = kSteerMode;

// The throttle bits of a steer-mode word, 0-63.
inline int throttleSteps(FlightControlBits word) {
    return static_cast<int>((word & kThrottleMask) >> kThrottleShift);
}

// The word this client sends: always steer mode, thrust with the throttle when it is above 0,
// and the heading flag when a heading target is set. The throttle is rounded to 63 steps with
// halves away from zero.
FlightControlBits encodeSteerWord(float throttle, bool useHeadingTarget);

enum NavMode : int32_t {
    NavAllStop = 0,
    NavApproach = 1,
    NavOrbit = 2,
    NavEscapeCombat = 3,
    NavWaypoint = 4,
    NavCruise = 5,
    NavFollow = 6,
};

// A contact of the sensor list: its id and kind (0 machine ship or structure, 1 pilot,
// 2 asteroid, 3 salvage container).
struct ContactRef {
    uint32_t id = 0;
    uint8_t kind = 0;

    // The same contact: an id means another contact under another kind.
    friend bool operator==(const ContactRef&, const ContactRef&) = default;
};

// The detour state of the route check.
struct AvoidanceState {
    uint8_t detouring = 0;
    float detourHeading = 0;
    float clearTime = 0;  // how long the wanted heading has been clear while detouring
    float stuckTime = 0;
};

// The cruise setting the autopilot reports to the server when no course asks for another.
inline constexpr float kDefaultCruisePercentage = 40.0f;

struct AutopilotState {
    NavMode mode = NavAllStop;
    ContactRef target;
    uint32_t zoneInstance = 0;  // any other zone ends the mode
    float lastThrottle = 0;     // the last cruise throttle above 0
    float cruiseThrottle = 0;   // 0-1; also the throttle of ALL STOP
    float headingTarget = -1.0f;
    float range = 0;
    float startDistance = 0;
    float cruisePercentage = kDefaultCruisePercentage;  // reported with the autopilot state
    WorldPoint targetPoint;
    AvoidanceState avoidance;
    int8_t orbitDirection = 0;  // +1 or -1 once chosen
    float orbitTimer = 0;
    float escapeTimer = 0;
    float escapeHeading = -1.0f;
    uint8_t noEscapeHeading = 0;
    float courseHeading = -1.0f;
    float clock = -1.0f;         // simulation clock of the last computation
    float estimateTime = -1.0f;  // time of the last target-velocity sample
    float arrivalDistance = 40;
    uint8_t dockingApproach = 0;
    uint32_t gateId = 0;
    WorldPoint previousTargetPoint;
    WorldPoint targetVelocity;
    FlightControlBits lastWord = 0;
    uint32_t miningFocus = 0;  // the asteroid the nose is kept on while a laser cuts it; 0 none
};

struct AutopilotSteering {
    float heading = 0;
    float throttle = 0;
    uint8_t arrived = 0;
};

// The steering law of one mode, pure: `offset` runs from the own ship to the aim point.
AutopilotSteering computeAutopilotSteering(NavMode mode, WorldPoint offset, WorldPoint ownVelocity,
                                           float ownAngle, float range, float stopDistance,
                                           float topSpeed, float turnRate,
                                           WorldPoint targetVelocity, float acceleration,
                                           int orbitDirection);

// What the route check asks the zone: is a heading clear from the own position?
struct RouteProbe {
    const GameClient* client = nullptr;
    WorldPoint position;
    float clearance = 0;
    uint8_t startObstructed = 0;
};

bool isHeadingClear(const RouteProbe& probe, float heading, float lookAhead);

// Bends the steering around obstacles; false when no route is left.
bool steerAroundObstacles(AvoidanceState& state, AutopilotSteering& steering, float speed, float dt,
                          float lookAhead, const RouteProbe& probe);

// What keeping a circle to one side is worth when an orbit picks its direction: the side the
// ship already faces and moves toward, the target's own heading, and a clear route.
struct OrbitScoreInputs {
    float bearing = 0;  // from the own ship to the target
    float ownHeading = 0;
    WorldPoint ownVelocity;
    WorldPoint targetVelocity;
    float targetHeading = 0;  // the own heading when the target is not found
    const RouteProbe* probe = nullptr;
    float lookAhead = 0;
};
float scoreOrbitDirection(const OrbitScoreInputs& inputs, int direction);

// The flags the own ship's performance is built with: the escort mission, a running phase cloak
// (no capacitor recharge), the shield switch and whether shields may be raised.
uint32_t ownShipPerformanceFlags(const GameClient* client);

// The own ship's performance as the frame flies it.
ShipPerformance ownShipPerformance(const GameClient* client);

// The autopilot's word for this frame. It computes once per simulation clock; a second call at
// the same clock returns the same word and changes nothing.
FlightControlBits computeFlightControls(GameClient* client);

// Clears the approach, follow, orbit and course targets and their markers.
void clearAutopilot(GameClient* client);
// Stops the autopilot and any server-side navigation; posts "ALL STOP" when asked.
void allStop(GameClient* client, bool notify);
// Any mode but ALL STOP and CRUISE, or a throttle above 0: there is something to stop.
bool isShipUnderWay(const GameClient* client);

// Approach (range 0: the default engagement range), follow or orbit a contact; nothing when the
// contact is gone or the server is flying the ship.
void startAutopilotCommand(GameClient* client, NavMode mode, ContactRef contact, float range);

// Cruise on a heading at the cruise throttle (or, when asked and that is 0, the last one used).
// Returns the zone instance the course holds in; 0 when navigation is not possible now.
uint32_t setManualHeading(GameClient* client, float heading, float, bool reuseLastThrottle);

// The active, placed rock or asteroid with that id; none in an escort convoy zone.
const WorldObstacle* findActiveWorldObject(const GameClient* client, int32_t id);

// Starts a zone transit: the ship stops, the controls are masked and the transfer's first stage
// runs. `kind` 0 goes through the selected gate, 1 to the local zone `value`.
void beginTransit(GameClient* client, uint8_t kind, int32_t value);

}  // namespace halcyra
