/*
 * Lays out and draws the list screen shared by the pilot vault and the ship's cargo, with the
 * vault flag choosing the rows, page, selection and capacity. drawPilotVault rebuilds the filtered
 * rows on each call, pulls the stored page and selection back into range, then draws the cards,
 * pager, capacity bar, action button and side panels. The rectangle functions are separate from
 * the drawing, so other code can find the same controls. The action button expands the vault or
 * deposits cargo, and requestVaultExpansion repeats its price checks before sending.
 */
#include "station/vault/pilot_vault.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "rules/cargo_rules.h"
#include "rules/number_format.h"
#include "sim/station_steps/cargo_capacity.h"
#include "sim/travel/docking.h"
#include "station/active_ship_record.h"
#include "station/hangar/page_chrome.h"
#include "station/inventory/inventory_list.h"
#include "station/inventory/inventory_panels.h"
#include "station/inventory/inventory_panels_layout.h"
#include "station/inventory/inventory_rows.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "station/transactions/starbase_transactions.h"

namespace halcyra {

namespace {

// Fractions of the list area A.
constexpr RectFraction kHeading{0.02f, 0.012f, 0.32f, 0.055f};
constexpr RectFraction kEmpty{0.1f, 0.4f, 0.8f, 0.1f};
constexpr RectFraction kPager{0.705f, 0.018f, 0.283f, 0.062f};
// The next button starts at 0.84 and is 0.16 wide, so it ends exactly at the pager's right edge;
// change the two together.
constexpr float kPagerButtonShare = 0.16f;
constexpr float kPagerNextStart = 0.84f;
constexpr RectFraction kCapacityText{0.02f, 0.936f, 0.28f, 0.043f};
constexpr RectFraction kCapacityBar{0.02f, 0.985f, 0.26f, 0.008f};
constexpr RectFraction kActionButton{0.325f, 0.934f, 0.663f, 0.059f};
// Fractions of the content rectangle C: the side column, then shares of it.
constexpr RectFraction kSideColumn{0.72f, 0.11f, 0.28f, 0.89f};
// The inspection panel ends at 0.66 and the actions start at 0.69, leaving a gap of 0.03 of the
// column's height.
constexpr float kInspectionShare = 0.66f;
constexpr float kActionsFrom = 0.69f;

constexpr Color kAreaFill{0.026f, 0.031f, 0.036f, 0.98f};
constexpr Color kHeadingColour{0.49f, 0.62f, 0.67f, 1.0f};
constexpr Color kEmptyColour{0.43f, 0.5f, 0.54f, 1.0f};
constexpr Color kCapacityColour{0.46f, 0.64f, 0.55f, 1.0f};
constexpr Color kBarTrack{0.4f, 0.44f, 0.48f, 0.48f};
constexpr Color kBarFill{0.49f, 0.62f, 0.67f, 1.0f};

constexpr std::string_view kVaultHeading = "PILOT VAULT";
constexpr std::string_view kEmptyText = "EMPTY";
constexpr std::string_view kBackToShip = "BACK TO SHIP";
constexpr std::string_view kMaximumVault = "MAXIMUM VAULT CAPACITY";
constexpr std::string_view kDepositAll = "DEPOSIT ALL CARGO";
constexpr int32_t kShipOverviewBack = 10;
constexpr uint16_t kVaultStep = 200;
constexpr uint8_t kExpandVault = 21;

void listRows(const GameClient* client, bool vault, std::vector<InventoryEntry>& rows) {
    if (vault)
        filterInventoryEntries(client, rows);
    else
        filterCargoSideEntries(client, rows);
}

UiRect rectIn(const UiRect& a, const RectFraction& f) {
    return subRect(a, f.x, f.y, f.width, f.height);
}

}  // namespace

int32_t inventoryPageCount(size_t rows) {
    // Rounds up: one row more than a full page gives 2 pages. No rows would give 0, which the
    // clamp raises to 1, so the last page index is never negative.
    const size_t pages = (rows + kInventoryRowsPerPage - 1) / kInventoryRowsPerPage;
    return static_cast<int32_t>(std::clamp<size_t>(pages, 1, INT32_MAX));
}

UiRect vaultPagerRect(const PanelLayout& layout) {
    return rectIn(inventoryListArea(layout), kPager);
}

UiRect vaultPagerButtonRect(const PanelLayout& layout, bool next) {
    const UiRect pager = vaultPagerRect(layout);
    // For a pager 100 wide, the previous button covers 0 to 16 and the next button 84 to 100.
    return {pager.x + (next ? kPagerNextStart : 0.0f) * pager.width, pager.y,
            kPagerButtonShare * pager.width, pager.height};
}

UiRect vaultActionButtonRect(const PanelLayout& layout) {
    return rectIn(inventoryListArea(layout), kActionButton);
}

void vaultActionButton(const GameClient* client, bool vault, VaultActionButton* out) {
    if (!vault) {
        thread_local std::vector<InventoryEntry> rows;
        // The button gathers its own rows through listCargoRows instead of taking the filtered
        // rows the screen draws.
        listCargoRows(client, rows);
        out->label.assign(kDepositAll);
        out->enabled = !rows.empty();
        return;
    }
    // A price of 0 stands for a vault that cannot grow further, not for a free expansion.
    const uint32_t price = vaultExpansionPrice(client->pilotStorage);
    if (price == 0) {
        out->label.assign(kMaximumVault);
        out->enabled = false;
        return;
    }
    thread_local std::string number;
    out->label.assign("EXPAND TO ");
    // The label names the capacity after the step: a vault of 400 offers 600.
    number = std::to_string(client->pilotStorage.vaultCapacity + kVaultStep);
    out->label += number;
    out->label += " CU \xC2\xB7 ";
    formatThousands(price, &number);
    out->label += number;
    out->label += " BURST";
    out->enabled = client->network.burstBalance() >= price;
}

InventoryCapacity inventoryCapacity(const GameClient* client, bool vault) {
    if (vault) return {vaultUnitsUsed(client->pilotStorage), client->pilotStorage.vaultCapacity};
    thread_local ShipRecord record;
    // The total comes from the client's own free capacity, while the used units come from a
    // freshly built ship record.
    return {buildActiveShipRecord(client, record).cargoUnitsUsed(), freeCargoCapacityNow(client)};
}

bool requestVaultExpansion(GameClient* client) {
    const uint32_t price = vaultExpansionPrice(client->pilotStorage);
    // The same conditions that enable the button are tested again, so a call made while it is
    // disabled sends nothing.
    if (price == 0 || client->network.burstBalance() < price) return false;
    // The request carries the new total capacity, not the size of the step, in the transaction's
    // index field.
    const auto capacity = static_cast<uint16_t>(client->pilotStorage.vaultCapacity + kVaultStep);
    return requestStarbaseTransaction(client, kExpandVault, capacity, 0, {});
}

void drawPilotVault(GameClient* client, const PanelLayout& layout, bool buttons, bool vault) {
    if (buttons && !vault && isDockedWithoutShip(client)) {
        drawShipRequiredPlaceholder(client);
        return;
    }
    TextOverlay& overlay = client->textOverlay;
    // Kept so the overlay can be put back at the end; the early return above comes before the
    // change and has nothing to restore.
    const bool upperBefore = overlay.uppercaseLabels;
    overlay.uppercaseLabels = true;

    thread_local std::vector<InventoryEntry> rows;
    listRows(client, vault, rows);
    const auto n = static_cast<int32_t>(std::min<size_t>(rows.size(), INT32_MAX));
    const int32_t pages = inventoryPageCount(rows.size());
    // These are references, so the clamps below also correct the client's stored page and
    // selection, for example after a filter shortens the list.
    int32_t& page = vault ? client->vaultListPage : client->cargoListPage;
    int32_t& selected = vault ? client->selectedVaultEntry : client->selectedCargoEntry;
    page = std::clamp(page, 0, pages - 1);
    // Lists of 0 or 1 rows are handled apart because std::clamp needs a lower bound no greater
    // than the upper, and n - 1 would be -1 for an empty list.
    selected = n <= 1 ? 0 : std::clamp(selected, 0, n - 1);
    const InventoryCapacity capacity = inventoryCapacity(client, vault);

    const UiRect a = inventoryListArea(layout);
    drawRectOutline2D(client, a, kAreaFill, 0.0f);
    flushAllLayers(client);

    if (vault)
        drawTextInRect(client, kVaultHeading, a, kHeading, TextStyle::Semibold14, kHeadingColour,
                       TextAlign::Leading, false);
    else
        drawShipOverviewTabs(client, kShipOverviewBack, kBackToShip);

    const int32_t first = page * kInventoryRowsPerPage;
    for (int32_t cell = 0; cell < kInventoryRowsPerPage && first + cell < n; ++cell) {
        // The index counts through the whole filtered list, as selected does, so the highlight
        // appears only on the page that holds the selection.
        const int32_t index = first + cell;
        drawInventoryRows(client, inventoryCardRect(layout, cell), rows[static_cast<size_t>(index)],
                          index == selected, layout.scale);
    }
    if (n == 0)
        drawTextInRect(client, kEmptyText, a, kEmpty, TextStyle::Semibold14, kEmptyColour,
                       TextAlign::Centre, false);
    drawPager(client, vaultPagerRect(layout), page, pages, false, false);

    thread_local std::string text;
    thread_local std::string number;
    formatNumber(static_cast<double>(capacity.used), 0, &text);
    text += " / ";
    formatNumber(static_cast<double>(capacity.total), 0, &number);
    text += number;
    text += " CU";
    drawTextInRect(client, text, a, kCapacityText, TextStyle::Regular12, kCapacityColour,
                   TextAlign::Leading, false);
    const UiRect bar = rectIn(a, kCapacityBar);
    // A total of 0 is treated as 1 to avoid dividing by zero, and an overfull hold is cut to a
    // full bar: 250 of 200 gives 1.25, drawn as 1.
    const float share = std::clamp(static_cast<float>(capacity.used) /
                                       static_cast<float>(std::max<int64_t>(capacity.total, 1)),
                                   0.0f, 1.0f);
    drawRectOutline2D(client, bar, kBarTrack, 0.0f);
    if (share > 0.0f)
        drawRectOutline2D(client, {bar.x, bar.y, bar.width * share, bar.height}, kBarFill, 0.0f);

    if (buttons) {
        thread_local VaultActionButton action;
        vaultActionButton(client, vault, &action);
        const UiRect rect = vaultActionButtonRect(layout);
        // Disabled is tested first, so a button that cannot act shows no hover.
        const ButtonState state = !action.enabled           ? ButtonState::Disabled
                                  : pointerIn(client, rect) ? ButtonState::Hover
                                                            : ButtonState::Normal;
        drawButton(client, rect, action.label, ButtonStyle::ChamferedSteel, state,
                   letterboxRect(client).height, 0.0f, true, 1.0f, {});
    }

    const UiRect content{layout.contentX, layout.contentTop, layout.contentWidth,
                         layout.contentBottom - layout.contentTop};
    const UiRect side = rectIn(content, kSideColumn);
    // Points into rows, which must stay unchanged until both side panels are drawn; an empty list
    // passes null to them.
    const InventoryEntry* entry = n > 0 ? &rows[static_cast<size_t>(selected)] : nullptr;
    drawSelectedItemDetail(client, {side.x, side.y, side.width, side.height * kInspectionShare},
                           entry);
    drawItemActionsPanel(client,
                         {side.x, side.y + side.height * kActionsFrom, side.width,
                          side.height * (1.0f - kActionsFrom)},
                         entry, vault);
    drawInventoryFilterDropdown(client, layout, vault);
    drawQuantitySelector(client);
    overlay.uppercaseLabels = upperBefore;
}

}  // namespace halcyra
