/*
 * Checks the text that formatNavStatusLine builds from the autopilot's state: bearing and throttle
 * for a cruise, a named place with coordinates for a point approach, a named target with its range
 * for a contact course. Every table row pairs a function that prepares a client with the exact
 * line expected, and the small helpers write directly into that client. expectLines gives each row
 * a new client and the same zone bounds, so rows do not depend on their order. The bounds are a
 * global, which is why they are saved before the loop and put back after it.
 */
#include "hud/nav/nav_status.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <limits>
#include <span>

#include "client/game_client.h"
#include "hud/targets/contact_list.h"
#include "rules/item_kinds.h"
#include "sim/flight/flight_controls.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using testing::NetworkClientAccess;

// Angle 0 is east, compass 090, and negative angles turn toward north. A quarter of a half turn is
// 45 degrees, so the compass reads 90 - 45 = 45.
constexpr float kNorthEast = -kHalfTurn / 4;  // compass 045

void autopilot(GameClient& c, NavMode mode) {
    c.autopilot.mode = mode;
}

// The heading is fixed so that only the throttle differs between the cruise rows.
void cruise(GameClient& c, float throttle) {
    autopilot(c, NavCruise);
    c.autopilot.courseHeading = kNorthEast;
    c.autopilot.cruiseThrottle = throttle;
}

// Leaves dockingApproach, gateId and the waypoint alone; rows set those themselves to test which
// name wins.
void headFor(GameClient& c, WorldPoint destination) {
    autopilot(c, NavWaypoint);
    c.autopilot.targetPoint = destination;
}

// Only marks the place. The autopilot does not head there until a row also calls headFor.
void setWaypoint(GameClient& c, WorldPoint at, const char* name) {
    c.waypointSet = 1;
    c.waypointPosition = at;
    c.waypointName = name;
}

// Replaces the whole list and marks the layout as held. Both are needed, since the formatter
// ignores the sites while zoneLayoutPresent is 0.
void holdSites(GameClient& c, std::initializer_list<ZoneSite> sites) {
    auto& net = NetworkClientAccess::state(c.network);
    net.zoneLayout.sites.assign(sites);
    net.zoneLayoutPresent = 1;
}

// The returned reference points into localContacts and may dangle after the next push_back, so use
// it at once, as the rows that set hullClass do.
SensorContact& addContact(GameClient& c, uint32_t id, uint8_t kind, const char* name = "") {
    SensorContact s;
    s.id = id;
    s.kind = kind;
    s.radius = 30;
    // strncpy copies at most kContactNameBytes and writes no terminator when the name is that long
    // or longer.
    std::strncpy(s.pilotName.data(), name, kContactNameBytes);
    c.localContacts.push_back(s);
    return c.localContacts.back();
}

// Does not add the target to the contact list. Rows for a lost target rely on that.
void track(GameClient& c, NavMode mode, ContactRef target, float range) {
    autopilot(c, mode);
    c.autopilot.target = target;
    c.autopilot.range = range;
}

void fitMiningLaser(GameClient& c) {
    c.moduleSlots[0].kind = kind::MiningLasers;
    c.moduleSlots[0].present = 1;
}

// set is a plain function pointer, so the lambdas in the tables must not capture anything.
struct Case {
    const char* what;
    void (*set)(GameClient&);
    const char* expected;
};

void expectLines(std::span<const Case> cases) {
    const ZoneBounds saved = zoneBounds;
    for (const Case& c : cases) {
        // The bounds are half extents: the zone runs from -2600 to 2600 and wraps after 5200,
        // which the seam row depends on.
        zoneBounds = ZoneBounds{2600, 2600, 1, 1};
        GameClient client;
        c.set(client);
        // A failed EXPECT lets the loop go on, so the remaining rows still run and the bounds are
        // restored.
        EXPECT_EQ(formatNavStatusLine(&client), c.expected) << c.what;
    }
    zoneBounds = saved;
}

