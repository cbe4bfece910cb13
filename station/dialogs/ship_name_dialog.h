#pragma once
// The docked dialogs: the ship naming dialog, the sale and recycle confirmation and the item
// action menu. Each draws over the docked screens while it is open and sends its request through
// the account starbase or the market; none changes a ship, an item or BURST by itself.
//
// This header: the modal box that names a new ship before it is commissioned, or renames the
// active ship or a stored one.

#include <cstdint>
#include <string_view>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// The rename target of the active ship; 0-15 are hangar entries.
inline constexpr int32_t kRenameActiveShip = -2;
// The starbase transactions that commission a new ship: the free local starter, a learned
// blueprint, a purchase, and the recovery of a rare hull (classes 7, 8, 20 and 21).
inline constexpr uint8_t kLocalStarterCode = 9;
inline constexpr uint8_t kLearnedBuildCode = 10;
inline constexpr uint8_t kShipPurchaseCode = 18;
inline constexpr uint8_t kShipRecoveryCode = 19;

// The dialog's controls, the same as drawn: 0 close, 1 name field, 2 confirm.
UiRect shipNameDialogControlRect(const GameClient* client, int32_t control);
// Opens the dialog for a new ship built by starbase transaction `code` (9, 10, 18 or 19) with
// `argument`, pre-filled with a proposed name; only while docked at the Nexus or a forge with the
// pilot storage in.
void openShipBuildDialog(GameClient* client, uint8_t code, uint16_t argument);
// Opens the dialog to rename `target` (kRenameActiveShip or a hangar entry), which held `shipId`
// named `name` when it was chosen.
void openShipRenameDialog(GameClient* client, int32_t target, uint32_t shipId,
                          std::string_view name);
void closeShipNameDialog(GameClient* client);
// Sends the trimmed name; a blank name marks the field, a ship that changed closes the dialog.
void commitShipNameDialog(GameClient* client);
void drawShipNameDialog(GameClient* client);

}  // namespace halcyra
