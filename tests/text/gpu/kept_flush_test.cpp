// A flush that repeats the last frame's composites the pixels it kept, and one that differs
// redraws only where its items changed. The window must show exactly what drawing every flush
// anew shows, with the geometry of each layer between the flushes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gpu/gpu_device.h"
#include "platform/text/text_canvas.h"
#include "render/kit/text_overlay.h"
#include "render/pictures/geometry_batch.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/overlay_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kFrames = 5;

// What a case changes from one frame to the next.
struct Tweak {
    int counter = 0;          // the number one text shows
    bool dim = false;         // one text in another colour
    float shapeShift = 0.0f;  // a disc moves within its layer
    float clipRadius = 30.0f;
    float bend = 0.0f;       // one point of a polyline moves
    bool extraText = false;  // an item appended to a layer
    bool farText = false;    // an item that widens a layer's rectangle
    bool extraLayer = false;
    int textPhase = 0;     // fitted, wrapped and currency texts
    bool edgeDim = false;  // the colour of a text cut at a fractional edge of its box
    bool regroup = false;  // the same points of a polygon set, grouped into other polygons
    bool mark = false;     // a text in a part of a layer's rectangle that holds no ink otherwise
};

void queueLayer(TextOverlay& o, int layer, const Tweak& t) {
    const Color white{0.95f, 0.95f, 1.0f, 1.0f};
    const Color amber{1.0f, 0.7f, 0.2f, 0.8f};
    const float x = 10.0f + layer * 100.0f;
    char line[64];
    o.addCircle(x + 20 + (layer == 0 ? t.shapeShift : 0.0f), 30, 14, 0, amber);
    o.addProgressRing(x + 60, 30, 14, 3, 0.6f, amber);
    o.addArc(x + 40, 70, 18, 8, 0.3f, 2.5f, amber);
    o.addLine(x, 90, x + 80, 110, 2, white);
    const ShapePoint zig[4] = {{x, 130}, {x + 25, 115 + t.bend}, {x + 50, 130}, {x + 75, 115}};
    o.addPolyline(zig, 4, 2, white);
    o.pushCircleClip(x + 40, 160, layer == 1 ? t.clipRadius : 30.0f);
    for (int i = 0; i < 4; ++i)
        o.addLine(x, 140 + i * 12.0f, x + 80, 150 + i * 12.0f, 4, i % 2 ? white : amber);
    o.popClip();
    o.addCrescent(x + 70, 160, 12, 0, white, x + 76, 156, 9);
    // Three cells side by side: as quads, or the same twelve points as two hexagons.
    ShapePoint cells[12];
    for (int c = 0; c < 3; ++c) {
        const float left = x + 5 + 10.0f * c;
        cells[4 * c] = {left, 180};
        cells[4 * c + 1] = {left + 10, 180};
        cells[4 * c + 2] = {left + 10, 190};
        cells[4 * c + 3] = {left, 190};
    }
    o.addPolygonSet(cells, 12, layer == 2 && t.regroup ? 6 : 4, white);
    std::snprintf(line, sizeof(line), "RANGE %d", layer == 2 ? t.counter : 7);
    o.addText(line, {x, 40.3f, 90, 18}, TextStyle::Semibold14, TextAlign::Leading, white, 1.0f,
              false);
    // Drawn from a rounded origin, this run is cut 0.3 pixels into a pixel column.
    o.addText("WWWWWWWWWW", {x + 0.6f, 76.6f, 40.3f, 14.2f}, TextStyle::Bold26, TextAlign::Leading,
              t.edgeDim ? Color{0.4f, 0.4f, 1.0f, 1.0f} : white, 1.0f, false);
    o.addText("HULL 88%", {x, 58, 90, 18}, TextStyle::Regular14, TextAlign::Trailing,
              t.dim && layer == 0 ? Color{0.5f, 0.5f, 0.5f, 1.0f} : white, 1.0f, false);
    std::snprintf(line, sizeof(line), "%d,250 BURST", 1 + t.textPhase);
    o.addText(line, {x, 100, 90, 20}, TextStyle::Regular16, TextAlign::Centre, white, 1.0f, false);
    o.addFittedText(t.textPhase % 2 ? "FITTED LONGER" : "FITTED", {x, 120, 80, 16},
                    TextStyle::Bold26, white, 1.0f);
    o.addText(t.textPhase % 2 ? "Salvage drifts after a wreck breaks up." : "Tow it in.",
              {x, 170, 90, 28}, TextStyle::Regular12, TextAlign::Leading, white, 1.0f, true);
    if (t.extraText)
        o.addText("NEW", {x + 45, 92, 40, 16}, TextStyle::Regular12, TextAlign::Leading, white,
                  1.0f, false);
    if (t.farText && layer == 1)
        o.addText("FAR", {kWidth - 40.0f, kHeight - 18.0f, 40, 16}, TextStyle::Regular12,
                  TextAlign::Leading, white, 1.0f, false);
    if (t.mark && layer == 1)
        o.addText("MARK", {kWidth - 50.0f, 24.0f, 40, 16}, TextStyle::Regular12, TextAlign::Leading,
                  white, 1.0f, false);
}

