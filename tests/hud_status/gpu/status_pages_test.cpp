// The status displays and the uplink failure screen drawn at 1280 x 720 over the deep-space
// background.
//
// status_displays_page.png: online and healthy with the ping card, the BURST balance, a layer
// transfer's countdown banner and the restart warning; degraded before the first presence report
// with nothing measured; offline with the widest balance, the longest pilot name and the widest
// restart warning.
//
// uplink_failure_page.png: no message; a server message; reconnecting; restoring the pilot;
// checking for updates after the server demanded another version; the newer release found;
// button 0 pressed while button 1 is hovered.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "hud/chart/zone_chart.h"
#include "hud/status/burst_balance.h"
#include "hud/status/link_status.h"
#include "hud/status/top_banners.h"
#include "hud/uplink/uplink_failure_screen.h"
#include "render/ui/ui_layout.h"
#include "shell/updating/manifest_check.h"
#include "tests/hud_status/status_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/network_client_access.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using testing::Pixel;

// The uplink word's healthy green (0.43, 0.66, 0.53) and the interrupted red (0.9, 0.37, 0.3).
bool isLinkGreen(const Pixel& p) {
    // The healthy green is about (110, 168, 135) in bytes and passes all three tests. The degraded
    // amber, about (209, 166, 89), fails because its red is not 20 below its green.
    return p[1] > 110 && p[0] < p[1] - 20 && p[2] < p[1];
}
// The interrupted red, about (230, 94, 77), passes. The degraded amber fails because its green,
// 166, is not below 209 - 50 = 159, so a merely degraded link is not counted as interrupted.
bool isLinkRed(const Pixel& p) {
    return p[0] > 140 && p[1] < p[0] - 50 && p[2] < p[0] - 50;
}
// The card figures and the uplink screen's message (0.58, 0.88, 0.92).
bool isFigureCyan(const Pixel& p) {
    // The message colour is about (148, 224, 235). The title's (217, 255, 255) passes as well, so
    // the rectangle being counted has to keep the title out.
    return p[1] > 130 && p[2] > 130 && p[0] < p[1] - 30;
}
// The balance (0.69, 0.6, 0.42) and the restart badge's amber (1, 0.72, 0.2).
bool isWarm(const Pixel& p) {
    // Both colours have red well above blue: the balance is about (176, 153, 107), and 176 > 107 +
    // 35.
    return p[0] > 90 && p[0] > p[2] + 35;
}
// The uplink screen's title (0.85, 1, 1).
bool isLightText(const Pixel& p) {
    // The red threshold separates title from message: the title's red is about 217, the message's
    // about 148, just under 150.
    return p[0] > 150 && p[1] > 180 && p[2] > 180;
}

// Each test sets fields on the client and the network state, then has the real drawing functions
// render them. The rectangle helpers ask the layout code for the presence box S on each call, so
// the places searched for pixels follow the layout.
class StatusPages : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    // Binds to the state inside the inherited client, which is constructed before this member.
    // Tests write here and the displays read the same object.
    testing::NetworkClientAccess::State& net = testing::NetworkClientAccess::state(client_.network);

    void SetUp() override {
        ScreenPageTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would run on a half-prepared fixture.
        if (HasFatalFailure()) return;
        enterFlight();
        client_.networkStarted = 1;
        client_.clientClock = 10.0f;
        goOnline(true);
    }
    // Sets the connection state and the snapshot's flag together, because the uplink word takes
    // its text from the first and its colour from both the flag and the link level.
    void goOnline(bool online) {
        net.connectionState = online ? ConnectionState::NetOnline : ConnectionState::NetOffline;
        net.status.online = online ? 1 : 0;
    }
    void reportPresence(uint32_t sequence, uint16_t pilots, uint16_t restartSeconds) {
        testing::holdServerPresence(net, sequence, pilots, restartSeconds);
    }
    // Only the upper half of S is passed as the target, since the ping card opens over that half
    // and the lower half belongs to the pilots' control.
    void pointAtUplinkWord() {
        const UiRect s = presenceStatusBox(&client_);
        testing::pointMouseInto(&client_, {s.x, s.y, s.width, 0.5f * s.height}, 0.3f, 0.5f);
    }
    // Each picture runs the same four calls, so differences between frames come from the state set
    // before them.
    void drawDisplays() {
        drawPresenceLine(&client_);
        drawBurstBalance(&client_);
        drawPingLoss(&client_);
        drawTopBanners(&client_);
    }
    // Stops at 0.48 of the height, short of the middle line, so that pixels of the pilot count
    // below are not taken for the uplink word.
    UiRect uplinkLine() const {
        const UiRect s = presenceStatusBox(&client_);
        return {s.x, s.y, s.width, 0.48f * s.height};
    }
    // The card floats above S: it starts 0.095 units up and is 0.082 high, leaving a gap of 0.013
    // units. The numbers are repeated here, so they have to change along with the card's own
    // geometry.
    UiRect pingCard() const {
        const UiRect s = presenceStatusBox(&client_);
        const float u = makeHudLayout(&client_).unit;
        return {s.x, s.y - 0.095f * u, 0.255f * u, 0.082f * u};
    }
};

