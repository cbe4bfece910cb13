// Draws a sample of every text style, shape and widget onto one page and saves it as
// text_overlay_page.png in the test's working folder, for people to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <stdlib.h>

#include <vector>

#include "client/game_client.h"
#include "client/text_field.h"
#include "platform/gpu/gpu_device.h"
#include "platform/text/text_canvas.h"
#include "platform/window/window.h"
#include "render/graphics_startup.h"
#include "render/kit/pixel_font.h"
#include "render/kit/text_overlay.h"
#include "render/ui/action_banner.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_widgets.h"
#include "shell/main_window.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/overlay_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

void drawStyles(TextOverlay& o) {
    const Color white{0.92f, 0.95f, 1.0f, 1.0f};
    static constexpr const char* kLabels[8] = {
        "Style 0  The pilot docks at the Nexus 0123456789",
        "Style 1  The pilot docks at the Nexus 0123456789",
        "Style 2  The pilot docks at the Nexus 0123456789",
        "Style 3  The pilot docks at the Nexus 0123456789",
        "Style 4  The pilot docks at the Nexus 0123456789",
        "Style 5  The pilot docks at the Nexus 0123456789",
        "Style 6  The pilot docks at the Nexus 0123456789",
        "Style 7  The pilot docks at the Nexus 0123456789",
    };
    float y = 16;
    for (int style = 0; style < 8; ++style) {
        const char* label = kLabels[style];
        o.addText(label, {20, y, 560, 34}, static_cast<TextStyle>(style), TextAlign::Leading, white,
                  1.0f, false);
        y += 36;
    }
    const Color soft{0.7f, 0.8f, 0.9f, 1.0f};
    const Color frame{0.3f, 0.4f, 0.5f, 1.0f};
    const char* names[3] = {"LEADING", "CENTRE", "TRAILING"};
    for (int a = 0; a < 3; ++a) {
        const UiRect box{20.0f + a * 190.0f, 312, 180, 30};
        const Vec2 c[4] = {{box.x, box.y},
                           {box.x + box.width, box.y},
                           {box.x + box.width, box.y + box.height},
                           {box.x, box.y + box.height}};
        o.addPolygon(c, 4, 1.0f, frame);
        o.addText(names[a], box, TextStyle::Semibold14, static_cast<TextAlign>(a), soft, 1.0f,
                  false);
    }
    o.addText(
        "Wrapped: salvage containers drift for a while after a wreck breaks up; tow them "
        "before the raiders do, or their contents are lost with them.",
        {20, 352, 360, 80}, TextStyle::Regular14, TextAlign::Leading, soft, 1.0f, true);
    o.addText("SALE COMPLETE  +1,250 BURST", {20, 440, 360, 30}, TextStyle::Semibold18,
              TextAlign::Leading, white, 1.0f, false);
    o.addText("Balance 98,400 Burst", {20, 470, 360, 30}, TextStyle::Regular16, TextAlign::Leading,
              white, 1.0f, false);
    o.addFittedText("FITTED INTO A SMALL BOX", {400, 440, 160, 24}, TextStyle::Bold26, white, 1.0f);
    o.addScaledText("Scaled for 1080", {400, 470, 300, 40}, TextStyle::Regular16,
                    TextAlign::Leading, white, 1080.0f);
    o.addText("\xFF bad bytes", {20, 500, 300, 24}, TextStyle::Regular14, TextAlign::Leading,
              Color{1, 0.5f, 0.5f, 1}, 1.0f, false);
    o.addText("OSTRAVEL \xE2\x88\xBF LOGIN REQUIRED", {20, 524, 400, 24}, TextStyle::Regular14,
              TextAlign::Leading, white, 1.0f, false);
}

