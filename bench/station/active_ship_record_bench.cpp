// The active ship record as the HUD and the docked screens build it, many times a frame: a ship
// with a full hold and every slot fitted, and the loadout fingerprint the slot chooser compares.
#include <benchmark/benchmark.h>

#include "client/game_client.h"
#include "station/active_ship_record.h"

namespace halcyra {
namespace {

void fillShip(GameClient& client) {
    client.activeShipClass = 16;
    for (ModuleSlot& slot : client.moduleSlots) {
        slot.kind = 20;
        slot.quality = 70;
        slot.present = 1;
    }
    ItemRecord stack;
    stack.kind = 41;
    stack.present = 1;
    client.cargoEntries.assign(50, stack);
    client.resourceAmounts = {5000, 6000, 7000, 8000};
}

void BM_BuildActiveShipRecord(benchmark::State& state) {
    GameClient client;
    fillShip(client);
    ShipRecord record;
    for (auto _ : state) {
        buildActiveShipRecord(&client, record);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_BuildActiveShipRecord);

void BM_ActiveShipLoadoutHash(benchmark::State& state) {
    GameClient client;
    fillShip(client);
    for (auto _ : state)
        benchmark::DoNotOptimize(activeShipLoadoutHash(&client));
}
BENCHMARK(BM_ActiveShipLoadoutHash);

}  // namespace
}  // namespace halcyra
