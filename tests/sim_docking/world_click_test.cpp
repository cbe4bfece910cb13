// A left click into the world view, and the docked screens' tab strip.

#include <gtest/gtest.h>

#include <cmath>

#include "net/wire/message_framing.h"
#include "render/camera.h"
#include "render/ui/ui_layout.h"
#include "sim/flight/dock_approach.h"
#include "sim/flight/flight_controls.h"
#include "sim/travel/docking.h"
#include "station/hangar/station_tabs.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Panel index for hudPanelRect. One test uses it to prove its click is off the panel, another to
// find the ring's centre.
constexpr int kSteeringPanel = 5;

// Offline in an open zone on a 1920 x 1080 client; the camera on the own ship at the origin.
struct WorldClick : CommandClient {
    // The base setup runs first so that the window size and pointer set here are laid over its
    // state.
    void SetUp() override {
        CommandClient::SetUp();
        client.clientWidth = 1920;
        client.clientHeight = 1080;
        client.mouseX = -100;  // no HUD under the pointer
        client.mouseY = -100;
    }
    Vec2 screenOf(WorldPoint p) { return worldToScreen(&client, p); }
    // Takes a world point and sends it through the camera to screen coordinates, so tests can
    // state distances in world units while the handler still gets pixels.
    bool clickAt(WorldPoint p) {
        const Vec2 s = screenOf(p);
        return handleWorldClick(&client, s.x, s.y);
    }
    // Click tolerance in world units: 0.8 percent of the letterbox height, divided by the scale. A
    // height of 1080 gives 8.64 pixels, which at 0.5 pixels per unit is 17.28 units. Tests derive
    // it from the camera so their edge cases follow the zoom.
    float pickRadius() {
        return 0.008f * letterboxRect(&client).height / pixelsPerWorldUnit(&client);
    }
};

TEST_F(WorldClick, OpenSpaceTurnsTheShipTowardThePoint) {
    const Vec2 s = screenOf({0.0f, 600.0f});
    // Guards the premise: if the point fell on the steering panel, the click would not be testing
    // open space.
    ASSERT_FALSE(rectContains(hudPanelRect(&client, kSteeringPanel), s.x, s.y));
    EXPECT_TRUE(handleWorldClick(&client, s.x, s.y));
    EXPECT_EQ(client.autopilot.mode, NavCruise);
    // The heading is atan2 of y over x, so a point straight along positive y gives half pi, about
    // 1.571.
    EXPECT_NEAR(client.autopilot.courseHeading, std::atan2(600.0f, 0.0f), 1e-3f);
}

TEST_F(WorldClick, ClicksAreRefusedWhileTheWorldMayNotBeFlown) {
    struct Case {
        const char* name;
        void (*set)(GameClient&, NetworkClientAccess::State&);
    };
    // Each row sets a single blocking condition through a lambda without captures, which converts
    // to the plain function pointer in Case.
    const Case cases[] = {
        {"entering the jump",
         [](GameClient&, NetworkClientAccess::State& n) { n.navigationState[16] = 2; }},
        {"jumping", [](GameClient&, NetworkClientAccess::State& n) { n.navigationState[16] = 3; }},
        {"docked", [](GameClient& c, NetworkClientAccess::State&) { c.docked = 1; }},
        {"target menu open",
         [](GameClient& c, NetworkClientAccess::State&) {
             c.menuTarget = {5, 0};
         }},
        {"asteroid picked for mining",
         [](GameClient& c, NetworkClientAccess::State&) { c.selectedAsteroid = 9; }},
        {"route calibration",
         [](GameClient& c, NetworkClientAccess::State&) { c.routeCalibration = 2; }},
        {"squad dialog", [](GameClient& c, NetworkClientAccess::State&) { c.squadDialogOpen = 1; }},
        {"ship lost", [](GameClient& c, NetworkClientAccess::State&) { c.entities[0].alive = 0; }},
    };
    for (const Case& c : cases) {
        c.set(client, net);
        EXPECT_FALSE(clickAt({0.0f, 600.0f})) << c.name;
        EXPECT_EQ(client.autopilot.mode, NavAllStop) << c.name;
        // -1 is the heading before any course is set, so this shows that the refused click wrote
        // nothing.
        EXPECT_EQ(client.autopilot.courseHeading, -1.0f) << c.name;
        // Every condition is undone after each row, or a later row would be refused for an earlier
        // reason. Route calibration goes back to -1, not 0.
        client.docked = 0;
        client.menuTarget = {};
        client.selectedAsteroid = 0;
        client.routeCalibration = -1;
        client.squadDialogOpen = 0;
        client.entities[0].alive = 1;
        net.navigationState[16] = 0;
    }
}

