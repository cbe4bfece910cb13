// The comms window at 1280 x 720 on Mesa's software rasteriser: the log full of wrapped lines, the
// input open on a draft longer than its field, a location attached and the channel menu open, in
// the busy in-flight frame, and alone on a cleared window drawn anew every frame (the overlay keeps
// no pixels) or repeated while nothing changes (the overlay composites what it kept). The caret's
// clock stands still, so a repeated frame draws what the last one drew. Each iteration ends by
// reading one pixel back, so the GL work is inside it.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/busy_scene.h"
#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "hud/comms/comms_drawing.h"
#include "hud/comms/comms_layout.h"
#include "hud/comms/shared_location.h"
#include "platform/gpu/gpu_device.h"
#include "render/frame_composer.h"
#include "render/geometry_batch.h"
#include "tests/world_frame/busy_world.h"

namespace {

using halcyra::GameClient;

// A chatty channel, the pilot typing a long line with the own position attached.
void openBusyComms(GameClient* c) {
    c->networkStarted = 1;
    c->chatDirectPartners = {"WREN", "ORIN VALE", "KESTREL-7", "NOVA"};
    for (uint32_t i = 1; i <= 100; ++i) {
        halcyra::ChatLine line;
        line.id = i;
        line.channel = static_cast<uint8_t>(i % 5);
        line.label = i % 5 == 4 ? "FROM WREN" : "ORIN VALE";
        line.text = "line " + std::to_string(i) + " of a busy channel, long enough to wrap once";
        c->chatLog.push_back(std::move(line));
    }
    c->commsInputOpen = 1;
    c->chatDraft = std::string(110, 'x');
    c->commsOutgoingAttachment = halcyra::makeSharedLocation(c, true);
    c->commsChannelMenuOpen = 1;
}

void readBack(GameClient* c) {
    uint8_t rgba[4];
    halcyra::platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
    benchmark::DoNotOptimize(rgba);
}

[[gnu::noipa]] void commsFrame(GameClient* c) {
    halcyra::drawFrame(c, false);
    halcyra::testing::queueBusyTexts(c, 300);
    halcyra::flushAllLayers(c);
    readBack(c);
}

void BM_BusyFrameWithCommsPanel(benchmark::State& state) {
    halcyra::bench::BusyScene scene;
    if (!scene.open("comms panel bench", true)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    openBusyComms(c);
    scene.keepFreedMemory();
    for (int i = 0; i < 3; ++i)
        commsFrame(c);
    for (auto _ : state)
        commsFrame(c);
    // What the frame had to draw, so a run whose window was hidden shows it.
    state.counters["window"] = halcyra::commsWindowAvailable(c) ? 1.0 : 0.0;
}
BENCHMARK(BM_BusyFrameWithCommsPanel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

[[gnu::noipa]] void drawCommsAlone(GameClient* c) {
    halcyra::bench::drawAloneOnClearedWindow(c, [c] { halcyra::drawCommsPanel(c); });
}

// The window alone, the client in flight with no world around it. kept 0: every frame draws
// anew; kept 1: a frame that queues what the one before queued only composites the kept pixels.
void BM_CommsPanel(benchmark::State& state) {
    halcyra::bench::WindowScene scene;
    if (!scene.open("comms panel bench")) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    c->outOfWorld = 0;
    c->frontScreen = 0;
    c->entities[0].alive = 1;
    openBusyComms(c);
    scene.keepFreedMemory();
    halcyra::bench::timeKeptFrames(state, c, state.range(0) != 0, [c] { drawCommsAlone(c); });
    state.counters["chips"] = static_cast<double>(c->commsLocationChips.size());
}
BENCHMARK(BM_CommsPanel)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