// One frame as the composer draws it: per layer the geometry, then the overlay over it.
void drawFrame(GameClient& client, TextOverlay& o, const Tweak& t) {
    platform::clearTarget(client.device, 0.1f, 0.12f, 0.15f, 1.0f);
    const int layers = t.extraLayer ? 4 : 3;
    for (int layer = 0; layer < layers; ++layer) {
        const int scene = t.extraLayer && layer >= 1 ? layer - 1 : layer;
        drawFilledRect(&client, {5.0f + layer * 95.0f, 20}, 60, 150,
                       Color{0.2f, 0.3f + layer * 0.1f, 0.5f, 1.0f});
        flushGeometryBatch(&client);
        if (t.extraLayer && layer == 1) {
            o.addCircle(150, 100, 40, 6, Color{0.3f, 1.0f, 0.5f, 0.7f});
        } else {
            queueLayer(o, scene, t);
        }
        o.flush();
    }
    // Geometry after the last composite shows that it left the pipelines' state as it was.
    drawFilledRect(&client, {300, 180}, 12, 12, Color{0, 1, 0, 1});
    flushGeometryBatch(&client);
}

class KeptFlushTest : public testing::OverlayClientTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        OverlayClientTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(redrawn_.attachToSwapChain(client_.device, window_));
        redrawn_.setKeepFlushPixels(false);
    }
    void TearDown() override {
        redrawn_.releaseTarget();
        OverlayClientTest::TearDown();
    }

    std::vector<uint8_t> frameWith(TextOverlay& o, const Tweak& t) {
        drawFrame(client_, o, t);
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(readFrame(rgba));
        return rgba;
    }

    // How many pixels differ between the frame through the kept overlay and the same frame
    // drawn anew.
    int differingPixels(const Tweak& t) {
        const std::vector<uint8_t> kept = frameWith(client_.textOverlay, t);
        const std::vector<uint8_t> drawn = frameWith(redrawn_, t);
        int differing = 0;
        for (size_t i = 0; i < kept.size(); i += 4)
            if (kept[i] != drawn[i] || kept[i + 1] != drawn[i + 1] || kept[i + 2] != drawn[i + 2])
                ++differing;
        return differing;
    }

    TextOverlay redrawn_;
};

TEST_F(KeptFlushTest, KeptFramesShowWhatRedrawnFramesShow) {
    struct Case {
        const char* name;
        Tweak (*tweak)(int frame);
        bool partial;  // changed layers are redrawn only where they changed
    };
    const Case cases[] = {
        {"unchanged", [](int) { return Tweak{}; }, false},
        {"one counter", [](int f) { return Tweak{.counter = f * 7}; }, true},
        {"colour", [](int f) { return Tweak{.dim = f % 2 == 1}; }, true},
        {"shape moves", [](int f) { return Tweak{.shapeShift = f * 6.0f}; }, true},
        {"polyline bends", [](int f) { return Tweak{.bend = f * 3.0f}; }, true},
        {"clip changes", [](int f) { return Tweak{.clipRadius = 30.0f - f * 4.0f}; }, true},
        {"item comes and goes", [](int f) { return Tweak{.extraText = f % 2 == 1}; }, true},
        {"layer widens", [](int f) { return Tweak{.farText = f % 2 == 1}; }, false},
        {"ink where there was none",
         [](int f) { return Tweak{.farText = true, .mark = f % 2 == 1}; }, true},
        {"layer comes and goes", [](int f) { return Tweak{.extraLayer = f % 2 == 1}; }, false},
        {"fitted, wrapped and currency", [](int f) { return Tweak{.textPhase = f}; }, true},
        {"fractional edge", [](int f) { return Tweak{.edgeDim = f % 2 == 1}; }, true},
        {"polygons regrouped", [](int f) { return Tweak{.regroup = f % 2 == 1}; }, true},
    };
    for (const Case& c : cases) {
        const OverlayFlushCounts before = client_.textOverlay.flushCounts();
        for (int frame = 0; frame < kFrames; ++frame) {
            // The frame before it, then this one: the second compares with the first.
            EXPECT_EQ(differingPixels(c.tweak(frame)), 0) << c.name << ", frame " << frame;
            EXPECT_EQ(differingPixels(c.tweak(frame)), 0)
                << c.name << ", frame " << frame << " repeated";
        }
        const OverlayFlushCounts& after = client_.textOverlay.flushCounts();
        EXPECT_GT(after.repeated, before.repeated) << c.name;
        if (c.partial) {
            EXPECT_GT(after.redrawn, before.redrawn) << c.name;
        }
    }
}

