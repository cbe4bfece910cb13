#pragma once
// A window that keeps its frames, as the client's main window does on an X display (SDL's X11
// driver, Mesa's software renderer), with a client whose GL device, text overlay and texture
// catalogue draw into it; skipped without a display. Frames are presented kept as the main loop
// presents them, or drawn whole the ordinary way, and read back for comparison. The test program
// defines HALCYRA_ASSETS_DIR.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "frontend/display_menu.h"
#include "platform/gpu/frame_record.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"
#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/texture_catalog.h"
#include "tests/support/gpu_fixture.h"

#ifndef HALCYRA_ASSETS_DIR
#error "a kept-window test defines HALCYRA_ASSETS_DIR"
#endif

namespace halcyra::testing {

inline constexpr int kKeptWindowWidth = 1280;
inline constexpr int kKeptWindowHeight = 720;

class KeptWindowTest : public ::testing::Test {
protected:
    // Opens the window under `title`; a subclass's SetUp calls it first and sets its scene after.
    void openKeptWindow(const char* title) {
        const char* display = ::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display";
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        std::string error;
        ASSERT_TRUE(platform::initWindowing(&error)) << error;
        windowing_ = true;
        platform::WindowDesc desc;
        desc.title = title;
        desc.clientWidth = kKeptWindowWidth;
        desc.clientHeight = kKeptWindowHeight;
        kept_ = platform::createWindow(desc, &error);
        ASSERT_NE(kept_, nullptr) << error;
        platform::showWindow(kept_, true);
        startGpuClient(&client_, kept_, kKeptWindowWidth, kKeptWindowHeight);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(client_.textOverlay.attachToSwapChain(client_.device, kept_));
        ASSERT_TRUE(loadTextureCatalog(&client_, HALCYRA_ASSETS_DIR)) << client_.startupError;
        client_.geometryBatch.reserve(kGeometryBatchCapacity);
        // Frames follow each other at once: the tests wait for no display.
        platform::setPresentClock(client_.device,
                                  {platform::systemPresentClock().now, [](int64_t) {}});
    }

    void TearDown() override {
        if (client_.device != nullptr) {
            client_.textOverlay.releaseTarget();
            stopGpuClient(&client_);
        }
        if (windowing_) platform::shutdownWindowing();
    }

    std::vector<uint8_t> readBound() {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(readTargetFrame(client_.device, kKeptWindowWidth, kKeptWindowHeight, rgba));
        return rgba;
    }

    // The frame as the main loop presents it.
    std::vector<uint8_t> presentKept() {
        drawFrame(&client_, true);
        return readBound();
    }

    // The frame drawn whole, as a frame that is not kept is drawn (which ends the keeping).
    std::vector<uint8_t> drawWhole() {
        drawFrame(&client_, false);
        drawDisplayMenu(&client_);
        flushAllLayers(&client_);
        return readBound();
    }

    bool windowing_ = false;
    platform::Window* kept_ = nullptr;
    GameClient client_;
};

inline uint64_t keptWindowHash(const std::vector<uint8_t>& rgba) {
    return platform::pixelRowsHash(rgba.data(), kKeptWindowWidth, kKeptWindowHeight,
                                   kKeptWindowWidth);
}

// The first pixel where a kept frame differs from the frame drawn whole, for a failure message.
inline std::string firstKeptDifference(const std::vector<uint8_t>& kept,
                                       const std::vector<uint8_t>& whole) {
    for (size_t i = 0; i < kept.size() && i < whole.size(); ++i) {
        if (kept[i] == whole[i]) continue;
        const size_t p = i / 4;
        return "pixel (" + std::to_string(p % kKeptWindowWidth) + ", " +
               std::to_string(p / kKeptWindowWidth) + ") channel " + std::to_string(i % 4) + ": " +
               std::to_string(kept[i]) + " kept, " + std::to_string(whole[i]) + " whole";
    }
    return "sizes differ";
}

}  // namespace halcyra::testing
