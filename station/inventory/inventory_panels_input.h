#pragma once
// Presses on the inventory panels: a card selected with its action popup, the menu of an empty
// ammunition reservation, and the right press of the docked station pages, which opens the item
// action menu on a card or buys the next vault expansion.

namespace halcyra {

struct GameClient;

// Selects the card under the point on the side in use and opens its action popup there; true
// when a card was hit. A miss closes the popup.
bool selectInventoryRow(GameClient* client, float x, float y);
// Opens the one-row menu of an empty slug or missile stack under the point on the cargo page.
bool openReservationMenu(GameClient* client, float x, float y);
// The right press of the docked station pages; true when it was taken.
bool handleVaultScreenPress(GameClient* client, float x, float y);
// Opens the cargo list (key Y): station page 2 when docked, else the ship information panel's
// cargo page, with the selections reset; false when refused where the cargo cannot be shown.
bool openCargoView(GameClient* client);
// The first right press handler of the world: the reservation menu on the cargo page, and in
// flight the card's action popup. Docked card menus are left to `handleVaultScreenPress`.
bool handleInventoryRightPress(GameClient* client, float x, float y);

}  // namespace halcyra
