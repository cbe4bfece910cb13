// The uplink failure screen and the HUD's status displays at 1280 x 720 on Mesa's software
// rasteriser: the main window's frame with the uplink screen up (a long server message, the
// status line, a hovered button, the restart warning over it), and each alone on a cleared window
// drawn anew every frame or repeated while nothing changes. The status displays are the presence
// line, the balance, the ping card under the pointer and the restart warning. Each iteration
// ends by reading one pixel back, so the GL work is inside it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/support/busy_scene.h"
#include "bench/support/hud_panel_scenes.h"
#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "hud/chart/zone_chart.h"
#include "hud/status/burst_balance.h"
#include "hud/status/link_status.h"
#include "hud/status/top_banners.h"
#include "hud/uplink/uplink_failure_screen.h"
#include "net/wire/message_images.h"
#include "platform/gpu/gpu_device.h"
#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "tests/support/network_client_access.h"

namespace {

using halcyra::GameClient;

void holdUplinkScreen(GameClient* c) {
    halcyra::bench::holdBusyStatus(c);
    c->uplinkFailureScreen = 1;
    c->uplinkDetail =
        "The server is full or currently unavailable. Every seat of this frequency is taken; "
        "try again in a few minutes.";
    c->uplinkStatus = "RECONNECT FAILED  \xC2\xB7  TRY AGAIN WHEN READY";
    const halcyra::UiRect b = halcyra::uplinkFailureButtonRect(c, 1);
    c->mouseX = static_cast<int32_t>(b.x + 0.5f * b.width);
    c->mouseY = static_cast<int32_t>(b.y + 0.5f * b.height);
}

[[gnu::noipa]] void uplinkFrame(GameClient* c) {
    halcyra::drawFrame(c, false);
    halcyra::flushAllLayers(c);
    uint8_t rgba[4];
    halcyra::platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
    benchmark::DoNotOptimize(rgba);
}

void BM_FrameWithUplinkScreen(benchmark::State& state) {
    bool shown = false;
    halcyra::bench::timeBusyFrames(state, "uplink screen bench", holdUplinkScreen,
                                   [&](GameClient* c) {
                                       uplinkFrame(c);
                                       shown = c->uplinkFailureScreen != 0;
                                   });
    state.counters["shown"] = shown ? 1.0 : 0.0;
}
BENCHMARK(BM_FrameWithUplinkScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One of them alone. kept 0: every frame draws anew; kept 1: a frame that queues what the one
// before queued only composites the kept pixels.
void BM_UplinkScreen(benchmark::State& state) {
    halcyra::bench::timeScreenAlone(state, "status displays bench", holdUplinkScreen,
                                    [](GameClient* c) {
                                        halcyra::drawUplinkFailureScreen(c);
                                        halcyra::drawTopBanners(c);
                                    });
}
BENCHMARK(BM_UplinkScreen)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

void BM_StatusDisplays(benchmark::State& state) {
    halcyra::bench::timeScreenAlone(state, "status displays bench", halcyra::bench::holdBusyStatus,
                                    [](GameClient* c) {
                                        halcyra::drawPresenceLine(c);
                                        halcyra::drawBurstBalance(c);
                                        halcyra::drawPingLoss(c);
                                        halcyra::drawTopBanners(c);
                                    });
}
BENCHMARK(BM_StatusDisplays)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
