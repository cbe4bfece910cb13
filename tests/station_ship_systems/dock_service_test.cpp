// The SHIP SYSTEMS page's clicks: the selection they change, the refit and install they send
// and the pending shipyard action that keeps a second request from racing the first.
#include <gtest/gtest.h>

#include <vector>

#include "net/wire/zone_action_codes.h"
#include "sim/events/fitting_results.h"
#include "station/forge_shop/forge_shop_layout.h"
#include "station/transactions/drive_refit.h"
#include "tests/station_ship_systems/ship_systems_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Drives the SHIP SYSTEMS page by passing control numbers to requestDockService, then reads back
// what each click changed in the client. The plain tests need no server and look at the selection,
// the station page and the power mode. The OnlineDockService tests connect through a ServerLink
// and also inspect the ZoneAction messages that arrive. A refit or install goes from the selection
// to a message and then to a pending action with a timer, which holds back the next request.
constexpr size_t kZoneActionValue = 16;
// The value is a 32-bit number in bytes 16 to 19, so the code is the byte right after it.
constexpr size_t kZoneActionCode = 20;
// The escapes are the UTF-8 bytes of the middle dot. The space after them ends the second escape,
// which would otherwise take in any hex digits that follow.
constexpr const char* kRefitNotice =
    "SYSTEM REFIT REQUESTED \xC2\xB7 REPLACED ITEM RETURNS TO CARGO";

using DockService = ShipSystemsClient;

// 0x6E is binary 0110 1110. Bits 2 to 4 read 011, which is tier 3, and bits 1, 5 and 6 are all
// set, which gives variant 7. The drive index starts at 4 so that its reset to 0 shows.
TEST_F(DockService, SelectingABayReadsItsInstalledItem) {
    // The variant is spread over bits 1, 5 and 6; the tier takes bits 2-4.
    client.shipSystems[2].flags = 0x6E;
    client.shipSystemsSelection.driveIndex = 4;
    requestDockService(&client, 2);
    // A reference, not a copy, so the expectations after the later clicks see the current
    // selection.
    const ShipSystemsSelection& s = client.shipSystemsSelection;
    EXPECT_EQ(s.system, 2);
    EXPECT_EQ(s.tier, 3);
    EXPECT_EQ(s.variant, 7);
    EXPECT_EQ(s.browsingReplacements, 0);
    EXPECT_EQ(s.driveIndex, 0);

    requestDockService(&client, 5);
    EXPECT_EQ(s.system, 2) << "the tiles are not live in a detail view";
    requestDockService(&client, 14);
    EXPECT_EQ(s.system, -1) << "back opens the overview again";
    EXPECT_EQ(client.stationPage, 0) << "and leaves for the ship page";
}

