#pragma once
// Recycling a cargo stack from the ship information panel or the forge's inventory action:
// online the server takes the stack and pays the vault; offline the local universe buys it for
// ALLOY (and IRIDIUM and PLUTONIUM for fine work) paid into the hold.

#include <array>
#include <cstdint>

#include "rules/item_record.h"

namespace halcyra {

struct GameClient;

// The ALLOY thousandths the local sale pays for an item, with the SALVAGE CONVERTER's level
// (0 when none is fitted) raising the base value.
int32_t localSaleProceeds(const ItemRecord& item, int converterLevel);

// The hold after a local sale of `item`: ALLOY, IRIDIUM and PLUTONIUM raised from the capped
// amounts and each capped at `holdLimit`; DEPLETED URANIUM as it was.
std::array<uint32_t, 4> resourcesAfterLocalSale(const std::array<uint32_t, 4>& capped,
                                                const ItemRecord& item, int32_t proceeds,
                                                uint32_t holdLimit);

// Recycles or sells the stack at `refitCargoIndex` while docked.
void recycleSelectedCargoItem(GameClient* client);

}  // namespace halcyra
