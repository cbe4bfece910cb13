// The docked hangar at 1280 x 720 on Mesa's software rasteriser: the busy frame docked at the
// Nexus on the HANGAR page with eight full bays, the hangar screen alone drawn anew every frame or
// repeated while nothing changes, and the whole docked frame presented as the main loop presents
// it, on the HANGAR page and on a full vault page.
//
// BM_DockedHubPresented wants an X server (xvfb-run), as the client runs: there the window keeps
// its frames (kept 1) and an unchanged frame is drawn again only where it changed; kept 0 draws
// and presents the same frame whole. Without a display SDL's offscreen driver draws every frame
// whole. The clock moves a sixtieth of a second a frame; main_ms is the drawing thread's processor
// time per frame, work_ms that of every thread (the rasteriser's included).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <cstring>

#include "bench/support/busy_scene.h"
#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "render/frame_composer.h"
#include "rules/item_kinds.h"
#include "station/hangar/hangar_layout.h"
#include "station/hangar/hangar_screen.h"
#include "tests/support/network_client_access.h"

namespace {

using halcyra::GameClient;

void holdFullHangar(GameClient* c) {
    c->nexusDockPoint = {c->entities[0].x, c->entities[0].y};
    c->docked = 1;
    c->pilotStorageReceived = 1;
    c->stationPage = halcyra::kHangarStationPage;
    c->pilotStorage.activeShipId = 9;
    c->pilotStorage.hangarBays = 16;
    std::strncpy(c->pilotStorage.activeShipName.data(), "VESPER LANTERN", 23);
    for (int i = 0; i < 15; ++i) {
        halcyra::HangarEntry& e = c->pilotStorage.hangar[static_cast<size_t>(i)];
        e.occupied = 1;
        e.shipId = static_cast<uint32_t>(100 + i);
        e.ship.hullClass = static_cast<uint8_t>(1 + i);
        std::strncpy(e.name.data(), "WWWWWWWWWWW WWWWWWWWWWW", e.name.size());
    }
    halcyra::testing::NetworkClientAccess::state(c->network).burstBalance = 1234567;
}

void BM_DockedHangarFrame(benchmark::State& state) {
    halcyra::bench::timeBusyFrames(state, "hangar bench", holdFullHangar,
                                   halcyra::bench::drawBusyFrame);
}
BENCHMARK(BM_DockedHangarFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// kept 0: every frame draws anew; kept 1: a frame that queues what the one before queued only
// composites the kept pixels.
void BM_HangarScreen(benchmark::State& state) {
    halcyra::bench::timeScreenAlone(state, "hangar bench", holdFullHangar,
                                    halcyra::drawHangarScreen);
}
BENCHMARK(BM_HangarScreen)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void fillVault(GameClient* c) {
    halcyra::PilotStorage& s = c->pilotStorage;
    s.vaultCapacity = 800;
    s.vaultResources = {2500, 0, 700, 0};
    const uint8_t kinds[] = {16, 34, 35, 32, 8, 27, 12, 4};
    s.vaultCount = 60;
    for (uint16_t i = 0; i < s.vaultCount; ++i) {
        halcyra::ItemRecord& item = s.vault[i];
        item.present = 1;
        item.kind = kinds[i % 8];
        item.size = 1;
        item.quality = static_cast<uint8_t>(20 + i);
    }
}

double cpuMilliseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

// Station page (3 the vault, 4 the hangar) and kept.
void BM_DockedHubPresented(benchmark::State& state) {
    const char* display = ::getenv("DISPLAY");
    ::setenv("SDL_VIDEODRIVER", display != nullptr && *display != '\0' ? "x11" : "offscreen", 0);
    halcyra::bench::BusyScene scene;
    if (!scene.open("hub bench", true)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    holdFullHangar(c);
    fillVault(c);
    c->stationPage = static_cast<int32_t>(state.range(0));
    const bool kept = state.range(1) != 0;
    state.SetLabel(::getenv("SDL_VIDEODRIVER"));
    // Frames follow each other at once: the benchmark times the frames, not the display.
    namespace platform = halcyra::platform;
    platform::setPresentClock(c->device, {platform::systemPresentClock().now, [](int64_t) {}});
    scene.keepFreedMemory();
    const auto frame = [c, kept] {
        c->clientClock += 1.0f / 60.0f;
        if (kept) {
            halcyra::drawFrame(c, true);
        } else {
            halcyra::drawFrame(c, false);
            halcyra::presentFrame(c);
        }
        uint8_t rgba[4];
        platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
        benchmark::DoNotOptimize(rgba);
    };
    for (int i = 0; i < 3; ++i)
        frame();
    const platform::KeptFrameCounts before = platform::keptFrameCounts(c->device);
    double work = 0.0, main = 0.0;
    for (auto _ : state) {
        const double w = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double m = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        frame();
        work += cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - w;
        main += cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - m;
    }
    using benchmark::Counter;
    state.counters["work_ms"] = Counter(work, Counter::kAvgIterations);
    state.counters["main_ms"] = Counter(main, Counter::kAvgIterations);
    const platform::KeptFrameCounts after = platform::keptFrameCounts(c->device);
    const double frames = static_cast<double>(after.frames - before.frames);
    if (frames > 0) {
        const double screen = static_cast<double>(c->clientWidth) * c->clientHeight;
        state.counters["unchanged_frames"] =
            static_cast<double>(after.unchanged - before.unchanged) / frames;
        state.counters["screens_drawn"] =
            static_cast<double>(after.pixelsDrawn - before.pixelsDrawn) / screen / frames;
        state.counters["settled_frames"] =
            static_cast<double>(after.settled - before.settled) / frames;
        state.counters["whole_frames"] = static_cast<double>(after.whole - before.whole) / frames;
    }
}
BENCHMARK(BM_DockedHubPresented)
    ->ArgNames({"page", "kept"})
    ->ArgsProduct({{3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
