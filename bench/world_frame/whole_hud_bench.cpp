// The whole HUD in the busy in-flight frame at 1280 x 720 on Mesa's software rasteriser: every
// panel a pilot can have up at once, in an escort instance online. The status displays with the
// widest figures, the convoy HUD, the system feed full and scrolled back, the sensor scope, the
// module bar of a fitted ship with a weapon's tooltip, the target list full with four lock cards,
// the world marks (lock brackets, integrity bar, pilot labels, beams, notices, the shield
// clearance notice), and the comms window with a busy log, a long draft and the channel menu; or
// in its place the NAV SYSTEM panel unfolded (which closes the comms window); or the diagnostics
// overlay (the feed gives way to it). The mining panel closes in an escort instance; the zone
// chart, the Astronav map and the docked pages cover the HUD whole: none is in this frame.
//
// moving 0: nothing changes from one frame to the next, so the text overlay repeats what it kept;
// moving 1: the clock runs, the ship sways under way and the figures of every panel change each
// frame. main_ms is the drawing thread's processor time per frame, work_ms that of every thread
// (the rasteriser's included), allocs the heap allocations per frame once warm and
// allocating_frames the share of frames that allocated at all (the program links the counting
// operator new; the pixel read back at the end of each frame is left out of the count).
//
// BM_WholeHudPanel splits the frame: each HUD pass drawn alone on a cleared window over the same
// client state, the world marks with them. Alone, each pays a flush of its own, so they add up to
// more than the HUD's share of the frame; BM_BusyWorldFrame is the world without them.
//
// HALCYRA_BENCH_PICTURE=<file.png> writes the last frame of BM_WholeHudFrame, to look at.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/support/busy_scene.h"
#include "bench/support/frame_costs.h"
#include "bench/support/hud_panel_scenes.h"
#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "hud/comms/comms_drawing.h"
#include "hud/comms/comms_layout.h"
#include "hud/diagnostics/diagnostics_overlay.h"
#include "hud/escort/convoy_hud.h"
#include "hud/feed/system_feed.h"
#include "hud/modules/module_bar_drawing.h"
#include "hud/nav/nav_panel.h"
#include "hud/nav/nav_panel_drawing.h"
#include "hud/nav/ship_status_dial.h"
#include "hud/shield_clearance_notice.h"
#include "hud/status/burst_balance.h"
#include "hud/status/link_status.h"
#include "hud/status/top_banners.h"
#include "hud/targets/contact_list.h"
#include "hud/targets/target_list.h"
#include "hud/targets/target_locks.h"
#include "hud/zone/zone_status_line.h"
#include "platform/gpu/gpu_device.h"
#include "platform/text/text_canvas.h"
#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/panel_rects.h"
#include "render/ui/sensor_scope.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/network_client_access.h"
#include "tests/world_frame/busy_world.h"
#include "tests/world_frame/marked_world.h"

