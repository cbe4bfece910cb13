// The ship details page drawn at 1280 x 720 and stacked into ship_details_page.png for people to
// look at: a small hull in the hangar at the NEXUS with the TRANSFER TO HANGAR button enabled, a
// card held and another hovered; the largest hull (class 19, drawn turned) with a store pending
// and the button disabled; the ship information overlay's form in flight (no button); and the
// SHIP REQUIRED placeholder. The page gives the upper-case flag back on every way out, and an
// unchanged page allocates nothing once warm.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "rules/ship_performance.h"
#include "sim/events/server_ship_snapshot.h"
#include "station/active_ship_record.h"
#include "station/hangar/hangar_screen.h"
#include "station/hangar/page_chrome.h"
#include "station/ship_overview/ship_details_page.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "tests/rules/test_ships.h"
#include "tests/station_ship_overview/overview_ships.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class ShipDetailsPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
    }
    // The ship as the pilot uplink restores it, docked at the NEXUS on the CURRENT SHIP page.
    void dockWith(const ShipRecord& ship) {
        applyServerShipSnapshot(&client_, ship, true);
        client_.entities[0].hull *= 0.64f;  // the gauges part full
        client_.entities[0].shields *= 0.3f;
        client_.nexusDockPoint = {client_.entities[0].x, client_.entities[0].y};
        client_.docked = 1;
        client_.pilotStorageReceived = 1;
        client_.pilotStorage.activeShipId = 9;
        testing::setName(client_.pilotStorage.activeShipName, "VESPER LANTERN");
        client_.stationPage = 0;
    }
    // In flight with the ship information overlay open on its first page.
    void flyWith(const ShipRecord& ship) {
        dockWith(ship);
        client_.docked = 0;
        client_.nexusDockPoint = {client_.entities[0].x + 50000.0f, client_.entities[0].y};
        client_.shipInfoOpen = 1;
        client_.shipPanelPage = 0;
    }
    void drawHangar() { drawHangarScreen(&client_); }
    void drawOverlay() {
        drawPageChrome(&client_);
        drawShipDetailsPage(&client_, false);
    }
    UiRect card(int32_t category) const {
        return shipOverviewTabRect(&client_, kOverviewFirstCategoryCard + category);
    }
};

TEST_F(ShipDetailsPage, DrawsTheOverviewInTheHangarAndTheOverlay) {
    std::vector<uint8_t> page;
    page.reserve(4 * kFrameBytes);

    // 0: a small hull at the NEXUS, HULL held, the pointer on WEAPONS, the button enabled.
    dockWith(testing::validShip(4));
    client_.shipOverviewPressed = kOverviewFirstCategoryCard + kOverviewHull;
    testing::pointMouseInto(&client_, card(kOverviewWeapons));
    ASSERT_EQ(transferToHangarButtonState(&client_), ButtonState::Normal);
    captureOverBackground([&] { drawHangar(); }, page);

    // 1: the largest hull, turned a quarter, with a store pending: the button disabled under the
    // pointer.
    dockWith(testing::validShip(19));
    client_.shipOverviewPressed = -1;
    client_.hangarStoreInFlight = 1;
    testing::pointMouseInto(&client_, transferToHangarButtonRect(&client_));
    ASSERT_EQ(transferToHangarButtonState(&client_), ButtonState::Disabled);
    captureOverBackground([&] { drawHangar(); }, page);
    client_.hangarStoreInFlight = 0;

    // 2: the overlay's form in flight, a fitted DREADLANCE, the pointer on SENSORS: no button.
    flyWith(testing::fittedDreadlance());
    testing::pointMouseInto(&client_, card(kOverviewSensors));
    captureOverBackground([&] { drawOverlay(); }, page);

    // 3: at the NEXUS without an active ship: the SHIP REQUIRED placeholder only.
    client_.shipInfoOpen = 0;
    dockWith(testing::validShip(4));
    client_.pilotStorage.activeShipId = 0;
    captureOverBackground([&] { drawShipDetailsPage(&client_, true); }, page);

    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(savePage(SHIP_DETAILS_PAGE, page));
}

