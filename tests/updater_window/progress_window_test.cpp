// The progress window on SDL's offscreen driver, fed by a fake worker.
#include "updater/progress_window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace halcyra::updater {
namespace {

using namespace std::chrono_literals;

// One painted frame: the view it was drawn from and two colours sampled five pixels to each side
// of the bar's middle, so a half-full bar gives two different values.
struct Frame {
    ProgressView view;
    uint32_t barLeft;   // colour just inside the bar's left half
    uint32_t barRight;  // colour just inside its right half
};

// Packs a pixel stored as blue, green, red and an ignored fourth byte into 0xRRGGBB: bytes 10 20
// 30 (hex) give 0x302010. The stride counts bytes, not pixels, and x and y must not be negative,
// since both are cast to size_t.
uint32_t rgbAt(const uint8_t* bgra, int stride, int x, int y) {
    const uint8_t* p = bgra + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4;
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    // Blocks until the window finishes, while the script plays the updater on the worker thread.
    // The script is copied into the thread, but the mailbox is only referenced, so it has to
    // outlive that thread.
    int run(std::function<void(UpdaterMailbox&)> script) {
        ProgressWindowHooks hooks;
        hooks.startWorker = [script](UpdaterMailbox& mailbox, std::thread& worker) {
            worker = std::thread([script, &mailbox] { script(mailbox); });
            return true;
        };
        hooks.painted = [this](const ProgressView& view, const uint8_t* bgra, int stride) {
            const int y = kBarRect.y + kBarRect.height / 2;
            std::lock_guard<std::mutex> lock(mutex_);
            frames_.push_back({view, rgbAt(bgra, stride, kBarRect.x + kBarRect.width / 2 - 5, y),
                               rgbAt(bgra, stride, kBarRect.x + kBarRect.width / 2 + 5, y)});
        };
        // No script posts -7, so getting it back means that the window never wrote an exit code.
        int exitCode = -7;
        EXPECT_EQ(runProgressWindow(arguments_, hooks, &exitCode), ProgressWindowResult::Finished);
        return exitCode;
    }

    static void post(UpdaterMailbox& mailbox, UpdaterMessage::Kind kind, std::string text,
                     uint32_t percent, int exitCode) {
        postUpdaterMessage(mailbox, {kind, std::move(text), percent, exitCode, true});
    }

    // The scripts call this on the worker thread; SDL_PushEvent may be used from any thread.
    static void requestCloseFromOutside() {
        SDL_Event e{};
        e.type = SDL_QUIT;  // reaches the window as a close request
        SDL_PushEvent(&e);
    }

    // Looks for one matching frame anywhere in the recording, so the order of frames is not
    // checked. The predicate runs with the mutex held and must not call sawFrame itself.
    bool sawFrame(std::function<bool(const Frame&)> match) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Frame& f : frames_) {
            if (match(f)) return true;
        }
        return false;
    }

    Arguments arguments_;
    std::mutex mutex_;
    std::vector<Frame> frames_;
};

// At 50 percent the left sample must have the bar's colour and the right one the background's; at
// 100 percent the right sample is filled too.
TEST_F(ProgressWindowTest, ProgressShowsAndSuccessClosesTheWindowAfterAPause) {
    std::chrono::steady_clock::time_point finished;
    const int exitCode = run([&finished](UpdaterMailbox& mailbox) {
        post(mailbox, UpdaterMessage::Kind::Progress, "Downloading update package...", 50, -1);
        // Gives the window time to paint the half-full bar before the final message replaces it.
        std::this_thread::sleep_for(100ms);
        // Stamped before the post, so the measured span covers the whole pause and cannot come out
        // too short.
        finished = std::chrono::steady_clock::now();
        post(mailbox, UpdaterMessage::Kind::Finished, "", 100, 0);
    });
    const auto open = std::chrono::steady_clock::now() - finished;
    EXPECT_EQ(exitCode, 0);
    EXPECT_GE(open, 850ms);
    EXPECT_TRUE(
        sawFrame([](const Frame& f) { return f.view.status == "Preparing update link..."; }));
    EXPECT_TRUE(sawFrame([](const Frame& f) {
        return f.view.status == "Downloading update package..." && f.barLeft == kBarColour &&
               f.barRight == kBarBackgroundColour;
    }));
    EXPECT_TRUE(sawFrame([](const Frame& f) {
        return f.view.status == "Update complete. Welcome back, pilot." &&
               f.view.explanation == "Ostravel is relaunching now." && f.barRight == kBarColour;
    }));
}

// The sleeps order the steps: the close request arrives while the update is busy, its refusal gets
// time to be painted, and the key comes only after the failure is on screen. If the key did not
// close the window, run would not return.
TEST_F(ProgressWindowTest, TheWindowStaysWhileBusyAndAFailureWaitsForClose) {
    const int exitCode = run([](UpdaterMailbox& mailbox) {
        std::this_thread::sleep_for(50ms);
        requestCloseFromOutside();  // refused: the update runs
        std::this_thread::sleep_for(200ms);
        post(mailbox, UpdaterMessage::Kind::Finished,
             "The downloaded update package failed verification.", 40, 23);
        std::this_thread::sleep_for(300ms);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_RETURN;
        SDL_PushEvent(&key);  // the Close button is the default button now
    });
    // The window hands on the worker's own failure code unchanged.
    EXPECT_EQ(exitCode, 23);
    EXPECT_TRUE(sawFrame([](const Frame& f) {
        return f.view.busy &&
               f.view.explanation ==
                   "The update is still working. This window will close when it is safe.";
    }));
    EXPECT_TRUE(sawFrame([](const Frame& f) {
        return f.view.status == "Update could not be completed." && f.view.closeButtonVisible &&
               f.view.explanation ==
                   "The downloaded update package failed verification.\nYour previous installation "
                   "was left in "
                   "place or restored.";
    }));
}

TEST_F(ProgressWindowTest, WithoutADisplayTheCallerIsToldAtOnce) {
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    // SetUp puts the offscreen driver back before the next test, so the bad driver name does not
    // leak out of this one.
    ProgressWindowHooks hooks;
    hooks.startWorker = [](UpdaterMailbox&, std::thread&) { return true; };
    int exitCode = -7;
    EXPECT_EQ(runProgressWindow(arguments_, hooks, &exitCode), ProgressWindowResult::NoWindowing);
    // Still the starting value: without a display the exit code is left untouched.
    EXPECT_EQ(exitCode, -7);
}

}  // namespace
}  // namespace halcyra::updater
