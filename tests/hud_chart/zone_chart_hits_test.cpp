// What a point on the chart hits, in the order the rules decide; which buttons are live; the
// uplink failure screen's buttons; and the right-button heading pick with its popup's lifetime.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "hud/chart/location_list.h"
#include "hud/chart/zone_chart.h"
#include "tests/hud_chart/chart_fixture.h"

namespace halcyra::testing {
namespace {

// Turns points on the screen into hit codes and checks them against the chart's state. Most tests
// take a rectangle or a world position from the layout functions, aim at it and compare the code
// that comes back, so they hold at whatever size the layout gives. The fixture opens the chart and
// fixes the clock; tests then change flags on that one client, and the order of those changes
// matters because rectangles and answers both depend on them. The button rules run apart from
// this, on a new client for each case.
Vec2 centreOf(const UiRect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

struct ChartHits : ChartClient {
    void SetUp() override {
        ChartClient::SetUp();
        client.zoneChartOpen = 1;
        // A clock well above zero leaves room to date a popup back: an age of 10.4 puts its pick
        // at 39.6.
        client.clientClock = 50.0f;
    }
    int32_t hitAt(Vec2 p) { return hitTestZoneChartPanel(&client, p.x, p.y); }
    int32_t hitButton(int32_t code) { return hitAt(centreOf(zoneChartButtonRect(&client, code))); }
    int32_t hitRow(int32_t row) { return hitAt(centreOf(zoneListRowRect(&client, row))); }
    Vec2 onMap(WorldPoint w) { return chartWorldToScreen(zoneChartMapRect(&client), w); }
    void setWaypoint() { setChartWaypoint(client); }
    // The popup as a pick at the map point `w` left it, `age` seconds ago.
    void showPopup(WorldPoint w, float age) {
        const ChartMapRect m = zoneChartMapRect(&client);
        const Vec2 p = chartWorldToScreen(m, w);
        HeadingPopup& popup = client.headingPopup;
        popup.shown = 1;
        popup.pickTime = client.clientClock - age;
        popup.zoneInstance = kChartZoneInstance;
        // The pick is kept as a fraction of the map, not as pixels, so the popup's place is worked
        // out again from the current map rectangle.
        popup.pickFx = (p.x - m.x) / m.w;
        popup.pickFy = (p.y - m.y) / m.h;
    }
};

// Each block adds something that outranks the one before: popup over marker, then dialog over
// everything else. Codes from 100 up are list entries, 100 plus the index, whether reached by
// marker or by row, so the first site is 100 and the second row is 101.
TEST_F(ChartHits, RulesDecideInOrder) {
    addSite(1, 1, 0.0f, 0.0f);      // the NEXUS marker at the map's centre
    addSite(2, 12, 1500.0f, 0.0f);  // an asteroid belt
    setWaypoint();
    const Vec2 centre = onMap({0.0f, 0.0f});
    // Four pixels right and down is inside the marker's radius of about 17.9 pixels, and also
    // inside the popup, whose top left corner sits at the pick. One point can thus test which of
    // the two wins.
    const Vec2 nearCentre{centre.x + 4.0f, centre.y + 4.0f};
    EXPECT_EQ(hitAt(nearCentre), 100) << "the NEXUS marker";
    EXPECT_EQ(hitAt(onMap({-1500.0f, 1500.0f})), kChartMapPoint) << "an empty map point";
    EXPECT_EQ(hitRow(1), 101) << "a list row";
    EXPECT_EQ(hitRow(2), kChartNothing) << "a row past the list's end";
    EXPECT_EQ(hitButton(kChartApproach), kChartApproach);
    EXPECT_EQ(hitAt({2.0f, 2.0f}), kChartNothing) << "outside everything";

    showPopup({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(hitAt(nearCentre), kChartSetHeading) << "the popup lies over the marker";
    // Docked, the popup gives no heading but still covers the marker, so the click must not fall
    // through to 100.
    client.docked = 1;
    EXPECT_EQ(hitAt(nearCentre), kChartNothing) << "a popup that cannot steer takes the click";
    client.docked = 0;
    // With the popup gone, the dialog is the sole reason the marker does not answer below.
    client.headingPopup.shown = 0;

    client.bookmarkDialogOpen = 1;
    EXPECT_EQ(hitAt(centreOf(bookmarkDialogButtonRect(&client, kChartDialogSave))),
              kChartDialogSave);
    EXPECT_EQ(hitAt(centreOf(bookmarkDialogButtonRect(&client, kChartDialogCancel))),
              kChartDialogCancel);
    EXPECT_EQ(hitRow(0), kChartNothing) << "the dialog is modal";
    EXPECT_EQ(hitButton(kChartClose), kChartNothing) << "the dialog is modal";
    EXPECT_EQ(hitAt(nearCentre), kChartNothing) << "the dialog is modal";
    client.bookmarkDialogOpen = 0;

    // Without a waypoint the approach button is disabled, yet it is still drawn over its place and
    // swallows the click.
    client.waypointSet = 0;
    EXPECT_EQ(hitButton(kChartApproach), kChartNothing) << "a disabled button takes the click";
}

TEST_F(ChartHits, MarkersArePickedStrictlyInsideTheirRadiusEarlierEntriesFirst) {
    addSite(1, 12, 400.0f, 400.0f);
    holdBookmarks({{4, 0, 400.0f, 400.0f, "SAME PLACE"}});
    const Vec2 p = onMap({400.0f, 400.0f});
    // 0.017 of the overlay's height, 1054.08 at this window size, is about 17.9 pixels. The probes
    // sit a thousandth of that to either side of the limit.
    const float r = 0.017f * zoneChartOverlayRect(&client).height;
    EXPECT_EQ(nearestChartMarker(&client, p.x + 0.999f * r, p.y), 0) << "the bookmark";
    EXPECT_EQ(nearestChartMarker(&client, p.x + 1.001f * r, p.y), -1);
    EXPECT_EQ(hitAt({p.x + 1.001f * r, p.y}), kChartMapPoint);

    // Ten world units are about 1.2 pixels here, so both markers are within reach of the point.
    // Distance decides before list order, which settles ties such as the one above.
    holdBookmarks({{4, 0, 400.0f, 410.0f, "FARTHER"}});
    EXPECT_EQ(nearestChartMarker(&client, p.x, p.y), 1) << "the nearer site wins";
}

TEST_F(ChartHits, OutsideASurfaceSystemOnlyTheCloseButtonAndThePagerReact) {
    enterRift(2);
    // With six rows to a page, seven portals need a second page; cutting the list to three below
    // leaves one and disables the pager.
    for (uint32_t id = 1; id <= 7; ++id)
        addSite(id, 2, 100.0f * static_cast<float>(id), 0.0f, 1);
    EXPECT_EQ(hitButton(kChartClose), kChartClose);
    EXPECT_EQ(hitButton(kChartNextPage), kChartNextPage) << "seven portals make two pages";
    EXPECT_EQ(hitRow(0), kChartNothing);
    EXPECT_EQ(hitAt(onMap({100.0f, 0.0f})), kChartNothing);
    EXPECT_EQ(hitButton(kChartReloadBookmarks), kChartNothing) << "not shown";
    net.zoneLayout.sites.resize(3);
    EXPECT_EQ(hitButton(kChartNextPage), kChartNothing) << "one page: the pager is disabled";
}

TEST_F(ChartHits, TheCompanionCellHasTwoButtonsAndTheMap) {
    // The companion pass without its map mode selects the small cell. The window size goes with
    // it, since the rectangles are computed from it.
    client.companionPass = 1;
    client.clientWidth = 1280;
    client.clientHeight = 720;
    addSite(1, 1, 0.0f, 0.0f);
    setWaypoint();
    EXPECT_EQ(hitButton(kChartClearWaypoint), kChartClearWaypoint);
    EXPECT_EQ(hitAt(onMap({0.0f, 0.0f})), 100);
    EXPECT_EQ(hitAt(onMap({1800.0f, -1800.0f})), kChartMapPoint);
    EXPECT_FALSE(isChartButtonShown(&client, kChartReloadBookmarks));
    EXPECT_FALSE(isChartButtonEnabled(&client, kChartReloadBookmarks));
    client.companion.chartOpen = 1;
    EXPECT_TRUE(isChartButtonShown(&client, kChartReloadBookmarks)) << "map mode is full";
}

// Each case starts from a new client in a surface system and applies one change, so a refusal
// comes from that change and not from an earlier case.
TEST(ChartButtons, AreLiveByTheirRules) {
    using State = NetworkClientAccess::State;
    using Change = std::function<void(GameClient&, State&)>;
    struct Case {
        const char* name;
        int32_t code;
        Change change;
        bool enabled;
    };
    const Change none = [](GameClient&, State&) {};
    const Change waypoint = [](GameClient& c, State&) { setChartWaypoint(c); };
    // Sets a waypoint and a bookmark slot as well, which would make save, delete and approach
    // live. The nonzero request id is then the one thing that can refuse them.
    const Change pending = [](GameClient& c, State&) {
        setChartWaypoint(c);
        c.selectedBookmarkSlot = 2;
        c.bookmarkSaveStatus.requestId = 9;
    };
    const Case cases[] = {
        {"close", kChartClose, none, true},
        {"reload", kChartReloadBookmarks, none, true},
        {"clear without a waypoint", kChartClearWaypoint, none, false},
        {"clear", kChartClearWaypoint, waypoint, true},
        {"pager with one page", kChartPreviousPage, none, false},
        {"save", kChartSaveBookmark, waypoint, true},
        {"save while a request is pending", kChartSaveBookmark, pending, false},
        {"save in zone 6", kChartSaveBookmark,
         [](GameClient& c, State&) {
             // The waypoint would allow saving, so the zone kind alone is what refuses it.
             setChartWaypoint(c);
             c.currentZoneKind = 6;
         },
         false},
        {"delete", kChartDeleteBookmark, [](GameClient& c, State&) { c.selectedBookmarkSlot = 2; },
         true},
        {"delete without a bookmark", kChartDeleteBookmark, waypoint, false},
        {"delete while a request is pending", kChartDeleteBookmark, pending, false},
        {"approach", kChartApproach, waypoint, true},
        {"approach while a request is pending", kChartApproach, pending, false},
        {"find uncharted, nothing charted", kChartFindUncharted, none, true},
        {"find uncharted, one cell left", kChartFindUncharted,
         [](GameClient&, State& n) {
             chartMaskAllBut(n.zoneChartMask, true, {{374, 210}});
         },
         true},
        {"find uncharted, all charted", kChartFindUncharted,
         [](GameClient&, State& n) { chartMaskAllBut(n.zoneChartMask, false, {}); }, false},
        {"find uncharted in a rift", kChartFindUncharted,
         [](GameClient&, State& n) { n.zoneLayout.zoneClass = 0, n.zoneLayout.levelLow = 1; },
         false},
        {"no code of its own", 10, waypoint, false},
    };
    for (const Case& c : cases) {
        auto client = std::make_unique<GameClient>();
        enterChartSurfaceSystem(*client);
        c.change(*client, NetworkClientAccess::state(client->network));
        EXPECT_EQ(isChartButtonEnabled(client.get(), c.code), c.enabled) << c.name;
    }
}

TEST_F(ChartHits, TheOverlayTestsTheUplinkFailureButtonsWhileThatScreenIsUp) {
    client.zoneChartOpen = 0;
    EXPECT_EQ(hitTestZoneChartOverlay(&client, 960, 540), kChartNothing) << "nothing shown";
    client.uplinkFailureScreen = 1;
    // Read after the failure screen is raised, because the overlay these buttons are placed in
    // changes with it.
    const Vec2 retry = centreOf(uplinkFailureButtonRect(&client, 0));
    const Vec2 leave = centreOf(uplinkFailureButtonRect(&client, 1));
    EXPECT_EQ(hitTestZoneChartOverlay(&client, retry.x, retry.y), 0);
    EXPECT_EQ(hitTestZoneChartOverlay(&client, leave.x, leave.y), 1);
    // While reconnecting, retry stops answering but leave must stay usable.
    client.uplinkReconnecting = 1;
    EXPECT_EQ(hitTestZoneChartOverlay(&client, retry.x, retry.y), kChartNothing);
    EXPECT_EQ(hitTestZoneChartOverlay(&client, leave.x, leave.y), 1);

    // The same function now answers with the chart's own codes, so the close button is measured
    // only after the switch.
    client.uplinkFailureScreen = 0;
    client.zoneChartOpen = 1;
    const Vec2 close = centreOf(zoneChartButtonRect(&client, kChartClose));
    EXPECT_EQ(hitTestZoneChartOverlay(&client, close.x, close.y), kChartClose);
}

// Headings run clockwise from north, and north is towards smaller y. From the ship at x -1000, a
// point straight right gives 90 and one straight up gives 0.
TEST_F(ChartHits, ARightPickShowsTheHeadingFromTheShip) {
    client.entities[0].x = -1000.0f;
    client.entities[0].y = 0.0f;
    client.pressedChartButton = 4;
    const Vec2 east = onMap({1000.0f, 0.0f});
    pickHeadingOnChart(&client, east.x, east.y);
    // A reference, so every later check sees the latest pick.
    const HeadingPopup& popup = client.headingPopup;
    ASSERT_EQ(popup.shown, 1);
    EXPECT_EQ(popup.headingDegrees, 90);
    EXPECT_EQ(popup.zoneInstance, kChartZoneInstance);
    EXPECT_EQ(popup.pickTime, 50.0f);
    // The zone reaches 2600 to each side, so x 1000 lies 3600 / 5200, about 0.692, of the way
    // across.
    EXPECT_NEAR(popup.pickFx, (1000.0f + 2600.0f) / 5200.0f, 0.0001f);
    EXPECT_NEAR(popup.pickFy, 0.5f, 0.0001f);
    EXPECT_EQ(client.pressedChartButton, kChartNothing);
    const Vec2 north = onMap({-1000.0f, -2000.0f});
    pickHeadingOnChart(&client, north.x, north.y);
    EXPECT_EQ(popup.headingDegrees, 0);

    struct Case {
        const char* name;
        std::function<void(ChartHits&)> change;
        Vec2 point;
    };
    const Case refused[] = {
        {"on the own ship", [](ChartHits&) {}, onMap({-1000.0f, 0.5f})},
        {"beside the map", [](ChartHits&) {}, {east.x, 5.0f}},
        {"the dialog open", [](ChartHits& t) { t.client.bookmarkDialogOpen = 1; }, east},
        {"an escort instance", [](ChartHits& t) { t.client.escortInstance = 1; }, east},
    };
    for (const Case& c : refused) {
        // Both flags are raised first, so a refused pick has to clear an old popup and not just
        // fail to open a new one.
        client.headingPopup.shown = 1;
        client.headingPopup.pressed = 1;
        c.change(*this);
        pickHeadingOnChart(&client, c.point.x, c.point.y);
        EXPECT_EQ(popup.shown, 0) << c.name;
        EXPECT_EQ(popup.pressed, 0) << c.name;
        // The client is shared by the cases, so the flags a case may have set are lowered before
        // the next.
        client.bookmarkDialogOpen = 0;
        client.escortInstance = 0;
    }
    // The last refusal left the popup hidden, so seeing it shown proves that this pick worked.
    enterRift(1);
    pickHeadingOnChart(&client, east.x, east.y);
    EXPECT_EQ(popup.shown, 1) << "a rift can be surveyed";
}

TEST_F(ChartHits, ThePopupIsHitUntilItIsTenPointFourSecondsOld) {
    struct Case {
        float age;
        uint32_t zone;
        int32_t code;
    };
    for (const Case c : {Case{10.0f, kChartZoneInstance, kChartSetHeading},
                         Case{10.39f, kChartZoneInstance, kChartSetHeading},
                         Case{10.4f, kChartZoneInstance, kChartMapPoint},
                         Case{1.0f, kChartZoneInstance + 1, kChartMapPoint}}) {
        showPopup({500.0f, 500.0f}, c.age);
        // Replaces the instance showPopup stored. A popup from another zone is passed over even
        // when it is only a second old, and the click reaches the map beneath.
        client.headingPopup.zoneInstance = c.zone;
        EXPECT_EQ(hitAt(centreOf(setHeadingButtonRect(&client))), c.code) << c.age;
    }
}

TEST_F(ChartHits, TheWheelIsTakenWhileTheChartOrTheUplinkScreenIsUp) {
    client.zoneListPage = 0;
    // There is no earlier page to turn to, but the wheel is still reported as taken.
    EXPECT_TRUE(onZoneMapWheel(&client, 960, 540, 120));
    EXPECT_EQ(client.zoneListPage, 0);
    client.zoneChartOpen = 0;
    EXPECT_FALSE(onZoneMapWheel(&client, 960, 540, 120));
    client.uplinkFailureScreen = 1;
    EXPECT_TRUE(onZoneMapWheel(&client, 960, 540, -120));
}

}  // namespace
}  // namespace halcyra::testing
