#pragma once
// The PROPULSION screen's drive refit: the drive it previews (rolled from the faction forge's
// stock exactly as the forge fabricates it, or one of the drives carried in the cargo), the refit
// applied to a copy of the ship, and the reason a refit cannot happen.

#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/item_record.h"
#include "rules/ship_record.h"

namespace halcyra {

struct GameClient;

// A PROPULSION SYSTEM stack carried in the cargo. The vault flag stays 0: only cargo drives are
// listed.
struct OwnedDrive {
    ItemRecord item;    // present forced to 1
    int32_t index = 0;  // cargo index
    uint8_t inVault = 0;
};

// Every kind-32 stack of the cargo list, in cargo order.
std::vector<OwnedDrive> listOwnedDrives(const GameClient* client);
// How many drives the cargo carries, without building the list (the screen asks every frame).
int32_t countOwnedDrives(const GameClient* client);

// The forge-stock drive of the chosen variant and tier, or the owned drive under the cursor
// (modulo the number carried); an empty record when there is none or the choice is out of range.
ItemRecord selectedDriveOffer(const GameClient* client);

// Changes `ship` as the refit would: the owned drive leaves the cargo or the fabrication
// resources are paid, the installed drive goes into a new last cargo stack and the offer takes
// its bay. False (the copy then may be half changed) when the refit cannot be made.
bool applyDriveRefit(const GameClient* client, ShipRecord& ship);

// Empty when the refit is possible, else why not.
std::string_view driveRefitRefusal(const GameClient* client);

}  // namespace halcyra
