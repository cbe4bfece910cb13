// The comms window drawn at 1280 x 720 over the deep-space background and saved as
// comms_panel_page.png: the casino's chat panel with every channel in its menu over a full log;
// the flight HUD's window with the longest line, lines of every channel and location chips; the
// attachment strip under the open attachment menu; the collapsed strip; a location popup in this
// instance and one in another; a draft longer than its field with the caret.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game_client.h"
#include "hud/comms/comms_drawing.h"
#include "hud/comms/comms_layout.h"
#include "hud/comms/shared_location.h"
#include "render/ui/ui_layout.h"
#include "tests/hud_comms/comms_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

using testing::chatLine;
using testing::kCommsZoneInstance;
using testing::sharedLocation;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

enum Frame { ChannelMenu, FullLog, Attachment, Collapsed, PopupHere, PopupElsewhere, LongDraft };

// The chip colour (1, 0.85, 0.25).
bool isChipGold(const testing::Pixel& p) {
    return p[0] > 180 && p[1] > 140 && p[2] < 110;
}
// The message and title texts, cyan or near white.
bool isLightText(const testing::Pixel& p) {
    return p[1] > 170 && p[2] > 170;
}
// Amber (1, 0.72, 0.2) of the other-instance status.
bool isAmber(const testing::Pixel& p) {
    return p[0] > 180 && p[1] > 90 && p[1] < 170 && p[2] < 90;
}

class CommsPanelPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        testing::enterCommsFlight(client_);
        client_.clientWidth = kWidth;
        client_.clientHeight = kHeight;
        client_.mouseX = client_.mouseY = -100;
        client_.clientClock = 40.25f;  // inside the caret's visible part of the second
        fillLog();
    }
    void fillLog() {
        const SharedLocation here = sharedLocation({});
        const SharedLocation rift =
            sharedLocation({1, 2, 2, kCommsZoneInstance + 9, 80.0f, 40.0f, "FORWARD BEACON"});
        auto& log = client_.chatLog;
        for (uint32_t i = 1; i <= 90; ++i)
            log.push_back(
                chatLine(i, kChatBroadcast, "ORIN VALE", "older line " + std::to_string(i)));
        log.push_back(chatLine(91, kChatLocal, "WREN", "meet at the depot", here));
        log.back().layer = 1;
        log.push_back(chatLine(92, kChatSquad, "KESTREL-7", "on my way"));
        log.push_back(chatLine(93, kChatDirect, "FROM NOVA", "psst, over here"));
        log.push_back(chatLine(94, kChatSystem, "SYSTEM", "SERVER RESTART IN 10 MINUTES"));
        log.push_back(chatLine(95, kChatAnchorSecurity, "ANCHOR SECURITY", "Raider sighted", rift));
        log.push_back(chatLine(96, kChatBroadcast, "WWWWWWWWWWWWWWWW", std::string(96, 'W')));
    }
    void capture(std::vector<uint8_t>& page) {
        captureOverBackground([&] { drawCommsPanel(&client_); }, page);
    }
};

