/*
 * Starts the client, runs its frame loop and takes it down again. runClient deals with updates
 * first, then opens the window, builds the GameClient and hands it to runMainLoop, which returns
 * on the quit message; shutdownClient then releases what the loop used. The activeClient global is
 * set before graphics start-up, so messages handled during it can reach the client. Each pass
 * handles messages, resizes, simulates, draws and records timings, in that order.
 */
#include "shell/main_loop.h"

#include <chrono>
#include <string>

#include "client/game_client.h"
#include "hud/companion/companion_window.h"
#include "platform/debug/debug_output.h"
#include "platform/gpu/gpu_device.h"
#include "platform/image/window_icon.h"
#include "platform/window/window.h"
#include "render/frame_composer.h"
#include "render/graphics_startup.h"
#include "render/pictures/sprite_pipeline.h"
#include "shell/main_window.h"
#include "shell/updating/update_check.h"
#include "shell/window_proc.h"
#include "sim/simulation.h"

namespace halcyra {

GameClient* activeClient = nullptr;

namespace {

constexpr int kInitialClientWidth = 1280;
constexpr int kInitialClientHeight = 720;

// The steady clock does not follow changes of the system time, so the difference of two readings
// is never negative.
int64_t monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void runMainLoop(GameClient* client) {
    int64_t last = monotonicNanoseconds();
    platform::Message message;
    while (true) {
        bool quit = false;
        while (platform::peekMessage(&message)) {
            if (message.message == platform::WM_QUIT) {
                // Messages queued behind the quit message are not dispatched, and no further frame
                // is simulated or drawn.
                quit = true;
                break;
            }
            platform::translateMessage(message);
            platform::dispatchMessage(message);
        }
        if (quit) return;

        const int64_t now = monotonicNanoseconds();
        // Subtracts as integers and divides as double before narrowing, to keep the precision:
        // 16,666,667 ns becomes about 0.016667 s. The simulation gets the clamped value, the
        // statistics the raw one.
        const float raw = static_cast<float>(static_cast<double>(now - last) / 1e9);
        last = now;
        const float dt = clampFrameTime(raw);

        // However many size changes one drain of the queue brought, the target is rebuilt once.
        // The flag stays set while the window is minimised, and a failed rebuild sets it again so
        // that the next pass retries.
        if (client->resizePending && !platform::isWindowMinimized(client->hwnd)) {
            client->resizePending = 0;
            if (!resizeMainTarget(client)) {
                platform::outputDebugString(client->startupError);
                client->resizePending = 1;
            }
        }

        runCompanionDisplayDuties(client);

        // A minimised or hidden main window shows nothing, and its presents need not wait for
        // the display: the pass draws only the companion window and then waits for messages for
        // a refresh period, so the simulation and the network keep their pace without spinning.
        const bool mainOnScreen =
            platform::isWindowVisible(client->hwnd) && !platform::isWindowMinimized(client->hwnd);

        const int64_t a = monotonicNanoseconds();
        simulateFrame(client, dt);
        decayCorrectionOffset(client, dt);
        const int64_t b = monotonicNanoseconds();
        if (mainOnScreen) {
            drawFrame(client, true);
        } else {
            // Nothing was presented in this pass, so the statistics must not count the previous
            // pass's time again.
            client->presentMs = 0.0f;
        }
        drawCompanionWindow(client, false);
        const int64_t c = monotonicNanoseconds();

        // b - a covers the simulation and c - b the drawing of both windows, in milliseconds. The
        // wait below falls outside both but counts in the next pass's raw time.
        addFrameTimes(&client->frameStats, raw,
                      static_cast<float>(static_cast<double>(b - a) / 1e6),
                      static_cast<float>(static_cast<double>(c - b) / 1e6), client->presentMs,
                      &client->frameSummary, &client->frameSummaryReady);

        if (!mainOnScreen) {
            // Rounds up to whole milliseconds: 16,666,667 ns gives 17. Rounding down would turn a
            // period under 1 ms into a wait of zero.
            const int64_t period = platform::displayPeriodNs(client->hwnd);
            platform::waitMessage(static_cast<uint32_t>((period + 999'999) / 1'000'000));
        }
    }
}

void shutdownClient(GameClient* client) {
    closeCompanionWindow(client, false);
    client->network.shutdown();
    releaseAudioVoices(&client->audio);
    client->textOverlay.releaseTarget();
    // Graphics objects go before the device they belong to. Once the device is null,
    // resizeMainTarget returns false without touching it.
    releaseGraphicsObjects(client);
    platform::destroyGpuDevice(client->device);
    client->device = nullptr;
}

int runClient() {
    // Both update steps run before any window exists; when either returns true, this process ends
    // with code 0.
    if (recoverInterruptedUpdateAtStartup()) return 0;
    if (checkForUpdateAtStartup()) return 0;

    std::string reason;
    if (!platform::initWindowing(&reason)) {
        platform::outputDebugString("Ostravel: no display to open the window on: " + reason + "\n");
        return 1;
    }

    const WindowSize outer = windowSizeForClient(kInitialClientWidth, kInitialClientHeight);
    int cursorX = 0, cursorY = 0;
    platform::cursorScreenPosition(&cursorX, &cursorY);
    const platform::ScreenRect work = platform::monitorWorkAreaAt(cursorX, cursorY);

    platform::WindowDesc desc;
    desc.title = kInitialWindowTitle;
    // Centres the window in the work area of the monitor under the cursor: an area starting at x
    // 1920 and 1920 wide gives 1920 + (1920 - 1280) / 2 = 2240.
    desc.x = work.x + (work.width - outer.width) / 2;
    desc.y = work.y + (work.height - outer.height) / 2;
    desc.clientWidth = kInitialClientWidth;
    desc.clientHeight = kInitialClientHeight;
    desc.proc = mainWindowProc;
    platform::Window* window = platform::createWindow(desc, &reason);
    if (window == nullptr) {
        platform::outputDebugString("Ostravel: the main window could not be created: " + reason +
                                    "\n");
        platform::shutdownWindowing();
        return 1;
    }
    platform::setMinimumClientSize(window, kInitialClientWidth, kInitialClientHeight);
    platform::applyProgramWindowIcon(window);
    platform::setCursor(platform::CursorKind::Cross);

    int exitCode = 0;
    {
        // The inner block ends the client's lifetime before shutdownWindowing, so its destructor
        // runs while windowing is still up.
        GameClient client;
        activeClient = &client;
        if (!initGraphics(&client, window, true)) {
            const std::string& text = client.startupError.empty()
                                          ? std::string(kStartupErrorDefault)
                                          : client.startupError;
            platform::messageBox(window, text, kStartupErrorCaption,
                                 platform::MB_OK | platform::MB_ICONERROR);
            activeClient = nullptr;
            exitCode = 2;
        } else {
            platform::showWindow(window, true);
            runMainLoop(&client);
            activeClient = nullptr;
            shutdownClient(&client);
        }
    }
    platform::shutdownWindowing();
    return exitCode;
}

}  // namespace halcyra
