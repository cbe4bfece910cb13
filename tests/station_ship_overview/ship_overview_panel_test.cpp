// The ship overview panel's controls: when the panel may open and each control act, where the
// controls lie at two window sizes, the order the hit test tries them in, what each click does
// (the requests reach the server and change nothing locally), the active ship's name, and the
// segmented ring's segments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "sim/commands/station_commands.h"
#include "station/ship_overview/segmented_ring.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "station/transactions/hardpoint_swap.h"
#include "tests/station_ship_overview/overview_client.h"
#include "tests/support/server_link.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

constexpr uint8_t kViper = kOverviewViper;

// The fixture builds on OverviewClient, whose helpers (fit, enabledIds, dockAtForge, dockAtNexus,
// goOnline) the tests below use to set up the ship and its surroundings.
struct Overview : OverviewClient {
    // Worked out afresh from the client on each call, so a test that resizes the window must ask
    // again; a rectangle kept from before would describe the old size.
    UiRect content() {
        const PanelLayout l = computePanelLayout(&client);
        return {l.contentX, l.contentTop, l.contentWidth, l.contentBottom - l.contentTop};
    }
};

TEST_F(Overview, OpensOnlyDockedOnTheShipPagesOrWithTheShipInformationPanel) {
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas below can fill because they capture nothing;
        // the client to change comes in as the argument.
        void (*set)(GameClient&);
        bool open;
    };
    const Case cases[] = {
        {"docked on the overview page", [](GameClient&) {}, true},
        {"docked on the ship systems page", [](GameClient& c) { c.stationPage = 1; }, true},
        {"docked on the cargo page", [](GameClient& c) { c.stationPage = 2; }, true},
        {"docked on another page", [](GameClient& c) { c.stationPage = 3; }, false},
        {"in escort mode", [](GameClient& c) { c.escortMode = 1; }, false},
        {"in flight", [](GameClient& c) { c.docked = 0; }, false},
        {"in flight with the ship information panel",
         [](GameClient& c) {
             // Page 5 is none of the pages 0 to 2 that open the panel when docked, so the true
             // here can come only from the ship information panel.
             c.docked = 0;
             c.shipInfoOpen = 1;
             c.stationPage = 5;
         },
         true},
        {"out of world", [](GameClient& c) { c.outOfWorld = 1; }, false},
        {"on the front screen", [](GameClient& c) { c.frontScreen = 1; }, false},
        {"under the field guide",
         [](GameClient& c) {
             // The ship information panel is open too, which is enough to open the overview in
             // flight; the field guide must still win.
             c.fieldGuideOpen = 1;
             c.shipInfoOpen = 1;
         },
         false},
        {"under the pilot guide", [](GameClient& c) { c.pilotGuideOpen = 1; }, false},
        {"under the zone chart", [](GameClient& c) { c.zoneChartOpen = 1; }, false},
        {"under the astronav layers", [](GameClient& c) { c.astronavOpen = 1; }, false},
    };
    for (const Case& c : cases) {
        GameClient& g = client;
        // The cases share one client, so each flag an earlier case raised goes back to zero first.
        // The case's own change is applied last, just before the check, so that neither the reset
        // nor the docking can overwrite it.
        g.stationPage = 0;
        g.escortMode = g.outOfWorld = g.frontScreen = g.fieldGuideOpen = g.pilotGuideOpen = 0;
        g.zoneChartOpen = g.astronavOpen = g.shipInfoOpen = 0;
        dockAtForge();
        c.set(g);
        EXPECT_EQ(canOpenShipOverview(&client), c.open) << c.name;
    }
}

