#pragma once
// Stand-ins for what the inventory actions, the cargo recycling and the ammunition workshop call
// of the hangar securing after a fitting change and of the slot chooser, until those are built.
// Each does the least its callers need.
#include <cstdint>

namespace halcyra {

struct GameClient;
struct InventoryEntry;

// Stores the ship in the hangar after a fitting change when docked at a berth; not built yet.
void requestSecureShipIfDocked(GameClient* client);
// Whether the docked services may be used now; not built yet: never, so no comparison opens.
bool shipServicesAvailable(const GameClient* client);
// Opens the slot chooser for a row's item; not built yet: nothing opens.
void openCompareIfReplacing(GameClient* client, const InventoryEntry& row);

}  // namespace halcyra
