// The zone chart at 1280 x 720 on Mesa's software rasteriser over a maximal layout: a wrapping
// zone whose chart mask is half charted in a fine pattern, every one of 32 bookmarks and 200
// sites listed, a raster layer, the region cache's terrain, the waypoint and the sensor ring.
// Measured as the main window's frame with the chart open, and the chart alone on a cleared window
// drawn anew every frame or repeated while nothing changes. Each iteration ends by reading one
// pixel back, so the GL work is inside it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/support/busy_scene.h"
#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "hud/chart/zone_chart_drawing.h"
#include "platform/gpu/gpu_device.h"
#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "render/world/shape_pictures.h"
#include "tests/support/network_client_access.h"

namespace {

using halcyra::GameClient;

constexpr uint32_t kInstance = 4400;
constexpr int kSites = 200;
constexpr int kBookmarks = 32;
constexpr uint32_t kMaskColumns = 750;
constexpr uint32_t kMaskRows = 422;

void holdMaximalChart(GameClient* c) {
    auto& net = halcyra::testing::NetworkClientAccess::state(c->network);
    c->outOfWorld = 0;
    c->frontScreen = 0;
    c->entities[0].alive = 1;
    c->networkStarted = 1;
    c->zoneInstanceId = kInstance;
    net.connectionState = halcyra::ConnectionState::NetOnline;
    net.zoneActive = 1;
    net.zoneInstanceId = kInstance;
    net.zoneLayoutPresent = 1;
    halcyra::ZoneLayout& layout = net.zoneLayout;
    layout.instanceId = kInstance;
    layout.zoneClass = 2;
    layout.halfWidth = 96000.0f;
    layout.halfHeight = 54000.0f;
    layout.flags = halcyra::kLayoutWrapX | halcyra::kLayoutWrapY | halcyra::kLayoutCharted;
    layout.sites.clear();
    for (int i = 0; i < kSites; ++i) {
        const uint8_t kinds[] = {1, 2, 5, 8, 12, 13, 14, 15, 18, 19};
        layout.sites.push_back({static_cast<uint32_t>(i + 1), kinds[i % 10], 0,
                                -90000.0f + 900.0f * i, -50000.0f + 500.0f * (i % 200), 100});
    }
    halcyra::ZoneRaster raster;
    raster.x0 = -20000;
    raster.y0 = -20000;
    raster.cellSize = 400;
    raster.columns = 100;
    raster.rows = 100;
    for (int i = 0; i < 10000; ++i)
        raster.cells.push_back((i * 13) % 5 == 0 ? 1 : 0);
    layout.rasters = {raster};
    for (int i = 0; i < 160; ++i)
        layout.obstacles.push_back({-30000.0f + 380.0f * i, 8000.0f + 300.0f * (i % 9), 900.0f});
    halcyra::ZoneChartMask& mask = net.zoneChartMask;
    mask.small = 0;
    mask.words.assign((kMaskColumns * kMaskRows + 63) / 64, 0);
    mask.chartedCount = 0;
    for (uint32_t bit = 0; bit < kMaskColumns * kMaskRows; ++bit) {
        if ((bit / 5 + bit / kMaskColumns) % 2 == 0) continue;
        mask.words[bit / 64] |= uint64_t{1} << (bit % 64);
        ++mask.chartedCount;
    }
    auto& m = net.pilotBookmarks;
    m.fill(0);
    m[13] = kBookmarks;
    for (int b = 0; b < kBookmarks; ++b) {
        const size_t at = 14 + 47 * static_cast<size_t>(b);
        m[at] = static_cast<uint8_t>(b);
        const float x = -60000.0f + 3500.0f * b, y = 20000.0f - 1200.0f * b;
        std::memcpy(m.data() + at + 6, &x, 4);
        std::memcpy(m.data() + at + 10, &y, 4);
        const std::string name = "BOOKMARK NUMBER " + std::to_string(b + 1);
        std::memcpy(m.data() + at + 14, name.data(), name.size());
    }
    net.pilotBookmarksPresent = 1;
    c->waypointSet = 1;
    c->waypointId = 5;
    c->waypointZoneInstance = kInstance;
    c->waypointPosition = {layout.sites[4].x, layout.sites[4].y};
    c->waypointName = "SITE FIVE";
    c->zoneChartOpen = 1;
}

void readBack(GameClient* c) {
    uint8_t rgba[4];
    halcyra::platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
    benchmark::DoNotOptimize(rgba);
}

[[gnu::noipa]] void chartFrame(GameClient* c) {
    halcyra::drawFrame(c, false);
    halcyra::flushAllLayers(c);
    readBack(c);
}

void BM_FrameWithZoneChart(benchmark::State& state) {
    bool open = false;
    halcyra::bench::timeBusyFrames(state, "zone chart bench", holdMaximalChart, [&](GameClient* c) {
        chartFrame(c);
        open = c->zoneChartOpen != 0;
    });
    state.counters["open"] = open ? 1.0 : 0.0;
}
BENCHMARK(BM_FrameWithZoneChart)->Unit(benchmark::kMillisecond)->MinTime(2.0);

[[gnu::noipa]] void drawChartAlone(GameClient* c) {
    halcyra::bench::drawAloneOnClearedWindow(c, [c] { halcyra::drawZoneNavChart(c); });
}

// The chart alone. kept 0: every frame draws anew, its map layer's picture included; kept 1: a
// frame that queues what the one before queued only composites the kept pixels and pictures.
void BM_ZoneChart(benchmark::State& state) {
    halcyra::bench::WindowScene scene;
    if (!scene.open("zone chart bench")) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    holdMaximalChart(c);
    scene.keepFreedMemory();
    const bool kept = state.range(0) != 0;
    halcyra::bench::timeKeptFrames(state, c, kept, [c, kept] {
        if (!kept) halcyra::releaseShapePictures(c);
        drawChartAlone(c);
    });
}
BENCHMARK(BM_ZoneChart)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