TEST_F(Overview, EnabledControlsFollowTheCategoryPageAndSelection) {
    using Ids = std::vector<int32_t>;
    struct Case {
        const char* name;
        // Category index, with -1 for none chosen, when the panel shows the category cards instead
        // of rows.
        int32_t tab;
        int32_t row;
        int32_t stationPage;
        uint8_t fittedKind;  // in slot 0, or slot 2 past row 0; 255 none
        bool atForge;
        // Compared as a whole vector, so the ids must match in order as well as in number.
        Ids enabled;
    };
    // Card ids are 100 plus the category index, so card 105 opens tab 5, WEAPONS.
    const Ids cards = {100, 101, 102, 103, 104, 105, 106, 107};
    const Case cases[] = {
        {"the category cards alone", -1, 0, 0, 255, true, cards},
        {"another page enables only the header", -1, 0, 2, 255, true, {10}},
        {"a system category: header, its one row card and the system action",
         0,
         0,
         0,
         255,
         true,
         {10, 20, 40}},
        {"WEAPONS with an empty hardpoint selected", 5, 0, 0, 255, true, {10, 20, 21, 22}},
        {"WEAPONS with a fitted hardpoint at a forge",
         5,
         0,
         0,
         kind::PointDefense,
         true,
         {10, 20, 21, 22, 41, 43}},
        {"the same away from a forge", 5, 0, 0, kind::PointDefense, false, {10, 20, 21, 22}},
        {"the DEADBAND MISSILE ACCELERATOR is neither upgraded nor recycled",
         5,
         0,
         0,
         kind::DeadbandAccelerator,
         true,
         {10, 20, 21, 22}},
        {"a row past the last is the last, here a fitted hardpoint",
         5,
         9,
         0,
         kind::PointDefense,
         true,
         {10, 20, 21, 22, 41, 43}},
        {"a category without rows", 3, 0, 0, 255, true, {10}},
    };
    // Hardpoints and tab carry over between cases on the same client, so each pass writes all the
    // inputs again, including emptied module slots.
    for (const Case& c : cases) {
        client.shipOverviewTab = c.tab;
        client.shipOverviewRow = c.row;
        client.stationPage = c.stationPage;
        client.moduleSlots = {};
        // Row 9 lies past the VIPER's three hardpoints and is taken as the last one, row 2, so the
        // module goes into slot 2; for row 0 it goes into slot 0.
        if (c.fittedKind != 255) fit(c.row > 0 ? 2 : 0, c.fittedKind);
        // Set for both outcomes, because the last fitted case expects 41 and 43 again although an
        // earlier case ran dockAtNexus and nothing docks at the forge after it.
        client.forgeDockRadius = c.atForge ? 400.0f : 0.0f;
        if (!c.atForge) dockAtNexus();
        EXPECT_EQ(enabledIds(), c.enabled) << c.name;
    }
}

// An active ship id of 0 means no ship. With a category open, header 10 still acts, so the
// category can be left; on the card page no control is enabled.
TEST_F(Overview, WithoutAShipOnlyTheHeaderMayAct) {
    client.pilotStorage.activeShipId = 0;
    client.shipOverviewTab = 0;
    EXPECT_EQ(enabledIds(), std::vector<int32_t>{10});
    client.shipOverviewTab = -1;
    EXPECT_TRUE(enabledIds().empty());
}

