// The diagnostics overlay drawn at 1280 x 720 over the deep-space background and saved as
// diagnostics_page.png: online with every figure measured, a health report and a recorded link
// end; then offline with nothing measured.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client/game_client.h"
#include "hud/diagnostics/diagnostics_overlay.h"
#include "render/ui/ui_layout.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/network_client_access.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The link line's green while healthy (0.43, 0.66, 0.53) and red while down (0.9, 0.37, 0.3).
bool isLinkGreen(const testing::Pixel& p) {
    // In 0 to 255 the green is about (110, 168, 135), so it leads red by 58 and blue by 33. The
    // lower margins leave room for text edges blended with the dark panel. No pixel can pass both
    // this test and isLinkRed, since each needs its own channel to be the larger.
    return p[1] > 90 && p[1] > p[0] + 20 && p[1] > p[2] + 10;
}
bool isLinkRed(const testing::Pixel& p) {
    return p[0] > 120 && p[0] > p[1] + 60 && p[0] > p[2] + 60;
}

class DiagnosticsPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    // A reference into the client's own network state, so whatever a test writes here is what the
    // overlay reads on the next draw.
    testing::NetworkClientAccess::State& net = testing::NetworkClientAccess::state(client_.network);

    void SetUp() override {
        ScreenPageTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the setup would carry on after it had failed.
        if (HasFatalFailure()) return;
        enterFlight();
        client_.clientWidth = kWidth;
        client_.clientHeight = kHeight;
        client_.diagnosticsOpen = 1;
    }
    // Copied as bytes because some offsets, such as 35, are not multiples of four and cannot be
    // written through a float pointer.
    void putF32(size_t at, float v) { std::memcpy(net.status.realmHealth.data() + at, &v, 4); }
    // Gives the overlay's sources their values without a connection. The link's state, the figures
    // kept on the client and the raw health report are separate, so a test that goes offline has
    // to reset each of them.
    void goOnline() {
        NetworkStatusSnapshot& s = net.status;
        s.online = 1;
        s.zoneActive = 1;
        s.layoutAcknowledged = 1;
        s.inputSyncStalled = 1;
        s.pingMs = 48;
        s.lossLocalPercent = 0.25f;
        s.lossRemotePercent = 1.5f;
        s.jitterMs = 3.2f;
        s.snapshotAge = 0.041f;
        s.inPacketsPerSecond = 61.0f;
        s.inBytesPerSecond = 48500.0f;
        s.outPacketsPerSecond = 1234.5f;
        s.outBytesPerSecond = 9000.0f;
        s.sendRateBytesPerSecond = 262144;
        s.pendingUnreliableBytes = 120;
        s.pendingReliableBytes = 4096;
        s.sentUnackedReliableBytes = 2048;
        s.queueDelayMs = 1234.5f;
        s.flightInputsSent = 18231;
        s.flightInputsAcknowledged = 18226;
        s.replayCount = 5;
        s.serverTick = 4000123;
        s.instanceId = 7100;
        s.layoutId = 12;
        s.layoutBytes = 41230;
        s.pilotCount = 6;
        s.shipCount = 17;
        s.shotCount = 42;
        s.wreckCount = 9;
        s.pickupCount = 3;
        s.effectFieldCount = 2;
        net.sensorContacts.resize(14);
        client_.currentZoneKind = 3;
        s.lastEndState = 4;
        s.lastEndReason = 5001;
        // sizeof counts the terminating zero, so the copied text is ended inside the buffer.
        const char end[] = "The server is restarting for maintenance, back soon";
        std::memcpy(s.lastEndText.data(), end, sizeof end);
        s.pilotStateAge = 0.05f;
        s.shipStateAge = 0.08f;
        s.shotStateAge = 1.25f;
        s.rejectedStateUpdates = 3;
        // The report is packed without padding. These seven floats take bytes 4 to 31, three
        // single bytes follow at 32 to 34, five more floats take 35 to 54, and a last byte sits at
        // 55. Moving one field means moving all those after it.
        const float health[] = {59.8f, 4.6f, 0.4f, 12.0f, 310.0f, 4200.0f, 1.6f};
        for (size_t i = 0; i < 7; ++i)
            putF32(4 + 4 * i, health[i]);
        s.realmHealth[32] = 0;
        s.realmHealth[33] = 1;
        s.realmHealth[34] = 2;
        const float more[] = {14.5f, 6.1f, 3.3f, 2.2f, 0.7f};
        for (size_t i = 0; i < 5; ++i)
            putF32(35 + 4 * i, more[i]);
        s.realmHealth[55] = 1;
        s.secondsSinceStateTransfer = 0.4f;
        client_.linkQuality = 0;
        client_.warp = 1;
        client_.doubleBuffered = 1;
        client_.correctionError = CorrectionError{1.25f, 3.5f, 0.02f};
        client_.poseCorrection = PoseCorrection{0.6f, -0.8f, 0.01f, 2.0f, 0.0f};
        client_.correctionCounts = CorrectionCounts{2, 141};
        client_.frameSummary =
            FrameTimeSummary{59.9f, 16.7f, 33.1f, 1.2f, 4.8f, 6.3f, 11.9f, 2.1f, 9.4f, 60};
        client_.frameSummaryReady = 1;
    }
    // Each call adds one frame to the end of page, so the order of the calls gives the frame
    // numbers used in the checks.
    void capture(std::vector<uint8_t>& page) {
        captureOverBackground([&] { drawDiagnosticsOverlay(&client_); }, page);
    }
};

