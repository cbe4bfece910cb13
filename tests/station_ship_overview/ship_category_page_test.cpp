// The category page's rules apart from its pixels: which row each row card shows on each page,
// the selection pulled back into range, the details rows of a weapon, MINING LASERS and a ship
// system (with the rolls each kind shows), the action controls' enable rules at the edges, and
// the drag hint kept clear of the action buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "rules/item_stats.h"
#include "rules/number_format.h"
#include "rules/ship_performance.h"
#include "station/ship_overview/ship_category_page.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "tests/station_ship_overview/overview_client.h"
#include "tests/support/rect_checks.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Checks what the station's category pages show and allow, through plain data and rectangles,
// without drawing anything. The fixture tests set the client's module slots, tab, row and page,
// then ask the panel functions for card rows, page counts, the clamped selection or the enabled
// ids. The slots and the tab decide the row list, so they come first. The detail tests build items
// by hand and compare the label and value rows made from them.
constexpr uint8_t kViper = kOverviewViper;

ItemRecord weapon(uint8_t itemKind) {
    ItemRecord item = moduleItem(itemKind, 1, 60);
    item.reactorLoad = 40;
    return item;
}

ShipRecord viper() {
    ShipRecord ship;
    ship.hullClass = kViper;
    ship.shipSystems = makeStockShipSystems(kViper);
    return ship;
}

// shownRows takes the tab and page from the client, so a test must set both and fit its modules
// before calling it.
struct CategoryPage : OverviewClient {
    // What each of the row cards 20-27 shows: its row index, -1 for an empty card.
    std::vector<int32_t> shownRows() {
        const int32_t count = shipOverviewRowIds(&client, client.shipOverviewTab).count;
        std::vector<int32_t> shown;
        for (int32_t id = 20; id <= 27; ++id) {
            const int32_t index = shipOverviewRowCardIndex(&client, id);
            // A negative index and one at or past the end of the list both become -1, so the
            // expected lists need not tell the two apart.
            shown.push_back(index >= 0 && index < count ? index : -1);
        }
        return shown;
    }
};

