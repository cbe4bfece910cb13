#pragma once
// The sale confirmation: a cash sale of a cargo stack to the shop the ship is docked at, or the
// recycling of a fitted item or a stored ship into vault ALLOY. The confirmation keeps a
// fingerprint of the candidate from the moment it opened; the sale is sent only while the
// fingerprint still matches, so a changed hold, slot or hangar bay is never sold.

#include <cstdint>

namespace halcyra {

struct GameClient;

// The vault's limit per resource, in thousandths.
inline constexpr uint32_t kVaultResourceLimit = 100000000;

// The fingerprint of the current candidate, 0 when it is gone or cannot be sold here.
uint64_t saleSelectionHash(const GameClient* client);
// Opens the recycling confirmation for fitted slot `index` or hangar bay `index` (`isShip`);
// nothing opens when the candidate's fingerprint is 0.
void openSaleConfirmation(GameClient* client, bool isShip, int32_t index);
// The confirm control: sends the sale, or closes a confirmation whose candidate changed.
void confirmCashSale(GameClient* client);

}  // namespace halcyra
