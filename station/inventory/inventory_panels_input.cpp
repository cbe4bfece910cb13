/*
 * Turns presses on the inventory cards into a selection with its action popup or into an item
 * action menu, and opens the cargo view on request. A press is first checked against the screen
 * state, then the filtered list is rebuilt and cardRowAt maps the point to a row of the current
 * page. Two kinds of number come out of this: selections store the position in the filtered list,
 * menus get the entry's own index in the cargo or vault. The handlers return true when they took
 * the press, so a caller can offer a refused one elsewhere.
 */
#include "station/inventory/inventory_panels_input.h"

#include <algorithm>
#include <vector>

#include "client/game_client.h"
#include "hud/nav/station_proximity.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "sim/commands/login_step.h"
#include "sim/travel/docking.h"
#include "station/dialogs/item_action_menu.h"
#include "station/hangar/hangar_layout.h"
#include "station/inventory/cargo_panel.h"
#include "station/inventory/inventory_actions.h"
#include "station/inventory/inventory_list.h"
#include "station/inventory/inventory_panels_layout.h"
#include "station/vault/pilot_vault.h"

namespace halcyra {

namespace {

constexpr int32_t kCargoPage = 2;
// The popup is 0.265 of the letterbox wide, so a left edge of at most 0.725 ends it at 0.99.
constexpr float kPopupRightmost = 0.725f;
// The row pitch and margin repeat the values in inventory_panels_layout.cpp that size the popup.
// They must change together, or the lower limit computed in selectInventoryRow no longer fits the
// drawn height.
constexpr float kPopupRowPitch = 0.047f;
constexpr float kPopupMargin = 0.06f;

// The list row under the point among the 20 cards of `page`, -1 for none.
int32_t cardRowAt(const GameClient* client, size_t rows, int32_t page, float x, float y) {
    const PanelLayout layout = computePanelLayout(client);
    // Computed in 64 bits so that a large page number cannot overflow; a negative page counts as
    // 0. On page 2 the first row is 40, so cell 7 is row 47. Cells past the end of the list hit
    // nothing.
    const int64_t first = static_cast<int64_t>(std::max(page, 0)) * kInventoryRowsPerPage;
    for (int32_t cell = 0; cell < kInventoryRowsPerPage; ++cell) {
        if (first + cell >= static_cast<int64_t>(rows)) break;
        if (rectContains(inventoryCardRect(layout, cell), x, y))
            return static_cast<int32_t>(first + cell);
    }
    return -1;
}

bool onCargoPage(const GameClient* client) {
    // An open ship information panel decides alone: the station page behind it does not count,
    // even when that is the cargo page.
    if (client->shipInfoOpen) return client->shipPanelPage == kCargoPage;
    return client->docked && client->stationPage == kCargoPage;
}

bool isEmptyReservation(const InventoryEntry& row) {
    if (row.isResource != 0 || !isAmmoKind(row.record.kind)) return false;
    return row.record.ammoCount() == 0;
}

// Opens the menu of the card under the point; true when one was hit.
bool openCardMenu(GameClient* client, bool vault, float x, float y) {
    thread_local std::vector<InventoryEntry> rows;
    if (vault)
        filterInventoryEntries(client, rows);
    else
        filterCargoSideEntries(client, rows);
    const int32_t row =
        cardRowAt(client, rows.size(), vault ? client->vaultListPage : client->cargoListPage, x, y);
    if (row < 0) return false;
    const InventoryEntry& entry = rows[static_cast<size_t>(row)];
    const bool resource = entry.isResource != 0;
    const int32_t state = vault ? (resource ? kMenuVaultResource : kMenuVaultItem)
                                : (resource ? kMenuCargoResource : kMenuCargoItem);
    // The menu gets the entry's index in the cargo or vault, not the row on screen. With a filter
    // active the two differ, since rows left out still occupy an index.
    openItemActionMenuAt(client, state, static_cast<int32_t>(entry.index), x, y);
    return true;
}

// Opens the menu of the stored ship on the hangar card under the point; the active ship's card
// and empty bays open nothing.
bool openStoredShipMenu(GameClient* client, float x, float y) {
    const int32_t card = hangarCardAt(client, computePanelLayout(client), x, y);
    const int32_t entry = card < 0 ? -1 : hangarEntryForCard(client, card);
    if (entry < 0) return false;
    openItemActionMenuAt(client, kMenuStoredShip, entry, x, y);
    return true;
}

}  // namespace

bool selectInventoryRow(GameClient* client, float x, float y) {
    if (!isCargoPanelAvailable(client) || client->itemMenuState >= 0) return false;
    thread_local std::vector<InventoryEntry> rows;
    filterInventoryEntries(client, rows);
    const bool vault = isVaultSideInUse(client);
    const int32_t row =
        cardRowAt(client, rows.size(), vault ? client->vaultListPage : client->cargoListPage, x, y);
    // A miss closes the popup but leaves the selection as it was.
    if (row < 0) {
        client->actionPopupOpen = 0;
        return false;
    }
    (vault ? client->selectedVaultEntry : client->selectedCargoEntry) = row;
    const InventoryEntry entry = rows[static_cast<size_t>(row)];
    refreshSelectedStackQuantity(client, entry);
    const auto listed = static_cast<float>(listInventoryActions(client, entry).size());
    const UiRect box = letterboxRect(client);
    // The tallest allowed top edge depends on the number of actions: five take 5 * 0.047 + 0.06 =
    // 0.295, so the popup may start no lower than 0.705. The bound of 0 keeps the clamp range
    // valid when the list is very long.
    const float lowest = std::max(0.0f, 1.0f - (kPopupRowPitch * listed + kPopupMargin));
    client->actionPopupX =
        std::clamp((x - box.x) / std::max(box.width, 1.0f), 0.0f, kPopupRightmost);
    client->actionPopupY = std::clamp((y - box.y) / std::max(box.height, 1.0f), 0.0f, lowest);
    client->actionPopupOpen = 1;
    // The key and hash record what was pressed, because the selected row number alone may mean
    // another entry once the list is rebuilt.
    client->pressedEntryKey = inventoryEntryKey(client, entry);
    client->pressedCargoHash = static_cast<int64_t>(currentCargoHash(client));
    client->pressedInventoryAction = -1;
    return true;
}

bool openReservationMenu(GameClient* client, float x, float y) {
    if (!onCargoPage(client)) return false;
    thread_local std::vector<InventoryEntry> rows;
    filterCargoSideEntries(client, rows);
    const int32_t row = cardRowAt(client, rows.size(), client->cargoListPage, x, y);
    if (row < 0 || !isEmptyReservation(rows[static_cast<size_t>(row)])) return false;
    openItemActionMenuAt(client, kMenuAmmoReservation,
                         static_cast<int32_t>(rows[static_cast<size_t>(row)].index), x, y);
    // Set after opening, since openItemActionMenuAt passes on the selected quantity, and a
    // reservation holds no rounds.
    client->itemMenuQuantity = 0;
    return true;
}

bool handleVaultScreenPress(GameClient* client, float x, float y) {
    // These refusals come before the menu fields are reset, so a press refused here leaves an open
    // item menu alone.
    if (!client->docked || client->shipInfoOpen || client->escortMode ||
        client->missionUpgradeOpen || client->inputHoldTimer > 0.0f || client->itemMenuDelay > 0.0f)
        return false;
    const int32_t page = client->stationPage;
    if (page <= 0) return false;
    // Pages 1 and 2 need a ship; the later pages, the vault among them, still take presses without
    // one.
    if (page <= kCargoPage && isDockedWithoutShip(client)) return false;
    // An earlier menu is dropped before the point is tested, so a press that hits nothing leaves
    // it closed.
    client->itemMenuState = -1;
    client->itemMenuItem = -1;
    client->itemMenuAction = -1;
    if (page == kCargoPage) return openCardMenu(client, false, x, y);
    if (page == kHangarStationPage) return openStoredShipMenu(client, x, y);
    if (page != kVaultTransferPage) return false;
    if (rectContains(vaultActionButtonRect(computePanelLayout(client)), x, y)) {
        requestVaultExpansion(client);
        return true;
    }
    return openCardMenu(client, true, x, y);
}

bool openCargoView(GameClient* client) {
    const GameClient& c = *client;
    const bool blocked =
        c.outOfWorld || c.frontScreen || c.commsInputOpen || c.shipNameDialogOpen ||
        c.saleConfirmOpen || c.fieldGuideOpen || c.hotkeyRebindSlot >= 0 ||
        (c.activePilotsOpen && c.networkStarted) || c.zoneChartOpen || c.uplinkFailureScreen ||
        c.squadDialogOpen || c.inCasino || c.ammunitionWorkshopOpen || c.containerPanelOpen ||
        c.itemMenuState >= 0 || c.spectatorView || !c.entities[0].alive ||
        c.zoneTransitionState != 0 || c.inputHoldTimer > 0.0f || c.routeCalibration >= 0;
    if (blocked) return false;
    // Being docked adds its own refusals, among them a hangar store still in flight and having no
    // active ship, which would leave no cargo to list.
    if (c.docked &&
        (isDockedAtTradingOutpost(client) || dockableStructureInRange(client) != nullptr ||
         c.escortMode || c.hangarStoreInFlight || c.exitAfterHangarStore ||
         c.signOutAfterHangarStore || isDockedWithoutShip(client)))
        return false;
    if (c.docked) {
        client->stationPage = kCargoPage;
    } else {
        client->shipInfoOpen = 1;
        client->shipPanelPage = kCargoPage;
    }
    // The view starts on the first row with no popup, menu or remembered press, so nothing from an
    // earlier selection can be acted on.
    client->refitTargetSlot = -1;
    client->selectedCargoEntry = 0;
    client->itemMenuState = -1;
    client->itemMenuItem = -1;
    client->itemMenuAction = -1;
    client->pressedEntryKey = -1;
    client->pressedInventoryAction = -1;
    client->actionPopupOpen = 0;
    return true;
}

bool handleInventoryRightPress(GameClient* client, float x, float y) {
    if (client->itemMenuDelay > 0.0f) return false;
    // The reservation menu goes first because in flight the same card could also be selected. When
    // docked, other cards return false here and stay available to handleVaultScreenPress.
    if (openReservationMenu(client, x, y)) return true;
    return !client->docked && selectInventoryRow(client, x, y);
}

}  // namespace halcyra