TEST_F(Overview, ControlsLieWhereTheContentAreaPlacesThemAtEitherWindowSize) {
    struct Expect {
        int32_t id;
        // Positions are offsets from the content area's corner, x and width as fractions of its
        // width, y and height as fractions of its height.
        float fx, fy, fw, fh;  // of the content area
    };
    const Expect expects[] = {
        {100, 0.025f, 0.055f, 0.235f, 0.19f},  {107, 0.405f, 0.765f, 0.19f, 0.085f},
        {10, 0.012f, 0.008f, 0.18f, 0.077f},   {40, 0.35f, 0.915f, 0.205f, 0.058f},
        {41, 0.35f, 0.915f, 0.205f, 0.058f},   {43, 0.782f, 0.915f, 0.205f, 0.058f},
        {20, 0.35f, 0.14f, 0.31262f, 0.0799f}, {23, 0.67538f, 0.2267f, 0.31262f, 0.0799f},
    };
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
        client.clientWidth = w;
        client.clientHeight = h;
        // Set inside the loop because the end of the body leaves the tab at -1, and row card
        // positions depend on the open category.
        client.shipOverviewTab = 0;
        const UiRect c = content();
        for (const Expect& e : expects) {
            const UiRect r = shipOverviewTabRect(&client, e.id);
            const std::string at = std::to_string(w) + " id " + std::to_string(e.id);
            EXPECT_NEAR(r.x, c.x + e.fx * c.width, 0.05f) << at;
            EXPECT_NEAR(r.y, c.y + e.fy * c.height, 0.05f) << at;
            EXPECT_NEAR(r.width, e.fw * c.width, 0.05f) << at;
            EXPECT_NEAR(r.height, e.fh * c.height, 0.05f) << at;
        }
        // The page buttons share the panel's top-right corner, scaled by its shape.
        const float s = std::min(0.38f * c.height / c.width, 0.6f);
        // The previous button starts at 0.985 - s, the next one 0.84 s further on and 0.16 s wide,
        // so the pair ends at 0.985 of the content width whatever s is. The cap of 0.6 takes over
        // once the height exceeds about 1.58 times the width.
        const UiRect prev = shipOverviewTabRect(&client, 11);
        const UiRect next = shipOverviewTabRect(&client, 12);
        EXPECT_NEAR(prev.x, c.x + c.width * (0.985f - s), 0.05f) << w;
        EXPECT_NEAR(next.x - prev.x, 0.84f * s * c.width, 0.05f) << w;
        EXPECT_NEAR(next.width, 0.16f * s * c.width, 0.05f) << w;
        EXPECT_NEAR(next.y, c.y + 0.012f * c.height, 0.05f) << w;
        EXPECT_NEAR(next.height, 0.055f * c.height, 0.05f) << w;
        // WEAPONS lays out hardpoints in rows of three, its module cards in one row below.
        client.shipOverviewTab = 5;
        // Id 23 is the fourth card. In rows of three it starts the second row at the left edge,
        // 0.35, whereas in tab 0 the same id stood in the right-hand column. Id 25, the sixth
        // card, begins the module row.
        const UiRect h3 = shipOverviewTabRect(&client, 23);
        const UiRect m0 = shipOverviewTabRect(&client, 25);
        EXPECT_NEAR(h3.x, c.x + 0.35f * c.width, 0.05f) << w;
        EXPECT_NEAR(h3.y, c.y + 0.26f * c.height, 0.05f) << w;
        EXPECT_NEAR(m0.y, c.y + 0.435f * c.height, 0.05f) << w;
        EXPECT_NEAR(m0.height, 0.078f * c.height, 0.05f) << w;
        // Ids that name no control get a rectangle of zero area. The list includes the neighbours
        // of the real ranges: 13 after the page buttons, 44 after the actions, 99 and 108 on
        // either side of the cards.
        for (int32_t other : {0, 13, 44, 99, 108}) {
            const UiRect r = shipOverviewTabRect(&client, other);
            EXPECT_EQ(r.width * r.height, 0.0f) << other;
        }
        // A card is hit up to its edges and not a pixel beyond.
        client.shipOverviewTab = -1;
        // Cards are enabled only while no category is open, so the tab must be -1 before these
        // hits can succeed. Half a pixel inside two opposite corners pins the extent; a pixel
        // outside must find nothing, not even a neighbouring card.
        const UiRect card = shipOverviewTabRect(&client, 101);
        EXPECT_EQ(hitTestShipOverview(&client, card.x + 0.5f, card.y + 0.5f), 101) << w;
        EXPECT_EQ(
            hitTestShipOverview(&client, card.x + card.width - 0.5f, card.y + card.height - 0.5f),
            101)
            << w;
        EXPECT_EQ(hitTestShipOverview(&client, card.x - 1.0f, card.y + 1.0f), -1) << w;
        EXPECT_EQ(hitTestShipOverview(&client, card.x + 1.0f, card.y + card.height + 1.0f), -1)
            << w;
    }
}

TEST_F(Overview, HitTestTakesTheFirstEnabledControlUnderThePoint) {
    // The header overlaps the HULL card's top; only one of them is ever enabled.
    const UiRect header = shipOverviewTabRect(&client, 10);
    // Rectangles are returned for disabled controls as well, so both can be compared here
    // whichever of the two is enabled.
    const UiRect hull = shipOverviewTabRect(&client, 100);
    // The header covers x 0.012 to 0.192 and y 0.008 to 0.085 of the content area, and the HULL
    // card starts at 0.025, 0.055, so a point two pixels inside the card's corner is in both.
    const float x = hull.x + 2.0f;
    const float y = hull.y + 2.0f;
    // An assertion, since without the overlap the two hits below would say nothing about which
    // control is chosen.
    ASSERT_TRUE(rectContains(header, x, y));
    EXPECT_EQ(hitTestShipOverview(&client, x, y), 100);
    client.shipOverviewTab = 0;
    EXPECT_EQ(hitTestShipOverview(&client, x, y), 10);
    // A disabled control under the point is passed over: the HULL category has one row card.
    const UiRect second = shipOverviewTabRect(&client, 21);
    // Card 21 has a rectangle in this category although there is no second row, so the miss comes
    // from its being disabled and not from an empty rectangle.
    EXPECT_EQ(hitTestShipOverview(&client, second.x + 2.0f, second.y + 2.0f), -1);
    // The same point hit the header a moment ago; once the panel may not open, the hit test
    // answers -1 before any control counts.
    client.docked = 0;
    EXPECT_EQ(hitTestShipOverview(&client, x, y), -1) << "the panel is closed";
}

