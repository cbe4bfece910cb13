#include "sim/pending_frontend_world_deps.h"

#include "client/game_client.h"
#include "client/text_field.h"
#include "hud/pilot_guide.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

constexpr int32_t kStationVaultPage = 3;

bool vaultSideInUse(const GameClient* client) {
    return client->docked && !client->shipInfoOpen && client->stationPage == kStationVaultPage;
}

}  // namespace

const InventoryEntry* selectedInventoryEntry(const GameClient*, std::vector<InventoryEntry>& list) {
    list.clear();
    return nullptr;
}

int32_t inventoryEntryKey(const GameClient* client, const InventoryEntry& entry) {
    const bool vault = vaultSideInUse(client);
    const int64_t selected = vault ? client->selectedVaultEntry : client->selectedCargoEntry;
    const int64_t key = 210000 + 100000 * int64_t{vault} + 200000 * selected +
                        int64_t{entry.index} - (entry.isResource ? 0 : 10000);
    return static_cast<int32_t>(key);
}

uint64_t currentCargoHash(const GameClient* client) {
    if (vaultSideInUse(client)) return client->vaultViewHash;
    ShipRecord record;
    return buildActiveShipRecord(client, record).cargoHash();
}

int32_t inventoryActionMenuHitTest(const GameClient*, float, float) {
    return -1;
}

int32_t hitTestCargoFilterDropdown(const GameClient*, float, float) {
    return -1;
}

}  // namespace halcyra
