#pragma once
// A screen's screenshot page: a client with a real GL device, its text overlay on the window and
// the texture catalogue loaded from the assets folder, which draws frames and stacks their pixels
// into one tall picture for people to look at. The test program defines HALCYRA_ASSETS_DIR.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gpu/gpu_device.h"
#include "render/kit/ui_rect.h"
#include "render/texture_catalog.h"
#include "tests/support/gpu_fixture.h"

#ifndef HALCYRA_ASSETS_DIR
#error "a screenshot page test defines HALCYRA_ASSETS_DIR"
#endif

namespace halcyra::testing {

using Pixel = std::array<uint8_t, 4>;

template <int Width, int Height>
class ScreenPageTest : public GpuClientTest<Width, Height> {
protected:
    using Base = GpuClientTest<Width, Height>;
    static constexpr size_t kFrameBytes = static_cast<size_t>(Width) * Height * 4;

    void SetUp() override {
        Base::SetUp();
        if (::testing::Test::HasFatalFailure()) return;
        GameClient& c = this->client_;
        ASSERT_TRUE(c.textOverlay.attachToSwapChain(c.device, this->window_));
        ASSERT_TRUE(loadTextureCatalog(&c, HALCYRA_ASSETS_DIR)) << c.startupError;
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

    static Pixel pixelOf(const std::vector<uint8_t>& page, int frame, float x, float y) {
        const size_t at = (static_cast<size_t>(frame) * Height + static_cast<size_t>(y)) * Width +
                          static_cast<size_t>(x);
        Pixel rgba{};
        std::memcpy(rgba.data(), page.data() + 4 * at, 4);
        return rgba;
    }
    // Pixels of one frame inside a rectangle that pass a test.
    template <typename Test>
    static size_t countIn(const std::vector<uint8_t>& page, int frame, const UiRect& r, Test test) {
        size_t n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                n += test(pixelOf(page, frame, static_cast<float>(x), static_cast<float>(y)));
        return n;
    }
};

}  // namespace halcyra::testing
