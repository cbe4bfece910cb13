/*
 * These tests fly an offline own ship through computeFlightControls and flightControlsForFrame and
 * check the control word, the AutopilotState and the notice text. A test places contacts or rocks,
 * starts a mode by command or by writing the state, then advances the client clock and reads the
 * word for that frame. The clock must move between frames, because a second call at the same clock
 * repeats the earlier word. Server reports are imitated by writing bytes into the network client's
 * stored images, and they count only when they carry the ship's own zone instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "frontend/session_status.h"
#include "hud/targets/contact_list.h"
#include "rules/hull_shapes.h"
#include "sim/flight/flight_controls.h"
#include "sim/flight/flight_input.h"
#include "sim/flight/flight_model.h"
#include "tests/sim_flight/flight_fixtures.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

constexpr uint32_t kZone = 7;
constexpr float kFrame = 1.0f / 60.0f;

// An own ship in flight, offline, in zone instance 7, with contacts the test places.
struct AutopilotWorld : testing::FlightWorld {
    // The zone instance must equal the one a mode was started in, otherwise the next frame ends
    // that mode. Tests that write the mode by hand therefore also set zoneInstance to kZone.
    AutopilotWorld() {
        client.outOfWorld = 0;
        client.zoneInstanceId = kZone;
        client.clientClock = 1.0f;
    }
    // Contacts are appended, so the first one placed is localContacts[0], which the tests later
    // move directly. Commands find a contact by its id and kind together.
    void contact(uint32_t id, uint8_t kind, float x, float y, float radius = 20) {
        SensorContact c;
        c.id = id;
        c.kind = kind;
        c.x = x;
        c.y = y;
        c.radius = radius;
        client.localContacts.push_back(c);
    }
    // The clock advances before the call, since computeFlightControls does its work once per clock
    // value. Tests that want the frame's second read call computeFlightControls directly instead.
    FlightControlBits frame(float dt = kFrame) {
        client.clientClock += dt;
        return computeFlightControls(&client);
    }
    void placeOwn(float x, float y, float angle = 0) {
        client.entities[0].x = x;
        client.entities[0].y = y;
        client.entities[0].angle = angle;
    }
    AutopilotState& autopilot() { return client.autopilot; }
    // The report holds the zone instance in bytes 12 to 15 and the navigation state in byte 16.
    // With the ship's own instance, states 2 and 3 take the ship from the autopilot, while state 1
    // still lets a command start.
    void setNavigationState(uint32_t instance, uint8_t state) {
        auto& image = testing::NetworkClientAccess::state(client.network).navigationState;
        std::memcpy(image.data() + 12, &instance, 4);
        image[16] = state;
    }
    // The record holds its sequence in bytes 8 to 11, the zone instance in bytes 12 to 15 and the
    // combat flag in byte 27.
    void setOwnShipState(uint32_t sequence, uint32_t instance, uint8_t combat) {
        auto& image = testing::NetworkClientAccess::state(client.network).appliedOwnShipState;
        std::memcpy(image.data() + 8, &sequence, 4);
        std::memcpy(image.data() + 12, &instance, 4);
        image[27] = combat;
    }
};

// A client state a case puts the world in.
struct StateCase {
    const char* name;
    void (*set)(GameClient&);
};

// The word stores throttle in 63 steps, so the result is a rounded value: a throttle of 0.5 is
// stored as 32 steps and reads back as about 0.508.
float throttleOf(FlightControlBits word) {
    return static_cast<float>(throttleSteps(word)) / kThrottleSteps;
}

TEST(Autopilot, ASecondCallAtTheSameClockReturnsTheSameWordAndChangesNothing) {
    AutopilotWorld w;
    w.contact(1, 0, 600, 0);
    startAutopilotCommand(&w.client, NavOrbit, {1, 0}, 300);
    const FlightControlBits first = w.frame();
    // This is a copy, while the later state is read through a reference, so the comparison shows
    // any field the second call touched.
    const AutopilotState before = w.autopilot();
    w.client.localContacts[0].y = 80;  // moved, but the clock has not
    EXPECT_EQ(computeFlightControls(&w.client), first);
    const AutopilotState& after = w.autopilot();
    EXPECT_EQ(after.orbitTimer, before.orbitTimer);
    EXPECT_EQ(after.orbitDirection, before.orbitDirection);
    EXPECT_EQ(after.targetPoint.y, before.targetPoint.y);
    EXPECT_EQ(after.estimateTime, before.estimateTime);
    EXPECT_EQ(after.headingTarget, before.headingTarget);
}

TEST(Autopilot, ApproachLeadsTheTargetBrakesForTheGapAndStopsAtRange) {
    AutopilotWorld w;
    w.contact(1, 0, 1000, 0);
    startAutopilotCommand(&w.client, NavApproach, {1, 0}, 300);
    EXPECT_EQ(w.client.noticeText, "APPROACHING VIPER · RANGE: 300 Rz");
    EXPECT_EQ(w.autopilot().startDistance, 1000.0f);

    // Never faster than the ship can still brake from before the 300 Rz standoff.
    const ShipPerformance p = ownShipPerformance(&w.client);
    const float accel = computeShipAcceleration(p, false);
    const float top = computeShipTopSpeed(p, false);
    for (float distance : {1000.0f, 500.0f, 340.0f, 305.0f}) {
        w.client.localContacts[0].x = distance;
        // Without this, moving the contact from 1000 to 500 within one frame of 1/60 s would look
        // like a target closing at 30000 Rz per second, and the lead would spoil the expected
        // throttle.
        w.autopilot().estimateTime = -1;  // a jump, not a moving target
        const FlightControlBits word = w.frame();
        // A ship at speed v needs v * v / (2 * accel) to stop, so the highest speed for the
        // remaining gap is sqrt(2 * accel * gap). At distance 340 the gap is 40. The result is a
        // fraction of top speed, capped at 1.
        const float allowed = std::min(std::sqrt(2 * accel * (distance - 300)) / top, 1.0f);
        // Rounding to the nearest step can move the throttle by at most half a step.
        EXPECT_NEAR(throttleOf(word), allowed, 0.5f / kThrottleSteps) << distance;
        EXPECT_TRUE(word & kUseHeadingTarget) << distance;
    }

    // A target drifting toward +y is led: the heading turns ahead of the line of sight.
    w.client.localContacts[0].x = 1000;
    w.autopilot().estimateTime = -1;
    w.frame();
    // Thirty frames at 80 Rz per second move the target 40 Rz in half a second. The check below
    // asks for only half the true speed, which leaves the velocity estimate room to settle.
    for (int i = 0; i < 30; ++i) {
        w.client.localContacts[0].y += 80 * kFrame;
        w.frame();
    }
    const float lineOfSight = std::atan2(w.client.localContacts[0].y, 1000.0f);
    EXPECT_GT(w.autopilot().targetVelocity.y, 40.0f);
    EXPECT_GT(w.autopilot().headingTarget, lineOfSight + 0.005f);

    // Within max(stop distance + 40, 300) the mode ends.
    w.placeOwn(720, w.client.localContacts[0].y);
    EXPECT_EQ(w.frame(), kBrakeWord);
    EXPECT_EQ(w.autopilot().mode, NavAllStop);
    EXPECT_EQ(w.client.noticeText, "ALL STOP · DESTINATION REACHED");
}

// Losing the target contact is announced, while a changed zone or a missing gate stops the ship
// without a notice. In each case the stop must show in the word of the same frame.
TEST(Autopilot, EndsWhenItsTargetGateOrZoneIsGone) {
    struct Case {
        const char* name;
        void (*lose)(AutopilotWorld&);
        const char* notice;
    };
    const std::vector<Case> cases = {
        {"target leaves the contact list",
         [](AutopilotWorld& w) { w.client.localContacts.clear(); }, "ALL STOP · TARGET LOST"},
        {"another zone instance", [](AutopilotWorld& w) { w.client.zoneInstanceId = 8; }, ""},
        {"the gate is gone", [](AutopilotWorld& w) { w.client.gates.clear(); }, ""},
    };
    for (const Case& c : cases) {
        AutopilotWorld w;
        w.contact(1, 0, 1000, 0);
        // The gate setup is chosen by the case's name, so the string here and the one in the table
        // must stay the same.
        const bool gate = std::strcmp(c.name, "the gate is gone") == 0;
        if (gate) {
            ZoneGate g;
            g.x = 800;
            g.y = 0;
            g.id = 9;
            w.client.gates.push_back(g);
            // The waypoint mode is written by hand, and targetPoint is left unset on purpose: the
            // check for x = 800 shows that the frame takes the point from the gate with id 9.
            w.autopilot().mode = NavWaypoint;
            w.autopilot().zoneInstance = kZone;
            w.autopilot().gateId = 9;
        } else {
            startAutopilotCommand(&w.client, NavFollow, {1, 0}, 300);
        }
        // The ship must be under thrust before the loss, or the brake word afterwards would prove
        // nothing.
        EXPECT_TRUE(w.frame() & kThrust) << c.name;
        if (gate) {
            EXPECT_EQ(w.autopilot().targetPoint.x, 800.0f) << c.name;
        }
        // The follow command has left its own notice, which must go before the silent cases can be
        // compared with an empty string.
        w.client.noticeText.clear();
        c.lose(w);
        EXPECT_EQ(w.frame(), kBrakeWord) << c.name;
        EXPECT_EQ(w.autopilot().mode, NavAllStop) << c.name;
        EXPECT_EQ(w.client.noticeText, c.notice) << c.name;
        // The frame's second read brakes too, not the word before the stop.
        EXPECT_EQ(computeFlightControls(&w.client), kBrakeWord) << c.name;
    }
}

// Rocks on every side of the own ship at the origin.
void boxIn(AutopilotWorld& w) {
    for (int i = 0; i < 10; ++i) {
        // Ten rocks stand 36 degrees apart, 170 from the origin. Neighbouring centres are about
        // 105 apart, less than two radii of 75, so the rocks overlap and leave no gap to fly
        // through.
        const float a = static_cast<float>(i) * kFullTurn / 10;
        w.rock(170 * std::cos(a), 170 * std::sin(a), 75);
    }
}

TEST(Autopilot, ABlockedRouteStopsAfterThreeSecondsButEscapeKeepsSearching) {
    AutopilotWorld w;
    boxIn(w);
    w.autopilot().mode = NavWaypoint;
    w.autopilot().zoneInstance = kZone;
    // No gate id is set, so the mode flies to this point itself. It lies beyond the ring of rocks.
    w.autopilot().targetPoint = {2000, 0};
    int frames = 0;
    // The frame limit keeps the test from hanging if the mode never ends.
    while (w.autopilot().mode == NavWaypoint && frames < 100) {
        const FlightControlBits word = w.frame(0.1f);
        if (w.autopilot().mode == NavWaypoint) {
            EXPECT_EQ(throttleSteps(word), 0);
        }
        ++frames;
    }
    EXPECT_EQ(w.client.noticeText, "ALL STOP · NO CLEAR ROUTE");
    // Three seconds at 0.1 s per frame are 30 frames, and the tolerance of one allows for rounding
    // in the summed frame times.
    EXPECT_NEAR(frames, 30, 1) << "about 3 s of 0.1 s frames";

    AutopilotWorld e;
    boxIn(e);
    e.autopilot().mode = NavEscapeCombat;
    e.autopilot().zoneInstance = kZone;
    // Sixty frames are 6 s, twice the time after which the waypoint mode gave up.
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(throttleSteps(e.frame(0.1f)), 0);
        EXPECT_EQ(e.autopilot().noEscapeHeading, 1);
        EXPECT_GT(e.autopilot().escapeTimer, 0.0f);
    }
    EXPECT_EQ(e.autopilot().mode, NavEscapeCombat);
    EXPECT_EQ(e.client.noticeText, "");
}

TEST(Autopilot, EscapeRunsFromAggressiveContactsAndTurnsToCruiseWhenCombatEnds) {
    AutopilotWorld w;
    w.contact(5, 1, 400, 0);
    w.client.localContacts[0].hostility = kHostilityAggressive;
    w.contact(6, 2, -400, 0);  // an asteroid is no threat
    w.autopilot().mode = NavEscapeCombat;
    w.autopilot().zoneInstance = kZone;
    // The escape starts out pointing straight at the raider, so the mode has to turn the heading
    // itself.
    w.autopilot().escapeHeading = 0;
    FlightControlBits word = w.frame();
    EXPECT_EQ(throttleSteps(word), kThrottleSteps);
    // A cosine below -0.95 means within about 18 degrees of directly away. That leads towards the
    // asteroid at x = -400, so counting it as a threat would disturb this heading.
    EXPECT_LT(std::cos(w.autopilot().escapeHeading), -0.95f) << "away from the raider ahead";
    EXPECT_EQ(w.autopilot().courseHeading, w.autopilot().escapeHeading);

    // A record for another zone, or one still in combat, changes nothing.
    w.setOwnShipState(3, kZone + 1, 0);
    w.frame();
    w.setOwnShipState(3, kZone, 1);
    w.frame();
    EXPECT_EQ(w.autopilot().mode, NavEscapeCombat);

    // The ship now points at 0.4 rad, far from the escape heading, so the check below can tell
    // that cruise takes its course from the nose and not from the escape.
    w.placeOwn(0, 0, 0.4f);
    w.setOwnShipState(4, kZone, 0);
    word = w.frame();
    EXPECT_EQ(w.autopilot().mode, NavCruise);
    EXPECT_EQ(w.client.noticeText, "COMBAT ENDED · CRUISE");
    EXPECT_NEAR(w.autopilot().courseHeading, 0.4f, 1e-6f);
    EXPECT_EQ(throttleSteps(word), kThrottleSteps) << "the cruise word, computed this frame";
    EXPECT_EQ(w.autopilot().lastThrottle, 1.0f);
}

TEST(Autopilot, OrbitDirectionChangesOnlyAtAReviewAndForAClearGain) {
    AutopilotWorld w;
    w.contact(1, 0, 400, 0);
    w.placeOwn(0, 0, kHalfTurn / 2);  // facing +y: circling with the target on the right
    startAutopilotCommand(&w.client, NavOrbit, {1, 0}, 300);
    w.frame();
    EXPECT_EQ(w.autopilot().orbitDirection, -1);

    // Facing -0.5 rad the other side is worth 1.34 more: not enough to switch.
    w.placeOwn(0, 0, -0.5f);
    // 200 frames of 1/60 s last 3.33 s, longer than the 3 s between reviews, so at least one
    // review has compared the directions and kept the old one.
    for (int i = 0; i < 200; ++i)
        w.frame();
    EXPECT_EQ(w.autopilot().orbitDirection, -1);

    // Facing -y it is worth 2.8 more: the switch waits for the review, every 3 s.
    w.placeOwn(0, 0, -kHalfTurn / 2);
    float waited = 0;
    while (w.autopilot().orbitDirection == -1 && waited < 5) {
        w.frame(0.1f);
        waited += 0.1f;
    }
    EXPECT_EQ(w.autopilot().orbitDirection, 1);
    // A review took place shortly before the ship was turned, so most of a 3 s period is still to
    // run. The lower bound rules out an immediate switch, and the upper bound is one period plus
    // rounding.
    EXPECT_GT(waited, 0.5f);
    EXPECT_LE(waited, 3.05f);
}

TEST(Autopilot, OrbitDirectionScores) {
    testing::FlightWorld world;
    world.rock(0, -150, 60);
    // The probe sits at the origin and the rock at y = -150, which is on the tangent of direction
    // +1 and well inside the look-ahead of 300 set below.
    const RouteProbe probe{&world.client, {0, 0}, 40, 0};
    struct Case {
        const char* name;
        float ownHeading;
        WorldPoint ownVelocity;
        bool blocked;
        float plus;
        float minus;
    };
    // The target lies along +x; direction +1 circles with it on the left (h = -pi/2).
    const std::vector<Case> cases = {
        {"facing +y favours -1", kHalfTurn / 2, {0, 0}, false, -1.4f, 1.4f},
        {"moving toward -y at speed adds 2 for +1", 0, {0, -20}, false, 2.0f, -2.0f},
        {"slow ships score no motion", 0, {0, -8}, false, 0, 0},
        {"a rock on the +1 side costs 5", 0, {0, 0}, true, -5.0f, 0},
    };
    for (const Case& c : cases) {
        OrbitScoreInputs in;
        in.bearing = 0;
        in.ownHeading = c.ownHeading;
        in.ownVelocity = c.ownVelocity;
        in.targetHeading = 0;
        // A null probe leaves the blocked-route cost out of the score.
        in.probe = c.blocked ? &probe : nullptr;
        in.lookAhead = 300;
        EXPECT_NEAR(scoreOrbitDirection(in, 1), c.plus, 1e-4f) << c.name;
        EXPECT_NEAR(scoreOrbitDirection(in, -1), c.minus, 1e-4f) << c.name;
    }
}

TEST(Autopilot, CommandsStartTheirModes) {
    struct Case {
        NavMode mode;
        float range;
        const char* notice;
        float expectedRange;
    };
    // A range of zero or less is replaced by 500, while a positive one such as 250 is kept.
    const std::vector<Case> cases = {
        {NavApproach, 0, "APPROACHING VIPER · RANGE: 500 Rz", 500},
        {NavFollow, 250, "FOLLOWING VIPER · RANGE: 250 Rz", 250},
        {NavOrbit, -3, "ORBITING VIPER · RANGE: 500 Rz · CW", 500},
    };
    for (const Case& c : cases) {
        AutopilotWorld w;
        // The offset (300, 400) gives a start distance of exactly 500. It equals the default range
        // only by coincidence, and the follow case with range 250 tells the two apart.
        w.contact(4, 1, 300, 400);
        // The gate, the docking approach and the server navigation flag are leftovers of earlier
        // navigation, which a new command must clear.
        w.autopilot().gateId = 3;
        w.autopilot().dockingApproach = 1;
        w.client.serverNavigationActive = 1;
        startAutopilotCommand(&w.client, c.mode, {4, 1}, c.range);
        const AutopilotState& a = w.autopilot();
        EXPECT_EQ(a.mode, c.mode) << c.notice;
        EXPECT_EQ(a.target.id, 4u) << c.notice;
        EXPECT_EQ(a.zoneInstance, kZone) << c.notice;
        EXPECT_EQ(a.range, c.expectedRange) << c.notice;
        EXPECT_FLOAT_EQ(a.startDistance, 500) << c.notice;
        EXPECT_EQ(a.gateId, 0u) << c.notice;
        EXPECT_EQ(a.dockingApproach, 0) << c.notice;
        EXPECT_EQ(w.client.serverNavigationActive, 0) << c.notice;
        EXPECT_EQ(w.client.noticeText, c.notice);
    }

    // No contact matches the target here, so the command does nothing and shows no notice.
    AutopilotWorld missing;
    startAutopilotCommand(&missing.client, NavApproach, {4, 1}, 300);
    EXPECT_EQ(missing.autopilot().mode, NavAllStop);
    EXPECT_EQ(missing.client.noticeText, "");

    // Online in the wreckage field the client's own list holds the contacts; the server flying
    // the ship through a jump refuses the command.
    AutopilotWorld jumping;
    jumping.client.networkStarted = 1;
    jumping.client.inAlienWreckageField = 1;
    jumping.contact(4, 1, 300, 400);
    jumping.setNavigationState(kZone, 2);
    startAutopilotCommand(&jumping.client, NavApproach, {4, 1}, 300);
    EXPECT_EQ(jumping.autopilot().mode, NavAllStop);
    jumping.setNavigationState(kZone, 1);
    startAutopilotCommand(&jumping.client, NavApproach, {4, 1}, 300);
    EXPECT_EQ(jumping.autopilot().mode, NavApproach);
}

TEST(Autopilot, ManualHeadingCruises) {
    AutopilotWorld w;
    w.autopilot().cruiseThrottle = 0.5f;
    w.autopilot().gateId = 2;
    // The heading is wrapped, so 0.3 plus a full turn is stored as 0.3. The return value is the
    // zone instance the course was accepted in, and 0 means refused.
    EXPECT_EQ(setManualHeading(&w.client, 0.3f + kFullTurn, 99, false), kZone);
    const AutopilotState& a = w.autopilot();
    EXPECT_EQ(a.mode, NavCruise);
    EXPECT_NEAR(a.courseHeading, 0.3f, 1e-5f);
    EXPECT_EQ(a.gateId, 0u);
    EXPECT_EQ(a.lastThrottle, 0.5f);
    // The course holds in a zone narrower than the aim distance.
    const FlightControlBits word = w.frame();
    // Half throttle is 31.5 steps, rounded to 32, and 32 << 10 is 0x8000. The remaining 0x304
    // marks a steer word with a heading target.
    EXPECT_EQ(word, 0x8304u);
    EXPECT_NEAR(a.headingTarget, 0.3f, 1e-4f);

    // At throttle 0 the last throttle comes back when asked.
    allStop(&w.client, false);
    EXPECT_EQ(setManualHeading(&w.client, 1, 0, true), kZone);
    EXPECT_EQ(a.cruiseThrottle, 0.5f);
    allStop(&w.client, false);
    setManualHeading(&w.client, 1, 0, false);
    EXPECT_EQ(a.cruiseThrottle, 0.0f);
    EXPECT_EQ(throttleSteps(w.frame()), 0);

    // Each refusal starts from a fresh world and changes one thing, so a nonzero result points to
    // the state that was let through.
    const std::vector<StateCase> refusals = {
        {"docked", [](GameClient& c) { c.docked = 1; }},
        {"destroyed", [](GameClient& c) { c.entities[0].alive = 0; }},
        {"spectating", [](GameClient& c) { c.spectatorView = 1; }},
        {"in a transfer", [](GameClient& c) { c.zoneTransitionState = 3; }},
        {"online without a zone", [](GameClient& c) { c.networkStarted = 1; }},
    };
    for (const StateCase& r : refusals) {
        AutopilotWorld x;
        r.set(x.client);
        EXPECT_EQ(setManualHeading(&x.client, 1, 0, false), 0u) << r.name;
        EXPECT_EQ(x.autopilot().mode, NavAllStop) << r.name;
    }
}

TEST(Autopilot, ServerNavigationAndLostLinksTakeTheShip) {
    AutopilotWorld w;
    w.client.networkStarted = 1;
    w.client.inAlienWreckageField = 1;
    setManualHeading(&w.client, 0, 0, false);  // refused: not online
    // The call above was refused, so the cruise is written by hand to have a mode that the
    // server's report can interrupt.
    w.autopilot().mode = NavCruise;
    w.autopilot().zoneInstance = kZone;
    w.autopilot().cruiseThrottle = 1;
    w.setNavigationState(kZone, 3);
    EXPECT_EQ(w.frame(), kBrakeWord);
    EXPECT_EQ(w.autopilot().mode, NavCruise) << "the server flies; the autopilot waits";

    // Another zone's report does not count; online without a link resets the autopilot.
    w.setNavigationState(kZone + 1, 3);
    EXPECT_FALSE(isPilotSessionActive(&w.client));
    // This is an empty word, not the brake word: the mode has been reset because the session is
    // not active, whereas the frame before only held the mode back.
    EXPECT_EQ(w.frame(), 0u);
    EXPECT_EQ(w.autopilot().mode, NavAllStop);
    EXPECT_EQ(w.autopilot().cruiseThrottle, 0.0f);
}

TEST(FlightInput, StatesThatTakeTheControlsGiveNoWord) {
    const std::vector<StateCase> cases = {
        {"docked", [](GameClient& c) { c.docked = 1; }},
        {"destroyed", [](GameClient& c) { c.entities[0].alive = 0; }},
        {"out of the world", [](GameClient& c) { c.outOfWorld = 1; }},
        {"zone chart", [](GameClient& c) { c.zoneChartOpen = 1; }},
        {"typing a chat line", [](GameClient& c) { c.commsInputOpen = 1; }},
        {"squad dialog", [](GameClient& c) { c.squadDialogOpen = 1; }},
        {"control-lock countdown", [](GameClient& c) { c.controlLockCountdown = 2; }},
        {"zone transfer", [](GameClient& c) { c.zoneTransitionState = 2; }},
        {"casino", [](GameClient& c) { c.inCasino = 1; }},
    };
    {
        // With nothing holding the controls the same setup gives a full-throttle word, so the
        // zeros below come from each case's state. 0xFF04 is 63 << 10, or 0xFC00, plus 0x304.
        AutopilotWorld w;
        w.autopilot().cruiseThrottle = 1;
        setManualHeading(&w.client, 0.2f, 0, false);
        w.client.clientClock += kFrame;
        EXPECT_EQ(flightControlsForFrame(&w.client, false), 0xFF04u | kUseHeadingTarget);
    }
    for (const StateCase& c : cases) {
        AutopilotWorld w;
        w.autopilot().cruiseThrottle = 1;
        setManualHeading(&w.client, 0.2f, 0, false);
        // The state is applied after the heading is set, because setManualHeading refuses a docked
        // or destroyed ship and one in a transfer, and the test would then start without a cruise.
        c.set(w.client);
        w.client.clientClock += kFrame;
        EXPECT_EQ(flightControlsForFrame(&w.client, false), 0u) << c.name;
    }
}

TEST(FlightInput, TheStopKeyBrakesAndCancelsServerNavigationSilently) {
    AutopilotWorld w;
    w.autopilot().cruiseThrottle = 1;
    setManualHeading(&w.client, 0.2f, 0, false);
    w.client.serverNavigationActive = 1;
    w.setNavigationState(kZone, 1);
    // The key is held for three frames, and the result must be the same in each one, including
    // after the mode has already been reset.
    for (int i = 0; i < 3; ++i) {
        w.client.clientClock += kFrame;
        EXPECT_EQ(flightControlsForFrame(&w.client, true), kBrakeWord);
        EXPECT_EQ(w.autopilot().mode, NavAllStop);
        EXPECT_EQ(w.client.serverNavigationActive, 0);
    }
    EXPECT_EQ(w.client.noticeText, "");
}

TEST(FlightInput, ATransitStopsTheShipAndMasksTheControls) {
    AutopilotWorld w;
    // Speed, thrust, pose correction and mining focus all start nonzero so that the checks can see
    // beginTransit clear them.
    w.client.entities[0].vx = 120;
    w.client.entities[0].thrust = 1;
    w.client.poseCorrection.x = 30;
    w.autopilot().miningFocus = 12;
    beginTransit(&w.client, 1, 4);
    EXPECT_EQ(w.client.zoneTransitionState, 1);
    EXPECT_FLOAT_EQ(w.client.zoneTransitionTimer, 0.78f);
    EXPECT_EQ(w.client.zoneTransitionKind, 1);
    EXPECT_EQ(w.client.zoneTransitionTarget, 4);
    EXPECT_EQ(w.client.controlTransition, 1);
    EXPECT_EQ(w.client.entities[0].vx, 0.0f);
    EXPECT_EQ(w.client.entities[0].thrust, 0);
    EXPECT_EQ(w.client.poseCorrection.x, 0.0f);
    EXPECT_EQ(w.autopilot().miningFocus, 0u);

    // The stop key held through the transit must not keep steer mode out of later words.
    w.client.clientClock += kFrame;
    EXPECT_EQ(flightControlsForFrame(&w.client, true), 0u);
    // The transit is ended by hand. Both fields are reset, since zoneTransitionState alone is
    // enough to give an empty word.
    w.client.controlTransition = 0;
    w.client.zoneTransitionState = 0;
    w.client.clientClock += kFrame;
    EXPECT_EQ(flightControlsForFrame(&w.client, true), kBrakeWord);
    w.autopilot().cruiseThrottle = 0.5f;
    setManualHeading(&w.client, 0, 0, false);
    w.client.clientClock += kFrame;
    const FlightControlBits word = flightControlsForFrame(&w.client, false);
    EXPECT_TRUE(word & kSteerMode);
    EXPECT_EQ(word, 0x8304u);
}

TEST(Autopilot, TheNoseStaysOnTheAsteroidALaserCuts) {
    constexpr int32_t kRock = 5;
    struct Case {
        const char* name;
        int32_t laserOn;  // the asteroid slot 2's laser is assigned to, 0 idle
        uint8_t rockActive;
        bool faces;
        uint32_t focusAfter;
    } const cases[] = {
        {"a laser cuts it: the heading is the bearing to it", kRock, 1, true, kRock},
        {"no laser holds it: the focus is dropped", 0, 1, false, 0},
        {"a laser holds another asteroid: dropped", 9, 1, false, 0},
        {"a laser holds it but it is gone from the zone: kept, not faced", kRock, 0, false, kRock},
    };
    for (const Case& c : cases) {
        AutopilotWorld w;
        WorldObstacle& rock = w.rock(0, 600, 30);
        rock.id = kRock;
        rock.active = c.rockActive;
        // The laser is in slot 2, so looking only at the first slot would fail the cases where the
        // focus is kept.
        w.client.miningLasers[2].asteroidId = static_cast<uint32_t>(c.laserOn);
        w.autopilot().miningFocus = kRock;
        const FlightControlBits word = w.frame();
        EXPECT_EQ((word & kUseHeadingTarget) != 0, c.faces) << c.name;
        // The mode is all stop throughout, so facing the rock may add the heading bit but must
        // leave the rest of the brake word as it is.
        EXPECT_EQ(word & ~kUseHeadingTarget, kBrakeWord) << c.name << ": all stop still brakes";
        if (c.faces) {
            EXPECT_NEAR(w.autopilot().headingTarget, std::atan2(600.0f, 0.0f), 1e-5f) << c.name;
        }
        // The focus depends on the laser's assignment and not on the rock: in the last case the
        // rock is inactive, yet the focus stays because the laser still names it.
        EXPECT_EQ(w.autopilot().miningFocus, c.focusAfter) << c.name;
    }
}

TEST(Autopilot, ActiveWorldObjects) {
    AutopilotWorld w;
    w.rock(100, 0, 30).id = 5;
    WorldObstacle& idle = w.rock(200, 0, 30);
    idle.id = 6;
    idle.active = 0;
    EXPECT_NE(findActiveWorldObject(&w.client, 5), nullptr);
    EXPECT_EQ(findActiveWorldObject(&w.client, 6), nullptr);
    EXPECT_EQ(findActiveWorldObject(&w.client, 7), nullptr);
    // In escort mode the lookup finds nothing, even for the active rock it returned above.
    w.client.escortMode = 1;
    EXPECT_EQ(findActiveWorldObject(&w.client, 5), nullptr);
}

}  // namespace
}  // namespace halcyra
