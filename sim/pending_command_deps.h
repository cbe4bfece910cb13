#pragma once
// Operations the player commands call whose owners are not in the tree yet: the dock button's
// test, panel closers, the Nexus docking test, the casino exit and the cargo rules of a pickup.
// Each does what its callers need today in its simplest sound form.

#include <cstdint>
#include <span>

namespace halcyra {

struct GameClient;
struct ItemRecord;

// The dock or enter button shows near a dockable site in flight.
bool dockButtonAvailable(const GameClient* client);
void closeSquadDialog(GameClient* client);
// Leaves the casino screen: tells the server, stops the ship and says goodbye.
void leaveCasino(GameClient* client);
// Docked within the Nexus docking radius, not at a structure, an outpost or in an escort.
bool isDockedAtNexus(const GameClient* client);
// Puts a picked-up item into the active ship's cargo; false (with "CARGO HOLD FULL") when the
// hold has no room or no free stack.
bool pickUpItemIntoCargo(GameClient* client, const ItemRecord& item);
// Thousandths of resource `index` that still fit, given the item units used, the four held
// amounts, the hold limit and the free capacity units.
uint32_t resourceRoomInCargo(int64_t itemUnits, std::span<const uint32_t, 4> amounts, int index,
                             uint32_t holdLimit, int64_t freeCapacity);
// The active ship's free capacity units, from the record built from the live state.
int64_t freeCargoCapacityNow(const GameClient* client);

}  // namespace halcyra
