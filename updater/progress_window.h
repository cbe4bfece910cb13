#pragma once
// The updater's progress window: a fixed 526 x 270 window that shows the worker's reports and the
// outcome, and cannot be closed while the update runs.
#include <cstdint>
#include <functional>
#include <thread>

#include "updater/arguments.h"
#include "updater/progress_channel.h"
#include "updater/update_types.h"

namespace halcyra::updater {

inline constexpr int kProgressWindowWidth = 526;
inline constexpr int kProgressWindowHeight = 270;

// Geometry of the window's parts (x, y, width, height).
struct PartRect {
    int x, y, width, height;
};
inline constexpr PartRect kTitleRect{28, 24, 450, 38};
inline constexpr PartRect kStatusRect{30, 76, 450, 26};
inline constexpr PartRect kBarRect{30, 111, 450, 18};
inline constexpr PartRect kExplanationRect{30, 145, 450, 46};
inline constexpr PartRect kCloseButtonRect{384, 165, 96, 30};

inline constexpr uint32_t kBackgroundColour = 0x080F1D;
inline constexpr uint32_t kTitleColour = 0x37E4EB;
inline constexpr uint32_t kTextColour = 0xDCE8F2;
inline constexpr uint32_t kBarColour = 0x1FD1DB;
inline constexpr uint32_t kBarBackgroundColour = 0x122034;

struct ProgressWindowHooks {
    // Starts the update on its own thread, reporting into the mailbox (tests start a fake one).
    std::function<bool(UpdaterMailbox&, std::thread&)> startWorker;
    // Called with every picture the window shows (tests look at it).
    std::function<void(const ProgressView&, const uint8_t* bgra, int stride)> painted;
};

enum class ProgressWindowResult {
    Finished,     // the window ran; the exit code is the update's
    NoWindowing,  // no display: the caller presents the run another way
    NoWindow,     // the window could not be created
};

// Runs the update behind the progress window until the window closes.
ProgressWindowResult runProgressWindow(const Arguments& arguments, const ProgressWindowHooks& hooks,
                                       int* exitCode);

}  // namespace halcyra::updater