TEST_F(CommsPanelPage, DrawsTheWindowInEachStateAndSavesThem) {
    std::vector<uint8_t> page;
    // The casino's panel with every channel the selector can offer.
    client_.inCasino = 1;
    client_.casinoCommsOpen = 1;
    client_.commsLastSeenCasino = 1;
    client_.squadNumber = 41;
    client_.chatDirectPartners = {"A1",           "BRAVO", "CHARLIE", "DELTA-9",
                                  "ECHO FOXTROT", "GOLF",  "HOTEL",   "WWWWWWWWWWWWWWWW"};
    client_.chatChannel = kChatDirect;
    client_.chatDirectTarget = "TYPED TARGET";
    client_.commsInputOpen = 1;
    client_.commsChannelMenuOpen = 1;
    testing::pointMouseInto(&client_, commsElementRect(&client_, kCommsFirstChannelRow + 3));
    capture(page);

    // The flight HUD's window: the log with the longest line.
    client_.inCasino = 0;
    client_.casinoCommsOpen = 0;
    client_.commsLastSeenCasino = 0;
    client_.commsChannelMenuOpen = 0;
    client_.chatChannel = kChatLocal;
    client_.chatDirectTarget.clear();
    client_.commsInputOpen = 0;
    client_.mouseX = client_.mouseY = -100;
    capture(page);
    const std::vector<CommsLocationChip> chips = client_.commsLocationChips;

    // An attachment waits under the open attachment menu.
    client_.commsInputOpen = 1;
    client_.waypointSet = 1;
    client_.waypointZoneInstance = kCommsZoneInstance;
    client_.waypointPosition = {120.0f, 60.0f};
    client_.waypointName = std::string(47, 'M');
    client_.commsOutgoingAttachment = makeSharedLocation(&client_, false);
    client_.commsAttachmentMenuOpen = 1;
    testing::pointMouseInto(&client_, commsElementRect(&client_, kCommsSharePosition));
    capture(page);
    const UiRect strip = commsAttachmentStripRect(&client_);

    // Collapsed.
    client_.commsAttachmentMenuOpen = 0;
    client_.commsOutgoingAttachment = {};
    client_.commsInputOpen = 0;
    client_.commsCollapsedByPlayer = 1;
    client_.mouseX = client_.mouseY = -100;
    capture(page);
    client_.commsCollapsedByPlayer = 0;

    // Popups: a location of this zone, then one of a rift's other instance.
    client_.selectedChatLineId = 91;
    capture(page);
    client_.selectedChatLineId = 95;
    capture(page);

    // A draft longer than the field keeps its end in view.
    client_.selectedChatLineId = 0;
    client_.commsInputOpen = 1;
    client_.chatDraft = "the beginning of a long line that runs on and on, " + std::string(60, 'E');
    capture(page);
    ASSERT_TRUE(savePage(COMMS_PANEL_PAGE, page));

    const UiRect P = commsPanelRect(&client_);
    ASSERT_EQ(chips.size(), 1u) << "line 95's chip; line 91 lies above the longest line";
    EXPECT_GT(countIn(page, FullLog, chips.front().rect, isChipGold), 30u);
    // Nothing of the window leaks out of its panel.
    const UiRect right{P.x + P.width + 2, P.y, kWidth - (P.x + P.width + 2), P.height};
    for (const Frame f : {FullLog, Attachment, PopupHere, LongDraft})
        EXPECT_EQ(countIn(page, f, right, isLightText), 0u) << f;
    const UiRect above{P.x, 0, P.width, P.y - 2};
    EXPECT_EQ(countIn(page, FullLog, above, isLightText), 0u);
    EXPECT_GT(countIn(page, Attachment, strip, isChipGold), 40u) << "WAYPOINT ATTACHED";
    const UiRect collapsedAbove{P.x, P.y, P.width, 0.75f * P.height};
    EXPECT_EQ(countIn(page, Collapsed, collapsedAbove, isLightText), 0u);
    EXPECT_GT(countIn(page, Collapsed, commsCollapsedStripRect(&client_), isLightText), 20u);
    const UiRect status = subRect(commsLocationPopupRect(&client_), 0.05f, 0.3f, 0.9f, 0.34f);
    EXPECT_EQ(countIn(page, PopupHere, status, isAmber), 0u);
    EXPECT_GT(countIn(page, PopupElsewhere, status, isAmber), 30u) << "GO TO ... in amber";
    const UiRect field = commsElementRect(&client_, kCommsMessageField);
    EXPECT_GT(countIn(page, LongDraft, field, isLightText), 100u);
}

TEST_F(CommsPanelPage, ABusyWindowsFrameAllocatesNothingOnceWarm) {
    client_.commsInputOpen = 1;
    client_.chatDraft = std::string(110, 'x');
    client_.commsOutgoingAttachment = makeSharedLocation(&client_, true);
    client_.commsChannelMenuOpen = 1;
    const auto frame = [&] { drawOverBackground([&] { drawCommsPanel(&client_); }); };
    for (const uint32_t popup : {0u, 95u}) {
        client_.selectedChatLineId = popup;
        frame();
        frame();
        const int64_t before = testing::heapAllocations();
        frame();
        EXPECT_EQ(testing::heapAllocations(), before) << "popup " << popup;
    }
}

}  // namespace
}  // namespace halcyra