// Control 17 steps the tier up and 12 steps it down. HULL and PROPULSION run through 0 to 7, while
// REACTOR runs through 1 to 5, so its step up from 5 lands on 1 and never on 0.
TEST_F(DockService, TiersWrapByKindOfSystem) {
    struct Case {
        const char* name;
        int32_t system;
        int32_t tier;
        int32_t control;
        int32_t expected;
    };
    const Case cases[] = {
        {"HULL up from 7", 1, 7, 17, 0},
        {"HULL down from 0", 1, 0, 12, 7},
        {"PROPULSION down from 0", 0, 0, 12, 7},
        {"PROPULSION up from 7", 0, 7, 17, 0},
        {"REACTOR up from 5", 2, 5, 17, 1},
        {"REACTOR down from 1", 2, 1, 12, 5},
        {"SENSORS up", 5, 2, 17, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        browse(c.system, 0, c.tier);
        requestDockService(&client, c.control);
        EXPECT_EQ(client.shipSystemsSelection.tier, c.expected);
    }
}

// Control 26 moves forward and 25 back. In system numbers the display order is 1, 0, 5, 2, 3, 4,
// so stepping on from PROPULSION (0) gives SENSORS (5).
TEST_F(DockService, ThePagerStepsThroughTheDisplayOrder) {
    struct Case {
        int32_t from;
        int32_t control;
        int32_t to;
    };
    // HULL, PROPULSION, SENSORS, REACTOR, CAPACITOR, SHIELDS; the ends do not wrap.
    const Case cases[] = {{1, 26, 0}, {0, 26, 5}, {5, 25, 0}, {4, 25, 3},
                          {3, 26, 4}, {4, 26, 4}, {1, 25, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " " << c.control);
        // Browsing starts at variant 1, tier 2, both different from the target item's variant 0,
        // tier 3, so a selection that was not reloaded fails the checks below.
        browse(c.from, 1, 2);
        client.shipSystems[static_cast<size_t>(c.to)].flags = 0x0C;  // tier 3, variant 0
        requestDockService(&client, c.control);
        const ShipSystemsSelection& s = client.shipSystemsSelection;
        EXPECT_EQ(s.system, c.to);
        if (c.to != c.from) {
            EXPECT_EQ(s.browsingReplacements, 0) << "a new page shows the installed item";
            EXPECT_EQ(s.tier, 3);
            EXPECT_EQ(s.variant, 0);
        }
    }
}

// The zone picks the starting variant and the tier is brought into the system's range. A reactor
// at tier 0 starts at 1 and a capacitor at tier 7 starts at 5, but a drive keeps its 6.
TEST_F(DockService, BrowsingStartsAtTheForgesStock) {
    struct Case {
        const char* name;
        int32_t system;
        int32_t zone;
        int32_t tier;
        int32_t variant;  // after turning browsing on
        int32_t tierAfter;
    };
    const Case cases[] = {
        {"SYNOD drives", 0, 1, 6, 3, 6},
        {"RESONANT reactors", 2, 4, 0, 1, 1},
        {"COMBINE capacitors", 3, 2, 7, 1, 5},
        {"SYNOD shields", 4, 1, 3, 1, 3},
        {"sensors of any forge", 5, 4, 2, 0, 2},
        {"a zone past the forges reads CONCORD", 0, 8, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.currentZoneKind = c.zone;
        // Control 24 is a toggle, so each case has to begin with browsing off.
        client.shipSystemsSelection = {};
        client.shipSystemsSelection.system = c.system;
        // No case expects variant 2, so a click that leaves the variant alone cannot pass.
        client.shipSystemsSelection.variant = 2;
        client.shipSystemsSelection.tier = c.tier;
        requestDockService(&client, 24);
        const ShipSystemsSelection& s = client.shipSystemsSelection;
        EXPECT_EQ(s.browsingReplacements, 1);
        EXPECT_EQ(s.variant, c.variant);
        EXPECT_EQ(s.tier, c.tierAfter);
        requestDockService(&client, 24);
        EXPECT_EQ(s.browsingReplacements, 0);
        EXPECT_EQ(s.variant, c.variant) << "leaving keeps the choice";
    }
}

TEST_F(DockService, HullPlatingAtAForgeOpensTheForgeShop) {
    client.shipSystemsSelection.system = 1;
    requestDockService(&client, 24);
    EXPECT_EQ(client.stationPage, kForgeShopStationPage);
    EXPECT_EQ(client.forgeStockCategory, kForgeCategoryPlating);
    EXPECT_EQ(client.shipSystemsSelection.browsingReplacements, 0);

    // Docked elsewhere the plating is browsed on the page itself.
    client.forgeDockRadius = 0.0f;
    client.nexusDockPoint = {0.0f, 0.0f};
    // The first click moved the client to the forge shop's page, so the page is put back before
    // the second one.
    client.stationPage = 1;
    client.shipSystemsSelection.system = 1;  // the FORGE SHOP visit left the page on its bays
    requestDockService(&client, 24);
    EXPECT_EQ(client.stationPage, 1);
    EXPECT_EQ(client.shipSystemsSelection.browsingReplacements, 1);
}

// A variant button that does not apply to the selected system is ignored and the earlier choice
// stays. In zone 3 that also holds for drives the forge does not stock: 32 changes nothing, while
// 31 picks variant 1.
TEST_F(DockService, VariantButtonsFollowTheSystem) {
    browse(3, 0, 1);
    requestDockService(&client, 28);
    EXPECT_EQ(client.shipSystemsSelection.variant, 2);
    requestDockService(&client, 10);
    EXPECT_EQ(client.shipSystemsSelection.variant, 0);
    requestDockService(&client, 31);
    EXPECT_EQ(client.shipSystemsSelection.variant, 0) << "drive variants belong to PROPULSION";
    browse(1, 0, 1);
    requestDockService(&client, 28);
    EXPECT_EQ(client.shipSystemsSelection.variant, 0) << "HULL has two variants";

    // PROPULSION offers only the drive its forge stocks.
    client.currentZoneKind = 3;
    browse(0, 0, 1);
    requestDockService(&client, 32);
    EXPECT_EQ(client.shipSystemsSelection.variant, 0);
    requestDockService(&client, 31);
    EXPECT_EQ(client.shipSystemsSelection.variant, 1);
}

// The drive index counts drives, not cargo entries: the module at cargo index 1 is skipped,
// leaving three drives numbered 0 to 2. Controls 12 and 17, which step the tier elsewhere, step
// through this list while owned drives are shown.
TEST_F(DockService, TheCarriedDrivesAreSteppedAndWrap) {
    client.cargoEntries = {carriedDrive(0, 1), moduleItem(10, 1, 50), carriedDrive(1, 2),
                           carriedDrive(2, 3)};
    browse(0, 0, 1);
    client.shipSystemsSelection.driveIndex = 2;
    requestDockService(&client, 27);
    const ShipSystemsSelection& s = client.shipSystemsSelection;
    EXPECT_EQ(s.browsingDrives, 1);
    EXPECT_EQ(s.driveIndex, 0) << "the list starts at its first drive";
    requestDockService(&client, 12);
    EXPECT_EQ(s.driveIndex, 2) << "back from the first is the third";
    requestDockService(&client, 17);
    EXPECT_EQ(s.driveIndex, 0) << "on from the third is the first";
    EXPECT_EQ(s.tier, 1) << "the tier stays";
    requestDockService(&client, 27);
    EXPECT_EQ(s.browsingDrives, 0);
}

struct OnlineDockService : DockService {
    ServerLink link;
    void SetUp() override {
        DockService::SetUp();
        ASSERT_TRUE(goOnline(link));
    }
    // A message sent after the one a test expects not to see: once it arrived, anything sent
    // before it has too.
    void sendMarker() { setPowerPriorityFromDrag(&client, kShipSystemsShieldSlider, 0.0f, true); }
    // The count covers every ZoneAction since the link opened, markers included, because the
    // marker is a ZoneAction too.
    std::vector<std::vector<uint8_t>> zoneActions(size_t count) {
        return link.received(MessageType::ZoneAction, count);
    }
};

// The value packs the choice as tier + 8 * variant + 40 * system. The reactor case gives 2 + 8 +
// 80 = 90, and the drive case, with system 0, gives 1 + 16 = 17.
TEST_F(OnlineDockService, TheRefitSendsItsChoiceAndWaitsForTheShip) {
    struct Case {
        const char* name;
        int32_t system;
        int32_t variant;
        int32_t tier;
        int32_t zone;
        uint32_t value;
        const char* notice;
    };
    const Case cases[] = {
        {"a REACTOR", 2, 1, 2, 1, 2 + 40 * 2 + 8 * 1, kRefitNotice},
        {"a SENSOR ARRAY", 5, 2, 2, 0, 2 + 40 * 5 + 8 * 2, kRefitNotice},
        {"a forge-stock drive", 0, 2, 1, 2, 1 + 8 * 2, kRefitNotice},
    };
    // Runs on across the cases. Each one adds a refit and a marker, so the refits are messages 1,
    // 3 and 5.
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the timer running, which would turn this case's click away as
        // already in progress.
        client.shipyardActionTimer = 0.0f;
        client.currentZoneKind = c.zone;
        browse(c.system, c.variant, c.tier);
        // The preview item is built from the selection, so the cost can only be worked out after
        // browse.
        carryCostOf(refitPreviewItem(&client));
        // Checked before the click, so that a refused refit is not mistaken for a message that
        // failed to arrive.
        ASSERT_EQ(refitRefusal(&client), "");
        ASSERT_TRUE(isShipSystemsControlEnabled(&client, 13));
        requestDockService(&client, 13);
        const auto actions = zoneActions(++sent);
        ASSERT_EQ(actions.size(), sent);
        EXPECT_EQ(actions.back()[kZoneActionCode], kZoneActionSystemRefit);
        EXPECT_EQ(u32At(actions.back(), kZoneActionValue), c.value);
        EXPECT_EQ(client.noticeText, c.notice);
        EXPECT_EQ(client.pendingShipyardAction, kZoneActionSystemRefit);
        EXPECT_EQ(client.pendingShipyardItemKind, kDockedActionNone);
        EXPECT_FLOAT_EQ(client.shipyardActionTimer, kShipyardAnswerSeconds);

        // A second click before the ship result sends nothing.
        requestDockService(&client, 13);
        sendMarker();  // a later message: a second refit would arrive before it
        const auto after = zoneActions(sent + 1);
        // A second refit would take this place in the list and push the marker back, so the code
        // of the last message tells the two apart.
        ASSERT_EQ(after.size(), sent + 1);
        EXPECT_EQ(after.back()[kZoneActionCode], kZoneActionShieldPower);
        ++sent;
        EXPECT_EQ(client.noticeText, "SHIPYARD ACTION ALREADY IN PROGRESS");
    }
}

TEST_F(OnlineDockService, HullPlatingHasItsOwnNotice) {
    browse(1, 1, 2);
    client.shipyardActionTimer = 0.0f;
    carryCostOf(refitPreviewItem(&client));
    ASSERT_TRUE(isShipSystemsControlEnabled(&client, 13));
    requestDockService(&client, 13);
    const auto actions = zoneActions(1);
    ASSERT_EQ(actions.size(), 1u);
    // Tier 2, system 1 and variant 1 make 50.
    EXPECT_EQ(u32At(actions[0], kZoneActionValue), 2u + 40u + 8u);
    EXPECT_EQ(client.noticeText, "HULL PLATING SERVICE REQUESTED");
}

// The message carries the index in the whole cargo. Drive index 5 modulo 2 is 1, the second drive,
// and that one sits at cargo index 3.
TEST_F(OnlineDockService, TheCarriedDriveIsInstalledByItsCargoIndex) {
    client.cargoEntries = {moduleItem(10, 1, 50), carriedDrive(0, 1), moduleItem(11, 1, 50),
                           carriedDrive(1, 1)};
    browse(0, 0, 1, true);
    client.shipSystemsSelection.driveIndex = 5;  // taken modulo the two drives: the second
    ASSERT_EQ(driveRefitRefusal(&client), "");
    requestDockService(&client, 13);
    const auto actions = zoneActions(1);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0][kZoneActionCode], kZoneActionInstallFromCargo);
    EXPECT_EQ(u32At(actions[0], kZoneActionValue), 3u);
    EXPECT_EQ(client.noticeText, "") << "the ship result tells how it went";
    // The pending action is the docked install code, not the code sent in the message. A refit
    // uses the same code for both.
    EXPECT_EQ(client.pendingShipyardAction, kDockedActionInstall);
    EXPECT_EQ(client.pendingShipyardItemKind, kDockedActionNone);

    requestDockService(&client, 13);
    sendMarker();
    const auto after = zoneActions(2);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1][kZoneActionCode], kZoneActionShieldPower) << "no second install";
}