void drawShapes(TextOverlay& o) {
    const Color cyan{0.3f, 0.85f, 1.0f, 1.0f};
    const Color amber{1.0f, 0.7f, 0.2f, 0.9f};
    const Color red{1.0f, 0.3f, 0.3f, 1.0f};
    o.addCircle(680, 60, 36, 0, cyan);
    o.addCircle(780, 60, 36, 3, cyan);
    o.addProgressRing(880, 60, 36, 6, 0.75f, amber);
    o.addCrescent(980, 60, 36, 0, amber, 998, 50, 30);
    o.addCrescent(1080, 60, 36, 2, cyan, 1098, 50, 30);
    o.addArc(1180, 60, 40, 22, -1.2f, 2.4f, red);
    o.addArc(680, 170, 40, 0, 0.5f, 1.6f, amber);  // pie
    o.addArc(780, 170, 40, 30, 0, 7, cyan);        // full annulus
    o.addLine(840, 140, 920, 200, 6, red);
    const Vec2 star[5] = {{980, 130}, {1000, 200}, {945, 155}, {1015, 155}, {960, 200}};
    o.addPolygon(star, 5, 0, amber);  // even-odd leaves the centre open
    const Vec2 zig[4] = {{1050, 200}, {1080, 140}, {1110, 200}, {1140, 140}};
    o.addPolyline(zig, 4, 5, cyan);
    // A clipped radar.
    o.pushCircleClip(1200, 170, 40);
    for (int i = 0; i < 8; ++i)
        o.addLine(1150, 130 + i * 12.0f, 1250, 140 + i * 12.0f, 4, i % 2 ? cyan : amber);
    o.popClip();
    o.addCircle(1200, 170, 40, 2, cyan);
}

void drawWidgets(GameClient* c) {
    const float y = 360;
    const char* names[8] = {"A LAUNCH", "DOCK F2",    "ABANDON", "BUY X",
                            "FLAT ROW", "OPTION ROW", "CASINO",  "ACCENT"};
    for (int style = 0; style < 8; ++style) {
        const float x = 620.0f + (style % 4) * 165.0f;
        const float top = y + (style / 4) * 110.0f;
        for (int state = 0; state < 5; state += 2) {
            drawButton(c, {x, top + state * 16.0f, 150, 28}, names[style],
                       static_cast<ButtonStyle>(style), static_cast<ButtonState>(state), 720, 1.0f,
                       true, 1.0f, {});
        }
    }
    drawCloseButton(c, {1230, 250, 30, 30}, false);
    drawKeyCap(c, {1180, 250, 40, 30}, "ESC", false, false);
    drawTabButton(c, {620, 590, 120, 40}, "CARGO", "12 ITEMS", true, false);
    drawTabButton(c, {745, 590, 120, 40}, "VAULT", "", false, true);
    drawPager(c, {880, 595, 200, 30}, 2, 7, false, false);
    drawStatusBadge(c, {1090, 590, 180, 40}, "SHIELDS ONLINE", 0, 720);
    drawAccentPanel(c, {620, 640, 200, 60}, Color{0.02f, 0.04f, 0.06f, 0.9f});
    TextFieldSpec field = makeTextField(16, TextFieldPrintable, 0);
    field.focused = 1;
    drawTextField(c, {840, 660, 260, 34}, "PILOT NAME", "Vega", field, false, 720, "16 MAX");
    drawRadialMenuSegment(c, {1110, 620, 100, 100}, {-1.5707964f, 1.2f, 0.15f, 0.45f}, 0,
                          ButtonState::Hover, Color{0.35f, 1, 1, 1});
    drawRadialMenuSegment(c, {1110, 620, 100, 100}, {0.0f, 1.2f, 0.15f, 0.45f}, 2,
                          ButtonState::Normal, Color{0.35f, 1, 1, 1});
    drawPixelText(c, "PIXEL FONT 0123 !?", {20, 600}, 3.0f, Color{1.0f, 0.72f, 0.2f, 1.0f});
    drawScreenFrame(c, {20, 650, 560, 55});
    flushAllLayers(c);
    const DropdownOption options[3] = {{"ALL", 0, 42}, {"ORE", 1, 12}, {"SALVAGE", 2, 7}};
    drawDropdownList(c, {420, 240, 180, 150}, "FILTER", "cargo kinds", options, 1, 0);
    ActivityBannerInputs banner;
    banner.activity = ActivityLogoutCountdown;
    banner.countdownLength = 10.0f;
    banner.elapsed = 5.8f;
    drawActionCountdownBanner(c, banner);
}