TEST(NavStatusLine, CruiseEscapeAndAllStopWordTheCourse) {
    const Case cases[] = {
        {"all stop", [](GameClient&) {}, ""},
        {"all stop with a throttle and a target left over",
         [](GameClient& c) {
             // The mode stays at its default. Throttle and target are leftovers that must not
             // bring any text back.
             c.autopilot.cruiseThrottle = 0.5f;
             c.autopilot.target = {1, kContactPilot};
         },
         ""},
        {"an unknown mode", [](GameClient& c) { c.autopilot.mode = static_cast<NavMode>(9); }, ""},
        {"cruise", [](GameClient& c) { cruise(c, 0.4f); }, "BEARING 045° · THROTTLE 40%"},
        {"cruise rounds 0.6% up", [](GameClient& c) { cruise(c, 0.006f); },
         "BEARING 045° · THROTTLE 1%"},
        {"cruise rounds 0.4% down", [](GameClient& c) { cruise(c, 0.004f); },
         "BEARING 045° · THROTTLE 0%"},
        {"cruise at throttle 0", [](GameClient& c) { cruise(c, 0); }, "BEARING 045° · THROTTLE 0%"},
        {"cruise at full throttle", [](GameClient& c) { cruise(c, 1); },
         "BEARING 045° · THROTTLE 100%"},
        {"escape on its course",
         [](GameClient& c) {
             autopilot(c, NavEscapeCombat);
             // A quarter turn from east toward north is compass 0, printed with three digits as
             // 000.
             c.autopilot.courseHeading = -kHalfTurn / 2;
         },
         "BEARING 000° · FIGHTING RETREAT"},
        {"escape while no route is clear",
         [](GameClient& c) {
             autopilot(c, NavEscapeCombat);
             c.autopilot.noEscapeHeading = 1;
         },
         "ROUTE BLOCKED · REASSESSING"},
    };
    expectLines(cases);
}