TEST_F(WorldClick, TheSteeringRingSteersByItsOffset) {
    const UiRect ring = hudPanelRect(&client, kSteeringPanel);
    // An empty or tiny panel would make the offsets meaningless; at a width over 20 the click
    // below lands more than 6 pixels from the centre.
    ASSERT_GT(ring.width, 20.0f);
    const float cx = ring.x + ring.width / 2, cy = ring.y + ring.height / 2;
    // The offset from the centre is zero across and negative in y, giving a heading of minus half
    // pi. Only its direction counts, so the expected value uses -1 in place of the pixel distance.
    EXPECT_TRUE(handleWorldClick(&client, cx, cy - 0.3f * ring.width));
    EXPECT_NEAR(client.autopilot.courseHeading, std::atan2(-1.0f, 0.0f), 1e-3f);

    // The ring's centre lies inside the steering panel: a click there is over the HUD, not in
    // the world, and nothing turns.
    client.autopilot = AutopilotState{};
    EXPECT_FALSE(handleWorldClick(&client, cx + 1.0f, cy));
    EXPECT_EQ(client.autopilot.courseHeading, AutopilotState{}.courseHeading);
}

TEST_F(WorldClick, GatesDocksAndContactsArePickedBeforeOpenSpace) {
    const float t = pickRadius();
    ZoneGate gate;
    gate.x = 0.0f;
    gate.y = 900.0f;
    gate.id = 12;
    gate.size = 40.0f;
    client.gates.push_back(gate);
    // The gate's size is just 40, yet it is picked at up to 90 plus the tolerance. The click lies
    // one unit inside that limit.
    EXPECT_TRUE(clickAt({0.0f, 900.0f + 90.0f + t - 1.0f})) << "a small gate within 90 + t";
    EXPECT_EQ(client.autopilot.gateId, 12u);
    EXPECT_EQ(client.autopilot.mode, NavWaypoint);
    // Each target is removed before the next is placed, so a pick can only come from the one under
    // test.
    client.gates.clear();

    placeSite(4, 1, -700.0f, 300.0f, 190.0f);
    client.autopilot = AutopilotState{};
    EXPECT_TRUE(clickAt({-700.0f, 300.0f}));
    EXPECT_EQ(client.autopilot.dockingApproach, 1);
    // 155.8 is 0.82 times the 190 given to placeSite.
    EXPECT_FLOAT_EQ(client.autopilot.arrivalDistance, 155.8f);
    net.zoneLayout.sites.clear();

    SensorContact container;
    container.id = 77;
    container.kind = 3;
    container.x = 400.0f;
    container.y = 400.0f;
    container.radius = 20.0f;
    client.localContacts = {container};
    client.autopilot = AutopilotState{};
    // One unit inside the contact's radius of 20 plus the tolerance, so the click misses the body
    // itself and succeeds through the tolerance.
    EXPECT_TRUE(clickAt({400.0f + 20.0f + t - 1.0f, 400.0f}));
    EXPECT_EQ(client.autopilot.mode, NavApproach);
    EXPECT_EQ(client.autopilot.target.id, 77u);
    EXPECT_EQ(client.autopilot.range, 750.0f);
}

TEST_F(WorldClick, OccupiedPointsAndTheOwnShipAreNotSteeredAt) {
    ZoneEntity& ship = client.entities[3];
    ship.alive = 1;
    ship.x = 500.0f;
    ship.y = 500.0f;
    // The entity has no sensor contact yet, so there is nothing to approach, and the click is
    // refused instead of setting a course to an occupied point.
    EXPECT_FALSE(clickAt({500.0f, 500.0f})) << "a ship with no contact under the click";
    EXPECT_EQ(client.autopilot.mode, NavAllStop);

    SensorContact rock;
    rock.id = 8;
    rock.kind = 2;
    rock.x = 500.0f;
    rock.y = 500.0f;
    rock.radius = 30.0f;
    client.localContacts = {rock};
    // The sensors resolve rocks as targets only with a mining laser fitted.
    client.moduleSlots[0].kind = kind::MiningLasers;
    client.moduleSlots[0].present = 1;
    EXPECT_TRUE(clickAt({500.0f, 500.0f})) << "the contact under the ship is approached";
    EXPECT_EQ(client.autopilot.range, 1000.0f) << "an asteroid";

    client.autopilot = AutopilotState{};
    client.localContacts.clear();
    // The other ship is taken out so that the refusal below can only come from the closeness to
    // the own ship at the origin.
    ship.alive = 0;
    EXPECT_FALSE(clickAt({0.0f, 0.5f})) << "less than one unit from the own ship";
    EXPECT_EQ(client.autopilot.mode, NavAllStop);
}

