// When the pilot has reached the waypoint: near enough and in sight near the middle of the view,
// online in the surface system the waypoint was set in, with nothing else holding the screen.
#include <gtest/gtest.h>

#include <string>

#include "client/game_client.h"
#include "sim/flight/flight_controls.h"
#include "sim/flight/navigation_commands.h"
#include "sim/travel/zone_travel.h"
#include "tests/sim_travel/travel_fixture.h"

namespace halcyra::testing {
namespace {

// A client whose zoom makes the sight box, and not just the distance, decide whether a waypoint
// counts as reached.
struct WaypointArrival : SurfaceSystemClient {
    void SetUp() override {
        SurfaceSystemClient::SetUp();
        // 0.72 pixels a unit on the 1280 x 720 view: 450 Rz below the ship is off the box's
        // bottom (y 684 of 540), 450 Rz to the right still inside it (x 964 of 1088).
        client.cameraZoom = 1.08f;
    }
    // Setting a waypoint writes a notice of its own. It is cleared here so that any text found
    // later comes from the arrival check.
    void setWaypoint(WorldPoint at) {
        setWaypointToLocation(&client, at, "ORE FIELD", 77);
        ASSERT_EQ(client.waypointSet, 1);
        client.noticeText.clear();
    }
};

// Distance and sight are tested apart. At 501 Rz to the right the waypoint is drawn at x 1000.7,
// still inside the box, so only the 500 Rz limit refuses it. Across the seam the way is 100 + 50 =
// 150 Rz, because the zone wraps at 48,000; a plain subtraction would give 95,850.
TEST_F(WaypointArrival, ReachedOnlyNearAndInSightNearTheMiddle) {
    struct Case {
        const char* name;
        WorldPoint ship;
        WorldPoint waypoint;
        bool arrived;
    };
    const Case cases[] = {
        {"450 Rz to the right", {0, 0}, {450, 0}, true},
        {"450 Rz below, at the bottom edge", {0, 0}, {0, 450}, false},
        {"450 Rz above, at the top edge", {0, 0}, {0, -450}, false},
        {"just past 500 Rz", {0, 0}, {501, 0}, false},
        {"across the zone's seam", {47900, 0}, {-47950, 0}, true},
    };
    for (const Case& c : cases) {
        client.entities[0].x = c.ship.x;
        client.entities[0].y = c.ship.y;
        setWaypoint(c.waypoint);
        checkWaypointArrival(&client);
        EXPECT_EQ(client.waypointSet, c.arrived ? 0 : 1) << c.name;
        EXPECT_EQ(client.noticeText, c.arrived ? "WAYPOINT ARRIVED  ORE FIELD" : "") << c.name;
        clearNavigationTarget(&client);
    }
}

// Such a waypoint is removed without a notice, since the pilot has not arrived anywhere. At 3,000
// Rz it is well out of reach, so arrival cannot be what cleared it.
TEST_F(WaypointArrival, AWaypointOfNoSurfaceSystemHereIsDropped) {
    struct Case {
        const char* name;
        // Called with true to bring the condition about and with false to undo it.
        void (*set)(WaypointArrival&, bool);
    };
    const Case cases[] = {
        {"offline", [](WaypointArrival& t, bool on) { t.client.networkStarted = !on; }},
        {"set in another zone instance",
         [](WaypointArrival& t, bool on) {
             t.client.waypointZoneInstance = on ? 1 : kCommandZoneInstance;
         }},
        {"no longer a surface system",
         [](WaypointArrival& t, bool on) { t.net.zoneLayout.zoneClass = on ? 1 : kSurfaceSystem; }},
    };
    for (const Case& c : cases) {
        setWaypoint({3000, 0});  // far from the ship
        c.set(*this, true);
        checkWaypointArrival(&client);
        EXPECT_EQ(client.waypointSet, 0) << c.name;
        EXPECT_EQ(client.noticeText, "") << c.name;
        // The condition has to be undone before the next round, because setWaypoint asserts that
        // the waypoint was accepted, which needs a surface system.
        c.set(*this, false);
    }
}

// Here the waypoint must be kept, unlike one that no longer belongs to this system: the arrival is
// only put off until the pilot is free again.
TEST_F(WaypointArrival, NotReportedWhileSomethingElseHoldsThePilot) {
    struct Case {
        const char* name;
        void (*set)(GameClient&, bool);
    };
    const Case cases[] = {
        {"the waypoint approach flies it",
         [](GameClient& c, bool on) { c.autopilot.mode = on ? NavWaypoint : NavAllStop; }},
        {"zone chart", [](GameClient& c, bool on) { c.zoneChartOpen = on; }},
        {"docked", [](GameClient& c, bool on) { c.docked = on; }},
        {"ship lost", [](GameClient& c, bool on) { c.entities[0].alive = !on; }},
        {"layer transfer", [](GameClient& c, bool on) { c.layerTransferActive = on; }},
        {"route calibration", [](GameClient& c, bool on) { c.routeCalibration = on ? 1 : -1; }},
        {"arrival effect",
         [](GameClient& c, bool on) { c.zoneTransitionEffectTimer = on ? 0.5f : 0.0f; }},
        {"casino", [](GameClient& c, bool on) { c.inCasino = on; }},
        {"ship screen", [](GameClient& c, bool on) { c.shipInfoOpen = on; }},
        {"diagnostics", [](GameClient& c, bool on) { c.diagnosticsOpen = on; }},
        {"hotkey panel", [](GameClient& c, bool on) { c.pilotGuideOpen = on; }},
    };
    // At 100 Rz to the right this waypoint would count as reached at once, so the condition under
    // test is what holds it back. It is set a single time and has to survive every case.
    setWaypoint({100, 0});
    for (const Case& c : cases) {
        c.set(client, true);
        checkWaypointArrival(&client);
        EXPECT_EQ(client.waypointSet, 1) << c.name;
        EXPECT_EQ(client.noticeText, "") << c.name;
        c.set(client, false);
    }
    // Proves that the refusals above came from the conditions and that each of them was properly
    // undone.
    checkWaypointArrival(&client);
    EXPECT_EQ(client.noticeText, "WAYPOINT ARRIVED  ORE FIELD") << "once nothing holds it";
}

}  // namespace
}  // namespace halcyra::testing