namespace {

using halcyra::GameClient;
namespace bench = halcyra::bench;
namespace testing = halcyra::testing;

// What takes the lower right and the left of the HUD: the comms window with the feed, the comms
// window under the diagnostics overlay, or the unfolded helm with the feed.
enum class Arrangement { CommsAndFeed, CommsAndDiagnostics, HelmAndFeed };

// Machine pilots 5-8 of the busy zone and four farther out join the four locked ships of the
// marked world, so the list is full (ten rows and the thumb).
constexpr uint32_t kFartherShips = 200;

void fillServerContacts(GameClient* c) {
    std::vector<halcyra::SensorContact> contacts(c->serverContacts.begin(),
                                                 c->serverContacts.end());
    for (uint32_t i = 5; i <= bench::kNearbyContacts; ++i) {
        halcyra::SensorContact s = bench::nearbyContact(c, i);
        if (i <= 8) {
            s.id = testing::kShipIds[0] + i - 1;
            c->entities[i].replicatedId = s.id;
        } else {
            s.id = kFartherShips + i;
        }
        contacts.push_back(s);
    }
    testing::holdServerContacts(*c, contacts, testing::kInstance);
    // A new list drops the locks; the pilot takes the same four again.
    halcyra::pruneTargetLocks(c);
    c->lockedTargets.clear();
    for (uint32_t id : testing::kShipIds)
        c->lockedTargets.push_back({id, halcyra::kContactMachineShip});
    c->sentTargetLocks = c->lockedTargets;
    c->selectedTarget = c->lockedTargets[testing::kSelected];
}

void openWholeHud(GameClient* c, Arrangement arrangement) {
    bench::holdBusyStatus(c);
    testing::NetworkClientAccess::state(c->network).zoneActive = 1;
    bench::flyEscort(c);
    testing::placeMarkedRocks(c);
    testing::holdMarkedWorld(c, 40);
    fillServerContacts(c);
    bench::placeLabelledPilots(c);
    // The laser of the fitted ship works the marked world's rock.
    bench::fitFalchion(c);
    bench::cruiseOnCourse(c);
    bench::openBusyComms(c);
    bench::holdFullFeed(c);
    c->navPanelExpanded = arrangement == Arrangement::HelmAndFeed ? 1 : 0;
    if (arrangement == Arrangement::CommsAndDiagnostics) bench::holdBusyDiagnostics(c);
}

// The figures a flight changes every frame: the clock, the ship swaying around its place at a
// changing speed, the freighter's timer, the link figures and frame times, the contacts'
// distances, the BURST balance and the draft's last letter.
struct Motion {
    float homeX = 0.0f, homeY = 0.0f;
    int frame = 0;
    bool moving = false;

