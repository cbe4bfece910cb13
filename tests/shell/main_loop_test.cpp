// The main loop while its window shows nothing, on SDL's offscreen driver.
#include "shell/main_loop.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"

namespace halcyra {
namespace {

intptr_t quitOnDestroy(platform::Window* window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam) {
    if (message == platform::WM_DESTROY) platform::postQuitMessage(0);
    return platform::defWindowProc(window, message, wParam, lParam);
}

TEST(MainLoop, AHiddenWindowWaitsForMessagesInsteadOfSpinning) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    ASSERT_TRUE(platform::initWindowing(&error)) << error;
    platform::WindowDesc desc;
    desc.title = "main loop test";
    desc.openGl = false;
    desc.proc = quitOnDestroy;
    platform::Window* window = platform::createWindow(desc, &error);  // created hidden
    ASSERT_NE(window, nullptr) << error;
    const auto period = std::chrono::nanoseconds(platform::displayPeriodNs(window));

    GameClient client;
    client.hwnd = window;
    // The close comes from another thread while the loop waits; the loop must still take it.
    std::thread closer([window] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        platform::postMessage(window, platform::WM_CLOSE, 0, 0);
    });
    const auto start = std::chrono::steady_clock::now();
    runMainLoop(&client);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    closer.join();
    platform::shutdownWindowing();

    const uint32_t passes = client.frameStats.frameCount +
                            (client.frameSummaryReady ? client.frameSummary.frameCount : 0);
    EXPECT_GE(passes, 1u);
    // A pass waits for a refresh period unless a message comes first; a spinning loop makes
    // many thousands of passes in this time.
    EXPECT_LE(passes, elapsed / (period / 2) + 5) << "in " << elapsed.count() / 1000000 << " ms";
}

}  // namespace
}  // namespace halcyra
