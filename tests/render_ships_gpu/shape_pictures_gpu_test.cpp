// Pictures of repeated overlay shapes: composited where the overlay would have drawn the shapes,
// with the same pixels, in the same place among what is queued around them, and rebuilt only as
// often as the shapes change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gpu/gpu_device.h"
#include "platform/text/text_canvas.h"
#include "render/pictures/geometry_batch.h"
#include "render/world/shape_pictures.h"
#include "tests/support/overlay_page.h"

namespace halcyra {
namespace {

constexpr int kW = 320;
constexpr int kH = 240;
// A point's last bit, rounded differently at another place, moves an antialiased edge's coverage
// by a step or two; so does the cut a shape gets at the window's edge, or at a tile's.
constexpr int kRounding = 4;

struct Figure {
    float radius;
};

// A rift gate's kind of glow: a wide translucent polygon stroke, rings and a filled core.
void queueFigure(TextOverlay& o, Vec2 p, const void* context) {
    const float r = static_cast<const Figure*>(context)->radius;
    ShapePoint points[24];
    for (int i = 0; i < 24; ++i) {
        const float a = 6.2831855f * static_cast<float>(i) / 24.0f;
        points[i] = {p.x + r * std::cos(a), p.y + 0.4f * r * std::sin(a + 0.3f)};
    }
    o.addPolygon(points, 24, 9.0f, Color{0.2f, 0.6f, 1.0f, 0.3f});
    o.addPolygon(points, 24, 1.4f, Color{0.9f, 1.0f, 1.0f, 0.9f});
    o.addCircle(p.x, p.y, 0.5f * r, 2.5f, Color{1.0f, 0.7f, 0.2f, 0.55f});
    o.addCircle(p.x, p.y, 0.3f * r, 0.0f, Color{0.05f, 0.02f, 0.08f, 1.0f});
    o.addLine(p.x - r, p.y + 0.6f * r, p.x + r, p.y + 0.62f * r, 1.3f, Color{1, 1, 1, 0.8f});
}

struct Ring {
    float radius;
    float stroke;
};

void queueRing(TextOverlay& o, Vec2 p, const void* context) {
    const Ring& ring = *static_cast<const Ring*>(context);
    o.addCircle(p.x, p.y, ring.radius, ring.stroke, Color{0.3f, 0.9f, 0.5f, 0.7f});
}

bool ringInked(float x0, float y0, float x1, float y1, const void* context) {
    const Ring& ring = *static_cast<const Ring*>(context);
    return ringBandReaches(ring.radius, ring.stroke, x0, y0, x1, y1);
}

class ShapePictureDrawing : public testing::OverlayClientTest<kW, kH> {
protected:
    // A new frame: the target cleared to a colour the shapes are seen against.
    void beginFrame() {
        platform::bindWindowTarget(client_.device, window_, nullptr, nullptr);
        clear(0.1f, 0.05f, 0.2f);
    }

    std::vector<uint8_t> frame() {
        flushAllLayers(&client_);
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(readFrame(rgba));
        return rgba;
    }

    // The shapes queued on the overlay, as every frame drew them before pictures.
    std::vector<uint8_t> overlayFrame(PictureShapes queue, const void* context, Vec2 at) {
        beginFrame();
        queue(client_.textOverlay, at, context);
        return frame();
    }

    uint64_t built() const { return client_.shapePictures ? client_.shapePictures->built : 0; }