    void start(const GameClient* c, bool isMoving) {
        homeX = c->entities[0].x;
        homeY = c->entities[0].y;
        moving = isMoving;
    }
    void advance(GameClient* c) {
        ++frame;
        if (!moving) return;
        const float f = static_cast<float>(frame);
        c->clientClock += 1.0f / 60.0f;
        halcyra::ZoneEntity& own = c->entities[0];
        own.x = homeX + 40.0f * std::sin(0.05f * f);
        own.y = homeY + 25.0f * std::cos(0.037f * f);
        const float speed = bench::kCruiseSpeed + static_cast<float>(frame % 40);
        own.vx = speed * std::cos(own.angle);
        own.vy = speed * std::sin(own.angle);
        testing::ConvoyStatus convoy = bench::attackedConvoy();
        convoy.seconds -= f / 60.0f;
        convoy.fraction = 0.5f + 0.4f * std::sin(0.01f * f);
        testing::holdConvoyStatus(*c, convoy);
        auto& net = testing::NetworkClientAccess::state(c->network);
        net.status.pingMs = 40 + frame % 90;
        net.status.jitterMs = 0.1f * static_cast<float>(frame % 57);
        net.status.queueDelayMs = 1000.0f + static_cast<float>(frame % 333);
        net.burstBalance -= 1;
        c->frameSummary.fps = 50.0f + 0.1f * static_cast<float>(frame % 99);
        c->frameSummary.drawMsAverage = 4.0f + 0.01f * static_cast<float>(frame % 300);
        for (halcyra::SensorContact& s : c->serverContacts)
            s.distance = static_cast<uint16_t>(s.distance % 9000 + 7);
        c->chatDraft.back() = static_cast<char>('a' + frame % 26);
    }
};

void readBack(GameClient* c) {
    uint8_t rgba[4];
    halcyra::platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
    benchmark::DoNotOptimize(rgba);
}

// The frames that are timed, out of line so that a profiler can count exactly them
// (valgrind --collect-atstart=no --toggle-collect='*wholeHudFrame*'; perf report --parent).
[[gnu::noipa]] void wholeHudFrame(GameClient* c) {
    halcyra::drawFrame(c, false);
    testing::queueBusyTexts(c, 300);
    halcyra::flushAllLayers(c);
}

void writePicture(GameClient* c, const char* path) {
    std::vector<uint8_t> pixels(static_cast<size_t>(c->clientWidth) * c->clientHeight * 4);
    if (halcyra::platform::readTargetPixels(c->device, 0, 0, c->clientWidth, c->clientHeight,
                                            pixels.data()))
        halcyra::platform::savePixelsPng(path, pixels.data(), c->clientWidth, c->clientHeight);
}

void BM_WholeHudFrame(benchmark::State& state) {
    bench::BusyScene scene;
    if (!scene.open("whole hud bench", true)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    const auto arrangement = static_cast<Arrangement>(state.range(1));
    openWholeHud(c, arrangement);
    scene.keepFreedMemory();
    Motion motion;
    motion.start(c, state.range(0) != 0);
    // The first frames compile the rasteriser's shader variants and fill the text caches; the
    // swaying ship comes back to where it was after about 130 frames.
    const int warmUp = motion.moving ? 130 : 3;
    for (int i = 0; i < warmUp; ++i) {
        motion.advance(c);
        wholeHudFrame(c);
        readBack(c);
    }
    const uint64_t repeatedBefore = c->textOverlay.flushCounts().repeated;
    double work = 0.0, main = 0.0;
    int64_t allocations = 0, allocatingFrames = 0;
    for (auto _ : state) {
        motion.advance(c);
        const double w = bench::cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double m = bench::cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        const int64_t a = testing::heapAllocations();
        wholeHudFrame(c);
        const int64_t made = testing::heapAllocations() - a;
        readBack(c);
        work += bench::cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - w;
        main += bench::cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - m;
        allocations += made;
        allocatingFrames += made != 0 ? 1 : 0;
    }
    using benchmark::Counter;
    state.counters["main_ms"] = Counter(main, Counter::kAvgIterations);
    state.counters["work_ms"] = Counter(work, Counter::kAvgIterations);
    state.counters["allocs"] = Counter(static_cast<double>(allocations), Counter::kAvgIterations);
    state.counters["allocating_frames"] =
        Counter(static_cast<double>(allocatingFrames), Counter::kAvgIterations);
    state.counters["repeated_flushes"] =
        Counter(static_cast<double>(c->textOverlay.flushCounts().repeated - repeatedBefore),
                Counter::kAvgIterations);
    // What the frame had to draw, so a run that lost a panel shows it.
    state.counters["comms"] = halcyra::commsWindowAvailable(c) ? 1.0 : 0.0;
    state.counters["helm"] = halcyra::isNavPanelVisible(c) && c->navPanelExpanded ? 1.0 : 0.0;
    state.counters["feed"] = halcyra::systemFeedVisible(c) ? 1.0 : 0.0;
    state.counters["locks"] = static_cast<double>(c->lockedTargets.size());
    state.counters["contacts"] = static_cast<double>(halcyra::currentContacts(c).size());
    if (const char* path = ::getenv("HALCYRA_BENCH_PICTURE")) writePicture(c, path);
}
BENCHMARK(BM_WholeHudFrame)
    ->ArgNames({"moving", "panels"})
    ->ArgsProduct({{0, 1},
                   {static_cast<int64_t>(Arrangement::CommsAndFeed),
                    static_cast<int64_t>(Arrangement::CommsAndDiagnostics),
                    static_cast<int64_t>(Arrangement::HelmAndFeed)}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The HUD's passes in the composer's order, each with the arrangement that shows it.
enum class Pass {
    SpeedReadout,
    PresenceLine,
    ConvoyHud,
    SensorScope,
    SystemFeed,
    ZoneStatusLine,
    BurstBalance,
    ModuleBar,
    TargetList,
    CommsPanel,
    NavPanel,
    PingLoss,
    DiagnosticsOverlay,
    ShieldNoticeAndBanners,
    WorldMarks
};

Arrangement arrangementShowing(Pass pass) {
    if (pass == Pass::NavPanel) return Arrangement::HelmAndFeed;
    if (pass == Pass::DiagnosticsOverlay) return Arrangement::CommsAndDiagnostics;
    return Arrangement::CommsAndFeed;
}

void drawPass(GameClient* c, Pass pass) {
    switch (pass) {
        case Pass::SpeedReadout:
            halcyra::drawSpeedReadout(c);
            break;
        case Pass::PresenceLine:
            halcyra::drawPresenceLine(c);
            break;
        case Pass::ConvoyHud:
            halcyra::drawConvoyHud(c, nullptr);
            break;
        case Pass::SensorScope:
            halcyra::drawSensorScope(c);
            break;
        case Pass::SystemFeed:
            halcyra::drawSystemFeed(c);
            break;
        case Pass::ZoneStatusLine:
            halcyra::drawZoneStatusLine(c);
            break;
        case Pass::BurstBalance:
            halcyra::drawBurstBalance(c);
            break;
        case Pass::ModuleBar:
            halcyra::drawModuleBar(c);
            break;
        case Pass::TargetList:
            halcyra::drawNearbyTargetList(c);
            break;
        case Pass::CommsPanel:
            halcyra::drawCommsPanel(c);
            break;
        case Pass::NavPanel:
            halcyra::drawNavPanel(c);
            break;
        case Pass::PingLoss:
            halcyra::drawPingLoss(c);
            break;
        case Pass::DiagnosticsOverlay:
            halcyra::drawDiagnosticsOverlay(c);
            break;
        case Pass::ShieldNoticeAndBanners:
            halcyra::drawShieldClearanceNotice(c);
            halcyra::drawTopBanners(c);
            break;
        case Pass::WorldMarks:
            testing::drawWorldMarks(c);
            break;
    }
}

[[gnu::noipa]] void wholeHudPass(GameClient* c, Pass pass) {
    halcyra::platform::bindWindowTarget(c->device, c->hwnd, nullptr, nullptr);
    halcyra::platform::clearTarget(c->device, 0.0f, 0.0f, 0.0f, 1.0f);
    drawPass(c, pass);
    halcyra::flushAllLayers(c);
}

void BM_WholeHudPanel(benchmark::State& state) {
    bench::BusyScene scene;
    if (!scene.open("whole hud bench", true)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    const auto pass = static_cast<Pass>(state.range(0));
    openWholeHud(c, arrangementShowing(pass));
    scene.keepFreedMemory();
    Motion motion;
    motion.start(c, state.range(1) != 0);
    for (int i = 0; i < (motion.moving ? 130 : 3); ++i) {
        motion.advance(c);
        wholeHudPass(c, pass);
        readBack(c);
    }
    double main = 0.0;
    int64_t allocations = 0;
    for (auto _ : state) {
        motion.advance(c);
        const double m = bench::cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        const int64_t a = testing::heapAllocations();
        wholeHudPass(c, pass);
        allocations += testing::heapAllocations() - a;
        readBack(c);
        main += bench::cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - m;
    }
    using benchmark::Counter;
    state.counters["main_ms"] = Counter(main, Counter::kAvgIterations);
    state.counters["allocs"] = Counter(static_cast<double>(allocations), Counter::kAvgIterations);
}
BENCHMARK(BM_WholeHudPanel)
    ->ArgNames({"pass", "moving"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(Pass::WorldMarks), 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

// Fixed runs of the moving frame for instruction counts under a profiler, which is too slow for
// a timed run (--benchmark_filter=BM_CountedWholeHudFrame).
void BM_CountedWholeHudFrame(benchmark::State& state) {
    BM_WholeHudFrame(state);
}
BENCHMARK(BM_CountedWholeHudFrame)
    ->ArgNames({"moving", "panels"})
    ->Args({1, static_cast<int64_t>(Arrangement::CommsAndFeed)})
    ->Iterations(40);

}  // namespace