// One long session: each click starts from the state the one before it left, so the steps can't be
// reordered freely.
TEST_F(Overview, ClicksChooseLeaveAndPageThroughCategories) {
    // A row that no reset would produce, so the next checks can tell a click that was ignored from
    // one that set the row to 0.
    client.shipOverviewRow = 4;
    handleShipOverviewClick(&client, 20);
    EXPECT_EQ(client.shipOverviewRow, 4) << "no row card acts without a category";

    // Choosing a category sets the tab to 105 - 100 = 5 and sends the row from 4 back to 0, while
    // the station page stays put.
    handleShipOverviewClick(&client, 105);
    EXPECT_EQ(client.shipOverviewTab, 5);
    EXPECT_EQ(client.shipOverviewRow, 0);
    EXPECT_EQ(client.stationPage, 0);

    // With a module in slot 1, clicking its row card selects the row and the module slot together.
    fit(1, kind::PointDefense);
    handleShipOverviewClick(&client, 21);
    EXPECT_EQ(client.shipOverviewRow, 1);
    EXPECT_EQ(client.shipOverviewModuleSlot, 1);
    // Card 23 asks for row 23 - 20 = 3, but the VIPER's hardpoints are rows 0 to 2, so the
    // selection stays at 1.
    handleShipOverviewClick(&client, 23);
    EXPECT_EQ(client.shipOverviewRow, 1) << "a VIPER has no fourth hardpoint";

    handleShipOverviewClick(&client, 12);
    EXPECT_EQ(client.shipOverviewPage, 0) << "one page of rows";

    // Leaving the category also drops the module slot chosen above, so no selection outlives the
    // category it was made in.
    handleShipOverviewClick(&client, 10);
    EXPECT_EQ(client.shipOverviewTab, -1);
    EXPECT_EQ(client.shipOverviewModuleSlot, -1);

    // Card 107 opens no category: it turns the station page to 2 and leaves the tab at -1.
    handleShipOverviewClick(&client, 107);
    EXPECT_EQ(client.stationPage, 2) << "CARGO opens the ship's cargo";
    EXPECT_EQ(client.shipOverviewTab, -1);

    // With the ship information panel open, the same card turns that panel's page instead, and the
    // docked station page must not move.
    client.stationPage = 0;
    client.shipInfoOpen = 1;
    client.shipPanelPage = 0;
    handleShipOverviewClick(&client, 107);
    EXPECT_EQ(client.shipPanelPage, 2) << "the overlay turns its own page";
    EXPECT_EQ(client.stationPage, 0);
}

// The handler is called directly, so pages can be set beyond what the category's rows would fill.
TEST_F(Overview, PageButtonsMoveTheSelectionToThePagesFirstRow) {
    client.shipOverviewTab = 0;
    client.shipOverviewPage = 2;
    handleShipOverviewClick(&client, 11);
    EXPECT_EQ(client.shipOverviewPage, 1);
    // Page 1 times eight rows gives row 8, although HULL has a single row on a VIPER. The stored
    // row may thus run past the end; selectedOverviewRowId clamps it when it is read.
    EXPECT_EQ(client.shipOverviewRow, 8);
    client.shipOverviewTab = 5;
    handleShipOverviewClick(&client, 11);
    EXPECT_EQ(client.shipOverviewPage, 0);
    // In WEAPONS the paging starts after the hardpoints: page 0 begins at 3 + 0 = row 3, not at
    // row 0.
    EXPECT_EQ(client.shipOverviewRow, 3) << "past the VIPER's three hardpoints";
    handleShipOverviewClick(&client, 11);
    EXPECT_EQ(client.shipOverviewPage, 0) << "no page before the first";
}

