// The TRADING OUTPOST at 1280 x 720 on Mesa's software rasteriser, docked and presented as the
// main loop presents it: the RESOURCES tab with four sparklines and the detailed 720-hour chart
// under the pointer, and PLAYER MARKET with a full page of twelve listings, one selected; each
// drawn whole every frame (kept 0) or repeated while nothing changes (kept 1).
// bench/support/presented_hub.h tells its counters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "bench/support/presented_hub.h"
#include "client/game_client.h"
#include "rules/item_record.h"
#include "station/market/market_layout.h"
#include "tests/support/network_client_access.h"

namespace {

using halcyra::GameClient;

template <typename T>
void put(GameClient* c, size_t at, T value) {
    for (size_t i = 0; i < sizeof(T); ++i)
        c->marketState[at + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

void dockAtOutpost(GameClient* c) {
    c->nexusDockPoint = {c->entities[0].x + 50000.0f, c->entities[0].y};
    c->tradingOutpostPresent = 1;
    c->tradingOutpostPoint = {c->entities[0].x, c->entities[0].y};
    c->docked = 1;
    c->pilotStorageReceived = 1;
    c->pilotStorage.activeShipId = 9;
    c->tradeQuantityText = "1000";
    halcyra::testing::NetworkClientAccess::state(c->network).burstBalance = 1234567;
    // A month of prices for the four resources, live for the last 300 hours.
    c->marketStatePresent = 1;
    put<uint8_t>(c, 20, 2);
    put<uint64_t>(c, 31, 492000);
    put<uint64_t>(c, 39, 492000 - 300);
    for (int r = 0; r < 4; ++r) {
        put<uint32_t>(c, 55 + 4 * r, 100000u * (r + 1));
        put<uint16_t>(c, 71 + 2 * r, static_cast<uint16_t>(1200 + 900 * r));
        for (int t = 0; t < 720; ++t)
            put<uint16_t>(
                c, 79 + 8 * t + 2 * r,
                static_cast<uint16_t>((1200 + 900 * r) * (1.0 + 0.2 * std::sin(t / 50.0 + r))));
    }
}

void openResources(GameClient* c) {
    dockAtOutpost(c);
    c->marketTab = halcyra::kMarketTabResources;
    c->tradeResource = 2;
    const halcyra::UiRect chart = halcyra::marketFractionRect(c, halcyra::kMarketDetailedChart);
    c->mouseX = static_cast<int32_t>(chart.x + 0.6f * chart.width);
    c->mouseY = static_cast<int32_t>(chart.y + 0.5f * chart.height);
}

void openPlayerMarket(GameClient* c) {
    dockAtOutpost(c);
    c->marketTab = halcyra::kMarketTabPlayerMarket;
    put<uint8_t>(c, 22, 12);
    put<uint32_t>(c, 23, 0);
    put<uint32_t>(c, 27, 40);
    for (int i = 0; i < 12; ++i) {
        const size_t at = 5839 + 53 * static_cast<size_t>(i);
        put<uint64_t>(c, at, 100 + i);
        put<uint64_t>(c, at + 8, 1000u * (i + 1) * (i + 1));
        halcyra::ItemRecord item;
        item.kind = static_cast<uint8_t>(2 + 3 * i);
        item.quality = static_cast<uint8_t>(40 + 5 * i);
        item.size = 3;
        item.present = 1;
        const auto bytes = halcyra::encodeItemRecord(item);
        std::memcpy(c->marketState.data() + at + 16, bytes.data(), bytes.size());
        std::memcpy(c->marketState.data() + at + 31, "NOVA", 4);
    }
    c->marketSelectedRow = 5;
    const halcyra::UiRect cell = halcyra::marketControlRect(c, halcyra::kMarketFirstCard + 2);
    c->mouseX = static_cast<int32_t>(cell.x + cell.width / 2);
    c->mouseY = static_cast<int32_t>(cell.y + cell.height / 2);
}

void BM_TradingOutpostResources(benchmark::State& state) {
    halcyra::bench::timePresentedHubFrames(state, "market bench", openResources,
                                           state.range(0) != 0);
}
BENCHMARK(BM_TradingOutpostResources)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_PlayerMarketPage(benchmark::State& state) {
    halcyra::bench::timePresentedHubFrames(state, "market bench", openPlayerMarket,
                                           state.range(0) != 0);
}
BENCHMARK(BM_PlayerMarketPage)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
