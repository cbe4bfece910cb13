// What the NAV SYSTEM panel and the ship status dial show: the mode caption, the rift button's
// label, how full the throttle gauge, its jump band and the status rings are, and the gradient
// bands of the gauge.
#include "hud/nav/nav_panel_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "client/game_client.h"
#include "hud/nav/nav_panel.h"
#include "hud/nav/nav_status.h"
#include "hud/nav/ship_status_dial.h"
#include "net/messages/zone_layout.h"
#include "sim/flight/flight_controls.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

// Stand for damaged numbers, which the fill functions must turn into a drawable fraction.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The phase jump goes before any mode, even ALL STOP. After that, stopped needs both a throttle of
// 0 and one of the modes ALL STOP or CRUISE: approach or orbit at throttle 0 is not standing
// still. The same words can therefore come with either flag, as ALL STOP does with a throttle of
// 0.3, and a caller must read stopped rather than compare the text.
TEST(NavPanelCaption, FollowsTheModeAndThePhaseJump) {
    struct Case {
        const char* name;
        NavMode mode;
        float throttle;
        bool phaseJump;
        std::string_view text;
        bool stopped;
    } cases[] = {
        {"standing still: the big ALL STOP", NavAllStop, 0.0f, false, "ALL STOP", true},
        {"cruise at throttle 0 stands still", NavCruise, 0.0f, false, "ALL STOP", true},
        {"cruise with throttle", NavCruise, 0.01f, false, "CRUISE", false},
        {"ALL STOP with a throttle left is under way", NavAllStop, 0.3f, false, "ALL STOP", false},
        {"approach", NavApproach, 0.0f, false, "APPROACH TO RANGE", false},
        {"orbit", NavOrbit, 0.0f, false, "ORBIT", false},
        {"escape", NavEscapeCombat, 0.0f, false, "ESCAPE COMBAT", false},
        {"waypoint", NavWaypoint, 0.0f, false, "APPROACH WAYPOINT", false},
        {"follow", NavFollow, 0.0f, false, "FOLLOW AT RANGE", false},
        {"a phase jump while standing still", NavAllStop, 0.0f, true, "PHASE JUMP", false},
        {"a phase jump under way", NavCruise, 0.5f, true, "PHASE JUMP", false},
    };
    for (const Case& c : cases) {
        GameClient client;
        client.autopilot.mode = c.mode;
        client.autopilot.cruiseThrottle = c.throttle;
        // The server's navigation flag is set together with networkStarted, so the jump is shown
        // for a client that is online.
        client.networkStarted = c.phaseJump ? 1 : 0;
        client.serverNavigationActive = c.phaseJump ? 1 : 0;
        const NavModeCaption caption = navModeCaption(&client);
        EXPECT_EQ(caption.text, c.text) << c.name;
        EXPECT_EQ(caption.stopped, c.stopped) << c.name;
    }
}

// Two things decide the label: the zone, taken from the network state, and the escape time, taken
// from the own-ship bytes. The time matters only in a rift, where a value above 0 turns the button
// into a cancel button. An empty label means there is no button.
TEST(NavPanelRiftButton, ReadsWhereTheShipCanLeave) {
    enum class Zone { Offline, Rift, SurfaceSystem, OtherZone };
    constexpr size_t kEscapeTimeOffset = 127;  // of the held own-ship state
    struct Case {
        const char* name;
        Zone zone;
        float escapeSeconds;
        std::string_view label;
    } cases[] = {
        {"offline there is no button", Zone::Offline, 0.0f, ""},
        {"in a frequency rift", Zone::Rift, 0.0f, "ESCAPE RIFT"},
        {"in a rift while the escape runs", Zone::Rift, 12.5f, "CANCEL ESCAPE"},
        {"in a surface system", Zone::SurfaceSystem, 0.0f, "ASTRONAV"},
        {"an escape time outside a rift changes nothing", Zone::SurfaceSystem, 9.0f, "ASTRONAV"},
        {"anywhere else there is no button", Zone::OtherZone, 0.0f, ""},
    };
    for (const Case& c : cases) {
        GameClient client;
        if (c.zone != Zone::Offline) {
            // Writes the network state directly, so the test needs no connection. A rift and any
            // other zone here share class 1 and differ only in levelLow, 3 against 0; the surface
            // system has class 2.
            auto& net = testing::NetworkClientAccess::state(client.network);
            client.networkStarted = 1;
            net.connectionState = ConnectionState::NetOnline;
            net.zoneActive = 1;
            net.zoneLayoutPresent = 1;
            net.zoneLayout.zoneClass = c.zone == Zone::SurfaceSystem ? 2 : 1;
            net.zoneLayout.levelLow = c.zone == Zone::Rift ? 3 : 0;
        }
        // Copies the float's bytes to its offset in the held state. memcpy needs neither a float
        // object nor float alignment at that place.
        std::memcpy(&client.ownShipState[kEscapeTimeOffset], &c.escapeSeconds, sizeof(float));
        EXPECT_EQ(navRiftButtonLabel(&client), c.label) << c.name;
    }
}