TEST_F(OnlineDockService, PowerModesGoToTheServer) {
    client.shipSystemsSelection.system = 4;
    requestDockService(&client, 22);
    // Control 22 selects mode 2. The client changes its own mode as part of the click, before the
    // message is looked at.
    EXPECT_EQ(client.powerPriority.mode, 2);
    const auto actions = zoneActions(1);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0][kZoneActionCode], kZoneActionPowerPriority);
    EXPECT_EQ(u32At(actions[0], kZoneActionValue), 2u);
}

// A request that was not sent must leave no pending action, since no ship result would come to
// answer it.
TEST_F(DockService, OfflineOrUnsentNothingIsRequested) {
    browse(2, 0, 1);
    carryCostOf(refitPreviewItem(&client));
    requestDockService(&client, 13);  // offline
    EXPECT_EQ(client.noticeText, "");
    EXPECT_EQ(client.pendingShipyardAction, kDockedActionNone);

    client.networkStarted = 1;  // online, but the link is down
    // Set to 0 so that the mode 1 expected at the end can only come from the click on 21.
    client.powerPriority.mode = 0;
    requestDockService(&client, 13);
    EXPECT_EQ(client.noticeText, "");
    EXPECT_EQ(client.pendingShipyardAction, kDockedActionNone);
    client.shipSystemsSelection.browsingReplacements = 0;
    requestDockService(&client, 21);
    EXPECT_EQ(client.powerPriority.mode, 1) << "the mode holds here even when unsent";
}

}  // namespace
}  // namespace halcyra
