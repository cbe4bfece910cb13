// The equipment slot chooser at 1280 x 720 on Mesa's software rasteriser, docked on the cargo
// page of a hull with nine system bays: the slot list of a module on its first page under the
// pointer, and the comparison pinned to a bay; each drawn whole every frame (kept 0) or repeated
// while nothing changes (kept 1). bench/support/presented_hub.h tells its counters.
#include <benchmark/benchmark.h>

#include "bench/support/presented_hub.h"
#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "sim/events/server_ship_snapshot.h"
#include "station/inventory/inventory_panels_layout.h"
#include "station/slot_chooser/slot_chooser.h"
#include "station/slot_chooser/slot_chooser_layout.h"

namespace {

using namespace halcyra;

constexpr int kNineBayHull = 7;

ItemRecord module(uint8_t k, uint8_t quality) {
    ItemRecord item;
    item.kind = k;
    item.quality = quality;
    item.size = 1;
    item.present = 1;
    item.reactorLoad = 20;
    return item;
}

void openSlotList(GameClient* c) {
    ShipRecord ship;
    ship.hullClass = kNineBayHull;
    ship.shipSystems = makeStockShipSystems(kNineBayHull);
    const int32_t bays = shipClass(kNineBayHull).hardpointCount;
    ship.fittedSlots[static_cast<size_t>(bays)] = module(kind::OverchargeReactor, 45);
    ship.fittedSlots[static_cast<size_t>(bays + 1)] = module(kind::ReactiveArmor, 60);
    ship.cargo[ship.cargoCount++] = module(kind::ReactiveArmor, 80);
    applyServerShipSnapshot(c, ship, true);
    c->entities[0].alive = 1;
    c->nexusDockPoint = {c->entities[0].x, c->entities[0].y};
    c->docked = 1;
    c->pilotStorageReceived = 1;
    c->pilotStorage.activeShipId = 9;
    c->stationPage = 2;
    const UiRect cell = inventoryCardRect(computePanelLayout(c), 0);
    RefitSource source;
    pickRefitSource(c, cell.x + cell.width / 2, cell.y + cell.height / 2, source);
    openSlotChooser(c, source, false);
    const UiRect row = slotChooserRowRect(c, 3);
    c->mouseX = static_cast<int32_t>(row.x + row.width / 2);
    c->mouseY = static_cast<int32_t>(row.y + row.height / 2);
}

void openPinnedCard(GameClient* c) {
    openSlotList(c);
    c->slotChooser.source.targetSlot = shipClass(kNineBayHull).hardpointCount + 1;
    c->slotChooser.mode = kSlotChooserPinned;
}

void BM_SlotChooserList(benchmark::State& state) {
    bench::timePresentedHubFrames(state, "slot chooser bench", openSlotList, state.range(0) != 0);
}
BENCHMARK(BM_SlotChooserList)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_SlotChooserPinnedCard(benchmark::State& state) {
    bench::timePresentedHubFrames(state, "slot chooser bench", openPinnedCard, state.range(0) != 0);
}
BENCHMARK(BM_SlotChooserPinnedCard)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