// The panel keeps its status line while nothing it is made from changes; every change of what
// the line says shows at once.
TEST(NavPanelStatusLine, FollowsEveryChangeOfItsWords) {
    using Change = void (*)(GameClient&);
    const auto cruise = [](GameClient& c) {
        c.autopilot.mode = NavCruise;
        c.autopilot.cruiseThrottle = 0.4f;
        c.autopilot.courseHeading = 0.5f;
    };
    // The waypoint lies exactly at the autopilot's destination. The cases that follow break one
    // part of this setup at a time: the name, the destination alone, or the waypoint flag.
    const auto toWaypoint = [](GameClient& c) {
        c.autopilot.mode = NavWaypoint;
        c.autopilot.targetPoint = {1200.0f, -3400.0f};
        c.waypointSet = 1;
        c.waypointPosition = c.autopilot.targetPoint;
        c.waypointName = "Relay";
    };
    // The contact and the autopilot target carry the same id and kind, which ties the orbit to the
    // contact and its name. Clearing the contacts in a later case leaves the target pointing at
    // nothing, and the line must say something else.
    const auto orbitPilot = [](GameClient& c) {
        SensorContact pilot;
        pilot.id = 77;
        pilot.kind = kContactPilot;
        // Copies 10 characters without a terminator. The later name is padded with a blank to the
        // same 10, so no letter of the old one is left over.
        std::memcpy(pilot.pilotName.data(), "ORRIN VALE", 10);
        c.localContacts = {pilot};
        c.autopilot.mode = NavOrbit;
        c.autopilot.target = {77, kContactPilot};
        c.autopilot.range = 1500.0f;
        c.autopilot.orbitDirection = 1;
    };
    struct Case {
        const char* name;
        Change setUp;
        Change change;
    } cases[] = {
        {"the throttle", cruise, [](GameClient& c) { c.autopilot.cruiseThrottle = 0.55f; }},
        {"the course", cruise, [](GameClient& c) { c.autopilot.courseHeading = 2.0f; }},
        {"ALL STOP empties it", cruise, [](GameClient& c) { c.autopilot.mode = NavAllStop; }},
        {"a blocked escape route", [](GameClient& c) { c.autopilot.mode = NavEscapeCombat; },
         [](GameClient& c) { c.autopilot.noEscapeHeading = 1; }},
        {"the waypoint's new name", toWaypoint, [](GameClient& c) { c.waypointName = "Depot"; }},
        {"the destination moves", toWaypoint,
         [](GameClient& c) { c.autopilot.targetPoint.x = 1300.0f; }},
        {"a docking approach", toWaypoint,
         [](GameClient& c) {
             c.waypointSet = 0;
             c.autopilot.dockingApproach = 1;
         }},
        {"a layout site at the destination", toWaypoint,
         [](GameClient& c) {
             auto& net = testing::NetworkClientAccess::state(c.network);
             net.zoneLayoutPresent = 1;
             // The site has the same coordinates as the destination in toWaypoint, and the
             // layout's revision is raised along with it, so the change is also visible to code
             // that watches only the number.
             net.zoneLayout.sites.push_back(ZoneSite{9, 2, 0, 1200.0f, -3400.0f, 50.0f});
             ++net.zoneLayoutRevision;
         }},
        {"the target's new name", orbitPilot,
         [](GameClient& c) { std::memcpy(c.localContacts[0].pilotName.data(), "KESTREL-9 ", 10); }},
        {"the target locked", orbitPilot,
         [](GameClient& c) {
             c.lockedTargets = {{77, kContactPilot}};
         }},
        {"the target lost", orbitPilot, [](GameClient& c) { c.localContacts.clear(); }},
        {"the orbit turned", orbitPilot, [](GameClient& c) { c.autopilot.orbitDirection = -1; }},
        {"a new range", orbitPilot, [](GameClient& c) { c.autopilot.range = 2500.0f; }},
    };
    // The order of calls is the point. The first call lets the panel keep a line, and before is a
    // copy that the change cannot touch. The plain formatter must then give other words, or the
    // case would prove nothing, and finally the panel must agree with the formatter. Without the
    // first call there would be no kept line that could be out of date.
    for (const Case& c : cases) {
        GameClient client;
        c.setUp(client);
        const std::string before = navPanelStatusLine(&client);
        EXPECT_EQ(before, formatNavStatusLine(&client)) << c.name;
        c.change(client);
        EXPECT_NE(formatNavStatusLine(&client), before) << c.name << ": the case changes nothing";
        EXPECT_EQ(navPanelStatusLine(&client), formatNavStatusLine(&client)) << c.name;
    }
}