// The values are the frame numbers passed to countIn, so they have to stay in the order in which
// the test captures.
enum StatusFrame { Online, Degraded, Offline };

TEST_F(StatusPages, TheStatusDisplaysInEachState) {
    std::vector<uint8_t> page;
    client_.savedPilotName = "NOVA-7";
    net.burstBalance = 1234567;
    reportPresence(3, 14, 60);
    net.status.pingMs = 48;
    net.status.lossLocalPercent = 0.4f;
    net.status.lossRemotePercent = 1.2f;
    client_.routeCalibration = 2;
    client_.calibrationCountdown = 7.5f;
    pointAtUplinkWord();
    captureOverBackground([&] { drawDisplays(); }, page);

    client_.routeCalibration = -1;
    // The snapshot still says online here, so level 1 is what gives the word its degraded colour.
    client_.linkQuality = 1;
    net.burstBalance = 0;
    // Sequence 0 puts the state back to before the first report, and 0 seconds means no restart
    // warning.
    reportPresence(0, 0, 0);
    net.status.pingMs = -1;
    // Negative values mean not measured, so the card shows dashes. The pointer has not moved, so
    // the card itself stays open.
    net.status.lossLocalPercent = net.status.lossRemotePercent = -1.0f;
    captureOverBackground([&] { drawDisplays(); }, page);

    // The link level is still 1, but an offline snapshot overrides it and the word turns red.
    goOnline(false);
    client_.savedPilotName = "WWWWWWWWWWWWWWWW";
    // The largest value gives the widest text, 18,446,744,073,709,551,615 BURST; 65535 seconds
    // below is likewise the most its 16-bit field holds.
    net.burstBalance = std::numeric_limits<uint64_t>::max();
    reportPresence(4, 9, 65535);
    // Off the screen, so the pointer is over nothing and the card closes.
    client_.mouseX = client_.mouseY = -100;
    captureOverBackground([&] { drawDisplays(); }, page);
    // Saved before the pixel checks, so the picture is there to look at when one of the counts
    // fails.
    ASSERT_TRUE(savePage(STATUS_DISPLAYS_PAGE, page));

    EXPECT_GT(countIn(page, Online, uplinkLine(), isLinkGreen), 20u);
    EXPECT_EQ(countIn(page, Online, uplinkLine(), isLinkRed), 0u);
    EXPECT_GT(countIn(page, Offline, uplinkLine(), isLinkRed), 20u);
    for (const int frame : {Online, Degraded})
        EXPECT_GT(countIn(page, frame, pingCard(), isFigureCyan), 20u) << frame;
    EXPECT_EQ(countIn(page, Offline, pingCard(), isFigureCyan), 0u) << "no pointer, no card";
    const UiRect banner = serverRestartBannerRect(&client_);
    EXPECT_GT(countIn(page, Online, banner, isWarm), 50u);
    EXPECT_EQ(countIn(page, Degraded, banner, isWarm), 0u) << "no restart announced";
    // The widest balance ends at W's right edge and does not run into the presence line.
    const UiRect w = burstBalanceBox(&client_);
    const UiRect s = presenceStatusBox(&client_);
    EXPECT_GT(countIn(page, Offline, w, isWarm), 50u);
    // The strip from 2 pixels right of W to the left edge of S; a balance that overran its box
    // would leave warm pixels here.
    const UiRect between{w.x + w.width + 2, w.y, s.x - (w.x + w.width + 2), w.height};
    EXPECT_EQ(countIn(page, Offline, between, isWarm), 0u);
}

TEST_F(StatusPages, AChangedPingRedrawsOnlyItsFigures) {
    reportPresence(3, 14, 0);
    net.burstBalance = 4200;
    client_.savedPilotName = "NOVA-7";
    net.status.pingMs = 48;
    pointAtUplinkWord();
    const auto frame = [&] {
        clear(0.0f, 0.0f, 0.0f);
        drawDisplays();
        flushAllLayers(&client_);
    };
    // Two frames run first, so that first-time drawing and allocation are over before the counters
    // are read.
    frame();
    frame();
    // Has to be a copy: the comparison needs the counts as they stood before the next frame.
    OverlayFlushCounts before = client_.textOverlay.flushCounts();
    const int64_t allocations = testing::heapAllocations();
    frame();
    EXPECT_EQ(testing::heapAllocations() - allocations, 0) << "nothing changed";
    EXPECT_EQ(client_.textOverlay.flushCounts().redrawn, before.redrawn);
    EXPECT_EQ(client_.textOverlay.flushCounts().drawn, before.drawn);
    // A flush whose content is unchanged is counted as repeated, not as drawn or redrawn.
    EXPECT_GT(client_.textOverlay.flushCounts().repeated, before.repeated);

    before = client_.textOverlay.flushCounts();
    net.status.pingMs = 131;
    frame();
    const OverlayFlushCounts& after = client_.textOverlay.flushCounts();
    EXPECT_EQ(after.redrawn - before.redrawn, 1u) << "only the card's flush differs";
    EXPECT_EQ(after.drawn, before.drawn);
    const UiRect card = pingCard();
    // Half the card's area is the limit, so redrawing the whole card for one changed line would
    // fail.
    EXPECT_LE(after.redrawnPixels - before.redrawnPixels,
              static_cast<uint64_t>(card.width * 0.5f * card.height))
        << "about the figures' line";
}

