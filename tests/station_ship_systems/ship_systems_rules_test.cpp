// What the SHIP SYSTEMS page's drawing and clicks share: which controls are live, which one a
// point hits, the slider's percentage, the replacement previewed and why it cannot be
// fabricated.
#include <gtest/gtest.h>

#include <string>

#include "net/wire/zone_action_codes.h"
#include "rules/cargo_rules.h"
#include "rules/item_stats.h"
#include "rules/ship_classes.h"
#include "tests/station_ship_systems/ship_systems_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// These offsets index the raw message bytes: the value takes four, and the code is the single byte
// after them.
constexpr size_t kZoneActionValue = 16;
constexpr size_t kZoneActionCode = 20;

using ShipSystemsRules = ShipSystemsClient;

TEST_F(ShipSystemsRules, TheEnableTableFollowsTheSelection) {
    // The defaults describe a client docked at the zone 0 forge with an empty cargo and no
    // resources, so a case spells out only what differs from that.
    struct Case {
        const char* name;
        int32_t system;
        bool browsing;
        int32_t control;
        bool enabled;
        bool drives = false;  // PROPULSION previews the carried drives
        int32_t carried = 0;  // drives in the cargo
        int32_t zone = 0;     // the forge whose stock is previewed
        bool atForge = true;
        bool paid = false;  // the fabrication resources are carried
    };
    // Read the control numbers with the case names: 0 to 5 are the bay tiles, 12 and 17 step the
    // tier down and up, 20 to 22 are power modes, 25 and 26 page back and on, and drive variants
    // start at 30. FABRICATE (13) needs browsing, the forge and the resources together, so the
    // REACTOR cases take away the payment and the forge in turn.
    const Case cases[] = {
        {"overview: a bay tile", -1, false, 5, true},
        {"overview: FABRICATE", -1, false, 13, false},
        {"overview: back", -1, false, 14, false},
        {"overview: a power mode", -1, false, 20, false},
        {"detail: the bay tiles go dead", 2, false, 2, false},
        {"detail: back", 2, false, 14, true},
        {"detail: browse", 2, true, 24, true},
        {"REACTOR installed: power modes", 2, false, 22, true},
        {"REACTOR installed: no shield slider", 2, false, 15, false},
        {"REACTOR installed: no variant", 2, false, 10, false},
        {"SHIELDS installed: the shield slider", 4, false, 15, true},
        {"SHIELDS installed: no capacitor slider", 4, false, 16, false},
        {"CAPACITOR installed: the capacitor slider", 3, false, 16, true},
        {"HULL browsing: two variants", 1, true, 11, true},
        {"HULL browsing: no third variant", 1, true, 28, false},
        {"HULL browsing: tier down", 1, true, 12, true},
        {"HULL browsing: no power mode", 1, true, 21, false},
        {"REACTOR browsing: a third variant", 2, true, 28, true},
        {"REACTOR browsing: no drive variant", 2, true, 30, false},
        {"REACTOR browsing: FABRICATE paid at the forge", 2, true, 13, true, false, 0, 0, true,
         true},
        {"REACTOR browsing: FABRICATE unpaid", 2, true, 13, false},
        {"REACTOR browsing: FABRICATE away from the forge", 2, true, 13, false, false, 0, 0, false,
         true},
        {"paging: back from HULL, the first", 1, false, 25, false},
        {"paging: on from HULL", 1, false, 26, true},
        {"paging: on from SHIELDS, the last", 4, false, 26, false},
        {"paging: back from SHIELDS", 4, false, 25, true},
        {"PROPULSION installed: nothing of its own", 0, false, 27, false},
        {"PROPULSION installed: no tier", 0, false, 12, false},
        {"PROPULSION installed: the pager", 0, false, 26, true},
        {"PROPULSION forge stock: the CONCORD drive", 0, true, 30, true},
        {"PROPULSION forge stock: another drive", 0, true, 31, false},
        {"PROPULSION forge stock: the COVENANT drive", 0, true, 31, true, false, 0, 3},
        {"PROPULSION forge stock: a zone past the forges reads CONCORD", 0, true, 30, true, false,
         0, 9},
        {"PROPULSION forge stock: tiers", 0, true, 17, true},
        {"PROPULSION forge stock: the drive list toggle", 0, true, 27, true},
        {"PROPULSION forge stock: no general variant", 0, true, 10, false},
        {"PROPULSION drives: no variants", 0, true, 30, false, true, 2},
        {"PROPULSION drives: one drive, no stepping", 0, true, 17, false, true, 1},
        {"PROPULSION drives: two drives step", 0, true, 12, true, true, 2},
        {"PROPULSION drives: FIT a carried drive at the forge", 0, true, 13, true, true, 1},
        {"PROPULSION drives: no drive to FIT", 0, true, 13, false, true, 0},
        {"PROPULSION drives: FIT away from the forge", 0, true, 13, false, true, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt for each case, since a case changes the zone, the dock radius,
        // the cargo and the resources. Without this the resources of the paid FABRICATE case would
        // still be there for the unpaid one after it.
        SetUp();
        // Set after SetUp, which puts the client back in zone 0. Zone 3 brings control 31 to life
        // in place of 30, and zone 9, which has no forge of its own, falls back to 30.
        client.currentZoneKind = c.zone;
        // With a dock radius of zero the ship no longer counts as being at the forge, though its
        // position is untouched.
        if (!c.atForge) client.forgeDockRadius = 0.0f;
        // The drives are identical because only their number matters here: none leaves nothing to
        // fit, one can be fitted but not stepped through, and two can be stepped.
        client.cargoEntries.assign(static_cast<size_t>(c.carried), carriedDrive(0, 1));
        client.shipSystemsSelection.system = c.system;
        // Tier 1 has a neighbour on both sides, so the tier buttons are not dead merely for
        // standing at an end of the range.
        client.shipSystemsSelection.tier = 1;
        client.shipSystemsSelection.browsingReplacements = c.browsing ? 1 : 0;
        client.shipSystemsSelection.browsingDrives = c.drives ? 1 : 0;
        // This has to follow the selection, because the cost is taken from the item that the
        // selection previews.
        if (c.paid) carryCostOf(refitPreviewItem(&client));
        EXPECT_EQ(isShipSystemsControlEnabled(&client, c.control), c.enabled);
    }
}

TEST_F(ShipSystemsRules, APointHitsOnlyLiveControls) {
    // The overview: only the six tiles answer, FABRICATE's place among them is nothing.
    for (int32_t bay = 0; bay < 6; ++bay)
        EXPECT_EQ(shipSystemsSlotAt(&client, midX(bay), midY(bay)), bay);
    // The bottom right corner is the strictest point to try, as it lies on two edges of the tile
    // at once.
    const UiRect tile = shipSystemsLayoutRect(&client, 1);
    EXPECT_EQ(shipSystemsSlotAt(&client, tile.x + tile.width, tile.y + tile.height), 1)
        << "edges are inside";
    EXPECT_EQ(shipSystemsSlotAt(&client, midX(13), midY(13)), -1);

    // A detail view: its live controls answer, a dead one and the tiles do not.
    client.shipSystemsSelection.system = 2;
    EXPECT_EQ(shipSystemsSlotAt(&client, midX(21), midY(21)), 21);
    EXPECT_EQ(shipSystemsSlotAt(&client, midX(14), midY(14)), 14);
    EXPECT_EQ(shipSystemsSlotAt(&client, midX(13), midY(13)), -1) << "not browsing";
    EXPECT_EQ(shipSystemsSlotAt(&client, midX(2), midY(2)), -1) << "the tile under the modes";
    client.shipSystemsSelection.system = 1;
    EXPECT_EQ(shipSystemsSlotAt(&client, midX(25), midY(25)), -1) << "HULL has no previous page";
}

TEST_F(ShipSystemsRules, TheLayoutTakesFractionsOfThePage) {
    const UiRect page = shipSystemsContentRect(&client);
    // On a page without width the expected and the actual rectangles could both collapse to
    // nothing, and the comparisons below would agree without proving anything.
    ASSERT_GT(page.width, 0.0f);
    struct Case {
        const char* name;
        int32_t system;
        int32_t control;
        RectFraction f;
    };
    // Each fraction is a share of the page's width or height, counted from its top left corner;
    // the third variant, for example, starts at 0.02 + 0.444 = 0.464 of the width. FABRICATE
    // appears twice because PROPULSION's detail places it differently from REACTOR's. A control
    // that has no place gets a rectangle of zero size at the page's corner.
    const Case cases[] = {
        {"the HULL tile", -1, 1, {0.0f, 0.17f, 0.29f, 0.15f}},
        {"the SHIELDS tile", -1, 4, {0.71f, 0.60f, 0.29f, 0.15f}},
        {"the third variant", 2, 28, {0.02f + 0.444f, 0.53f, 0.212f, 0.07f}},
        {"REPAIR", 2, 22, {0.69f, 0.57f + 0.166f, 0.30f, 0.067f}},
        {"FABRICATE & FIT", 2, 13, {0.54f, 0.86f, 0.445f, 0.075f}},
        {"the capacitor slider", 3, 16, {0.025f, 0.65f, 0.59f, 0.06f}},
        {"PROPULSION FABRICATE", 0, 13, {0.55f, 0.902f, 0.435f, 0.065f}},
        {"PROPULSION tier up", 0, 17, {0.93f, 0.805f, 0.055f, 0.065f}},
        {"the Compact Drive", 0, 34, {0.02f + 0.784f, 0.715f, 0.184f, 0.06f}},
        {"the drive list toggle", 0, 27, {0.25f, 0.805f, 0.26f, 0.065f}},
        {"a control without a place", 2, 19, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.shipSystemsSelection.system = c.system;
        const UiRect r = shipSystemsLayoutRect(&client, c.control);
        // A hundredth of a pixel allows for float rounding but not for a wrong fraction.
        EXPECT_NEAR(r.x, page.x + c.f.x * page.width, 0.01f);
        EXPECT_NEAR(r.y, page.y + c.f.y * page.height, 0.01f);
        EXPECT_NEAR(r.width, c.f.width * page.width, 0.01f);
        EXPECT_NEAR(r.height, c.f.height * page.height, 0.01f);
    }

    // The pager's share follows the page's shape, capped at 0.6 of its width.
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{800, 1400}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        // The page follows the window size, so its rectangle must be read again after both sides
        // are set.
        client.clientWidth = w;
        client.clientHeight = h;
        const UiRect p = shipSystemsContentRect(&client);
        // A page half as high as it is wide gives 0.38 * 0.5 = 0.19. The cap takes over once the
        // height passes about 1.58 times the width, which keeps the pager from filling a tall
        // page.
        const float f = std::min(0.38f * p.height / p.width, 0.6f);
        const UiRect previous = shipSystemsLayoutRect(&client, 25);
        const UiRect next = shipSystemsLayoutRect(&client, 26);
        EXPECT_NEAR(previous.x, p.x + p.width * (0.985f - f), 0.01f);
        // The second button starts 0.84 of the share after the first and is 0.16 of it wide, so
        // the pager ends at 0.985 of the page's width whatever the share is.
        EXPECT_NEAR(next.x - previous.x, 0.84f * f * p.width, 0.01f);
        EXPECT_NEAR(next.y, p.y + 0.012f * p.height, 0.01f);
        EXPECT_NEAR(next.width, 0.16f * f * p.width, 0.01f);
        EXPECT_NEAR(next.height, 0.055f * p.height, 0.01f);
    }
}

TEST_F(ShipSystemsRules, TheSliderTakesAWholePercentageOfItsWidth) {
    // The cases for slider 16 also take their x from this rectangle of slider 15, which works only
    // while both sliders start at the same x and have the same width.
    const UiRect r = shipSystemsLayoutRect(&client, 15);
    struct Case {
        const char* name;
        int32_t slider;
        float x;
        uint8_t percent;
    };
    // Positions past either end are held to 0 and 100, and those between round to the nearest
    // percent: 0.3349 of the width is 33.49 and becomes 33, while 0.3351 is 33.51 and becomes 34.
    const Case cases[] = {
        {"left of the start", 15, r.x - 40.0f, 0},
        {"right of the end", 16, r.x + r.width + 40.0f, 100},
        {"the middle", 15, r.x + 0.5f * r.width, 50},
        {"just under a half up", 16, r.x + 0.3349f * r.width, 33},
        {"just over a half up", 16, r.x + 0.3351f * r.width, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case yields 77, so a target that still shows it was not written.
        client.powerPriority.shieldPriority = 77;
        client.powerPriority.capacitorPriority = 77;
        setPowerPriorityFromDrag(&client, c.slider, c.x, false);
        EXPECT_EQ(c.slider == 15 ? client.powerPriority.shieldPriority
                                 : client.powerPriority.capacitorPriority,
                  c.percent);
        EXPECT_EQ(c.slider == 15 ? client.powerPriority.capacitorPriority
                                 : client.powerPriority.shieldPriority,
                  77)
            << "the other target stays";
    }
    // Control 14 is the back button and must change nothing. The shield still holds 77 only
    // because the last case moved the other slider, so a case for slider 15 added at the end would
    // upset this check.
    setPowerPriorityFromDrag(&client, 14, r.x, false);
    EXPECT_EQ(client.powerPriority.shieldPriority, 77) << "not a slider";
}

TEST_F(ShipSystemsRules, TheSliderTellsTheServerOnlyWhenAskedAndOnline) {
    const UiRect r = shipSystemsLayoutRect(&client, 15);
    // The request to send has no connection to use here, and it is not kept for later either: the
    // server's list below starts with the capacitor's value.
    setPowerPriorityFromDrag(&client, 15, r.x + r.width, true);  // offline: kept locally
    EXPECT_EQ(client.powerPriority.shieldPriority, 100);
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // This moves the shield to 25 without telling the server. Were it sent, it would arrive first
    // and take the place where the capacitor's action is expected.
    setPowerPriorityFromDrag(&client, 15, r.x + 0.25f * r.width, false);
    setPowerPriorityFromDrag(&client, 16, r.x + 0.75f * r.width, true);
    setPowerPriorityFromDrag(&client, 15, r.x + 0.5f * r.width, true);
    // The actions are checked in the order they were made, 75 for the capacitor and then 50 for
    // the shield.
    const auto sent = link.received(MessageType::ZoneAction, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][kZoneActionCode], kZoneActionCapacitorPower);
    EXPECT_EQ(u32At(sent[0], kZoneActionValue), 75u);
    EXPECT_EQ(sent[1][kZoneActionCode], kZoneActionShieldPower);
    EXPECT_EQ(u32At(sent[1], kZoneActionValue), 50u);
}

TEST_F(ShipSystemsRules, NamesSizesAndPagingPositions) {
    struct Case {
        int32_t bay;
        const char* name;
        int32_t tier;
        const char* size;
        int32_t page;
    };
    // The pages do not follow the bay numbers: they run HULL, PROPULSION, SENSORS, REACTOR,
    // CAPACITOR, SHIELDS. A selection outside those bays reads 6, one past the last page, and that
    // includes bay 6, which still has a name.
    const Case cases[] = {
        {0, "PROPULSION", 7, "TITAN", 1},
        {1, "HULL", 0, "MICRO", 0},
        {2, "REACTOR", 1, "FRIGATE", 3},
        {3, "CAPACITOR", 5, "DREADNOUGHT", 4},
        {4, "SHIELDS", 7, "TITAN", 5},
        {5, "SENSORS", 3, "CRUISER", 2},
        {6, "RETIRED REINFORCEMENT", 0, "MICRO", 6},
        {-1, "", 0, "MICRO", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bay);
        // The page index is read from the selection, while the two names depend only on the
        // numbers passed in.
        client.shipSystemsSelection.system = c.bay;
        EXPECT_EQ(shipSystemName(c.bay), c.name);
        EXPECT_EQ(shipSystemSizeName(c.bay, c.tier), c.size);
        EXPECT_EQ(shipSystemPageIndex(&client), c.page);
    }
    EXPECT_EQ(shipSystemSizeName(1, 12), "TITAN") << "a tier past the table is capped";
}

TEST_F(ShipSystemsRules, TheInstalledItemIsACopyOfTheBay) {
    client.shipSystems[3].quality = 91;
    EXPECT_EQ(installedSystemItem(&client, 3).quality, 91);
    // Bay numbers just outside 0 to 5 give an empty item, so a caller may pass the -1 of the
    // overview without checking it first.
    EXPECT_EQ(installedSystemItem(&client, 6).kind, kind::Empty);
    EXPECT_EQ(installedSystemItem(&client, -1).kind, kind::Empty);
}

TEST_F(ShipSystemsRules, TheRefitPreviewIsTheForgesOwnRoll) {
    struct Case {
        int32_t system;
        int32_t variant;
        int32_t tier;
    };
    // The four choices differ in system, variant and tier, and reach both ends of the tiers, 0 and
    // 7.
    for (const Case& c : {Case{2, 1, 3}, Case{1, 1, 7}, Case{5, 2, 5}, Case{0, 4, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.system << " " << c.variant << " " << c.tier);
        browse(c.system, c.variant, c.tier);
        // An item's kind is 32 plus its bay, so PROPULSION is 32, the drive kind, and REACTOR is
        // 34. The seed is worked out by hand here so that a change to the shared formula shows up.
        // For REACTOR, variant 1, tier 3 the sum is 33898 + 7919 + 314187 = 356004, and the
        // subtraction wraps round to 2708973653.
        const int k = 32 + c.system;
        // Every client and the forge roll the same item from this seed (32-bit wrap-around).
        const uint32_t seed = static_cast<uint32_t>(k) * 997u +
                              static_cast<uint32_t>(c.variant) * 7919u +
                              static_cast<uint32_t>(c.tier) * 104729u - 1586349647u;
        const ItemRecord expected = rollShipSystemItem(k, c.variant, c.tier, seed);
        const ItemRecord preview = refitPreviewItem(&client);
        EXPECT_TRUE(preview.present);
        // Comparing the encoded records checks the rolled contents together, where a matching kind
        // or tier alone could hide a different roll.
        EXPECT_EQ(encodeItemRecord(preview), encodeItemRecord(expected));
    }
    browse(0, 0, 1, true);
    // The module in front is passed over, and the preview is the carried drive itself, variant 3
    // at tier 2, although the selection says variant 0 at tier 1.
    client.cargoEntries = {moduleItem(10, 1, 50), carriedDrive(3, 2)};
    EXPECT_EQ(encodeItemRecord(refitPreviewItem(&client)), encodeItemRecord(carriedDrive(3, 2)))
        << "the carried drive";
}

TEST_F(ShipSystemsRules, TheRefitRefusalTakesItsChecksInOrder) {
    // The defaults describe a refit that is paid for, on the roomy hull with an empty cargo, so a
    // case names only what stands in its way.
    struct Case {
        const char* name;
        int32_t system;
        int32_t variant;
        int32_t tier;
        std::string expected;
        uint8_t hullClass = kRoomyHull;
        bool paid = true;
        int32_t cargoStacks = 0;  // 1-unit module stacks
        uint16_t fittedLoad = 0;  // reactor load of one fitted module
        bool holdFull = false;    // every resource at the hold limit
    };
    // Where two checks would fail, the expected text shows which one comes first: with no
    // resources and 50 stacks, the resources are reported. Fifty stacks leave no room for a
    // replaced REACTOR, yet do not stop a HULL. The hold case carries 49, one fewer, so that it
    // gets past the check for room and reaches the later one about unloading cargo.
    const Case cases[] = {
        {"a ship of no class", 2, 0, 1, "SHIP CLASS UNAVAILABLE", 0},
        {"a ship class past the table", 2, 0, 1, "SHIP CLASS UNAVAILABLE", 22},
        {"PROPULSION asks the drive refit", 0, 1, 1,
         "Not stocked here. Bring a compatible drive in Cargo."},
        {"a REACTOR this forge does not make", 2, 1, 1,
         "Not stocked by this faction. Bring compatible gear in Cargo."},
        {"a tier past the tables", 2, 0, 8, "This size is unavailable for this base."},
        {"no resources", 2, 0, 1, "Carry the fabrication resources in Cargo.", kRoomyHull, false},
        {"no resources comes before a full cargo", 2, 0, 1,
         "Carry the fabrication resources in Cargo.", kRoomyHull, false, 50},
        {"a full cargo refuses a REACTOR", 2, 0, 1, "Make room for replaced hardware.", kRoomyHull,
         true, 50},
        {"a full cargo allows a HULL", 1, 0, 0, "", kRoomyHull, true, 50},
        {"a costly reactor load", 3, 0, 1, "Insufficient reactor fitting output.", kRoomyHull, true,
         0, 60000},
        {"a hold full of resources and modules", 5, 0, 1, "Unload cargo before fitting this item.",
         14, true, 49, 0, true},
        {"the exact cost of a SENSOR ARRAY passes", 5, 0, 1, ""},
        {"the exact cost of a REACTOR passes", 2, 0, 1, ""},
        {"the exact cost passes on a small hull", 5, 0, 0, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        client.activeShipClass = c.hullClass;
        // Classes 0 and 22 lie outside the table and have no stock systems to build. They keep the
        // roomy hull's systems from SetUp, so only the class number is at fault.
        if (c.hullClass >= 1 && c.hullClass <= 21)
            client.shipSystems = makeStockShipSystems(c.hullClass);
        browse(c.system, c.variant, c.tier);
        if (c.paid) carryCostOf(refitPreviewItem(&client));
        // This comes after the payment because it overwrites the exact cost with the most the hull
        // may hold of each resource.
        if (c.holdFull)
            client.resourceAmounts.fill(static_cast<int32_t>(resourceHoldLimit(c.hullClass)));
        client.cargoEntries.assign(static_cast<size_t>(c.cargoStacks), moduleItem(10, 1, 50));
        if (c.fittedLoad != 0) {
            // The module is written straight into the slot, without going through fitting, which
            // gives it a load no ordinary part needs. The 60000 still fits the 16-bit field, whose
            // limit is 65535.
            client.moduleSlots[0].present = 1;
            client.moduleSlots[0].kind = 10;
            client.moduleSlots[0].reactorLoad = c.fittedLoad;
        }
        EXPECT_EQ(refitRefusal(&client), c.expected);
    }
}

TEST_F(ShipSystemsRules, BaysThatOutgrowTheHullAreRefused) {
    // A small hull whose CAPACITOR bay already takes more than the hull holds: any refit leaves
    // the bays too large.
    client.activeShipClass = 1;
    client.shipSystems = makeStockShipSystems(1);
    // Kind 35 is 32 plus bay 3, and tier 7 is the largest size, placed here in a hull of class 1.
    client.shipSystems[3] = rollShipSystemItem(35, 0, 7, stockRollSeed(35, 0, 7));
    // If the stock figures changed so that this part fitted, the test would stop here instead of
    // failing later with a puzzling refusal.
    ASSERT_GT(computeItemStats(client.shipSystems[3], 1).capacityUnits, hullCapacity(1))
        << "the fixture shows the fault";
    // The smallest SENSORS item is chosen because the same paid refit passes on a class 1 hull
    // with stock bays, in the table above. The oversized CAPACITOR is therefore what causes the
    // refusal.
    browse(5, 0, 0);
    // Without the payment the missing resources would be reported first and the capacity check
    // would not be reached.
    carryCostOf(refitPreviewItem(&client));
    EXPECT_EQ(refitRefusal(&client), "Exceeds hull CU capacity.");
}

}  // namespace
}  // namespace halcyra