// The counter's two values are laid out while warming up: a text never seen before needs its
// layout made once.
TEST_F(KeptFlushTest, RepeatedAndOneCounterFramesDrawLittleAndAllocateNothing) {
    for (int warm = 0; warm < 3; ++warm) {
        drawFrame(client_, client_.textOverlay, Tweak{.counter = 1});
        drawFrame(client_, client_.textOverlay, Tweak{.counter = 2});
    }
    const OverlayFlushCounts before = client_.textOverlay.flushCounts();
    int64_t allocations = testing::heapAllocations();
    drawFrame(client_, client_.textOverlay, Tweak{.counter = 2});
    EXPECT_EQ(testing::heapAllocations() - allocations, 0) << "repeated";
    EXPECT_EQ(client_.textOverlay.flushCounts().repeated - before.repeated, 3u);
    // One number changed: only its layer is drawn again, and only in part.
    allocations = testing::heapAllocations();
    drawFrame(client_, client_.textOverlay, Tweak{.counter = 1});
    EXPECT_EQ(testing::heapAllocations() - allocations, 0) << "one counter";
    EXPECT_EQ(client_.textOverlay.flushCounts().redrawn - before.redrawn, 1u);
    EXPECT_EQ(client_.textOverlay.flushCounts().drawn, before.drawn);
}

TEST_F(KeptFlushTest, KeptPixelsGoWithTheTargetAndStayWithinTheirLimit) {
    frameWith(client_.textOverlay, Tweak{});
    const size_t kept = client_.textOverlay.keptPixelBytes();
    EXPECT_GT(kept, 0u);
    // Sized to what the layers drew, far below a window-sized surface per layer.
    EXPECT_LT(kept, 3u * kWidth * kHeight * 4);
    EXPECT_TRUE(client_.textOverlay.retarget(window_));
    EXPECT_EQ(client_.textOverlay.keptPixelBytes(), 0u);
    const uint64_t drawn = client_.textOverlay.flushCounts().drawn;
    EXPECT_EQ(differingPixels(Tweak{}), 0);
    EXPECT_EQ(client_.textOverlay.flushCounts().drawn - drawn, 3u);
    client_.textOverlay.setKeepFlushPixels(false);
    EXPECT_EQ(client_.textOverlay.keptPixelBytes(), 0u);
    client_.textOverlay.setKeepFlushPixels(true);

    // Window-sized layers past the limit are drawn every time, and drawn right.
    auto bigLayers = [&](TextOverlay& o) {
        platform::clearTarget(client_.device, 0, 0, 0, 1);
        for (int layer = 0; layer < 8; ++layer) {
            o.addCircle(3, 3, 2, 0, Color{1, 1, 1, 1});
            o.addCircle(kWidth - 4.0f, kHeight - 4.0f - layer, 2, 0, Color{1, 0, 0, 1});
            o.flush();
        }
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(readFrame(rgba));
        return rgba;
    };
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_EQ(bigLayers(client_.textOverlay), bigLayers(redrawn_)) << "frame " << frame;
    EXPECT_GT(client_.textOverlay.keptPixelBytes(), 0u);
    EXPECT_LE(client_.textOverlay.keptPixelBytes(),
              platform::keptPixelLimit(client_.textOverlay.target()));
}