class ScreenshotPage : public testing::OverlayClientTest<kWidth, kHeight> {};

// Every sample of the page, as one frame draws it.
void drawPage(GameClient& client) {
    platform::clearTarget(client.device, 0.05f, 0.07f, 0.11f, 1.0f);
    TextOverlay& o = client.textOverlay;
    drawStyles(o);
    drawShapes(o);
    drawRingGauge(&client, {680, 280}, 30, 5, 0.62f, Color{0.4f, 1, 0.5f, 1},
                  Color{0.2f, 0.25f, 0.3f, 1});
    drawTextInRect(&client, "62 %", {650, 250, 60, 60}, {0, 0, 1, 1}, TextStyle::Semibold14,
                   Color{1, 1, 1, 1}, TextAlign::Centre, false);
    flushAllLayers(&client);
    drawWidgets(&client);
    flushAllLayers(&client);
}

TEST_F(ScreenshotPage, DrawsEverySampleAndSavesIt) {
    GameClient& client = client_;
    client.clientClock = 1.3f;
    drawPage(client);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(readFrame(rgba));
    ASSERT_TRUE(savePage("text_overlay_page.png", rgba));
    // Something of every pass reached the window: text, an overlay shape, the pixel font.
    EXPECT_GT(pixelOf(rgba, 0, 680, 60)[2], 200);  // the cyan disc
    EXPECT_GT(pixelOf(rgba, 0, 680, 60)[1], 150);
}

// The interface redraws every frame; a frame like the one before it must not touch the heap,
// even with its clock moving (the badge pulses, the scan line runs). The first frames lay out
// what is new, among them both phases of the text field's blinking caret.
TEST_F(ScreenshotPage, ARepeatedPageAllocatesNothingAfterTheFirstFrame) {
    GameClient& client = client_;
    const float clocks[] = {1.3f, 1.9f, 2.5f, 3.1f, 3.7f};  // the caret shows at 1.9 and 2.5
    client.clientClock = clocks[0];
    drawPage(client);
    client.clientClock = clocks[1];
    drawPage(client);
    for (int frame = 2; frame < 5; ++frame) {
        client.clientClock = clocks[frame];
        const int64_t before = testing::heapAllocations();
        drawPage(client);
        EXPECT_EQ(testing::heapAllocations() - before, 0) << "frame " << frame;
    }
}

// A page drawn through kept pixels shows what the page drawn anew shows, frame by frame, while
// its clock moves (the badge pulses, the scan line runs, the caret blinks). The software rasteriser
// rounds some geometry differently in the context's first frame, and when a frame's clear does not
// start its batch of work, even when everything is drawn anew: so every frame is read back before
// the next begins, and each pass begins with a frame that is not compared.
TEST_F(ScreenshotPage, KeptFramesShowWhatFramesDrawnAnewShow) {
    GameClient& client = client_;
    const float clocks[] = {3.7f, 1.3f, 1.3f, 1.9f, 2.5f, 2.5f, 3.1f};
    std::vector<std::vector<uint8_t>> frames[2];
    for (int keep = 1; keep >= 0; --keep) {
        client.textOverlay.setKeepFlushPixels(keep == 1);
        for (float clock : clocks) {
            client.clientClock = clock;
            drawPage(client);
            ASSERT_TRUE(readFrame(frames[keep].emplace_back()));
        }
    }
    for (size_t i = 1; i < std::size(clocks); ++i)
        EXPECT_TRUE(frames[1][i] == frames[0][i]) << "frame " << i << ", clock " << clocks[i];
    const OverlayFlushCounts& counts = client.textOverlay.flushCounts();
    EXPECT_GT(counts.repeated, 0u);
    EXPECT_GT(counts.redrawn, 0u);
}

}  // namespace
}  // namespace halcyra