    static int maxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int most = 0;
        for (size_t i = 0; i < a.size(); ++i)
            most = std::max(most, std::abs(a[i] - b[i]));
        return most;
    }
};

// Whole pixels away from where a picture was drawn its pixels are the overlay's; elsewhere in a
// pixel the shapes' points round differently in the last bit, which moves an edge by a step.
TEST_F(ShapePictureDrawing, APictureAtRestHasTheOverlaysPixelsWhereverItStandsInItsPixel) {
    const Figure figure{60.0f};
    for (const Vec2 at : {Vec2{160.0f, 120.0f}, Vec2{150.37f, 111.81f}, Vec2{-20.5f, 30.25f},
                          Vec2{290.9f, 230.1f}}) {
        SCOPED_TRACE(::testing::Message() << at.x << ", " << at.y);
        const std::vector<uint8_t> expected = overlayFrame(queueFigure, &figure, at);
        // The first frame at a new place counts as moving; the second is at rest.
        for (int frame = 0; frame < 2; ++frame) {
            beginFrame();
            ASSERT_TRUE(drawShapePicture(&client_, pictureKey(1, {figure.radius}), at, queueFigure,
                                         &figure));
            const std::vector<uint8_t> drawn = this->frame();
            if (frame == 1) {
                EXPECT_LE(maxDifference(drawn, expected), kRounding);
            }
        }
    }
}

TEST_F(ShapePictureDrawing, ATiledRingHasTheOverlaysPixelsAndSkipsTilesItsBandMisses) {
    const Vec2 centre{250.3f, 190.6f};
    const Ring ring{210.0f, 1.5f};
    const std::vector<uint8_t> expected = overlayFrame(queueRing, &ring, centre);
    beginFrame();
    ASSERT_TRUE(drawTiledShapePicture(&client_, pictureKey(2, {ring.radius, ring.stroke}), centre,
                                      queueRing, ringInked, &ring));
    EXPECT_LE(maxDifference(frame(), expected), kRounding);
    // The band crosses only some of the window's 64-pixel tiles.
    const uint64_t tiles = built();
    EXPECT_GT(tiles, 0u);
    EXPECT_LT(tiles, static_cast<uint64_t>((kW / 64 + 2) * (kH / 64 + 2)));

    // A ring around the whole window leaves no ink in it: nothing is built or drawn.
    const Ring around{900.0f, 1.0f};
    beginFrame();
    const std::vector<uint8_t> empty = frame();
    beginFrame();
    ASSERT_TRUE(drawTiledShapePicture(&client_, pictureKey(2, {around.radius, around.stroke}),
                                      centre, queueRing, ringInked, &around));
    EXPECT_EQ(built(), tiles);
    EXPECT_EQ(maxDifference(frame(), empty), 0);
}

// Geometry and shapes queued before a picture lie under it; texts queued before it stay queued
// and so lie over it, as they would over shapes of the same flush.
TEST_F(ShapePictureDrawing, WhatWasQueuedBeforeKeepsItsPlaceAroundThePicture) {
    const Figure figure{60.0f};
    const Vec2 at{160.0f, 120.0f};
    beginFrame();
    drawFilledRect(&client_, {150.0f, 110.0f}, 20.0f, 20.0f, Color{1.0f, 0.0f, 0.0f, 1.0f});
    client_.textOverlay.addCircle(at.x, at.y, 10.0f, 0.0f, Color{0.0f, 1.0f, 0.0f, 1.0f});
    client_.textOverlay.addText("ABOVE", {10.0f, 10.0f, 100.0f, 20.0f}, TextStyle::Regular12,
                                TextAlign::Leading, Color{1, 1, 1, 1}, 1.0f, false);
    ASSERT_TRUE(
        drawShapePicture(&client_, pictureKey(1, {figure.radius}), at, queueFigure, &figure));
    EXPECT_TRUE(client_.textOverlay.queuedShapes().empty());
    ASSERT_EQ(client_.textOverlay.queuedTexts().size(), 1u);
    EXPECT_EQ(client_.textOverlay.queuedTexts()[0].text, "ABOVE");
    EXPECT_TRUE(client_.geometryBatch.empty());
    frame();
    // The picture's opaque core covers both the red square and the green disc.
    EXPECT_TRUE(testing::near(pixel(160, 120), 13, 5, 20, 3));
}

// A shape the camera carries along gets half-pixel pictures, which it reuses; at rest it gets its
// exact picture back.
TEST_F(ShapePictureDrawing, AMovingShapeReusesHalfPixelPicturesAndRestsExactly) {
    const Figure figure{40.0f};
    const uint64_t key = pictureKey(1, {figure.radius});
    for (int frame = 0; frame < 200; ++frame) {
        beginFrame();
        const Vec2 at{100.0f + 0.173f * static_cast<float>(frame),
                      80.0f + 0.291f * static_cast<float>(frame)};
        ASSERT_TRUE(drawShapePicture(&client_, key, at, queueFigure, &figure));
        flushAllLayers(&client_);
    }
    // The first frame's exact picture, and at most the four half-pixel places.
    EXPECT_LE(built(), 5u);
    const Vec2 rest{140.37f, 120.62f};
    const std::vector<uint8_t> expected = overlayFrame(queueFigure, &figure, rest);
    for (int frame = 0; frame < 2; ++frame) {
        beginFrame();
        ASSERT_TRUE(drawShapePicture(&client_, key, rest, queueFigure, &figure));
        const std::vector<uint8_t> drawn = this->frame();
        if (frame == 1) {
            EXPECT_LE(maxDifference(drawn, expected), kRounding);
        }
    }
}

TEST_F(ShapePictureDrawing, WithoutATargetTheCallerQueuesTheShapes) {
    client_.textOverlay.releaseTarget();
    const Figure figure{40.0f};
    EXPECT_FALSE(drawShapePicture(&client_, pictureKey(1, {figure.radius}), {50.0f, 50.0f},
                                  queueFigure, &figure));
    EXPECT_EQ(built(), 0u);
}

}  // namespace
}  // namespace halcyra
