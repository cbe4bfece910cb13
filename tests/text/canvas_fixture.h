#pragma once
// An overlay with a canvas and no GPU: flushes draw into the Cairo surface only, which the tests
// read back.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/text/text_canvas.h"
#include "render/kit/text_overlay.h"

namespace halcyra::testing {

class CanvasTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;

    void SetUp() override { ASSERT_TRUE(overlay_.create(nullptr, kWidth, kHeight)); }

    // Coverage (premultiplied alpha) of a canvas pixel.
    int alpha(int x, int y) {
        int stride = 0;
        const uint8_t* pixels = platform::canvasPixels(overlay_.target(), &stride);
        return pixels[y * stride + x * 4 + 3];
    }

    struct Ink {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        bool any() const { return x1 >= 0; }
        float centreX() const { return (x0 + x1) * 0.5f; }
    };
    // The bounding box of every pixel with coverage above the threshold.
    Ink ink(int threshold = 40) {
        Ink box;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (alpha(x, y) <= threshold) continue;
                box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
            }
        }
        return box;
    }

    // Starts every check from an empty canvas.
    void wipe() {
        overlay_.addPolygon(kWhole, 4, 0.0f, Color{0, 0, 0, 0});
        overlay_.flush();
    }

    static constexpr ShapePoint kWhole[4] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
    static constexpr Color kWhite{1, 1, 1, 1};
    TextOverlay overlay_;
};

}  // namespace halcyra::testing
