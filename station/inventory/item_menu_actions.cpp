/*
 * Turns the chosen entry of the item action menu into one request or one confirmation dialog.
 * runItemMenuAction copies the choice out of the client, closes the menu, checks the ranges and
 * looks up the effect in a table by menu state and action; carryOut then makes the matching call.
 * Nothing here changes an item directly.
 */
#include "station/inventory/item_menu_actions.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "client/game_client.h"
#include "station/dialogs/item_action_menu.h"
#include "station/inventory/cargo_recycling.h"
#include "station/transactions/sale_confirmation.h"
#include "station/transactions/slot_installation.h"
#include "station/transactions/starbase_transactions.h"
#include "station/workshop/ammo_workshop.h"

namespace halcyra {

namespace {

// The three transaction effects differ only in the second argument they send; the other effects
// call a function of their own and leave the code unused.
enum class MenuEffect : uint8_t {
    None,
    Transaction,          // the starbase transaction `code` on the entry
    QuantityTransaction,  // the same with the menu's quantity as second argument
    AllTransaction,       // the same with 0: all of the resource
    InstallCargo,
    RecycleCargo,
    ConfirmInstalledRecycle,
    ConfirmShipRecycle,
    ReleaseReservation,
};

// The defaults make an empty {} in the table an action that does nothing.
struct MenuAction {
    MenuEffect effect = MenuEffect::None;
    uint8_t code = 0;
};

// The first index is the menu state and the second the action's position in the menu, so the order
// of rows and columns must match both. For example, state 4 with action 0, entry 12 and quantity
// 300 requests transaction 5 with 12 and 300; action 1 requests it with 12 and 0.
constexpr std::array<std::array<MenuAction, 3>, kMenuStateCount> kMenuActions = {{
    {{{MenuEffect::InstallCargo}, {MenuEffect::Transaction, 1}, {MenuEffect::RecycleCargo}}},
    {{{MenuEffect::Transaction, 3}, {MenuEffect::Transaction, 2}, {MenuEffect::Transaction, 4}}},
    {{{MenuEffect::Transaction, 14},
      {MenuEffect::Transaction, 15},
      {MenuEffect::ConfirmInstalledRecycle}}},
    {{{MenuEffect::Transaction, 7}, {MenuEffect::ConfirmShipRecycle}, {}}},
    {{{MenuEffect::QuantityTransaction, 5}, {MenuEffect::AllTransaction, 5}, {}}},
    {{{MenuEffect::QuantityTransaction, 6}, {MenuEffect::AllTransaction, 6}, {}}},
    {{{MenuEffect::ReleaseReservation}, {}, {}}},
}};

// Both limits are the largest uint16_t, the type the request arguments are cast to. Without the
// clamp a quantity of 65536 would wrap to 0, which is what AllTransaction sends.
constexpr int32_t kQuantityLimit = 65535;
constexpr int32_t kEntryLimit = 65535;

// Expects an entry already checked against kEntryLimit and a quantity already clamped, as the
// casts to 16 bits drop higher bits silently.
void carryOut(GameClient* client, const MenuAction& action, int32_t entry, int32_t quantity) {
    const auto index = static_cast<uint16_t>(entry);
    switch (action.effect) {
        case MenuEffect::Transaction:
            requestStarbaseTransaction(client, action.code, index, 0, "");
            return;
        case MenuEffect::QuantityTransaction:
            requestStarbaseTransaction(client, action.code, index, static_cast<uint16_t>(quantity),
                                       "");
            return;
        case MenuEffect::AllTransaction:
            requestStarbaseTransaction(client, action.code, index, 0, "");
            return;
        case MenuEffect::InstallCargo:
            // The install and recycle calls receive only the client, so the chosen entry is handed
            // over through refitCargoIndex, which must be set first.
            client->refitCargoIndex = entry;
            installCargoItem(client);
            return;
        case MenuEffect::RecycleCargo:
            client->refitCargoIndex = entry;
            recycleSelectedCargoItem(client);
            return;
        case MenuEffect::ConfirmInstalledRecycle:
            // The flag tells the two confirmations apart: false for an installed item, true for a
            // ship.
            openSaleConfirmation(client, false, entry);
            return;
        case MenuEffect::ConfirmShipRecycle:
            openSaleConfirmation(client, true, entry);
            return;
        case MenuEffect::ReleaseReservation:
            releaseAmmoReservation(client, entry);
            return;
        case MenuEffect::None:
            return;
    }
}

}  // namespace

void runItemMenuAction(GameClient* client) {
    // The choice is copied before the menu closes, so the rest does not depend on what closing
    // does to these fields.
    const int32_t state = client->itemMenuState;
    // The reservation menu has a single action, so its index is fixed at 0 whatever itemMenuAction
    // holds.
    const int32_t action = state == kMenuAmmoReservation ? 0 : client->itemMenuAction;
    const int32_t entry = client->itemMenuItem;
    const int32_t quantity = std::clamp(client->itemMenuQuantity, 0, kQuantityLimit);
    // The menu is closed first: an action that opens the recycle confirmation leaves it shut.
    closeItemActionMenu(client);
    // Checked before the table is indexed and the entry is narrowed. A rejected choice sends
    // nothing, yet the menu is already closed.
    if (action < 0 || action >= itemActionCount(state) || entry < 0 || entry > kEntryLimit) return;
    carryOut(client, kMenuActions[static_cast<size_t>(state)][static_cast<size_t>(action)], entry,
             quantity);
}

}  // namespace halcyra
