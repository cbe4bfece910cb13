// The ship category page drawn at 1280 x 720 at a faction forge and stacked into
// ship_category_page.png for people to look at: every category page with its longest rows, a
// ship-system row, a module, a weapon, MINING LASERS and an empty hardpoint selected, a weapon
// dragged over a hardpoint that takes it and one that refuses it, and SYSTEM MODULES without
// modules. A category page that does not change allocates nothing once warm.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "render/ui/text_helpers.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "station/active_ship_record.h"
#include "station/ship_overview/ship_category_page.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr uint8_t kDreadlance = 13;  // five hardpoints, bays 5-11
constexpr Color kPageBackground{0.004f, 0.012f, 0.027f, 1.0f};

class CategoryPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        client_.forgeDockPoint = {client_.entities[0].x, client_.entities[0].y};
        client_.forgeDockRadius = 400.0f;
        client_.docked = 1;
        client_.pilotStorageReceived = 1;
        client_.activeShipClass = kDreadlance;
        client_.pilotStorage.activeShipId = 9;
        client_.shipSystems = makeStockShipSystems(kDreadlance);
        fit(0, kind::CadencePulseCannon, 92);
        fit(1, kind::MiningLasers, 71);
        fit(2, kind::ViperMissileRack, 55);
        fit(4, kind::KestrelRailgun, 38);
        fit(5, kind::PointDefense, 64);
        fit(6, kind::OverchargeReactor, 83);
        fit(7, kind::SystemsUpgradeModule, 99);
        // A capacitor and a fire-speed bonus: the upgrade counts for ENERGY and WEAPONS.
        client_.moduleSlots[7].params = {3, 100, 2, 100, 0, 0, 0, 0};
        fit(8, kind::TargetingOracle, 90);
        fit(9, kind::ShieldShunt, 47);
        fit(10, kind::EmergencyOverdrive, 66);
        fit(11, kind::RepairDroneBay, 52);
    }
    void fit(int slot, uint8_t itemKind, uint8_t quality) {
        ModuleSlot& s = client_.moduleSlots[static_cast<size_t>(slot)];
        s = {};
        s.present = 1;
        s.kind = itemKind;
        s.quality = quality;
        s.size = 2;
        s.reactorLoad = 35;
        s.params.fill(60);
    }
    void show(int32_t tab, int32_t row, int32_t pressed = -1, int32_t over = -1) {
        client_.shipOverviewTab = tab;
        client_.shipOverviewRow = row;
        client_.shipOverviewPage = 0;
        client_.shipOverviewPressed = pressed;
        client_.mouseX = -100;
        client_.mouseY = -100;
        if (over >= 0) testing::pointMouseInto(&client_, shipOverviewTabRect(&client_, over));
    }
    // The page as the details page draws it: its background, then the category in capitals.
    void drawPage() {
        drawRectOutline2D(&client_, shipPageContentRect(&client_), kPageBackground, 0.0f);
        client_.textOverlay.uppercaseLabels = true;
        drawShipCategoryPage(&client_);
        client_.textOverlay.uppercaseLabels = false;
    }
    // A hardpoint row whose contents hardpoint `from` may (or may not) exchange with.
    int32_t hardpointRow(int32_t from, bool accepted) {
        ShipRecord ship;
        buildActiveShipRecord(&client_, ship);
        for (int32_t to = 0; to < 5; ++to)
            if (to != from && ship.canSwapSlots(from, to) == accepted) return 20 + to;
        return -1;
    }
};

TEST_F(CategoryPage, DrawsEveryCategoryWithItsRowsAndDetails) {
    struct Frame {
        const char* name;
        int32_t tab, row, pressed, over;
    };
    const int32_t accepting = hardpointRow(0, true);
    const int32_t refusing = hardpointRow(1, false);
    ASSERT_GE(accepting, 0);
    ASSERT_GE(refusing, 0);
    const Frame frames[] = {
        {"HULL: the hull plating and the rolls of its first variant", 0, 0, -1, -1},
        {"ENERGY: the upgrade module's effect lines, uninstall and recycle", 1, 3, -1, -1},
        {"PROPULSION: the propulsion system", 2, 0, -1, -1},
        {"SYSTEM MODULES: seven bays, the drone bay", 3, 6, -1, -1},
        {"SENSORS: the sensor array, the oracle listed", 4, 0, -1, -1},
        {"WEAPONS: the pulse cannon dragged onto a hardpoint that takes it", 5, 0, 20, accepting},
        {"WEAPONS: the lasers dragged onto one that refuses them", 5, 1, 21, refusing},
        {"WEAPONS: the missile rack's guidance", 5, 2, -1, -1},
        {"WEAPONS: an empty hardpoint", 5, 3, -1, -1},
        {"SHIELDS: the shield generator", 6, 0, -1, -1},
    };
    std::vector<uint8_t> page;
    page.reserve((std::size(frames) + 1) * kFrameBytes);
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        show(f.tab, f.row, f.pressed, f.over);
        captureOverBackground([&] { drawPage(); }, page);
    }
    // Last: SYSTEM MODULES on a ship without optional modules.
    for (size_t slot = 5; slot < kModuleSlotCount; ++slot)
        client_.moduleSlots[slot] = {};
    show(3, 4);
    captureOverBackground([&] { drawPage(); }, page);
    EXPECT_EQ(client_.shipOverviewRow, 0) << "the drawn page writes the pulled-back row";

    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(savePage(SHIP_CATEGORY_PAGE, page));
}

TEST_F(CategoryPage, ARowPastTheListIsPulledBackWhenDrawn) {
    show(3, 40);
    client_.shipOverviewPage = 3;
    drawOverBackground([&] { drawPage(); });
    EXPECT_EQ(client_.shipOverviewRow, 6) << "the last of the seven modules";
    EXPECT_EQ(client_.shipOverviewPage, 0);
}

// The back control holds the portrait, the arrow and its two words: a caller's label (the cargo
// page passes "BACK TO SHIP") is not written over them.
TEST_F(CategoryPage, TheBackControlShowsNoLabel) {
    std::vector<uint8_t> labelled;
    std::vector<uint8_t> bare;
    captureOverBackground([&] { drawShipOverviewTabs(&client_, 10, "BACK TO SHIP"); }, labelled);
    captureOverBackground([&] { drawShipOverviewTabs(&client_, 10, ""); }, bare);
    EXPECT_TRUE(labelled == bare);
}

// Once warm, an unchanged category page allocates nothing, whatever its selected row shows.
TEST_F(CategoryPage, AnUnchangedCategoryPageAllocatesNothing) {
    const struct {
        const char* name;
        int32_t tab, row, pressed, over;
    } cases[] = {
        {"a ship-system row", 4, 0, -1, -1},      {"a module's effect lines", 3, 2, -1, -1},
        {"a weapon while dragged", 5, 0, 20, 23}, {"mining lasers", 5, 1, -1, -1},
        {"an empty hardpoint", 5, 3, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.tab, c.row, c.pressed, c.over);
        EXPECT_EQ(testing::allocationsOnceWarm([&] { drawOverBackground([&] { drawPage(); }); }),
                  0);
    }
}

}  // namespace
}  // namespace halcyra
