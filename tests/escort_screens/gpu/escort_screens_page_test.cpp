// The escort screens drawn at 1280 x 720 and saved as screenshot pages. The lobby page: the host
// of a full lobby of eight pilots with the widest names, a paid HARD ROOK run and a message
// line, then another pilot's free EASY VIPER run, ready, with the pointer on the ready row. The
// mission page: a delivered run with its result recorded, a failed one still recording, the upgrade
// panel open in flight, and the used upgrade at a docked checkpoint with its banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/escort/checkpoint_banner.h"
#include "frontend/escort/escort_lobby.h"
#include "frontend/escort/mission_result.h"
#include "frontend/escort/mission_upgrade_panel.h"
#include "frontend/out_of_world_screen.h"
#include "render/ui/ui_layout.h"
#include "sim/missions/escort_mission.h"
#include "tests/escort_screens/escort_records.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Draws the screens through a real renderer, appends each captured frame to one page, saves the
// page and then counts pixels of a given colour inside known rectangles. The frame number passed
// to countIn is the order of capture, so inserting a capture shifts the numbers after it. Client
// state carries over from one capture to the next within a test, and each step changes only what
// differs. The last test counts heap allocations on a repeated draw instead of looking at pixels.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr uint32_t kHostPilot = 900;

class EscortPage : public ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it is checked
        // here before the client is used.
        if (HasFatalFailure()) return;
        enterFlight();
        client_.clientWidth = kWidth;
        client_.clientHeight = kHeight;
    }
    void enterLobby() {
        client_.outOfWorld = 1;
        client_.frontEndState = 4;
    }
    void enterRun() {
        client_.outOfWorld = 0;
        client_.escortMode = 1;
        client_.networkStarted = 1;
    }
    // Works out a row's place from the same layout functions the rows use, so a pointer put there
    // follows any change of layout.
    UiRect rowRect(int32_t row) const {
        return subRect(letterboxRect(&client_), escortElementRect(row));
    }
};

// Eight pilots with the longest names a pilot name may have (16), every ship and readiness.
std::vector<EscortLobbyMember> fullLobby(bool ownIsHost) {
    std::vector<EscortLobbyMember> members;
    for (uint32_t k = 0; k < 8; ++k) {
        // The host takes place 0. When another pilot hosts, the own pilot is at place 3, and the
        // others get 1000 + k, so no id occurs twice.
        const uint32_t pilot = k == 0                 ? (ownIsHost ? kEscortOwnPilot : kHostPilot)
                               : k == 3 && !ownIsHost ? kEscortOwnPilot
                                                      : 1000 + k;
        // Ship and readiness both repeat every three places. Place 3 gives 3 % 3 = 0, ship 0 and
        // ready, which is the free VIPER run the second lobby frame needs.
        members.push_back(escortMember(pilot, std::string(16, k % 2 ? 'M' : 'W'),
                                       static_cast<uint8_t>(k % 3), k % 3 == 0));
    }
    return members;
}

bool isAmber(const Pixel& p) {
    return p[0] > 180 && p[1] > 90 && p[1] < 200 && p[2] < 110;
}
bool isGreen(const Pixel& p) {
    return p[1] > 180 && p[0] < 150 && p[2] > 90 && p[2] < 210;
}

TEST_F(EscortPage, TheLobbyForTheHostAndAnotherPilot) {
    std::vector<uint8_t> page;
    enterLobby();
    holdEscortLobby(client_, 2, fullLobby(true));
    client_.loginMessage = "ESCORT LOBBY UPDATE DELAYED - WAITING FOR THE SERVER";
    // Larger than 32 bits can hold, so the wallet text is drawn at a great width and from a true
    // 64-bit value.
    NetworkClientAccess::state(client_.network).burstBalance = 12345678901ull;
    captureOverBackground([&] { drawOutOfWorldScreen(&client_, false); }, page);

    holdEscortLobby(client_, 0, fullLobby(false));
    client_.loginMessage = "ESCORT LOBBY JOINED";
    NetworkClientAccess::state(client_.network).burstBalance = 0;
    // Matches the ready mark that fullLobby(false) puts in the own pilot's record.
    client_.escortLobbyReady = 1;  // the own pilot, fourth in the list, is ready
    pointMouseInto(&client_, rowRect(6));
    captureOverBackground([&] { drawOutOfWorldScreen(&client_, false); }, page);
    ASSERT_TRUE(savePage(ESCORT_LOBBY_PAGE, page));

    const UiRect L = letterboxRect(&client_);
    const UiRect title = subRect(L, {0.075f, 0.085f, 0.3f, 0.055f});
    EXPECT_GT(countIn(page, 0, title, isAmber), 50u) << "ESCORT MISSION";
    // The eighth pilot is seven rows below the first: 0.61 + 7 * 0.032 = 0.834 of the height.
    const UiRect lastPilot = subRect(L, {0.075f, 0.61f + 7 * 0.032f, 0.5f, 0.03f});
    EXPECT_GT(countIn(page, 0, lastPilot, brighterThan(250)), 30u) << "the eighth pilot";
    const UiRect message = subRect(L, {0.075f, 0.88f, 0.84f, 0.034f});
    EXPECT_GT(countIn(page, 0, message, isAmber), 30u) << "the message line";
    // The same rectangle held amber text in frame 0, so an empty result here shows a hidden notice
    // and not a misplaced rectangle.
    EXPECT_EQ(countIn(page, 1, message, isAmber), 0u) << "the join notice is not repeated";
}

