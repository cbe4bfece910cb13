// The PROPULSION view of the SHIP SYSTEMS page drawn at 1280 x 720 and stacked into
// propulsion_page.png for people to look at: the installed drive; the forge stock at the forge
// and, docked elsewhere, with FACTION FORGE REQUIRED; the owned drives with none, one and three
// carried. Beside it what each mode shows and hides, the selector and cost texts, and an
// unchanged view's allocations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "station/ship_systems/propulsion_screen.h"
#include "station/ship_systems/ship_systems_layout.h"
#include "tests/station_ship_systems/gpu/ship_systems_page_fixture.h"
#include "tests/support/allocation_counter.h"

namespace halcyra {
namespace {

// The PROPULSION view with resources to pay for a light drive, on the installed drive.
template <typename Base>
class PropulsionScene : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (this->HasFatalFailure()) return;
        this->select(kShipSystemPropulsion, false, 0, 1);
        for (int32_t& amount : this->client_.resourceAmounts)
            amount = 150000;
    }
    // `count` drives in the cargo, each after a stack of another kind.
    void carryDrives(int count) {
        this->client_.cargoEntries.clear();
        for (int i = 0; i < count; ++i) {
            this->client_.cargoEntries.push_back(testing::weaponItem(kind::CadencePulseCannon));
            this->client_.cargoEntries.back().present = 1;
            this->client_.cargoEntries.push_back(
                testing::forgeSystem(kind::PropulsionSystem, (i + 1) % 5, 1 + i));
        }
    }
    // The texts queued in the AFTER FIT column of the performance panel: its head and its rows.
    int afterFitColumnTexts() {
        const UiRect panel = subRect(shipSystemsContentRect(&this->client_),
                                     RectFraction{0.51f, 0.12f, 0.48f, 0.57f});
        const float x = panel.x + 0.7f * panel.width;
        int n = 0;
        for (const TextItem& t : this->client_.textOverlay.queuedTexts())
            n += std::abs(t.rect.x - x) < 0.5f && t.rect.y > panel.y ? 1 : 0;
        return n;
    }
    void preview(bool owned, int32_t driveIndex = 0) {
        ShipSystemsSelection& s = this->client_.shipSystemsSelection;
        s.browsingReplacements = 1;
        s.browsingDrives = owned ? 1 : 0;
        s.driveIndex = driveIndex;
    }
};

using PropulsionPage = PropulsionScene<testing::ShipSystemsPageTest>;
using PropulsionTexts = PropulsionScene<testing::ShipSystemsTextTest>;

TEST_F(PropulsionPage, DrawsTheInstalledDriveTheForgeStockAndTheOwnedDrives) {
    std::vector<uint8_t> page;
    page.reserve(6 * kFrameBytes);

    // 0: the installed drive; only REPLACE DRIVE and the pager are live.
    carryDrives(1);
    testing::pointMouseInto(&client_, shipSystemsLayoutRect(&client_, kShipSystemsBrowse));
    captureOverBackground([&] { drawPage(); }, page);

    // 1: the forge stock at CONCORD FORGE: a Vector drive of the HEAVY tier, FABRICATE hovered.
    preview(false);
    client_.shipSystemsSelection.tier = 3;
    testing::pointMouseInto(&client_, shipSystemsLayoutRect(&client_, kShipSystemsFabricate));
    captureOverBackground([&] { drawPage(); }, page);

    // 2: the same docked away from a forge: FACTION FORGE REQUIRED.
    moveAwayFromForge();
    captureOverBackground([&] { drawPage(); }, page);

    // 3-5: the owned drives with none, one and three carried (the third chosen).
    dockAtForge(testing::validShip(4));
    select(kShipSystemPropulsion, false, 0, 1);
    const struct {
        int count;
        int32_t index;
    } owned[] = {{0, 0}, {1, 0}, {3, 2}};
    for (const auto& o : owned) {
        carryDrives(o.count);
        preview(true, o.index);
        testing::pointMouseInto(&client_, shipSystemsLayoutRect(&client_, kShipSystemsTierUp));
        captureOverBackground([&] { drawPage(); }, page);
    }

    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(savePage(PROPULSION_PAGE, page));
}