// Docked somewhere on a 1920 x 1080 client; the cells of the tab strip.
struct DockMenu : WorldClick {
    int32_t hitAtCellOf(int32_t tab) {
        const UiRect r = availableStationTabs(&client, tab, computePanelLayout(&client));
        // A tab without a cell has no width. Returning -2 keeps that apart from the -1 that
        // hitTestDockMenu gives for a miss.
        if (r.width <= 0) return -2;
        return hitTestDockMenu(&client, r.x + r.width / 2, r.y + r.height / 2);
    }
};

TEST_F(DockMenu, TheStripOffersTheTabsOfWhereTheShipIsDocked) {
    dockAtNexus();
    // Clicking the middle of each cell must return the same tab number, which ties the layout
    // function to the hit test.
    for (int32_t tab : {8, 0, 3, 4, 7, 5})
        EXPECT_EQ(hitAtCellOf(tab), tab) << "Nexus tab " << tab;
    for (int32_t tab : {1, 2, 6})
        EXPECT_EQ(hitAtCellOf(tab), -2) << "no cell for tab " << tab << " at the Nexus";

    // Moving the Nexus dock point away, while the ship stays docked where it is, changes the set
    // of tabs offered.
    client.nexusDockPoint = {5000.0f, 5000.0f};  // docked away from the Nexus
    for (int32_t tab : {0, 6, 5})
        EXPECT_EQ(hitAtCellOf(tab), tab) << "forge tab " << tab;
    const UiRect strip = availableStationTabs(&client, 5, computePanelLayout(&client));
    const PanelLayout layout = computePanelLayout(&client);
    // With three equal cells the last starts two thirds along: for a content width of 900, that is
    // 600 from the left edge.
    EXPECT_NEAR(strip.x, layout.contentX + 2.0f / 3.0f * layout.contentWidth, 0.01f)
        << "the shipyard is the third of three cells";
    EXPECT_EQ(hitTestDockMenu(&client, strip.x - 10.0f, strip.y - 50.0f), -1);
}

TEST_F(DockMenu, NoStripWhereTheStationServicesOrNothingAreShown) {
    struct Case {
        const char* name;
        uint8_t docked;
        uint8_t escort;
        uint8_t siteKind;  // 0 none
        uint8_t outpost;
    };
    const Case cases[] = {
        {"not docked", 0, 0, 0, 0},        {"escort mission", 1, 1, 0, 0},
        {"resource depot", 1, 0, 8, 0},    {"mining depot", 1, 0, 14, 0},
        {"training grounds", 1, 0, 15, 0}, {"trading outpost", 1, 0, 0, 1},
    };
    // Sites, flags and dock points are all rewritten for each row, so nothing carries over from
    // the one before.
    for (const Case& c : cases) {
        net.zoneLayout.sites.clear();
        client.nexusDockPoint = {0.0f, 0.0f};
        client.docked = c.docked;
        client.escortMode = c.escort;
        client.tradingOutpostPresent = c.outpost;
        client.tradingOutpostPoint = {0.0f, 0.0f};
        if (c.siteKind != 0) placeSite(31, c.siteKind, 0.0f, 0.0f, 150.0f);
        // Rows without a special site get one of kind 1 at the origin, so their empty strip comes
        // from the docked, escort or outpost value and not from a lack of any site.
        if (c.siteKind == 0) placeSite(1, 1, 0.0f, 0.0f, 190.0f);
        const PanelLayout layout = computePanelLayout(&client);
        // Samples ten points from 0.05 to 0.95 of the width at mid-row height. Even a strip of
        // three equal cells would be hit at least three times in each cell, so a strip of that
        // kind cannot slip between samples.
        for (float fx = 0.05f; fx < 1.0f; fx += 0.1f)
            EXPECT_EQ(hitTestDockMenu(&client, layout.contentX + fx * layout.contentWidth,
                                      layout.titleY + 0.5f * layout.rowHeight),
                      -1)
                << c.name;
    }
}

}  // namespace
}  // namespace halcyra