// Frame numbers in capture order. kUplinkFrames has to stay last, since its value, 7, is the bound
// of the checking loop.
enum UplinkFrame {
    NoMessage,
    ServerMessage,
    Reconnecting,
    Restoring,
    Checking,
    UpdateFound,
    HoverPressed,
    kUplinkFrames
};

TEST_F(StatusPages, TheUplinkFailureScreenInEachState) {
    client_.uplinkFailureScreen = 1;
    goOnline(false);
    std::vector<uint8_t> page;
    const auto capture = [&] {
        captureOverBackground(
            [&] {
                drawUplinkFailureScreen(&client_);
                drawTopBanners(&client_);
            },
            page);
    };
    capture();
    client_.uplinkDetail = "The server shut down for a restart.";
    capture();
    client_.uplinkDetail.clear();
    client_.uplinkReconnecting = 1;
    capture();
    // The reconnecting flag is still 1, so being online now gives the restoring state instead of
    // the reconnecting one.
    goOnline(true);
    capture();
    goOnline(false);
    client_.manifestCheck = std::make_shared<ManifestCheck>();
    client_.serverDemandedUpdate = 1;
    client_.uplinkDetail = "The server requires a different client version.";
    capture();
    // The check is dropped and the reconnecting flag cleared, so that the newer release is what
    // this frame reports.
    client_.manifestCheck.reset();
    client_.uplinkReconnecting = 0;
    client_.newerReleaseAvailable = 1;
    client_.uplinkDetail = "A new Ostravel client is available.";
    // The two escapes are the UTF-8 bytes of a middle dot. The space after them also ends the
    // escape, which would otherwise take in following hex digits.
    client_.uplinkStatus = "UPDATE REQUIRED \xC2\xB7 INSTALL TO RECONNECT";
    capture();
    client_.serverDemandedUpdate = client_.newerReleaseAvailable = 0;
    client_.uplinkDetail =
        "The server is full or currently unavailable. Every seat of this frequency is taken; "
        "try again in a few minutes, or pick another server when one is offered.";
    client_.uplinkStatus = "RECONNECT FAILED  \xC2\xB7  TRY AGAIN WHEN READY";
    // Pressed and hovered are set on different buttons, so one picture shows both states.
    client_.pressedChartButton = 0;
    testing::pointMouseInto(&client_, uplinkFailureButtonRect(&client_, 1));
    capture();
    ASSERT_TRUE(savePage(UPLINK_FAILURE_PAGE, page));

    // The screen uses the zone chart's panel. The title area spans 8% to 23% of its height and the
    // message area 29% to 53%, so neither colour count picks up the other's text.
    const UiRect r = zoneChartOverlayRect(&client_);
    const UiRect title{r.x + 0.055f * r.width, r.y + 0.08f * r.height, 0.89f * r.width,
                       0.15f * r.height};
    const UiRect message{r.x + 0.055f * r.width, r.y + 0.29f * r.height, 0.89f * r.width,
                         0.24f * r.height};
    for (int frame = 0; frame < kUplinkFrames; ++frame) {
        EXPECT_GT(countIn(page, frame, title, isLightText), 100u) << frame;
        // This includes NoMessage, so an empty detail must still leave text in the message area.
        EXPECT_GT(countIn(page, frame, message, isFigureCyan), 100u) << frame;
        // Nothing of the message runs past the panel's right edge.
        const UiRect right{message.x + message.width + 1, message.y,
                           r.x + r.width - 3 - (message.x + message.width + 1), message.height};
        EXPECT_EQ(countIn(page, frame, right, isFigureCyan), 0u) << frame;
    }
    // The wrapped long message takes more lines than a short one.
    EXPECT_GT(countIn(page, HoverPressed, message, isFigureCyan),
              2 * countIn(page, ServerMessage, message, isFigureCyan));
}

TEST_F(StatusPages, AnUplinkScreenFrameAllocatesNothingOnceWarm) {
    client_.uplinkFailureScreen = 1;
    client_.uplinkDetail = "The server shut down for a restart.";
    client_.uplinkStatus = "RECONNECT FAILED  \xC2\xB7  TRY AGAIN WHEN READY";
    testing::pointMouseInto(&client_, uplinkFailureButtonRect(&client_, 0));
    // Draws without capturing, because appending a frame to a page would itself allocate.
    const auto frame = [&] {
        drawOverBackground([&] {
            drawUplinkFailureScreen(&client_);
            drawTopBanners(&client_);
        });
    };
    frame();
    frame();
    const int64_t before = testing::heapAllocations();
    frame();
    EXPECT_EQ(testing::heapAllocations(), before);
}

}  // namespace
}  // namespace halcyra