// A text that comes and goes between others (a blinking caret after an empty field) is redrawn in
// its own box: the texts after it are not taken for changed because they moved up the queue.
TEST_F(KeptFlushTest, AnItemThatComesAndGoesAmongOthersRedrawsOnlyItsBox) {
    auto frame = [&](TextOverlay& o, bool caret) {
        platform::clearTarget(client_.device, 0.1f, 0.12f, 0.15f, 1.0f);
        for (int row = 0; row < 8; ++row) {
            if (row == 1 && !caret) continue;
            o.addText(row == 1 ? "|" : "PILOT NAME", {10, 8.0f + row * 22.0f, 150, 20},
                      TextStyle::Regular16, TextAlign::Leading, Color{0.85f, 1.0f, 1.0f, 1.0f},
                      1.0f, false);
        }
        o.flush();
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(readFrame(rgba));
        return rgba;
    };
    TextOverlay& o = client_.textOverlay;
    for (int warm = 0; warm < 2; ++warm) {
        frame(o, true);
        frame(o, false);
    }
    for (int blink = 0; blink < 4; ++blink) {
        const bool caret = blink % 2 == 0;
        const OverlayFlushCounts before = o.flushCounts();
        EXPECT_EQ(frame(o, caret), frame(redrawn_, caret)) << "blink " << blink;
        const OverlayFlushCounts after = o.flushCounts();
        EXPECT_EQ(after.redrawn - before.redrawn, 1u) << "blink " << blink;
        // The caret's row, a text box of 150 x 20 and a pixel around it.
        EXPECT_LE(after.redrawnPixels - before.redrawnPixels, 152u * 22u) << "blink " << blink;
    }
}

// Figures that change far apart in one layer (a clock in one corner, a distance in the other, the
// figure at the centre of a dial's rings) are redrawn each in its own box, not in the rectangle
// around all of them; the rings around the centre figure are left as they are.
TEST_F(KeptFlushTest, ChangesFarApartRedrawOnlyTheirBoxes) {
    auto frame = [&](TextOverlay& o, int tick) {
        platform::clearTarget(client_.device, 0.1f, 0.12f, 0.15f, 1.0f);
        const Color ink{0.85f, 1.0f, 1.0f, 1.0f};
        const Color amber{1.0f, 0.7f, 0.2f, 0.8f};
        // The dial stays clear of the texts around it, so that drawing anew draws it alike
        // every frame.
        o.addCircle(160, 100, 40, 4, amber);
        o.addProgressRing(160, 100, 32, 3, 0.7f, ink);
        o.addArc(160, 100, 50, 45, 0.4f, 2.0f, amber);
        char line[32];
        std::snprintf(line, sizeof(line), "00:0%d", tick % 10);
        o.addText(line, {4, 4, 100, 16}, TextStyle::Regular14, TextAlign::Leading, ink, 1.0f,
                  false);
        o.addText("CONTACTS", {4, 176, 100, 18}, TextStyle::Regular12, TextAlign::Leading, ink,
                  1.0f, false);
        std::snprintf(line, sizeof(line), "%d", 180 + tick);
        o.addText(line, {140, 90, 40, 20}, TextStyle::Semibold14, TextAlign::Centre, ink, 1.0f,
                  false);
        o.addText("UPLINK ONLINE", {216, 4, 100, 16}, TextStyle::Regular12, TextAlign::Trailing,
                  ink, 1.0f, false);
        std::snprintf(line, sizeof(line), "%d Rz", 800 + 7 * tick);
        o.addText(line, {230, 176, 86, 18}, TextStyle::Regular12, TextAlign::Trailing, ink, 1.0f,
                  false);
        o.flush();
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(readFrame(rgba));
        return rgba;
    };
    TextOverlay& o = client_.textOverlay;
    for (int warm = 0; warm < 2; ++warm)
        frame(o, warm);
    for (int tick = 2; tick < 6; ++tick) {
        const OverlayFlushCounts before = o.flushCounts();
        EXPECT_EQ(frame(o, tick), frame(redrawn_, tick)) << "tick " << tick;
        const OverlayFlushCounts after = o.flushCounts();
        EXPECT_EQ(after.redrawn - before.redrawn, 1u) << "tick " << tick;
        // The three figures' boxes and a margin around each, where the rectangle around them
        // would be most of the window.
        EXPECT_LE(after.redrawnPixels - before.redrawnPixels, 104u * 20u + 44u * 24u + 90u * 22u)
            << "tick " << tick;
    }
}

