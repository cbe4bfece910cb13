#pragma once
// A client with a real GL device on SDL's offscreen driver (Mesa's software rasteriser): the two
// pipelines exist, the texture catalogue does not. The window's size is a template argument.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"
#include "render/graphics_startup.h"
#include "render/pictures/sprite_pipeline.h"
#include "shell/main_window.h"

namespace halcyra::testing {

// Starts the client's graphics in `window` as the client's start-up does: the device, the two
// pipelines and the main target, which must be the window's size. LIBGL_ALWAYS_SOFTWARE is set
// before windowing starts, so that the device is Mesa's software rasteriser.
inline void startGpuClient(GameClient* client, platform::Window* window, int width, int height) {
    client->hwnd = window;
    ASSERT_TRUE(createGraphicsDevice(client)) << client->startupError;
    ASSERT_TRUE(buildGeometryPipeline(client)) << client->startupError;
    ASSERT_TRUE(buildSpritePipeline(client)) << client->startupError;
    ASSERT_TRUE(resizeMainTarget(client)) << client->startupError;
    ASSERT_EQ(client->clientWidth, width);
    ASSERT_EQ(client->clientHeight, height);
}

inline void stopGpuClient(GameClient* client) {
    releaseGraphicsObjects(client);
    platform::destroyGpuDevice(client->device);
    client->device = nullptr;
}

// Reads the whole bound target, top row first, into `rgba`, which it sizes to hold it.
inline ::testing::AssertionResult readTargetFrame(platform::GpuDevice* device, int width,
                                                  int height, std::vector<uint8_t>& rgba) {
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    if (platform::readTargetPixels(device, 0, 0, width, height, rgba.data()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the target's pixels could not be read";
}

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
        startGpuClient(&client_, window_, kWidth, kHeight);
    }

    void TearDown() override {
        stopGpuClient(&client_);
        platform::shutdownWindowing();
    }

    std::array<uint8_t, 4> pixel(int x, int y) {
        std::array<uint8_t, 4> rgba{};
        EXPECT_TRUE(platform::readTargetPixels(client_.device, x, y, 1, 1, rgba.data()));
        return rgba;
    }

    void clear(float r, float g, float b) { platform::clearTarget(client_.device, r, g, b, 1.0f); }

    // Reads the frame drawn last into `rgba`.
    ::testing::AssertionResult readFrame(std::vector<uint8_t>& rgba) {
        return readTargetFrame(client_.device, kWidth, kHeight, rgba);
    }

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
