// The docked location screen drawn at 1280 x 720 and stacked into docked_location_page.png for
// people to look at: a resource depot's board of three requests (one reserved, one filled) with
// no claim, an active claim with time left and the pointer on DELIVER, an EXPIRED claim with the
// widest texts, the board not yet arrived (CONNECTING...), the mining depot, the training grounds,
// and a whole frame through drawFrame with the docked command bar over the depot. An unchanged
// screen allocates nothing once warm.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "render/frame_composer.h"
#include "sim/events/server_ship_snapshot.h"
#include "sim/station_steps/station_services.h"
#include "station/depot/docked_location_screen.h"
#include "station/hangar/docked_command_bar.h"
#include "tests/rules/test_ships.h"
#include "tests/station_depot/depot_board_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/network_client_access.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr uint32_t kSite = 31;
constexpr uint64_t kClock = 50000;
constexpr uint8_t kResourceDepotSite = 8;
constexpr uint8_t kMiningDepotSite = 14;
constexpr uint8_t kTrainingGroundsSite = 15;

class DockedLocationPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        applyServerShipSnapshot(&client_, testing::validShip(4), true);
        client_.entities[0].alive = 1;
        client_.nexusDockPoint = {client_.entities[0].x + 5000.0f, client_.entities[0].y};
        client_.docked = 1;
        client_.pilotStorageReceived = 1;
        client_.pilotStorage.activeShipId = 9;
        client_.currentZoneKind = 2;
        net().burstBalance = 987654;
        dockAt(kResourceDepotSite);
    }
    testing::NetworkClientAccess::State& net() {
        return testing::NetworkClientAccess::state(client_.network);
    }
    void dockAt(uint8_t kind) {
        net().zoneLayoutPresent = 1;
        net().zoneLayout.zoneClass = 2;
        net().zoneLayout.sites.clear();
        net().zoneLayout.sites.push_back(
            {kSite, kind, 0, client_.entities[0].x, client_.entities[0].y, 150.0f});
        client_.depotSiteId = kSite;
    }
    void holdUsual(const testing::BoardClaimSpec* claim, const char* text, float since = 0.0f) {
        ForgeJobStatusMessage board = testing::depotBoard(kSite, 0, kClock, 1);
        if (claim != nullptr) testing::putBoardClaim(board, *claim);
        testing::holdBoard(client_, board, since);
        client_.depotStatusText = text;
    }
    void drawScreen() {
        drawDockedLocationScreen(&client_);
        drawDockedCommandBar(&client_);
    }
};

TEST_F(DockedLocationPage, DrawsEachDepotAndBoardState) {
    std::vector<uint8_t> page;
    page.reserve(7 * kFrameBytes);

    // 0: the board of three, no claim, the pointer on the open request's CLAIM REQUEST.
    holdUsual(nullptr, "DEPOT BOARD UPDATED \xC2\xB7 3 REQUESTS OPEN");
    testing::pointMouseInto(&client_, stationServiceRect(&client_, 0));
    captureOverBackground([&] { drawScreen(); }, page);

    // 1: an active claim with 12:05 left and Iridium aboard; DELIVER SHIP CARGO held down.
    const testing::BoardClaimSpec claim{77, 1200, kClock + 725, kSite, 300, 40, 2, 1};
    holdUsual(&claim, "CLAIM ACCEPTED \xC2\xB7 DELIVER 300 IRIDIUM");
    client_.resourceAmounts[1] = 125000;
    testing::pointMouseInto(&client_, stationServiceRect(&client_, kServiceDeliver));
    client_.depotPressedService = kServiceDeliver;
    captureOverBackground([&] { drawScreen(); }, page);
    client_.depotPressedService = -1;

    // 2: the widest texts: Depleted Uranium everywhere, six-digit rewards, the largest balance,
    // an EXPIRED claim and a long delayed-response line.
    {
        ForgeJobStatusMessage board = testing::depotBoard(kSite, 0, kClock, 1);
        for (size_t i = 0; i < 3; ++i)
            testing::putBoardRequest(
                board, i, {600 + i, 999999, 2400, 1, 3, static_cast<uint8_t>(i), 0}, kSite);
        testing::putBoardClaim(board, {78, 999999, kClock - 1, 4294967295u, 2400, 2399, 5, 3});
        testing::holdBoard(client_, board);
        net().burstBalance = UINT64_MAX;
        client_.resourceAmounts[3] = 2147483647;
        client_.depotStatusText = "RESPONSE DELAYED - REFRESH TO CHECK PROGRESS";
        client_.mouseX = client_.mouseY = -100;
        captureOverBackground([&] { drawScreen(); }, page);
        net().burstBalance = 987654;
    }

    // 3: before the board, the first refresh in flight.
    client_.depotListReceived = 0;
    client_.depotRequestPending = 3;
    captureOverBackground([&] { drawScreen(); }, page);
    client_.depotRequestPending = 0;

    // 4: the mining depot, the pointer on its button.
    dockAt(kMiningDepotSite);
    client_.depotStatusText = "SECURING MAIN SHIP AND OPENING ESCORT CONTRACTS";
    testing::pointMouseInto(&client_, stationServiceRect(&client_, kServiceEscortContracts));
    captureOverBackground([&] { drawScreen(); }, page);

    // 5: the training grounds.
    dockAt(kTrainingGroundsSite);
    testing::pointMouseInto(&client_, stationServiceRect(&client_, 8));
    captureOverBackground([&] { drawScreen(); }, page);

    // 6: a whole frame at the resource depot with its claim: the command bar lies over it.
    dockAt(kResourceDepotSite);
    holdUsual(&claim, "CLAIM ACCEPTED \xC2\xB7 DELIVER 300 IRIDIUM", 600.0f);
    client_.mouseX = client_.mouseY = -100;
    drawFrame(&client_, false);
    flushAllLayers(&client_);
    appendFrame(page);

    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(savePage(DOCKED_LOCATION_PAGE, page));
}

// Once warm, an unchanged screen allocates nothing wherever the pointer rests.
TEST_F(DockedLocationPage, AnUnchangedScreenAllocatesNothing) {
    const testing::BoardClaimSpec claim{77, 1200, kClock + 725, kSite, 300, 40, 2, 1};
    holdUsual(&claim, "CLAIM ACCEPTED");
    client_.resourceAmounts[1] = 125000;
    const struct {
        const char* pointer;
        UiRect under;
    } cases[] = {
        {"away", {kWidth / 2.0f, 2.0f, 1.0f, 1.0f}},
        {"a claim button", stationServiceRect(&client_, 1)},
        {"deliver", stationServiceRect(&client_, kServiceDeliver)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        testing::pointMouseInto(&client_, c.under);
        EXPECT_EQ(testing::allocationsOnceWarm([&] { drawOverBackground([&] { drawScreen(); }); }),
                  0);
    }
}

}  // namespace
}  // namespace halcyra
