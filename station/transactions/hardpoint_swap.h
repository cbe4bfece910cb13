#pragma once
// Exchanging the contents of two hardpoints by dragging one hardpoint card of the ship
// overview's WEAPONS page onto another. The server makes the exchange; the request carries the
// hardpoint layout as it was when the drag began, so the server refuses a swap of a layout
// that has changed since.

#include <cstdint>

#include "net/wire/zone_action_codes.h"

namespace halcyra {

struct GameClient;

// The overview's category whose cards 20-24 are hardpoints 0-4.
inline constexpr int32_t kWeaponsOverviewTab = 5;
inline constexpr int32_t kFirstHardpointRow = 20;
inline constexpr int32_t kLastHardpointRow = 24;

// The active ship's hardpoint layout fingerprint (ShipRecord::hardpointHash), which the swap
// request carries.
uint64_t loadoutFingerprint(const GameClient* client);

// The release of a press that began on overview row `from` over row `to`.
void swapHardpoints(GameClient* client, int32_t from, int32_t to);

}  // namespace halcyra