// Together the rows fix the order in which names win: a site at the destination, then a rift, then
// docking, then the waypoint, and DESTINATION when none applies. Whatever the name, the
// coordinates are those of the destination.
TEST(NavStatusLine, PointApproachesNameThePlaceAndItsCoordinates) {
    const Case cases[] = {
        {"an open point, halves rounded away from zero",
         [](GameClient& c) {
             // -2400.5 must become -2,401; rounding halves up or to even would give -2,400.
             headFor(c, {1200.4f, -2400.5f});
         },
         "DESTINATION · 1,200, -2,401 Rz"},
        {"the waypoint, in capitals",
         [](GameClient& c) {
             setWaypoint(c, {300, 400}, "Quiet drift");
             headFor(c, {300, 400});
         },
         "QUIET DRIFT · 300, 400 Rz"},
        {"0.9 from the waypoint is still the waypoint",
         [](GameClient& c) {
             setWaypoint(c, {300, 400}, "Quiet drift");
             // The distance of 0.9 is under the limit of 1.0, so the name matches, yet the line
             // shows the destination's 301 and not the waypoint's 300.
             headFor(c, {300.9f, 400});
         },
         "QUIET DRIFT · 301, 400 Rz"},
        {"1.0 from the waypoint is not",
         [](GameClient& c) {
             setWaypoint(c, {300, 400}, "Quiet drift");
             // The limit is exclusive: a distance of exactly 1.0 no longer matches.
             headFor(c, {301, 400});
         },
         "DESTINATION · 301, 400 Rz"},
        {"the waypoint across the zone's seam",
         [](GameClient& c) {
             // Measured directly the points are 5199.4 apart, but across the seam only 5200 -
             // 5199.4 = 0.6, so the name applies.
             setWaypoint(c, {2599.7f, 0}, "Seam");
             headFor(c, {-2599.7f, 0});
         },
         "SEAM · -2,600, 0 Rz"},
        {"a cleared waypoint is not named",
         [](GameClient& c) {
             setWaypoint(c, {300, 400}, "Quiet drift");
             // Name and position stay filled in, so the flag alone has to decide.
             c.waypointSet = 0;
             headFor(c, {300, 400});
         },
         "DESTINATION · 300, 400 Rz"},
        {"a docking approach beats the waypoint",
         [](GameClient& c) {
             setWaypoint(c, {300, 400}, "Quiet drift");
             headFor(c, {300, 400});
             c.autopilot.dockingApproach = 1;
         },
         "DOCK · 300, 400 Rz"},
        {"a course into a rift beats docking",
         [](GameClient& c) {
             headFor(c, {-50, 75});
             c.autopilot.dockingApproach = 1;
             c.autopilot.gateId = 12;
         },
         "FREQUENCY RIFT · -50, 75 Rz"},
        {"a site at the destination beats docking",
         [](GameClient& c) {
             holdSites(c, {{2, 1, 0, 1500, 1500, 190}});
             // The destination is 0.5 from the site, inside the same limit of 1.0, and 1500.5
             // prints as 1,501.
             headFor(c, {1500.5f, 1500});
             c.autopilot.dockingApproach = 1;
         },
         "NEXUS · 1,501, 1,500 Rz"},
        {"the longest site name beats a rift",
         [](GameClient& c) {
             holdSites(c, {{7, 2, 0, -2599.5f, -2599.5f, 60}});
             headFor(c, {-2599.5f, -2599.5f});
             c.autopilot.gateId = 7;
         },
         "FREQUENCY RIFT ENTRANCE · -2,600, -2,600 Rz"},
        {"a depot of a later tier goes by its tier",
         [](GameClient& c) {
             // Differs from the next row only in the site number: 26 prints as 2, while 22 prints
             // unchanged.
             holdSites(c, {{26, 8, 0, 100, 100, 120}});
             headFor(c, {100, 100});
         },
         "RESOURCE DEPOT 2 · 100, 100 Rz"},
        {"any other depot by its number",
         [](GameClient& c) {
             holdSites(c, {{22, 8, 0, 100, 100, 120}});
             headFor(c, {100, 100});
         },
         "RESOURCE DEPOT 22 · 100, 100 Rz"},
        {"of two sites at the point the first in the layout",
         [](GameClient& c) {
             // The first entry lies 1000 away in x and must be skipped. The other two share the
             // destination, so the earlier one gives the name.
             holdSites(
                 c, {{1, 0, 0, -900, 0, 50}, {3, 14, 0, 100, 100, 60}, {2, 1, 0, 100, 100, 190}});
             headFor(c, {100, 100});
         },
         "MINING DEPOT · 100, 100 Rz"},
        {"a site 1.0 away is not the destination",
         [](GameClient& c) {
             // Exactly 1.0 away in y, so the site does not match and the docking name takes over.
             holdSites(c, {{2, 1, 0, 100, 101, 190}});
             headFor(c, {100, 100});
             c.autopilot.dockingApproach = 1;
         },
         "DOCK · 100, 100 Rz"},
        {"without a held layout the sites are not read",
         [](GameClient& c) {
             holdSites(c, {{2, 1, 0, 100, 100, 190}});
             NetworkClientAccess::state(c.network).zoneLayoutPresent = 0;
             headFor(c, {100, 100});
         },
         "DESTINATION · 100, 100 Rz"},
    };
    expectLines(cases);
}