// Beside the TRANSFER TO HANGAR button the strip's cells are narrower; each label and figure
// still fits the width its cell gives it, at the size it is drawn.
TEST_F(ShipDetailsPage, EveryStripTextFitsItsCellBesideTheButton) {
    dockWith(testing::fittedDreadlance());
    ShipRecord record;
    buildActiveShipRecord(&client_, record);
    ShipDetailsStrip strip;
    buildShipDetailsStrip(record, computeShipStatSheet(record, kScreenPerformanceFlags), strip);
    const float scale = uiScale(&client_);
    for (int32_t i = 0; i < kShipDetailsStripCells; ++i) {
        const ShipStatRow& cell = strip.cells[static_cast<size_t>(i)];
        SCOPED_TRACE(cell.label);
        const float room = 0.91f * shipDetailsStripCellRect(&client_, true, i).width;
        EXPECT_LE(client_.textOverlay.measureTextWidth(cell.label, TextStyle::Regular12, scale),
                  room);
        EXPECT_LE(client_.textOverlay.measureTextWidth(cell.value, TextStyle::Regular12, scale),
                  room);
    }
}

TEST_F(ShipDetailsPage, GivesTheUpperCaseFlagBackOnEveryWayOut) {
    struct Case {
        const char* about;
        bool hangarMode;
        uint32_t activeShip;
        int32_t category;
    } const cases[] = {
        {"the SHIP REQUIRED placeholder", true, 0, -1},
        {"the overview in the hangar", true, 9, -1},
        {"the overlay's overview without a ship", false, 0, -1},
        {"a category page", true, 9, kOverviewEnergy},
    };
    dockWith(testing::validShip(4));
    for (const Case& c : cases) {
        for (const bool before : {false, true}) {
            SCOPED_TRACE(c.about);
            client_.pilotStorage.activeShipId = c.activeShip;
            client_.shipOverviewTab = c.category;
            client_.textOverlay.uppercaseLabels = before;
            drawOverBackground([&] { drawShipDetailsPage(&client_, c.hangarMode); });
            EXPECT_EQ(client_.textOverlay.uppercaseLabels, before);
        }
    }
}

// Once warm, an unchanged page allocates nothing, wherever the pointer rests: nowhere, on a card,
// on a held card or on the button; in the hangar and in the overlay.
TEST_F(ShipDetailsPage, AnUnchangedPageAllocatesNothing) {
    struct Case {
        const char* about;
        bool overlay;
        int32_t pressed;
        int32_t hovered;  // a category, -1 the button, -2 nothing
    } const cases[] = {
        {"hangar, pointer away", false, -1, -2},
        {"hangar, a card hovered", false, -1, kOverviewCargo},
        {"hangar, a card held", false, kOverviewFirstCategoryCard + kOverviewShields,
         kOverviewShields},
        {"hangar, the button hovered", false, -1, -1},
        {"overlay, a card hovered", true, -1, kOverviewEnergy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        if (c.overlay)
            flyWith(testing::fittedDreadlance());
        else
            dockWith(testing::fittedDreadlance());
        client_.shipOverviewPressed = c.pressed;
        if (c.hovered >= 0)
            testing::pointMouseInto(&client_, card(c.hovered));
        else if (c.hovered == -1)
            testing::pointMouseInto(&client_, transferToHangarButtonRect(&client_));
        else
            testing::pointMouseAt(&client_, {kWidth / 2.0f, 2.0f});
        EXPECT_EQ(testing::allocationsOnceWarm([&] {
                      drawOverBackground([&] { c.overlay ? drawOverlay() : drawHangar(); });
                  }),
                  0);
    }
}

}  // namespace
}  // namespace halcyra