TEST_F(EscortPage, TheMissionResultAndUpgradePanels) {
    std::vector<uint8_t> page;
    enterRun();
    client_.activeShipClass = 2;
    // MEDIUM in hull class 2, the BASTION, pays 300 - 50 - 25 = 225, so the net line of this frame
    // is green.
    holdEscortMission(client_, {.phase = 2, .tier = 1, .recorded = 1});
    pointMouseInto(&client_, rowRect(11));
    captureOverBackground([&] { drawMissionResult(&client_); }, page);

    client_.activeShipClass = 3;
    // HARD in hull class 3, the ROOK, loses 100 + 50 = 150, which gives the amber net line. The
    // recorded flag falls back to 0, so this run is still recording.
    holdEscortMission(client_, {.phase = 3, .failure = 2, .tier = 2});
    captureOverBackground([&] { drawMissionResult(&client_); }, page);

    holdEscortMission(client_, {.phase = 1, .tier = 2});
    client_.missionUpgradeOpen = 1;
    pointMouseInto(&client_, rowRect(9));
    captureOverBackground([&] { drawMissionUpgradePanel(&client_); }, page);

    // The panel's open flag stays set from the capture before; only the used upgrade and the dock
    // are new.
    holdEscortMission(client_, {.phase = 1, .tier = 2, .upgradeUsed = 1});
    client_.docked = 1;
    pointMouseInto(&client_, rowRect(13));
    captureOverBackground(
        [&] {
            drawMissionUpgradePanel(&client_);
            drawCheckpointBanner(&client_);
        },
        page);
    ASSERT_TRUE(savePage(MISSION_SCREENS_PAGE, page));

    const UiRect L = letterboxRect(&client_);
    const UiRect net = subRect(L, {0.26f, 0.54f, 0.48f, 0.055f});
    EXPECT_GT(countIn(page, 0, net, isGreen), 30u) << "a gain is green";
    EXPECT_EQ(countIn(page, 0, net, isAmber), 0u);
    EXPECT_GT(countIn(page, 1, net, isAmber), 30u) << "a loss is amber";
    // Covers y 650 to 710 from the left edge of the window, in window pixels and not in letterbox
    // fractions like the other rectangles.
    const UiRect banner{0.0f, kHeight - 70.0f, 700.0f, 60.0f};
    EXPECT_GT(countIn(page, 3, banner, isGreen), 30u) << "the checkpoint banner";
}

// Each screen is drawn once before counting, so buffers that grow on first use have their size,
// and only the repeated draw has to be free of allocations.
TEST_F(EscortPage, SteadyFramesAllocateNothing) {
    enterLobby();
    holdEscortLobby(client_, 2, fullLobby(true));
    client_.loginMessage = "MODE REQUEST FAILED";
    NetworkClientAccess::state(client_.network).burstBalance = 12345678901ull;
    drawOverBackground([&] { drawEscortLobby(&client_); });
    int64_t before = heapAllocations();
    drawEscortLobby(&client_);
    EXPECT_EQ(heapAllocations() - before, 0) << "the lobby";
    flushAllLayers(&client_);

    enterRun();
    client_.activeShipClass = 3;
    holdEscortMission(client_, {.phase = 3, .failure = 1, .tier = 2, .recorded = 1});
    drawOverBackground([&] {
        drawMissionResult(&client_);
        drawMissionUpgradePanel(&client_);
    });
    before = heapAllocations();
    drawMissionResult(&client_);
    EXPECT_EQ(heapAllocations() - before, 0) << "the result";
    // Empties the layers between the two counted draws, so the panel is not measured on top of the
    // result's queued items.
    flushAllLayers(&client_);
    before = heapAllocations();
    drawMissionUpgradePanel(&client_);
    EXPECT_EQ(heapAllocations() - before, 0) << "the upgrade panel";
    flushAllLayers(&client_);
}

}  // namespace
}  // namespace halcyra