TEST(NavStatusLine, ContactCoursesNameTheTargetAndTheRange) {
    const Case cases[] = {
        {"a locked target by its lock number, not its name",
         [](GameClient& c) {
             addContact(c, 5, kContactPilot, "Vessa");
             addContact(c, 9, kContactPilot, "Orin");
             // Lock numbers are positions counted from 1, so id 9 in second place reads #2.
             c.lockedTargets = {{5, kContactPilot}, {9, kContactPilot}};
             track(c, NavApproach, {9, kContactPilot}, 1500);
         },
         "TARGET #2 · RANGE: 1,500 Rz"},
        {"the lock is of the same id under the same kind",
         [](GameClient& c) {
             addContact(c, 9, kContactPilot, "Orin");
             // The id matches but the kind does not, so this is no lock and the pilot's name is
             // shown.
             c.lockedTargets = {{9, kContactMachineShip}};
             track(c, NavApproach, {9, kContactPilot}, 1499.5f);
         },
         "ORIN · RANGE: 1,500 Rz"},
        {"a target that left the list keeps range and direction",
         [](GameClient& c) {
             // The target is still locked but absent from the contacts; the loss wins over the
             // lock number.
             c.lockedTargets = {{5, kContactPilot}};
             track(c, NavOrbit, {5, kContactPilot}, 800);
         },
         "TARGET LOST · RANGE: 800 Rz · CW"},
        {"a counter-clockwise orbit",
         [](GameClient& c) {
             // With no name given, the hull class supplies it.
             addContact(c, 5, kContactMachineShip).hullClass = 3;
             track(c, NavOrbit, {5, kContactMachineShip}, 450);
             c.autopilot.orbitDirection = -1;
         },
         "ROOK · RANGE: 450 Rz · CCW"},
        {"an orbit whose direction is not chosen yet",
         [](GameClient& c) {
             addContact(c, 5, kContactMachineShip).hullClass = 3;
             track(c, NavOrbit, {5, kContactMachineShip}, 450);
         },
         "ROOK · RANGE: 450 Rz · CW"},
        {"a follow with the longest name and a large range",
         [](GameClient& c) {
             addContact(c, 5, kContactPilot, "abcdefghijklmnopqrst");
             // Groups of three digits repeat, and 1234567.6 rounds up to 1,234,568.
             track(c, NavFollow, {5, kContactPilot}, 1234567.6f);
         },
         "ABCDEFGHIJKLMNOPQRST · RANGE: 1,234,568 Rz"},
        {"an unnamed container",
         [](GameClient& c) {
             addContact(c, 5, kContactContainer);
             track(c, NavApproach, {5, kContactContainer}, 0);
         },
         "CONTAINER · RANGE: 0 Rz"},
        {"an asteroid the mining laser reaches",
         [](GameClient& c) {
             fitMiningLaser(c);
             addContact(c, 5, kContactAsteroid);
             track(c, NavApproach, {5, kContactAsteroid}, 90);
         },
         "ASTEROID · RANGE: 90 Rz"},
        {"an asteroid without a mining laser is out of the list",
         [](GameClient& c) {
             addContact(c, 5, kContactAsteroid);
             track(c, NavApproach, {5, kContactAsteroid}, 90);
         },
         "TARGET LOST · RANGE: 90 Rz"},
        {"an unnamed ship without a class reads row 1",
         [](GameClient& c) {
             addContact(c, 5, kContactPilot);
             track(c, NavFollow, {5, kContactPilot}, 300);
         },
         "VIPER · RANGE: 300 Rz"},
        {"a class byte out of the table reads row 1",
         [](GameClient& c) {
             // 40 is beyond the table, so the lookup must fall back to row 1 instead of reading
             // past the end.
             addContact(c, 5, kContactMachineShip).hullClass = 40;
             track(c, NavFollow, {5, kContactMachineShip}, 300);
         },
         "VIPER · RANGE: 300 Rz"},
        {"a range that is no number shows 0",
         [](GameClient& c) {
             addContact(c, 5, kContactPilot, "Vessa");
             // Converting NaN to an integer is undefined in C++, so it has to be caught before the
             // range is rounded.
             track(c, NavApproach, {5, kContactPilot}, std::numeric_limits<float>::quiet_NaN());
         },
         "VESSA · RANGE: 0 Rz"},
    };
    expectLines(cases);
}

}  // namespace
}  // namespace halcyra
