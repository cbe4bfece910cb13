#pragma once
// Stand-ins for what the inventory actions call of the equipment slot chooser, until it is
// built. Each does the least its callers need.
#include <cstdint>

namespace halcyra {

struct GameClient;
struct InventoryEntry;

// Whether the docked services may be used now; not built yet: never, so no comparison opens.
bool shipServicesAvailable(const GameClient* client);
// Opens the slot chooser for a row's item; not built yet: nothing opens.
void openCompareIfReplacing(GameClient* client, const InventoryEntry& row);

}  // namespace halcyra
