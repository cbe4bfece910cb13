// The ship details page's figures and placements: the bottom strip, the callouts meeting the
// drawn hull, the TRANSFER TO HANGAR button's states, the cards' gauges and hull size names, and
// where the label-value list puts its rows.
#include "station/ship_overview/ship_details_page.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "rules/ship_performance.h"
#include "sim/events/server_ship_snapshot.h"
#include "station/active_ship_record.h"
#include "station/hangar/hull_portrait.h"
#include "station/ship_overview/label_value_list.h"
#include "station/ship_overview/overview_cards.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "tests/rules/test_ships.h"
#include "tests/station_ship_overview/overview_ships.h"
#include "tests/support/rect_checks.h"

namespace halcyra {
namespace {

// Checks the figures and rectangles of the ship details page without drawing it. Most tests start
// from a client that has taken in a ship through a server snapshot, then either read the active
// ship back as a record for the strip and the callouts, or ask the layout functions for
// rectangles, which follow from the client's window size. The system allocation, gauge, size name
// and list tests call their rules directly. Expected positions are written as fractions of the
// page, card or hull, so they hold at other sizes too.
std::unique_ptr<GameClient> clientFlying(const ShipRecord& ship) {
    auto client = std::make_unique<GameClient>();
    client->clientWidth = 1280;
    client->clientHeight = 720;
    applyServerShipSnapshot(client.get(), ship, true);
    return client;
}

// The capacity units the fake item rule gives each system bay (the bay number is in the item's
// last roll parameter).
std::array<float, kSystemBayCount> gBayUnits{};
// The rule receives only the item and an int, so each case's units reach it through the global
// table, which must be filled before the rule is called. The modulo keeps the index inside the
// table whatever the byte holds.
ItemStats bayUnitsRule(const ItemRecord& item, int) {
    ItemStats s;
    s.capacityUnits = gBayUnits[item.params[7] % kSystemBayCount];
    return s;
}

// The cut is made bay by bay: 2.6 and 3.7 count as 2 and 3, which makes 5, while cutting their sum
// of 6.3 would give 6. In the third case 5.9 counts as 5 and, with the 1, gives 6.
TEST(ShipDetailsStrip, SystemAllocationCutsEachItemToWholeUnitsBeforeAdding) {
    constexpr float kAbsent = -1.0f;  // no item in the bay
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* about;
        std::array<float, kSystemBayCount> units;
        int64_t expected;
    } const cases[] = {
        {"2.6 and 3.7 give 5, not 6", {2.6f, 3.7f, 0, 0, 0, 0, kAbsent}, 5},
        {"whole units add as they are", {4, 12, 7, 3, 9, 6, 2}, 43},
        {"an empty bay counts nothing", {kAbsent, 5.9f, kAbsent, kAbsent, 1, kAbsent, kAbsent}, 6},
        {"units that are no number count nothing", {kNaN, 3, 0, 0, 0, 0, kAbsent}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        ShipRecord ship = testing::validShip(4);
        for (int b = 0; b < kSystemBayCount; ++b) {
            ItemRecord& item = ship.shipSystems[static_cast<size_t>(b)];
            // NaN compares unequal to kAbsent, so its bay does hold an item and the sum itself has
            // to pass over the units.
            item.present = c.units[static_cast<size_t>(b)] == kAbsent ? 0 : 1;
            item.params[7] = static_cast<uint8_t>(b);
            // An empty bay leaves -1 in the table, so counting it by mistake would lower the
            // total.
            gBayUnits[static_cast<size_t>(b)] = c.units[static_cast<size_t>(b)];
        }
        EXPECT_EQ(systemAllocationUnits(ship, bayUnitsRule), c.expected);
    }
}

TEST(ShipDetailsStrip, SixCellsFromTheSheetTheSystemBaysAndTheHull) {
    struct Case {
        const char* about;
        ShipRecord ship;
        std::array<const char*, kShipDetailsStripCells> values;
    } const cases[] = {
        {"a stock VIPER",
         testing::validShip(1),
         {"100 Rz", "100 Rz", "20 Rz", "300.2 t", "41 CU", "91 CU"}},
        {"a fitted DREADLANCE",
         testing::fittedDreadlance(),
         {"180 Rz", "56 Rz", "20 Rz", "791.8 t", "94 CU", "148 CU"}},
    };
    constexpr std::array<const char*, kShipDetailsStripCells> kLabels = {
        "LENGTH", "WIDTH", "DEPTH", "LOADED MASS", "SYSTEM ALLOCATION", "TOTAL CAPACITY"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        const auto client = clientFlying(c.ship);
        ShipRecord record;
        // The ship goes into the client as a snapshot and comes back as a record, so the strip is
        // built from what the client kept and not from the test's own ship. The expected texts are
        // literals, so a change in the ship rules shows up here.
        buildActiveShipRecord(client.get(), record);
        ShipDetailsStrip strip;
        buildShipDetailsStrip(record, computeShipStatSheet(record, kScreenPerformanceFlags), strip);
        for (size_t i = 0; i < strip.cells.size(); ++i) {
            EXPECT_EQ(strip.cells[i].label, kLabels[i]);
            EXPECT_EQ(strip.cells[i].value, c.values[i]) << kLabels[i];
        }
    }
}

// Where the portrait puts the hull's half extents on screen, across and down: the class 19
// picture is turned a quarter, so its length runs down the page.
Vec2 drawnHalfExtents(const HullPortraitPlan& plan, int hullClass) {
    // For class 19 a plan with half extents of 100 by 40 covers 40 across and 100 down. Without
    // the swap the expected anchors would miss the turned picture.
    return hullClass == 19 ? Vec2{plan.halfHeight, plan.halfWidth}
                           : Vec2{plan.halfWidth, plan.halfHeight};
}

TEST(ShipDetailsCallouts, EachLineLeavesItsCardAndMeetsTheHullAsDrawn) {
    // A card edge of {1, 0.5} is the middle of the card's right side. Hull fractions are signed
    // and start from the centre, with y growing downwards, so {-0.32, -0.6} lies left of the
    // centre by 0.32 of the half width and above it by 0.6 of the half height.
    struct Anchor {
        int32_t category;
        Vec2 cardEdge;  // fractions of the card
        Vec2 hull;      // fractions of the drawn half extents
    };
    const Anchor anchors[] = {
        {kOverviewHull, {1.0f, 0.5f}, {-0.32f, -0.6f}},
        {kOverviewSystemModules, {0.5f, 1.0f}, {0.13f, -0.22f}},
        {kOverviewSensors, {0.0f, 0.5f}, {0.78f, 0.0f}},
        {kOverviewCargo, {0.5f, 0.0f}, {-0.1f, 0.6f}},
    };
    for (const int hullClass : {1, 4, 13, 16, 19, 21}) {
        SCOPED_TRACE(hullClass);
        const auto client = clientFlying(testing::validShip(hullClass));
        ShipRecord ship;
        buildActiveShipRecord(client.get(), ship);
        const UiRect page = shipPageContentRect(client.get());
        // These fractions must match the portrait area the callouts use. The plan is worked out
        // from this rectangle, so a different one would shift or scale every expected anchor.
        const UiRect portrait{page.x + 0.235f * page.width, page.y + 0.16f * page.height,
                              0.58f * page.width, 0.6f * page.height};
        const HullPortraitPlan plan = hullPortraitPlan(ship, portrait, true);
        const Vec2 half = drawnHalfExtents(plan, hullClass);
        for (const Anchor& a : anchors) {
            SCOPED_TRACE(a.category);
            const ShipCallout line = shipDetailsCallout(client.get(), ship, a.category);
            const UiRect card =
                shipOverviewTabRect(client.get(), kOverviewFirstCategoryCard + a.category);
            EXPECT_NEAR(line.start.x, card.x + a.cardEdge.x * card.width, 1e-3f);
            EXPECT_NEAR(line.start.y, card.y + a.cardEdge.y * card.height, 1e-3f);
            EXPECT_NEAR(line.anchor.x, plan.centre.x + a.hull.x * half.x, 0.05f);
            EXPECT_NEAR(line.anchor.y, plan.centre.y + a.hull.y * half.y, 0.05f);
        }
    }
}

// In the hangar the strip's six cells share the width left of the button, so no cell lies under
// it; the overlay, without the button, spreads them over the whole strip.
TEST(ShipDetailsStrip, CellsKeepClearOfTheTransferButtonAtEveryWindowSize) {
    for (const testing::LayoutWindowSize& c : testing::kLayoutWindowSizes) {
        SCOPED_TRACE(c.about);
        auto client = clientFlying(testing::validShip(4));
        client->clientWidth = c.width;
        client->clientHeight = c.height;
        const UiRect page = shipPageContentRect(client.get());
        const UiRect button = transferToHangarButtonRect(client.get());
        const float stripRight = page.x + 0.975f * page.width;
        // A cell takes a sixth of the strip less a gap of 0.006, and the strip is 0.95 of the
        // page. On a page 1000 px wide that is a cell of about 152.6 px every 158.3 px.
        const float cellWidth = (1.0f / 6.0f - 0.006f) * 0.95f * page.width;
        // Starting at the page's left edge makes the first cell begin inside it; after that each
        // cell must begin to the right of the one before.
        float previousRight = page.x;
        for (int32_t i = 0; i < kShipDetailsStripCells; ++i) {
            SCOPED_TRACE(i);
            const UiRect hangar = shipDetailsStripCellRect(client.get(), true, i);
            EXPECT_FALSE(testing::rectsOverlap(hangar, button));
            EXPECT_TRUE(testing::rectInside(hangar, page));
            EXPECT_GT(hangar.x, previousRight);
            EXPECT_GT(hangar.width, 0.12f * page.width) << "room for the longest label";
            previousRight = hangar.x + hangar.width;

            const UiRect overlay = shipDetailsStripCellRect(client.get(), false, i);
            EXPECT_NEAR(overlay.x, page.x + (0.025f + i * 0.95f / 6.0f) * page.width, 0.01f);
            EXPECT_NEAR(overlay.width, cellWidth, 0.01f);
            EXPECT_NEAR(overlay.y, page.y + 0.875f * page.height, 0.01f);
            EXPECT_NEAR(overlay.height, 0.1f * page.height, 0.01f);
        }
        EXPECT_LT(previousRight, button.x);
        // The last overlay cell starts at about 0.817 of the page's width and ends at about 0.969.
        // It reaches past the button's left edge, which shows why the hangar needs narrower cells,
        // and still ends before the strip does at 0.975.
        EXPECT_GT(shipDetailsStripCellRect(client.get(), false, 5).x + cellWidth, button.x)
            << "the whole strip runs under the button's place";
        EXPECT_LT(shipDetailsStripCellRect(client.get(), false, 5).x + cellWidth, stripRight);
    }
}

// The disabled cases put the pointer over the button, so they also show that Disabled wins over
// Hover, and the pending store shows that it wins over Pressed. The held case keeps the pointer
// away: Pressed follows from storeShipPressed alone.
TEST(TransferToHangarButton, EnabledOnlyAtTheNexusOverviewWithAShipAndNoStorePending) {
    struct Case {
        const char* about;
        void (*change)(GameClient&);
        bool pointerOver;
        ButtonState expected;
    } const cases[] = {
        {"idle", [](GameClient&) {}, false, ButtonState::Normal},
        {"under the pointer", [](GameClient&) {}, true, ButtonState::Hover},
        {"held", [](GameClient& c) { c.storeShipPressed = 1; }, false, ButtonState::Pressed},
        {"held while a store is pending",
         [](GameClient& c) {
             c.storeShipPressed = 1;
             c.hangarStoreInFlight = 1;
         },
         true, ButtonState::Disabled},
        {"no active ship", [](GameClient& c) { c.pilotStorage.activeShipId = 0; }, true,
         ButtonState::Disabled},
        {"a category page open", [](GameClient& c) { c.shipOverviewTab = kOverviewShields; }, true,
         ButtonState::Disabled},
        {"another hangar page", [](GameClient& c) { c.stationPage = 2; }, true,
         ButtonState::Disabled},
        {"away from the NEXUS",
         [](GameClient& c) {
             c.nexusDockPoint = {c.entities[0].x + 9000.0f, c.entities[0].y};
         },
         true, ButtonState::Disabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        auto client = clientFlying(testing::validShip(4));
        client->docked = 1;
        client->outOfWorld = 0;
        client->nexusDockPoint = {client->entities[0].x, client->entities[0].y};
        client->pilotStorage.activeShipId = 7;
        // The lines above make a client whose button is enabled: docked, with the NEXUS at the
        // ship's own position and an active ship. The change comes last, because those lines would
        // otherwise overwrite it, and each disabled case spoils one condition.
        c.change(*client);
        const UiRect button = transferToHangarButtonRect(client.get());
        // The far corner is inside too.
        client->mouseX = c.pointerOver ? static_cast<int32_t>(button.x + button.width) : -100;
        client->mouseY = c.pointerOver ? static_cast<int32_t>(button.y + button.height) : -100;
        EXPECT_EQ(transferToHangarButtonState(client.get()), c.expected);
        EXPECT_EQ(isTransferToHangarEnabled(client.get()), c.expected != ButtonState::Disabled);
    }
}

TEST(OverviewCards, AGaugeFillsWithThePoolCountingAMaximumBelowOneAsOne) {
    struct Case {
        const char* about;
        float current;
        float maximum;
        float expected;
    } const cases[] = {
        {"half full", 50.0f, 100.0f, 0.5f},
        {"a maximum of 0 counts as 1", 0.5f, 0.0f, 0.5f},
        {"a maximum of 0.5 counts as 1", 0.25f, 0.5f, 0.25f},
        {"above the maximum fills the track and no more", 150.0f, 100.0f, 1.0f},
        {"a negative pool leaves it empty", -5.0f, 100.0f, 0.0f},
        {"a pool that is no number leaves it empty", std::nanf(""), 100.0f, 0.0f},
        {"an infinite maximum leaves it empty", 5.0f, std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(cardGaugeFraction(c.current, c.maximum), c.expected) << c.about;
}

// The sizes do not follow the class number in one run: 14 is a FRIGATE between the DESTROYERs 13
// and 15, and 20 and 21 are FRIGATEs after the BATTLESHIP 19. The numbers 0 and 22 at either end
// also give FRIGATE.
TEST(OverviewCards, HullSizeNames) {
    struct Case {
        int hullClass;
        const char* name;
    } const cases[] = {
        {1, "FRIGATE"},     {8, "FRIGATE"},  {10, "FRIGATE"},   {11, "DESTROYER"},
        {13, "DESTROYER"},  {14, "FRIGATE"}, {15, "DESTROYER"}, {18, "DESTROYER"},
        {19, "BATTLESHIP"}, {20, "FRIGATE"}, {21, "FRIGATE"},   {0, "FRIGATE"},
        {22, "FRIGATE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hullSizeName(c.hullClass), c.name) << c.hullClass;
}

TEST(LabelValueList, RowsFillTheLeftColumnFirstAndKeepOnePitch) {
    // The band from 0.1 to 0.7 of this height starts at y 230 and is 180 px tall. One column of
    // four rows has a pitch of 45 px, so row 3 is at 365. With two columns each is 0.49 of the
    // width, 196 px, and the right one starts 204 px further on; in both layouts the label takes
    // 0.6 of its column after a margin of 0.02, and the value 0.36.
    const UiRect rect{100.0f, 200.0f, 400.0f, 300.0f};
    struct Case {
        const char* about;
        int32_t count;
        int32_t index;
        bool twoColumns;
        UiRect label;
        UiRect value;
    } const cases[] = {
        // Two columns of five rows: three on the left, two on the right, a pitch of a third of
        // the 0.1-0.7 band (60 px), rows 0.93 of it tall.
        {"5 of two columns, row 0",
         5,
         0,
         true,
         {103.92f, 230, 117.6f, 55.8f},
         {221.52f, 230, 70.56f, 55.8f}},
        {"5 of two columns, row 2",
         5,
         2,
         true,
         {103.92f, 350, 117.6f, 55.8f},
         {221.52f, 350, 70.56f, 55.8f}},
        {"5 of two columns, row 3 tops the right column",
         5,
         3,
         true,
         {307.92f, 230, 117.6f, 55.8f},
         {425.52f, 230, 70.56f, 55.8f}},
        {"5 of two columns, row 4",
         5,
         4,
         true,
         {307.92f, 290, 117.6f, 55.8f},
         {425.52f, 290, 70.56f, 55.8f}},
        {"4 of one column take the whole width",
         4,
         3,
         false,
         {108, 365, 240, 41.85f},
         {348, 365, 144, 41.85f}},
        {"a single row of two columns stays left",
         1,
         0,
         true,
         {103.92f, 230, 117.6f, 167.4f},
         {221.52f, 230, 70.56f, 167.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        const LabelValueRowRects r =
            labelValueRowRects(rect, c.count, c.index, 0.1f, 0.7f, c.twoColumns);
        // Label and value go through the same four checks; in each case they share a top and a
        // height, so they stay on one line.
        for (const auto& [got, want] : {std::pair{r.label, c.label}, std::pair{r.value, c.value}}) {
            EXPECT_NEAR(got.x, want.x, 0.01f);
            EXPECT_NEAR(got.y, want.y, 0.01f);
            EXPECT_NEAR(got.width, want.width, 0.01f);
            EXPECT_NEAR(got.height, want.height, 0.01f);
        }
    }
}

}  // namespace
}  // namespace halcyra