// A layer of a few items far apart, drawn anew, is drawn as the separate parts its items cover:
// the window must show what drawing its whole area shows, where items overlap, under a clip and
// where a text's box reaches another part.
TEST_F(KeptFlushTest, SeparatePartsShowWhatTheWholeAreaShows) {
    // The overlay that keeps pixels draws the whole area first, then only where the arcs turned.
    auto frame = [&](TextOverlay& o, float spin) {
        platform::clearTarget(client_.device, 0.1f, 0.12f, 0.15f, 1.0f);
        drawFilledRect(&client_, {100, 40}, 120, 120, Color{0.2f, 0.4f, 0.6f, 1.0f});
        flushGeometryBatch(&client_);
        for (int i = 0; i < 6; ++i)
            o.addArc(160, 100, 90, 84, i * 1.0472f + spin, 0.24f,
                     Color{1.0f, 0.6f, 0.2f, 0.35f + 0.1f * i});
        o.pushCircleClip(40, 40, 20);
        o.addCircle(35, 40, 15, 0, Color{0.3f, 1.0f, 0.5f, 0.6f});
        o.addCircle(45, 40, 15, 3, Color{1.0f, 0.3f, 0.5f, 0.6f});
        o.popClip();
        o.addText("FORGE", {250, 8, 60, 18}, TextStyle::Semibold14, TextAlign::Centre,
                  Color{0.9f, 0.95f, 1.0f, 1.0f}, 1.0f, false);
        o.addText("JURISDICTION", {4, 176, 120, 18}, TextStyle::Regular12, TextAlign::Leading,
                  Color{0.6f, 0.9f, 0.9f, 1.0f}, 1.0f, false);
        o.addText("6,500 Rz", {230, 176, 86, 18}, TextStyle::Regular12, TextAlign::Trailing,
                  Color{0.6f, 0.9f, 0.9f, 1.0f}, 1.0f, false);
        o.flush();
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(readFrame(rgba));
        return rgba;
    };
    const uint64_t parts = redrawn_.flushCounts().inParts;
    for (int f = 0; f < 3; ++f) {
        const float spin = 0.05f * f;
        EXPECT_EQ(frame(client_.textOverlay, spin), frame(redrawn_, spin)) << "frame " << f;
    }
    EXPECT_EQ(redrawn_.flushCounts().inParts - parts, 3u);
}

// Layers that change every frame stop holding kept pixels, so that the memory goes to a layer that
// repeats; once an animated layer stands still it is kept again. The window shows what drawing
// every flush anew shows throughout.
TEST_F(KeptFlushTest, AnimatedLayersLeaveTheirKeptPixelsToSteadyOnes) {
    auto frame = [&](TextOverlay& o, int phase, bool animated) {
        platform::clearTarget(client_.device, 0, 0, 0, 1);
        // Four window-sized layers fill the whole limit on their own.
        for (int layer = 0; layer < 4; ++layer) {
            const float shift = animated ? static_cast<float>(phase % 7) : 0.0f;
            o.addCircle(3 + shift, 3, 2, 0, Color{1, 1, 1, 1});
            o.addCircle(kWidth - 4.0f - shift, kHeight - 4.0f - layer, 2, 0, Color{1, 0, 0, 1});
            o.flush();
        }
        o.addText("STEADY", {4, 4, kWidth - 8.0f, kHeight - 8.0f}, TextStyle::Regular14,
                  TextAlign::Centre, Color{0.9f, 0.9f, 1, 1}, 1.0f, false);
        o.addCircle(kWidth - 3.0f, 3, 2, 0, Color{0, 1, 0, 1});
        o.flush();
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(readFrame(rgba));
        return rgba;
    };
    TextOverlay& o = client_.textOverlay;
    for (int phase = 0; phase < 6; ++phase)
        EXPECT_EQ(frame(o, phase, true), frame(redrawn_, phase, true)) << "phase " << phase;
    // The steady layer alone repeats now.
    OverlayFlushCounts before = o.flushCounts();
    EXPECT_EQ(frame(o, 6, true), frame(redrawn_, 6, true));
    EXPECT_EQ(o.flushCounts().repeated - before.repeated, 1u);
    EXPECT_LE(o.keptPixelBytes(), platform::keptPixelLimit(o.target()));

    // Standing still, the animated layers are kept again and repeat.
    for (int still = 0; still < 3; ++still)
        EXPECT_EQ(frame(o, 0, false), frame(redrawn_, 0, false)) << "still " << still;
    before = o.flushCounts();
    EXPECT_EQ(frame(o, 0, false), frame(redrawn_, 0, false));
    EXPECT_GE(o.flushCounts().repeated - before.repeated, 4u);
}

}  // namespace
}  // namespace halcyra
