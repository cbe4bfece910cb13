// The ship details page's calculations popup drawn at 1280 x 720 and stacked into
// ship_calculations_page.png for people to look at: the popup of every category over the page's
// content area (a large hull with modules in several categories), ENERGY with its REACTOR and
// CAPACITOR cards, the CARGO chart with two reserved ammunition stacks, and the chart of a full
// hold. A popup that does not change allocates nothing once warm.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "render/ui/text_helpers.h"
#include "rules/item_kinds.h"
#include "sim/events/server_ship_snapshot.h"
#include "station/ship_overview/calculations_popup.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "station/ship_overview/ship_overview_rows.h"
#include "tests/rules/test_ships.h"
#include "tests/station_ship_overview/overview_ships.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr Color kPageOutline{0.2f, 0.4f, 0.5f, 1.0f};

class CalculationsPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        fly(testing::fittedDreadlance());
    }
    void fly(const ShipRecord& ship) {
        applyServerShipSnapshot(&client_, ship, true);
        client_.docked = 1;
    }
    // The popup as the details page draws it last, in capitals, over the page's content area.
    void drawPopup(int32_t category) {
        drawOverBackground([&] {
            drawRectOutline2D(&client_, shipPageContentRect(&client_), kPageOutline, 1.0f);
            client_.textOverlay.uppercaseLabels = true;
            drawShipCalculationsPopup(&client_, category);
            client_.textOverlay.uppercaseLabels = false;
        });
    }
};

ShipRecord withReservedStacks(ShipRecord ship) {
    ship.cargo[0] = testing::ammoStack(kind::RailgunSlugs, 0);
    ship.cargo[1] = testing::ammoStack(kind::BasicMissiles, 0);
    ship.cargo[2] = testing::ammoStack(kind::BasicMissiles, 120);
    ship.cargo[3] = testing::moduleItem(kind::PointDefense);
    ship.cargoCount = 4;
    return ship;
}

TEST_F(CalculationsPage, DrawsThePopupOfEveryCategory) {
    std::vector<uint8_t> page;
    page.reserve(9 * kFrameBytes);
    // 0-6: HULL, ENERGY (REACTOR and CAPACITOR cards), PROPULSION, SYSTEM MODULES, SENSORS,
    // WEAPONS and SHIELDS.
    for (int32_t category = 0; category < kOverviewCargo; ++category) {
        drawPopup(category);
        appendFrame(page);
    }
    // 7: the CARGO chart with two empty ammunition stacks reserving a unit each.
    fly(withReservedStacks(testing::fittedDreadlance()));
    drawPopup(kOverviewCargo);
    appendFrame(page);

    // 8: a full hold on a small hull: nothing free.
    ShipRecord full = testing::validShip(1);
    for (int i = 0; i < kCargoStackLimit; ++i)
        full.cargo[static_cast<size_t>(i)] = testing::moduleItem(kind::PointDefense);
    full.cargo[0] = testing::ammoStack(kind::BasicMissiles, 0);
    full.cargoCount = kCargoStackLimit;
    fly(full);
    drawPopup(kOverviewCargo);
    appendFrame(page);

    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(savePage(SHIP_CALCULATIONS_PAGE, page));
}

// Every category: the panel, its rows, the chart and the ship systems' data cards.
TEST_F(CalculationsPage, AnUnchangedPopupAllocatesNothing) {
    fly(withReservedStacks(testing::fittedDreadlance()));
    for (int32_t category = 0; category <= kOverviewCargo; ++category) {
        SCOPED_TRACE(kOverviewCategoryNames[static_cast<size_t>(category)]);
        EXPECT_EQ(testing::allocationsOnceWarm([&] { drawPopup(category); }), 0);
    }
}

}  // namespace
}  // namespace halcyra