TEST_F(Overview, SystemActionOpensTheBaysServicePage) {
    client.shipOverviewTab = 6;  // SHIELDS: its row is the shield generator's bay
    // Starts at 0 so that the 4 below must come from the click. The shield row's id is 1004, and
    // the system selected is 1004 - 1000 = 4.
    client.shipSystemsSelection.system = 0;
    handleShipOverviewClick(&client, 40);
    EXPECT_EQ(client.stationPage, 1);
    EXPECT_EQ(client.shipSystemsSelection.system, 4);
}

TEST_F(Overview, UpgradeIsSentAndRecycleAsksFirstLeavingTheSlotAsItWas) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    fit(2, kind::PointDefense);
    client.shipOverviewTab = 5;
    client.shipOverviewRow = 2;
    // A copy taken before the click, to show afterwards that sending the request left the local
    // slot alone.
    const ModuleSlot before = client.moduleSlots[2];

    handleShipOverviewClick(&client, 41);
    const auto sent = link.received(MessageType::StarbaseTransaction, 1);
    // Must stop the test on failure, because the next lines index sent[0].
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][16], 14);
    // The request carries the slot index as a 16-bit number at offset 17; it is 2, the hardpoint
    // fitted above.
    EXPECT_EQ(u16At(sent[0], 17), 2);
    EXPECT_EQ(std::memcmp(&client.moduleSlots[2], &before, sizeof before), 0);

    handleShipOverviewClick(&client, 43);
    EXPECT_EQ(client.saleConfirmOpen, 1);
    EXPECT_EQ(client.moduleSlots[2].present, 1);
    // Still one message, the upgrade sent earlier: the recycle click has only opened the
    // confirmation.
    EXPECT_EQ(link.received(MessageType::StarbaseTransaction, 1).size(), 1u)
        << "nothing is sold before the confirmation";
}

TEST_F(Overview, ARowDroppedOnItselfIsAClickOfThatRow) {
    client.shipOverviewTab = 5;
    // The arguments are control ids, not slot numbers: 22 is the card of row 22 - 20 = 2. Source
    // and target being equal turns the drop into a selection.
    swapHardpoints(&client, 22, 22);
    EXPECT_EQ(client.shipOverviewRow, 2);
}

TEST_F(Overview, CornerButtonSitsInsetAtThePanelsTopRight) {
    const PanelLayout l = computePanelLayout(&client);
    // The side follows the letterboxed height or the frame width, whichever gives more. The inset
    // below uses the frame width for both axes, so it is the same number of pixels from the right
    // and from the top.
    const float side = std::max(0.04f * letterboxRect(&client).height, 0.045f * l.frameWidth);
    const float right = l.frameX + l.frameWidth - 0.022f * l.frameWidth;
    const float top = l.frameY + 0.022f * l.frameWidth;
    // Hits just inside the top-right and bottom-left corners fix both position and size. The 103
    // belongs to this button's own hit test, although the panel's hit test uses the same number
    // for a category card.
    EXPECT_EQ(hitTestShipOverviewButton(&client, right - 0.5f, top + 0.5f), 103);
    EXPECT_EQ(hitTestShipOverviewButton(&client, right - side + 0.5f, top + side - 0.5f), 103);
    EXPECT_EQ(hitTestShipOverviewButton(&client, right + 1.0f, top + 1.0f), -1);
    EXPECT_EQ(hitTestShipOverviewButton(&client, right - 1.0f, top - 1.0f), -1);
}

TEST_F(Overview, ActiveShipNameFallsBackToTheClassName) {
    EXPECT_EQ(activeShipDisplayName(&client), "VIPER");
    std::strcpy(client.pilotStorage.activeShipName.data(), "NIGHTJAR");
    EXPECT_EQ(activeShipDisplayName(&client), "NIGHTJAR");
    // The stored name is still NIGHTJAR, but without an active ship it is ignored and the class
    // name returns.
    client.pilotStorage.activeShipId = 0;
    EXPECT_EQ(activeShipDisplayName(&client), "VIPER");
}