TEST_F(CategoryPage, RowCardsShowTheRowsOfTheirPage) {
    using Rows = std::vector<int32_t>;
    struct Case {
        const char* name;
        int32_t tab;
        int fittedFrom, fittedTo;  // slots given a module of the category
        uint8_t fittedKind;
        int32_t page;
        int32_t pages;
        Rows shown;
    };
    // On WEAPONS, cards 20-24 keep the hardpoint rows on both pages and 25-27 hold three
    // supporting rows, so modules in slots 3-6 give rows 3-5 on page 0 and row 6 on page 1. HULL
    // fills all eight cards: ten modules in slots 3-12 and the hull plating make 11 rows, split
    // into 0-7 and 8-10. A range of 0 to -1 fits nothing.
    const Case cases[] = {
        {"WEAPONS, three hardpoints and four supporting rows: the first page",
         5,
         3,
         6,
         kind::OverchargeReactor,
         0,
         2,
         {0, 1, 2, -1, -1, 3, 4, 5}},
        {"the second page keeps the hardpoints and shows only row 6",
         5,
         3,
         6,
         kind::OverchargeReactor,
         1,
         2,
         {0, 1, 2, -1, -1, 6, -1, -1}},
        {"WEAPONS with no supporting rows has one page",
         5,
         0,
         -1,
         0,
         0,
         1,
         {0, 1, 2, -1, -1, -1, -1, -1}},
        {"HULL, eleven rows: eight on the first page",
         0,
         3,
         12,
         kind::PointDefense,
         0,
         2,
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"HULL, the second page",
         0,
         3,
         12,
         kind::PointDefense,
         1,
         2,
         {8, 9, 10, -1, -1, -1, -1, -1}},
        {"SYSTEM MODULES without modules shows nothing",
         3,
         0,
         -1,
         0,
         0,
         1,
         {-1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The client outlives the case, so modules left from the one before would add rows. The
        // three hardpoint rows stay listed even with the slots cleared.
        client.moduleSlots = {};
        for (int slot = c.fittedFrom; slot <= c.fittedTo; ++slot)
            fit(slot, c.fittedKind);
        client.shipOverviewTab = c.tab;
        client.shipOverviewPage = c.page;
        EXPECT_EQ(shipOverviewPageCount(&client), c.pages);
        EXPECT_EQ(shownRows(), c.shown);
    }
}

TEST_F(CategoryPage, TheSelectionIsPulledBackIntoTheList) {
    struct Case {
        const char* name;
        int32_t tab;
        int fitted;  // OVERCHARGE REACTORs from slot 3
        int32_t row, page;
        int32_t wantRow, wantPage;
    };
    // Four modules after three hardpoints give rows 0-6 and pages 0-1, so row 9 becomes 6 and page
    // 5 becomes 1. Without the modules the last row is 2, where row 6 lands, and page 1 goes back
    // to 0. Row and page are clamped apart: row 9 ends at 6 while the page stays 0, although row 6
    // is shown on page 1. An empty list gives row 0, so row 0 does not prove that a row exists.
    const Case cases[] = {
        {"a row past the list becomes the last", 5, 4, 9, 0, 6, 0},
        {"a page past the last becomes the last", 5, 4, 0, 5, 0, 1},
        {"negative row and page become the first", 5, 4, -3, -1, 0, 0},
        {"with the rows removed both become 0", 5, 0, 6, 1, 2, 0},
        {"no rows at all", 3, 0, 4, 2, 0, 0},
        {"a row in range stays", 1, 1, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.moduleSlots = {};
        for (int n = 0; n < c.fitted; ++n)
            fit(3 + n, kind::OverchargeReactor);
        client.shipOverviewTab = c.tab;
        client.shipOverviewRow = c.row;
        client.shipOverviewPage = c.page;
        // The limits depend on the tab and the fitted slots, so the clamp runs after both are set
        // and corrects the client's own fields.
        clampShipCategorySelection(&client);
        EXPECT_EQ(client.shipOverviewRow, c.wantRow);
        EXPECT_EQ(client.shipOverviewPage, c.wantPage);
    }
}

TEST(CategoryDetails, EachShipSystemShowsItsOwnRolls) {
    using Params = std::vector<int8_t>;
    struct Case {
        const char* name;
        uint8_t kind;
        int variant;
        Params shown;
    };
    // Rolls 0, 5 and 6 are shown for all six ship systems; the others depend on the kind, and for
    // HULL PLATING on the variant as well. The order counts too, since the lists are compared
    // element by element.
    const Case cases[] = {
        {"PROPULSION SYSTEM", kind::PropulsionSystem, 0, {0, 1, 3, 4, 5, 6}},
        {"HULL PLATING, first variant with its repair rolls",
         kind::HullPlating,
         0,
         {0, 1, 2, 5, 6}},
        {"HULL PLATING, another variant without them", kind::HullPlating, 1, {0, 5, 6}},
        {"REACTOR", kind::Reactor, 0, {0, 1, 5, 6}},
        {"CAPACITOR", kind::Capacitor, 0, {0, 1, 4, 5, 6}},
        {"SHIELD GENERATOR", kind::ShieldGenerator, 2, {0, 1, 2, 4, 5, 6}},
        {"SENSOR ARRAY", kind::SensorArray, 0, {0, 1, 2, 4, 5, 6}},
        {"a module is no ship system", kind::PointDefense, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemRecord item;
        item.kind = c.kind;
        item.present = 1;
        // The variant's low bit is flag bit 1, its high bits flag bits 5-6.
        item.flags = static_cast<uint8_t>(((c.variant & 1) << 1) | ((c.variant >> 1) << 5));
        // Variant 1 packs to flags 0x02 and variant 2 to 0x20. If the item read them back
        // differently, the rolls checked below would belong to another variant, so the test stops
        // here.
        ASSERT_EQ(item.variant(), c.variant);
        const ShownRolls rolls = shipSystemRollsShown(item);
        EXPECT_EQ(Params(rolls.params.begin(), rolls.params.begin() + rolls.count), c.shown);
    }
}

std::vector<std::string> labels(const CategoryDetailRows& rows) {
    std::vector<std::string> out;
    for (const ShipStatRow& row : rows.shown())
        out.emplace_back(row.label);
    return out;
}

TEST(CategoryDetails, AShipSystemListsItsStatsFittedSizeMassAndRollsOutOf100) {
    ItemRecord sensors = makeStockShipSystems(1)[kSensorArrayBay];
    sensors.size = 3;
    // Each roll gets its own value, 10 for roll 0 up to 70 for roll 6, so a label paired with the
    // wrong roll shows a wrong figure.
    for (size_t i = 0; i < sensors.params.size(); ++i)
        sensors.params[i] = static_cast<uint8_t>(10 * (i + 1));
    const std::vector<StatLine> stats = buildShipSystemStatLines(sensors);
    // Four stats, two rows for size and mass and six rolls make the 12 rows expected below. With
    // another number of stats the fixed indexes from 4 on would point at other rows.
    ASSERT_EQ(stats.size(), 4u);
    CategoryDetailRows rows;
    buildShipSystemDetailRows(sensors, stats, rows);

    ASSERT_EQ(rows.count, kMaxCategoryDetailRows) << "the longest list fills the kept rows";
    EXPECT_EQ(labels(rows),
              (std::vector<std::string>{"Sensor radius", "Sensor diameter", "Target capacity",
                                        "Target acquisition", "CU (FITTED)", "ITEM MASS",
                                        "Detection range", "Acquisition", "Target locks",
                                        "Fitting efficiency", "Compactness", "Weight efficiency"}));
    EXPECT_EQ(rows.rows[0].value, stats[0].value);
    EXPECT_EQ(rows.rows[4].value, "3 CU");
    EXPECT_EQ(rows.rows[5].value, formatNumber(computeItemStats(sensors, 0).mass, 1) + " t");
    // The rolls start at index 6. Roll 3 is not shown for this kind, so index 9 holds roll 4 with
    // 50 and index 11 holds roll 6 with 70.
    EXPECT_EQ(rows.rows[6].value, "10/100");
    EXPECT_EQ(rows.rows[9].value, "50/100") << "roll 4, the fitting efficiency";
    EXPECT_EQ(rows.rows[11].value, "70/100");

    // A rebuild for a shorter list leaves none of the longer one behind.
    const ItemRecord reactor = makeStockShipSystems(1)[2];
    buildShipSystemDetailRows(reactor, buildShipSystemStatLines(reactor), rows);
    // One stat, the size and mass rows, and rolls 0, 1, 5 and 6 make 7 rows in the object that
    // held 12.
    EXPECT_EQ(rows.count, 1 + 2 + 4);
}

TEST(CategoryDetails, WeaponRowsNameTheirUnitsAndGuidance) {
    const ShipRecord ship = viper();
    struct Case {
        const char* name;
        uint8_t kind;
        bool homing;
    };
    const Case cases[] = {
        {"a pulse cannon flies straight", kind::CadencePulseCannon, false},
        {"a missile rack steers", kind::ViperMissileRack, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemRecord gun = weapon(c.kind);
        const WeaponStats w = weaponStatsForShip(ship, gun);
        ASSERT_EQ(w.isMissile, c.homing);
        CategoryDetailRows rows;
        buildWeaponDetailRows(ship, gun, rows);
        EXPECT_EQ(labels(rows),
                  (std::vector<std::string>{"Damage", "Cadence", "Damage rate", "Range", "Velocity",
                                            "Activation cost", "Capacitor draw", "Guidance"}));
        // The expected figures come from the same rules as the rows, so these checks pin the
        // order, the decimals and the units rather than the weapon's strength.
        EXPECT_EQ(rows.rows[0].value, formatNumber(w.damage, 1) + " DP");
        EXPECT_EQ(rows.rows[1].value, formatNumber(w.interval, 2) + " s");
        EXPECT_EQ(rows.rows[2].value, formatNumber(damagePerSecond(w), 1) + " DP/s");
        EXPECT_EQ(rows.rows[3].value, formatNumber(w.range, 0) + " Rz");
        EXPECT_EQ(rows.rows[6].value, formatNumber(weaponCapacitorDraw(w), 1) + " MJ/s");
        EXPECT_EQ(rows.rows[7].value,
                  c.homing ? formatNumber(w.guidance, 2) + " rad/s" : std::string("BALLISTIC"));
    }

    CategoryDetailRows rows;
    const ItemRecord lasers = weapon(kind::MiningLasers);
    // MINING LASERS are described without a ship and get four rows of their own. The literal range
    // below also pins the comma between thousands.
    buildMiningLaserDetailRows(lasers, rows);
    EXPECT_EQ(labels(rows),
              (std::vector<std::string>{"Extraction power", "Cycle", "Range", "Capacitor draw"}));
    EXPECT_EQ(rows.rows[0].value, std::to_string(miningLaserYieldPerCycle(lasers.quality)));
    EXPECT_EQ(rows.rows[2].value, "1,125 Rz");
}

TEST_F(CategoryPage, ActionsFollowTheSelectedRowAndTheForge) {
    using Ids = std::vector<int32_t>;
    struct Case {
        const char* name;
        int32_t tab;
        int32_t row;
        int32_t page;
        uint8_t hullClass;
        bool escortOverlay;  // the ship information overlay during an escort run
        // Ids from 20 on are row cards; 40 goes with a selected ship system, 41 and 43 with a
        // fitted module. On the second WEAPONS page the hardpoint cards 20-22 stay enabled, card
        // 25 holds row 6, and 11 joins them. Hull class 22 or the escort overlay removes 41 and 43
        // and leaves the rest.
        Ids enabled;
    };
    // HULL: row 0 the hull plating, row 1 a POINT DEFENSE in slot 3. WEAPONS: the VIPER's three
    // hardpoints, then four OVERCHARGE REACTORs in slots 3-6 (and the POINT DEFENSE nowhere).
    const Case cases[] = {
        {"a ship-system row offers its controls, not the item actions",
         0,
         0,
         0,
         kViper,
         false,
         {10, 20, 21, 40}},
        {"a fitted module at a forge offers uninstall and recycle",
         0,
         1,
         0,
         kViper,
         false,
         {10, 20, 21, 41, 43}},
        {"a hull class past the catalogue offers neither", 0, 1, 0, 22, false, {10, 20, 21}},
        {"docked at a forge in an escort run offers neither", 0, 1, 0, kViper, true, {10, 20, 21}},
        {"the second WEAPONS page: back, its one supporting row",
         5,
         6,
         1,
         kViper,
         false,
         {10, 11, 20, 21, 22, 25, 41, 43}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.moduleSlots = {};
        fit(3, kind::PointDefense);
        if (c.tab == 5)
            for (int slot = 3; slot <= 6; ++slot)
                fit(slot, kind::OverchargeReactor);
        client.activeShipClass = c.hullClass;
        // The overlay case needs both fields set, and the other cases must reset them, or the
        // overlay would carry over into the WEAPONS case that follows it.
        client.escortMode = c.escortOverlay;
        client.shipInfoOpen = c.escortOverlay;
        client.shipPanelPage = 0;
        client.shipOverviewTab = c.tab;
        client.shipOverviewRow = c.row;
        client.shipOverviewPage = c.page;
        EXPECT_EQ(enabledIds(), c.enabled);
    }
}

// The WEAPONS drag hint's text stays inside its box, clear of the action buttons above it and of
// the page frame's lower line, at every window size.
TEST_F(CategoryPage, TheDragHintKeepsClearOfTheActionButtons) {
    for (const LayoutWindowSize& c : kLayoutWindowSizes) {
        SCOPED_TRACE(c.about);
        client.clientWidth = c.width;
        client.clientHeight = c.height;
        const UiRect page = shipPageContentRect(&client);
        // The box spans 0.965 to 0.995 of the page's height. The checks below are tighter: the
        // text must end by 0.99 and be taller than 0.015 of the page, half the box.
        const UiRect box{page.x + 0.35f * page.width, page.y + 0.965f * page.height,
                         0.63f * page.width, 0.03f * page.height};
        const UiRect hint = shipCategoryDragHintRect(&client);
        EXPECT_TRUE(rectInside(hint, box));
        EXPECT_LE(hint.y + hint.height, page.y + 0.99f * page.height);
        EXPECT_GT(hint.height, 0.015f * page.height) << "tall enough to read";
        for (const int32_t id :
             {kOverviewSystemAction, kOverviewUpgradeAction, 42, kOverviewRecycleAction}) {
            SCOPED_TRACE(id);
            EXPECT_FALSE(rectsOverlap(hint, shipOverviewTabRect(&client, id)));
        }
    }
}

}  // namespace
}  // namespace halcyra
