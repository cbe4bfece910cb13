#pragma once
// A client with a real GL device and its text overlay on the window, without the texture
// catalogue, and what to read from the frames it draws: a page of frames stacked one under the
// other, one pixel of a frame, and the pixels inside a rectangle that pass a test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gpu/gpu_device.h"
#include "platform/text/text_canvas.h"
#include "render/kit/ui_rect.h"
#include "tests/support/gpu_fixture.h"

namespace halcyra::testing {

using Pixel = std::array<uint8_t, 4>;

// Pixel tests by the sum of the three colour channels: what was drawn on a dark background is
// brighter than it, ink on a light sheet darker.
inline auto brighterThan(int sum) {
    return [sum](const Pixel& p) { return p[0] + p[1] + p[2] > sum; };
}
inline auto darkerThan(int sum) {
    return [sum](const Pixel& p) { return p[0] + p[1] + p[2] < sum; };
}

template <int Width, int Height>
class OverlayClientTest : public GpuClientTest<Width, Height> {
protected:
    using Base = GpuClientTest<Width, Height>;
    static constexpr size_t kFrameBytes = static_cast<size_t>(Width) * Height * 4;
    static constexpr UiRect kFrameRect{0.0f, 0.0f, static_cast<float>(Width),
                                       static_cast<float>(Height)};

    void SetUp() override {
        Base::SetUp();
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(
            this->client_.textOverlay.attachToSwapChain(this->client_.device, this->window_));
    }
    void TearDown() override {
        this->client_.textOverlay.releaseTarget();
        Base::TearDown();
    }

    // Appends the pixels of the frame drawn last to the page.
    void appendFrame(std::vector<uint8_t>& page) {
        const size_t at = page.size();
        page.resize(at + kFrameBytes);
        ASSERT_TRUE(platform::readTargetPixels(this->client_.device, 0, 0, Width, Height,
                                               page.data() + at));
    }
    // Saves a page of whole frames as a picture as wide as one frame.
    static ::testing::AssertionResult savePage(const char* path, const std::vector<uint8_t>& page) {
        const int frames = static_cast<int>(page.size() / kFrameBytes);
        if (platform::savePixelsPng(path, page.data(), Width, frames * Height))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << path << " could not be saved";
    }

    static Pixel pixelOf(const std::vector<uint8_t>& page, int frame, float x, float y) {
        const size_t at = (static_cast<size_t>(frame) * Height + static_cast<size_t>(y)) * Width +
                          static_cast<size_t>(x);
        Pixel rgba{};
        std::memcpy(rgba.data(), page.data() + 4 * at, 4);
        return rgba;
    }
    // Pixels of one frame inside a rectangle, cut to the frame, that pass a test.
    template <typename Test>
    static size_t countIn(const std::vector<uint8_t>& page, int frame, const UiRect& r, Test test) {
        size_t n = 0;
        for (int y = std::max(0, static_cast<int>(r.y));
             y < std::min(Height, static_cast<int>(r.y + r.height)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x));
                 x < std::min(Width, static_cast<int>(r.x + r.width)); ++x)
                n += test(pixelOf(page, frame, static_cast<float>(x), static_cast<float>(y))) ? 1
                                                                                              : 0;
        return n;
    }
};

}  // namespace halcyra::testing
