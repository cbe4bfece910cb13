// The SHIP SYSTEMS page drawn at 1280 x 720 and stacked into ship_systems_page.png for people to
// look at: the overview docked at the forge with the pointer on the PROPULSION tile (the drive's
// card) and in flight in the ship information overlay; the REACTOR detail of the installed item;
// SHIELDS with its priority slider; HULL browsing a forge replacement the pilot cannot pay for
// (the refusal) and one that fits (the compatible verdict); SHIELDS browsing with the widest
// texts. Beside it the rules the drawing holds to: the subtitle, the fit line, the tile line of
// an empty bay, the hover card, the verdict's colour, the button states, the upper-case flag and
// an unchanged page's allocations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "station/ship_systems/ship_systems_layout.h"
#include "station/ship_systems/ship_systems_rules.h"
#include "station/ship_systems/ship_systems_screen.h"
#include "tests/station_ship_systems/gpu/ship_systems_page_fixture.h"
#include "tests/support/allocation_counter.h"

namespace halcyra {
namespace {

constexpr int32_t kHull = 1;
constexpr int32_t kReactor = 2;
constexpr int32_t kCapacitor = 3;
constexpr int32_t kShields = 4;
constexpr int32_t kSensors = 5;

constexpr Color kBody{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kWarning{1.0f, 0.72f, 0.2f, 1.0f};

constexpr std::string_view kCompatible =
    "Compatible fit \xC2\xB7 resources are charged on successful installation.";

// A hull with room in its hold for the resources a plating refit costs, and a plating tier whose
// alloy cost stays within a hold's limit of each resource.
constexpr int kRoomyHull = 13;
constexpr int32_t kCheapTier = 0;

// `units` whole units of each resource in the hold.
void carry(GameClient* client, int32_t units) {
    for (int32_t& amount : client->resourceAmounts)
        amount = units * 1000;
}
// Exactly what fabricating the previewed replacement costs.
void carryTheRefitCosts(GameClient* client) {
    const ResourceAmounts costs = recycleYield(refitPreviewItem(client));
    for (size_t r = 0; r < costs.amounts.size(); ++r)
        client->resourceAmounts[r] = static_cast<int32_t>(costs.amounts[r]);
}

class ShipSystemsPage : public testing::ShipSystemsPageTest {
protected:
    void carryResources(int32_t units) { carry(&client_, units); }
};
class ShipSystemsTexts : public testing::ShipSystemsTextTest {
protected:
    void carryResources(int32_t units) { carry(&client_, units); }
};

TEST_F(ShipSystemsPage, DrawsTheOverviewAndEachDetailView) {
    std::vector<uint8_t> page;
    page.reserve(7 * kFrameBytes);

    // 0: the overview docked at the forge, the pointer on the PROPULSION tile: its drive's card.
    testing::pointMouseInto(&client_, shipSystemsLayoutRect(&client_, kShipSystemPropulsion));
    captureOverBackground([&] { drawPage(); }, page);

    // 1: the overview in flight, in the ship information overlay, SENSORS hovered.
    flyWithOverlay();
    testing::pointMouseInto(&client_, shipSystemsLayoutRect(&client_, kSensors));
    captureOverBackground([&] { drawPage(); }, page);

    // 2: REACTOR's installed item, DEFENSE mode held down.
    dockAtForge(testing::validShip(4));
    select(kReactor);
    client_.powerPriority.mode = 1;
    client_.shipSystemsPressed = kShipSystemsFirstMode + 2;
    testing::pointMouseInto(&client_, shipSystemsLayoutRect(&client_, kShipSystemsFirstMode + 2));
    captureOverBackground([&] { drawPage(); }, page);

    // 3: SHIELDS with its slider: a target of 80 % the live split is still moving toward.
    client_.shipSystemsPressed = -1;
    select(kShields);
    client_.powerPriority.shieldPriority = 80;
    client_.powerPriority.shieldSplit = 0.62f;
    testing::pointMouseInto(&client_, shipSystemsLayoutRect(&client_, kShipSystemsShieldSlider));
    captureOverBackground([&] { drawPage(); }, page);

    // 4: HULL browsing a Bulwark plating with nothing carried to pay for it: the refusal.
    select(kHull, true, 1, 3);
    carryResources(0);
    testing::pointMouseInto(&client_, shipSystemsLayoutRect(&client_, kShipSystemsFabricate));
    captureOverBackground([&] { drawPage(); }, page);

    // 5: on a roomier hull, a MICRO Lattice plating whose costs the pilot carries exactly: the
    // compatible verdict.
    dockAtForge(testing::validShip(kRoomyHull));
    select(kHull, true, 0, kCheapTier);
    carryTheRefitCosts(&client_);
    testing::pointMouseInto(&client_, shipSystemsLayoutRect(&client_, kShipSystemsFabricate));
    captureOverBackground([&] { drawPage(); }, page);

    // 6: the widest texts: SHIELDS browsing the longest variant names at the DREADNOUGHT grade,
    // a variant this forge does not stock (the longest refusal).
    select(kShields, true, 1, 5);
    testing::pointMouseInto(&client_, shipSystemsLayoutRect(&client_, kShipSystemsVariant2));
    captureOverBackground([&] { drawPage(); }, page);

    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(savePage(SHIP_SYSTEMS_PAGE, page));
}

TEST_F(ShipSystemsTexts, TheSubtitleSaysWhetherHardwareCanBeReplaced) {
    queuePage();
    EXPECT_TRUE(
        queues("Five systems. Six installed items. Select hardware to inspect or replace it."));
    flyWithOverlay();
    queuePage();
    EXPECT_TRUE(queues("Five systems. Six installed items. Select hardware to inspect it."));
}

// Every kind but REACTOR names the load it puts on the reactor.
TEST_F(ShipSystemsTexts, TheFitLineNamesTheReactorLoadOfEveryKindButTheReactor) {
    const struct {
        const char* name;
        int32_t system;
        bool loadPart;
    } cases[] = {
        {"HULL", kHull, true},       {"REACTOR", kReactor, false}, {"CAPACITOR", kCapacitor, true},
        {"SHIELDS", kShields, true}, {"SENSORS", kSensors, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.system);
        queuePage();
        bool found = false, withLoad = false;
        for (const TextItem& t : client_.textOverlay.queuedTexts()) {
            if (t.text.rfind("CU (FITTED) ", 0) != 0) continue;
            found = true;
            withLoad = t.text.find("REACTOR LOAD") != std::string::npos;
        }
        EXPECT_TRUE(found);
        EXPECT_EQ(withLoad, c.loadPart);
    }
}

// A bay holding nothing still shows its line, at 0 CU, not the units of a stale record.
TEST_F(ShipSystemsTexts, AnEmptyBayShowsNoCapacityUnits) {
    ShipRecord ship = testing::validShip(4);
    ship.shipSystems[static_cast<size_t>(kSensors)].present = 0;
    dockAtForge(ship);
    queuePage();
    const ItemRecord& empty = client_.shipSystems[static_cast<size_t>(kSensors)];
    std::string line = "0 CU \xC2\xB7 ";
    line += rarityName(empty.quality);
    line += " " + std::to_string(empty.quality);
    EXPECT_TRUE(queues(line));
}

// Only the PROPULSION tile shows an item card when the pointer rests on it.
TEST_F(ShipSystemsTexts, OnlyThePropulsionTileShowsItsCardUnderThePointer) {
    const ItemRecord& drive = client_.shipSystems[0];
    const std::string grade = std::string(rarityName(drive.quality)) + " \xC2\xB7 " +
                              std::to_string(drive.quality) + " / 100";
    const struct {
        const char* name;
        int32_t tile;
        bool card;
    } cases[] = {
        {"PROPULSION", kShipSystemPropulsion, true},
        {"REACTOR", kReactor, false},
        {"HULL", kHull, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::pointMouseInto(&client_, shipSystemsLayoutRect(&client_, c.tile));
        queuePage();
        EXPECT_EQ(queuesAny(grade), c.card);
    }
}

// The verdict is the refusal in the warning colour, or the compatible text in body colour.
TEST_F(ShipSystemsTexts, TheVerdictLineShowsTheRefusalOrTheCompatibleFit) {
    const struct {
        const char* name;
        bool costsCarried;
    } cases[] = {
        {"nothing carried: refused", false},
        {"the costs carried exactly: compatible", true},
    };
    dockAtForge(testing::validShip(kRoomyHull));
    select(kHull, true, 0, kCheapTier);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.costsCarried)
            carryTheRefitCosts(&client_);
        else
            carryResources(0);
        const std::string refusal(refitRefusal(&client_));
        EXPECT_EQ(refusal.empty(), c.costsCarried) << refusal;
        queuePage();
        if (refusal.empty()) {
            EXPECT_TRUE(queues(kCompatible, &kBody));
        } else {
            EXPECT_TRUE(queues(refusal, &kWarning));
            EXPECT_FALSE(queuesAny(kCompatible));
        }
    }
}

// FABRICATE & FIT is named so only at a faction forge; elsewhere the button says what is missing.
TEST_F(ShipSystemsTexts, TheRefitButtonNamesTheForgeItNeeds) {
    select(kHull, true, 0, 1);
    queuePage();
    EXPECT_TRUE(queuesAny("FABRICATE & FIT"));
    moveAwayFromForge();
    queuePage();
    EXPECT_TRUE(queuesAny("FACTION FORGE REQUIRED"));
    EXPECT_FALSE(queuesAny("FABRICATE & FIT"));
}

TEST_F(ShipSystemsTexts, AButtonIsDisabledPressedOrHoveredByItsControl) {
    select(kShields);
    const UiRect mode = shipSystemsLayoutRect(&client_, kShipSystemsFirstMode);
    const struct {
        const char* name;
        int32_t control;
        int32_t pressed;
        bool pointerOn;
        ButtonState state;
    } cases[] = {
        {"a live mode, the pointer away", kShipSystemsFirstMode, -1, false, ButtonState::Normal},
        {"a live mode under the pointer", kShipSystemsFirstMode, -1, true, ButtonState::Hover},
        {"a live mode held", kShipSystemsFirstMode, kShipSystemsFirstMode, true,
         ButtonState::Pressed},
        {"held, the pointer moved off", kShipSystemsFirstMode, kShipSystemsFirstMode, false,
         ButtonState::Pressed},
        {"FABRICATE while not browsing", kShipSystemsFabricate, kShipSystemsFabricate, true,
         ButtonState::Disabled},
        {"the capacitor slider on SHIELDS", kShipSystemsCapacitorSlider, -1, true,
         ButtonState::Disabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client_.shipSystemsPressed = c.pressed;
        const UiRect r = shipSystemsLayoutRect(&client_, c.control);
        if (c.pointerOn)
            testing::pointMouseInto(&client_, r);
        else
            testing::pointMouseAt(&client_, {mode.x - 40.0f, mode.y - 40.0f});
        EXPECT_EQ(shipSystemsButtonState(&client_, c.control), c.state);
    }
}

TEST_F(ShipSystemsPage, GivesTheUpperCaseFlagBackOnEveryWayOut) {
    const struct {
        const char* name;
        uint32_t activeShip;
        int32_t system;
        bool browsing;
    } cases[] = {
        {"the SHIP REQUIRED placeholder", 0, -1, false},
        {"the overview", 9, -1, false},
        {"a detail view", 9, kCapacitor, false},
        {"a replacement preview", 9, kSensors, true},
        {"the PROPULSION view", 9, kShipSystemPropulsion, true},
    };
    for (const auto& c : cases) {
        for (const bool before : {false, true}) {
            SCOPED_TRACE(c.name);
            client_.pilotStorage.activeShipId = c.activeShip;
            select(c.system, c.browsing);
            client_.textOverlay.uppercaseLabels = before;
            drawOverBackground([&] { drawShipSystemsScreen(&client_); });
            EXPECT_EQ(client_.textOverlay.uppercaseLabels, before);
        }
    }
}

// Once warm, an unchanged page allocates nothing, in each of its views.
TEST_F(ShipSystemsPage, AnUnchangedPageAllocatesNothing) {
    carryResources(150);
    const struct {
        const char* name;
        int32_t system;
        bool browsing;
        int32_t hovered;
    } cases[] = {
        {"overview, the drive's card", -1, false, kShipSystemPropulsion},
        {"REACTOR installed", kReactor, false, kShipSystemsFirstMode},
        {"SHIELDS with the slider", kShields, false, kShipSystemsShieldSlider},
        {"CAPACITOR browsing", kCapacitor, true, kShipSystemsTierUp},
        {"HULL browsing", kHull, true, kShipSystemsFabricate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.system, c.browsing);
        testing::pointMouseInto(&client_, shipSystemsLayoutRect(&client_, c.hovered));
        EXPECT_EQ(testing::allocationsOnceWarm([&] { drawOverBackground([&] { drawPage(); }); }),
                  0);
    }
}

}  // namespace
}  // namespace halcyra
