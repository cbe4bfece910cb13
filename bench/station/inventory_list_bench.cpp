// The inventory list the vault page builds every frame it is drawn and hit-tested: a full vault
// of 1000 stacks, then with every resource at the vault's limit (400 000 resource rows) listed
// through a modules-only filter and whole.
#include <benchmark/benchmark.h>

#include <vector>

#include "client/game_client.h"
#include "station/inventory/inventory_list.h"
#include "station/transactions/sale_confirmation.h"

namespace halcyra {
namespace {

void fillVault(GameClient& client, uint32_t resourceAmount) {
    client.docked = 1;
    client.stationPage = kVaultTransferPage;
    PilotStorage& storage = client.pilotStorage;
    storage.vaultCount = kVaultStackLimit;
    for (int i = 0; i < kVaultStackLimit; ++i) {
        ItemRecord& item = storage.vault[static_cast<size_t>(i)];
        item.kind = static_cast<uint8_t>(i % 54);
        item.quality = 60;
        item.size = 2;
        item.present = 1;
    }
    storage.vaultResources = {resourceAmount, resourceAmount, resourceAmount, resourceAmount};
}

void BM_FullVaultStacksList(benchmark::State& state) {
    GameClient client;
    fillVault(client, 5000);
    std::vector<InventoryEntry> rows;
    for (auto _ : state) {
        filterInventoryEntries(&client, rows);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_FullVaultStacksList)->Unit(benchmark::kMicrosecond);

void BM_FullVaultAtResourceLimitList(benchmark::State& state) {
    GameClient client;
    fillVault(client, kVaultResourceLimit);
    client.vaultFilterMask = static_cast<uint8_t>(state.range(0));
    std::vector<InventoryEntry> rows;
    for (auto _ : state) {
        filterInventoryEntries(&client, rows);
        benchmark::DoNotOptimize(rows.data());
    }
}
// Modules only, then every row.
BENCHMARK(BM_FullVaultAtResourceLimitList)->Arg(32)->Arg(63)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halcyra