TEST(SegmentedRing, SegmentsLeaveGapsAndFillClockwiseInOrder) {
    const RingSegmentSpan first = ringSegmentSpan(0);
    const RingSegmentSpan last = ringSegmentSpan(99);
    // A segment is a hundredth of the circle, 0.06283186 radians, and 0.00879646 is 14% of that,
    // trimmed from both ends. Neighbours therefore stand twice that apart, and the last segment's
    // trim brings it to the full circle.
    EXPECT_FLOAT_EQ(first.from, 0.00879646f);
    EXPECT_FLOAT_EQ(first.to, 0.06283186f - 0.00879646f);
    EXPECT_NEAR(last.to + 0.00879646f, 2.0f * 3.14159265f, 1e-4f) << "the ring closes";
    EXPECT_NEAR(ringSegmentSpan(1).from - first.to, 2.0f * 0.00879646f, 1e-6f);

    struct Case {
        float fraction;
        int segment;
        float fill;
    };
    // The fill works out as the fraction times 100 less the segment index, held between 0 and 1.
    // For 0.505 that is 50.5: segment 49 gets 1.5, held to 1, segment 50 gets 0.5 and segment 51
    // gets -0.5, held to 0. Fractions outside 0 to 1 act as an empty or a full ring.
    const Case cases[] = {
        {0.505f, 49, 1.0f}, {0.505f, 50, 0.5f}, {0.505f, 51, 0.0f}, {0.0f, 0, 0.0f},
        {1.0f, 99, 1.0f},   {-0.3f, 0, 0.0f},   {1.7f, 99, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ringSegmentFill(c.fraction, c.segment), c.fill, 1e-4f)
            << c.fraction << " segment " << c.segment;
}

TEST(SegmentedRing, QueuesTheEmptyAndTheFilledPiecesAsOnePathEach) {
    GameClient client;
    const Color fill{0.1f, 0.9f, 0.4f, 1.0f};
    const Color empty{0.2f, 0.2f, 0.3f, 1.0f};
    drawSegmentedRing(&client, {100.0f, 100.0f}, 40.0f, 8.0f, 0.505f, fill, empty);
    // A reference to the live queue, so it also shows the shapes queued after the clear further
    // down.
    auto& shapes = client.textOverlay.queuedShapes();
    // The empty path is queued first and the filled one second, so the filled half of segment 50
    // comes after the whole empty segment it covers.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].points.size(), 50u * 10u) << "segments 50-99 whole in the empty colour";
    EXPECT_EQ(shapes[1].points.size(), 51u * 10u) << "0-49 and half of 50 filled";
    EXPECT_EQ(shapes[1].colour.g, fill.g);
    // The first filled piece starts at twelve o'clock past the gap, on the outer edge, and
    // returns along the inner edge.
    const Vec2 p0 = shapes[1].points[0];
    // Angles run clockwise from twelve o'clock with y growing downwards, hence plus sine for x and
    // minus cosine for y. The outer radius is 40 + 8 / 2 = 44 and the inner one 40 - 8 / 2 = 36.
    EXPECT_NEAR(p0.x, 100.0f + std::sin(0.00879646f) * 44.0f, 1e-3f);
    EXPECT_NEAR(p0.y, 100.0f - std::cos(0.00879646f) * 44.0f, 1e-3f);
    const Vec2 p9 = shapes[1].points[9];
    EXPECT_NEAR(p9.y, 100.0f - std::cos(0.00879646f) * 36.0f, 1e-3f);
    // The half-filled segment 50 ends halfway through its span.
    const RingSegmentSpan s50 = ringSegmentSpan(50);
    // Each piece has ten points, 0 to 4 along the outer edge and 5 to 9 back along the inner, so
    // index 50 * 10 + 4 is the outer end of segment 50.
    const Vec2 end = shapes[1].points[50 * 10 + 4];
    const float mid = s50.from + 0.5f * (s50.to - s50.from);
    EXPECT_NEAR(end.x, 100.0f + std::sin(mid) * 44.0f, 1e-3f);

    client.textOverlay.queuedShapes().clear();
    drawSegmentedRing(&client, {0.0f, 0.0f}, 10.0f, 2.0f, 1.0f, fill, empty);
    ASSERT_EQ(shapes.size(), 1u) << "a full ring has no empty piece";
    // A gauge is one unbroken arc and takes ten points, as many as a single ring segment.
    drawArcGauge(&client, {0.0f, 0.0f}, 10.0f, 2.0f, 0.0f, 1.0f, empty);
    EXPECT_EQ(shapes.back().points.size(), 10u);
}

}  // namespace
}  // namespace halcyra