TEST_F(DiagnosticsPage, DrawsTheOverlayOnlineAndOfflineAndSavesThem) {
    std::vector<uint8_t> page;
    goOnline();
    capture(page);
    // The online frame is already held as pixels in page, so the state can be cleared for the
    // second one.
    net.status = NetworkStatusSnapshot{};
    // The link quality is kept outside the status snapshot and is not reset with it. The online
    // frame used 0 and must show green, and this one must show red.
    client_.linkQuality = 2;
    client_.warp = 0;
    client_.doubleBuffered = 0;
    client_.frameSummaryReady = 0;
    client_.frameStats = FrameTimeStats{};
    client_.correctionError = {};
    client_.poseCorrection = {};
    client_.correctionCounts = {};
    capture(page);
    ASSERT_TRUE(savePage(DIAGNOSTICS_PAGE, page));

    // Both frames were drawn at the same client size, so one rectangle serves for the two.
    const UiRect p = diagnosticsPanelRect(&client_);
    for (int frame = 0; frame < 2; ++frame) {
        // Opaque: the panel's own colour in a corner, whatever lay under it.
        const testing::Pixel corner = pixelOf(page, frame, p.x + 3.0f, p.y + 3.0f);
        EXPECT_NEAR(corner[0], 6, 2) << frame;
        EXPECT_NEAR(corner[1], 9, 2) << frame;
        EXPECT_NEAR(corner[2], 12, 2) << frame;
        // Every line holds text, and none runs past the panel's right edge.
        for (int k = 0; k < 28; ++k)
            EXPECT_GT(
                countIn(page, frame, diagnosticsLineRect(&client_, k), testing::brighterThan(250)),
                10u)
                << frame << " line " << k + 1;
        // A strip 40 pixels wide that starts one pixel outside the panel. Text that ran over the
        // edge would leave bright pixels in it.
        EXPECT_EQ(countIn(page, frame, UiRect{p.x + p.width + 1.0f, p.y, 40.0f, p.height},
                          testing::brighterThan(250)),
                  0u)
            << frame;
    }
    // The strip of the panel that holds the link line. Each frame is checked for its own colour
    // and for the absence of the other, so a line drawn in both colours would fail.
    const UiRect link = subRect(p, 0.035f, 0.075f, 0.91f, 0.045f);
    EXPECT_GT(countIn(page, 0, link, isLinkGreen), 30u);
    EXPECT_EQ(countIn(page, 0, link, isLinkRed), 0u);
    EXPECT_GT(countIn(page, 1, link, isLinkRed), 30u);
    EXPECT_EQ(countIn(page, 1, link, isLinkGreen), 0u);
}

TEST_F(DiagnosticsPage, ClosedItDrawsNothingAndASteadyOverlayAllocatesNothing) {
    goOnline();
    client_.diagnosticsOpen = 0;
    std::vector<uint8_t> page;
    capture(page);
    // This also shows that the background alone has no pixel above 250 in the panel's area, so the
    // bright pixels counted in the other test come from the overlay.
    EXPECT_EQ(countIn(page, 0, diagnosticsPanelRect(&client_), testing::brighterThan(250)), 0u);

    client_.diagnosticsOpen = 1;
    // Draws without capturing, because the growth of a page vector would otherwise be counted as
    // well.
    const auto frame = [&] { drawOverBackground([&] { drawDiagnosticsOverlay(&client_); }); };
    // The first frames may allocate while buffers grow to the size they need. Only the fourth
    // frame is measured.
    for (int i = 0; i < 3; ++i)
        frame();
    // The counter is a running total, so it is read right before the frame and compared right
    // after it, with nothing else in between.
    const int64_t before = testing::heapAllocations();
    frame();
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

}  // namespace
}  // namespace halcyra
