#pragma once
// A client with a real GL device on SDL's offscreen driver (Mesa's software rasteriser): the two
// pipelines exist, the texture catalogue does not. The window's size is a template argument.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <string>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"
#include "render/graphics_startup.h"
#include "render/sprite_pipeline.h"
#include "shell/main_window.h"

namespace halcyra::testing {

template <int Width, int Height>
class GpuClientTest : public ::testing::Test {
protected:
    static constexpr int kWidth = Width;
    static constexpr int kHeight = Height;

    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        std::string error;
        ASSERT_TRUE(platform::initWindowing(&error)) << error;
        platform::WindowDesc desc;
        desc.title = "gpu test";
        desc.clientWidth = kWidth;
        desc.clientHeight = kHeight;
        window_ = platform::createWindow(desc, &error);
        ASSERT_NE(window_, nullptr) << error;
        client_.hwnd = window_;
        ASSERT_TRUE(createGraphicsDevice(&client_)) << client_.startupError;
        ASSERT_TRUE(buildGeometryPipeline(&client_)) << client_.startupError;
        ASSERT_TRUE(buildSpritePipeline(&client_)) << client_.startupError;
        ASSERT_TRUE(resizeMainTarget(&client_)) << client_.startupError;
        ASSERT_EQ(client_.clientWidth, kWidth);
        ASSERT_EQ(client_.clientHeight, kHeight);
    }

    void TearDown() override {
        releaseGraphicsObjects(&client_);
        platform::destroyGpuDevice(client_.device);
        client_.device = nullptr;
        platform::shutdownWindowing();
    }

    std::array<uint8_t, 4> pixel(int x, int y) {
        std::array<uint8_t, 4> rgba{};
        EXPECT_TRUE(platform::readTargetPixels(client_.device, x, y, 1, 1, rgba.data()));
        return rgba;
    }

    void clear(float r, float g, float b) { platform::clearTarget(client_.device, r, g, b, 1.0f); }

    platform::Window* window_ = nullptr;
    GameClient client_;
};

using GpuTest = GpuClientTest<64, 48>;

// Compares colours within a tolerance of one or two steps for the rasteriser's rounding.
inline ::testing::AssertionResult near(const std::array<uint8_t, 4>& got, int r, int g, int b,
                                       int tolerance = 2) {
    if (std::abs(got[0] - r) <= tolerance && std::abs(got[1] - g) <= tolerance &&
        std::abs(got[2] - b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(got[0]) << ", " << int(got[1]) << ", " << int(got[2])
           << "), expected (" << r << ", " << g << ", " << b << ")";
}

}  // namespace halcyra::testing