// Outside preview the AFTER FIT column, the selector, the cost text, the FIT button and the
// refusal are not drawn; in preview they are.
TEST_F(PropulsionTexts, OnlyThePreviewShowsTheAfterFitColumnAndTheRefitControls) {
    const struct {
        const char* name;
        bool preview, owned;
        int drives;
        int afterFit;          // texts in the AFTER FIT column: its head and seven rows
        const char* selector;  // empty: none
        const char* cost;      // empty: none
    } cases[] = {
        {"installed", false, false, 1, 0, "", ""},
        {"forge stock", true, false, 1, 8, "LIGHT", ""},
        {"no owned drive: the head, no figures", true, true, 0, 1, "NO OWNED DRIVES", ""},
        {"two owned, the second", true, true, 2, 8, "CARGO \xC2\xB7 2 / 2",
         "Installed drive returns to your Cargo."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        carryDrives(c.drives);
        client_.shipSystemsSelection.browsingReplacements = c.preview ? 1 : 0;
        client_.shipSystemsSelection.browsingDrives = c.owned ? 1 : 0;
        client_.shipSystemsSelection.driveIndex = 1;
        queuePage();
        EXPECT_EQ(afterFitColumnTexts(), c.afterFit);
        EXPECT_EQ(queuesAny("REPLACE DRIVE"), !c.preview);
        EXPECT_EQ(queuesAny("VIEW INSTALLED"), c.preview);
        if (c.selector[0] != '\0') {
            EXPECT_TRUE(queues(c.selector));
        }
        if (c.cost[0] != '\0') {
            EXPECT_TRUE(queues(c.cost));
        }
        EXPECT_EQ(queuesAny("FABRICATE & FIT") || queuesAny("FIT THIS DRIVE"), c.preview);
    }
}

// With nothing carried the owned-drives view says so twice: in the selector and the refusal.
TEST_F(PropulsionTexts, WithoutCarriedDrivesTheViewSaysSoAndShowsNoCard) {
    carryDrives(0);
    preview(true);
    queuePage();
    EXPECT_TRUE(queues("NO OWNED DRIVES"));
    EXPECT_TRUE(queues("No drives in Cargo."));
    // No card: an empty record is not an item.
    EXPECT_FALSE(queuesAny("MEDIOCRE \xC2\xB7 0 / 100"));
    EXPECT_TRUE(queuesAny("SHOW FORGE STOCK"));
}

// The forge-stock cost is what recycling the candidate yields, on two lines.
TEST_F(PropulsionTexts, TheForgeCostIsTheCandidatesRecycleYield) {
    preview(false);
    const struct {
        int32_t tier;
        const char* name;
    } cases[] = {{0, "MICRO"}, {3, "HEAVY"}, {7, "TITAN"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client_.shipSystemsSelection.tier = c.tier;
        const ResourceAmounts a =
            recycleYield(testing::forgeSystem(kind::PropulsionSystem, 0, c.tier));
        const std::string cost = std::to_string(a.amounts[0]) + " Alloy \xC2\xB7 " +
                                 std::to_string(a.amounts[1]) + " Iridium\n" +
                                 std::to_string(a.amounts[2]) + " Plutonium \xC2\xB7 " +
                                 std::to_string(a.amounts[3]) + " Uranium";
        queuePage();
        EXPECT_TRUE(queues(cost));
        EXPECT_TRUE(queues(c.name));
    }
}

TEST_F(PropulsionTexts, TheRefitButtonNamesWhatItDoes) {
    const struct {
        const char* name;
        bool owned, atForge;
        const char* label;
    } cases[] = {
        {"forge stock at the forge", false, true, "FABRICATE & FIT"},
        {"an owned drive at the forge", true, true, "FIT THIS DRIVE"},
        {"forge stock elsewhere", false, false, "FACTION FORGE REQUIRED"},
        {"an owned drive elsewhere", true, false, "FACTION FORGE REQUIRED"},
    };
    carryDrives(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dockAtForge(testing::validShip(4));
        carryDrives(1);
        select(kShipSystemPropulsion, false, 0, 1);
        if (!c.atForge) moveAwayFromForge();
        preview(c.owned);
        queuePage();
        EXPECT_TRUE(queuesAny(c.label));
    }
}

TEST_F(PropulsionPage, AnUnchangedViewAllocatesNothing) {
    const struct {
        const char* name;
        bool preview, owned;
        int drives;
        int32_t hovered;
    } cases[] = {
        {"installed", false, false, 1, kShipSystemsBrowse},
        {"forge stock", true, false, 1, kShipSystemsFirstDriveVariant},
        {"three owned", true, true, 3, kShipSystemsTierUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        carryDrives(c.drives);
        client_.shipSystemsSelection.browsingReplacements = c.preview ? 1 : 0;
        client_.shipSystemsSelection.browsingDrives = c.owned ? 1 : 0;
        testing::pointMouseInto(&client_, shipSystemsLayoutRect(&client_, c.hovered));
        EXPECT_EQ(testing::allocationsOnceWarm([&] { drawOverBackground([&] { drawPage(); }); }),
                  0);
    }
}

}  // namespace
}  // namespace halcyra
