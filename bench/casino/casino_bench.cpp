// The casino screen at 1280 x 720 on Mesa's software rasteriser, as the composer draws it while
// the pilot is inside: the lobby with a table and a status line, the roulette wheel while the
// ball is in play and the derby while the frigates race; each drawn whole every frame (kept 0) or
// repeated while nothing changes (kept 1). bench/support/presented_hub.h tells its counters.
#include <benchmark/benchmark.h>

#include "bench/support/presented_hub.h"
#include "client/game_client.h"
#include "tests/casino/casino_fixture.h"

namespace {

using namespace halcyra;
using halcyra::testing::CasinoTableBuilder;

constexpr size_t kRoulettePhase = 40;
constexpr size_t kRouletteCountdown = 20;
constexpr size_t kDerbyPhase = 944;
constexpr size_t kDerbyCountdown = 945;
constexpr size_t kDerbyStakes = 1133;
constexpr size_t kDerbyProgress = 1277;

void enterCasino(GameClient* c, CasinoTab tab, const CasinoTableBuilder& table) {
    c->inCasino = 1;
    c->casinoTab = tab;
    c->mouseX = -100;
    c->mouseY = -100;
    if (!halcyra::testing::holdCasinoTable(*c, table)) ::abort();
}

void openLobby(GameClient* c) {
    enterCasino(c, CasinoTab::Lobby,
                CasinoTableBuilder().bank(1234567).status("Roulette spin in 12 s"));
}

void openRouletteSpin(GameClient* c) {
    CasinoTableBuilder table;
    // The ball runs over the last ten seconds of the countdown; the table's clock moves a little
    // at every look, so the wheel and the ball turn from frame to frame.
    table.bank(25000).u8(kRoulettePhase, 1).f32(kRouletteCountdown, 10.0f);
    table.player(7, 150, "ORIN VALE").bet(7, 0, 17, 100, 0).bet(7, 1, 0, 50, 0);
    enterCasino(c, CasinoTab::Roulette, table);
    halcyra::testing::NetworkClientAccess::state(c->network).casinoClock = [] {
        static double now = halcyra::testing::casinoTestClock();
        now += 1.0 / 6000.0;
        return now;
    };
}

void openDerbyRace(GameClient* c) {
    // Racing, the frigates spread around the track; their flames flicker every frame.
    CasinoTableBuilder table;
    table.bank(8000).u8(kDerbyPhase, 2).f32(kDerbyCountdown, 60.0f);
    for (size_t r = 0; r < 8; ++r)
        table.f32(kDerbyProgress + 4 * r, 0.1f + 0.05f * static_cast<float>(r));
    table.u32(kDerbyStakes, 100).u32(kDerbyStakes + 4 * 9, 25);
    enterCasino(c, CasinoTab::Derby, table);
}

template <void (*Setup)(GameClient*)>
void BM_CasinoFrame(benchmark::State& state) {
    bench::timePresentedHubFrames(state, "casino bench", Setup, state.range(0) != 0);
}
BENCHMARK(BM_CasinoFrame<openLobby>)
    ->Name("BM_CasinoLobby")
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_CasinoFrame<openRouletteSpin>)
    ->Name("BM_CasinoRouletteSpin")
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_CasinoFrame<openDerbyRace>)
    ->Name("BM_CasinoDerbyRace")
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