// The gauge is speed over top speed, held between 0 and 1, with a top speed of 0 taken as 1. The
// jump band runs from the top speed to 12,000: (6150 - 300) / (12000 - 300) = 0.5. Its divisor is
// never below 1, so at a top speed of 12,000 a speed of 12000.5 gives 0.5 / 1. A NaN speed must
// give an empty gauge and band, not a NaN that goes on into the drawing.
TEST(NavPanelGauge, FillsOfTheThrottleGaugeAndTheJumpBand) {
    struct Case {
        const char* name;
        float (*fill)(float speed, float topSpeed);
        float speed, topSpeed;
        float expected;
    } cases[] = {
        {"gauge: standing still", speedGaugeFill, 0.0f, 300.0f, 0.0f},
        {"gauge: half the top speed", speedGaugeFill, 150.0f, 300.0f, 0.5f},
        {"gauge: at the top speed", speedGaugeFill, 300.0f, 300.0f, 1.0f},
        {"gauge: boosting past it stays full", speedGaugeFill, 420.0f, 300.0f, 1.0f},
        {"gauge: no top speed counts as 1", speedGaugeFill, 0.5f, 0.0f, 0.5f},
        {"gauge: a damaged speed is empty", speedGaugeFill, kNaN, 300.0f, 0.0f},
        {"band: at the top speed it is empty", jumpBandFill, 300.0f, 300.0f, 0.0f},
        {"band: below the top speed it is empty", jumpBandFill, 120.0f, 300.0f, 0.0f},
        {"band: halfway to 12,000", jumpBandFill, 6150.0f, 300.0f, 0.5f},
        {"band: at 12,000 Rz/s it is full", jumpBandFill, 12000.0f, 300.0f, 1.0f},
        {"band: beyond 12,000 it stays full", jumpBandFill, 15000.0f, 300.0f, 1.0f},
        {"band: a top speed past 12,000 never divides by 0", jumpBandFill, 12000.5f, 12000.0f,
         0.5f},
        {"band: a damaged speed is empty", jumpBandFill, kNaN, 300.0f, 0.0f},
        {"band: an endless speed is full", jumpBandFill, kInf, 300.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.fill(c.speed, c.topSpeed), c.expected) << c.name;
}

// The gradient from green at the bottom through yellow to orange at the top.
TEST(NavPanelGauge, BandsShowTheGradientUpToTheFill) {
    constexpr Color kLow{0.25f, 0.9f, 0.45f, 1.0f};
    constexpr Color kMid{0.98f, 0.88f, 0.22f, 1.0f};
    constexpr Color kHigh{1.0f, 0.52f, 0.12f, 1.0f};
    struct Case {
        const char* name;
        float fill;
        int band;
        bool shown;
        float top;
        Color near;  // the band's colour lies within 0.02 of it
    } cases[] = {
        {"empty gauge: no band", 0.0f, 0, false, 0.0f, {}},
        {"full gauge: the lowest band is green", 1.0f, 0, true, 1.0f / 64, kLow},
        {"full gauge: the middle band is yellow", 1.0f, 32, true, 33.0f / 64, kMid},
        {"full gauge: the highest band is orange", 1.0f, 63, true, 1.0f, kHigh},
        {"a fill inside a band ends it there", 0.3f, 19, true, 0.3f, {}},
        {"a band above the fill is not drawn", 0.3f, 20, false, 0.0f, {}},
        {"a fill on a band's bottom leaves it out", 0.5f, 32, false, 0.0f, {}},
        {"the band under it ends at the fill", 0.5f, 31, true, 0.5f, {}},
    };
    for (const Case& c : cases) {
        const SpeedGaugeBand b = speedGaugeBand(c.band, c.fill);
        EXPECT_EQ(b.shown, c.shown) << c.name;
        // The top and colour of a band that is not shown are not checked, so callers should look
        // at shown first.
        if (!c.shown) continue;
        EXPECT_FLOAT_EQ(b.top, c.top) << c.name;
        EXPECT_FLOAT_EQ(b.colour.a, 1.0f) << c.name;
        // An alpha of 0 in the table marks a case without an expected colour. The tolerance is
        // needed because a band lies near a stop of the gradient and not exactly on it.
        if (c.near.a == 0.0f) continue;
        EXPECT_NEAR(b.colour.r, c.near.r, 0.02f) << c.name;
        EXPECT_NEAR(b.colour.g, c.near.g, 0.02f) << c.name;
        EXPECT_NEAR(b.colour.b, c.near.b, 0.02f) << c.name;
    }
}

// The strip and the open panel share a drawing layer on the main display, which is only right
// while the strip lies wholly right of the panel.
TEST(NavPanelLayers, TheHeaderStripNeverOverlapsThePanel) {
    // Covers wide, tall and very narrow windows, because the places of both rectangles depend on
    // the window's shape.
    const struct {
        int32_t width, height;
    } sizes[] = {{640, 480}, {1280, 720}, {1920, 1080}, {3440, 1440}, {1080, 1920}, {300, 900}};
    for (const auto& size : sizes) {
        GameClient client;
        client.clientWidth = size.width;
        client.clientHeight = size.height;
        // The panel is opened first, since only the open panel shares a layer with the strip.
        client.navPanelExpanded = 1;
        const UiRect panel = navPanelRect(&client);
        const UiRect strip = navPanelElementRect(&client, kNavHeaderStrip);
        // Strictly greater: even a shared edge fails.
        EXPECT_GT(strip.x, panel.x + panel.width) << size.width << " x " << size.height;
    }
}

// The fraction is value over maximum, held between 0 and 1. The maximum has to be tested before
// dividing: 50 / 0 would be infinite and show a full ring, and 0 / 0 would be NaN. A maximum that
// is zero, negative or NaN gives an empty ring, so a ship without that reserve never looks full.
TEST(ShipStatusDial, RingFractions) {
    struct Case {
        const char* name;
        float value, maximum;
        float expected;
    } cases[] = {
        {"half full", 50.0f, 100.0f, 0.5f},
        {"full", 100.0f, 100.0f, 1.0f},
        {"above the maximum stays full", 150.0f, 100.0f, 1.0f},
        {"empty", 0.0f, 100.0f, 0.0f},
        {"below 0 is empty", -5.0f, 100.0f, 0.0f},
        {"a maximum of 0 is empty", 50.0f, 0.0f, 0.0f},
        {"a maximum of 0 with nothing is empty", 0.0f, 0.0f, 0.0f},
        {"a negative maximum is empty", 50.0f, -10.0f, 0.0f},
        {"a damaged maximum is empty", 50.0f, kNaN, 0.0f},
        {"a damaged value is empty", kNaN, 100.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(statusRingFraction(c.value, c.maximum), c.expected) << c.name;
}

}  // namespace
}  // namespace halcyra
