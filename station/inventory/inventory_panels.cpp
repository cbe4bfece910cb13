/*
 * Draws the inventory side panels from the client state: the action buttons, their popup form, the
 * filter dropdown and the inspection panel. The caller hands in the selected row, but the button
 * and popup rectangles come from layout functions that look the selection up again in the client,
 * so both must mean the same row for the buttons to land in their places. The one client field
 * assigned here is selectedQuantity, which drawItemActionsPanel brings into range before showing
 * it. Row lists and composed text lines live in thread_local buffers that are reused from frame to
 * frame.
 */
#include "station/inventory/inventory_panels.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "rules/item_kinds.h"
#include "rules/number_format.h"
#include "sim/travel/docking.h"
#include "station/inventory/inventory_actions.h"
#include "station/inventory/inventory_panels_layout.h"
#include "station/items/item_data_card.h"

namespace halcyra {

namespace {

constexpr Color kPanelFill{0.012f, 0.03f, 0.042f, 0.94f};
constexpr Color kPanelEdge{0.16f, 0.36f, 0.44f, 1.0f};
constexpr Color kTitleColour{0.49f, 0.62f, 0.67f, 1.0f};
constexpr Color kMutedText{0.43f, 0.5f, 0.54f, 1.0f};
constexpr Color kBodyText{0.78f, 0.88f, 0.9f, 1.0f};
constexpr Color kPopupFill{0.006f, 0.018f, 0.028f, 0.98f};
constexpr Color kStatusColour{0.86f, 0.7f, 0.38f, 1.0f};
constexpr Color kItemCardOutline{0.29f, 0.35f, 0.39f, 0.85f};

// For text whose rectangle is already worked out: this fraction leaves that rectangle unchanged.
constexpr RectFraction kWhole{0.0f, 0.0f, 1.0f, 1.0f};
// Fractions of the actions panel and the popup.
constexpr RectFraction kActionsTitle{0.04f, 0.02f, 0.92f, 0.1f};
constexpr RectFraction kPopupLine{0.05f, 0.008f, 0.9f, 0.04f};  // of the popup's own height
// Fractions of the inspection panel.
constexpr RectFraction kDetailEmpty{0.05f, 0.42f, 0.9f, 0.08f};
constexpr RectFraction kDetailTitle{0.05f, 0.03f, 0.9f, 0.07f};
constexpr RectFraction kDetailIcon{0.28f, 0.13f, 0.44f, 0.23f};
constexpr RectFraction kDetailKind{0.05f, 0.4f, 0.9f, 0.05f};
constexpr RectFraction kDetailAmount{0.05f, 0.46f, 0.9f, 0.05f};
constexpr RectFraction kDetailText{0.05f, 0.53f, 0.9f, 0.2f};

constexpr std::string_view kActionsTitleText = "ITEM ACTIONS";
constexpr std::string_view kQuantityTitle = "QUANTITY  ";
constexpr std::string_view kPopupQuantity = "QUANTITY: ";
constexpr std::string_view kSelectAnItem = "SELECT AN ITEM";
constexpr std::string_view kRefinedResource = "REFINED RESOURCE";
// The bytes C2 B7 are the middle dot in UTF-8. The space after them also ends the hex escape; a
// digit placed directly behind B7 would be read as part of it.
constexpr std::string_view kResourceAmountUnit = " UNITS \xC2\xB7 1 CU PER 1,000";
constexpr std::string_view kFilterPrefix = "FILTER \xC2\xB7 ";
constexpr std::string_view kCargoFilterTitle = "CARGO FILTER";
constexpr std::string_view kVaultFilterTitle = "VAULT FILTER";
// Indexed by the clamped resource number in drawSelectedItemDetail, so the order must follow the
// resource indices, and kResourceIconCount must not exceed the number of texts.
constexpr std::array<std::string_view, 4> kResourceDescriptions{
    "STRUCTURAL ALLOY FOR GENERAL FABRICATION",
    "DENSE CONDUCTOR FOR ADVANCED SYSTEMS",
    "REACTOR FUEL FOR EXOTIC MANUFACTURING",
    "ARMORED MATERIAL FOR WEAPON SYSTEMS",
};

// Two passes over the same rectangle: the fill colour with zero thickness, then the edge. The edge
// follows the layout scale but stays at least 1 thick, so a small window does not thin it away.
void drawPanelFrame(GameClient* client, const UiRect& rect) {
    const float edge = std::max(1.0f, computePanelLayout(client).scale);
    drawRectOutline2D(client, rect, kPanelFill, 0.0f);
    drawRectOutline2D(client, rect, kPanelEdge, edge);
}

// The order of the tests sets the priority: a disabled action looks disabled even while pressed or
// under the pointer. With `popup` set the pressed look is skipped, so such a button goes straight
// to hover or normal.
ButtonState actionState(const GameClient* client, int32_t code, const InventoryEntry& row,
                        const UiRect& rect, bool popup) {
    if (!isInventoryActionEnabled(client, code, row)) return ButtonState::Disabled;
    if (!popup && code == client->pressedInventoryAction) return ButtonState::Pressed;
    return pointerIn(client, rect) ? ButtonState::Hover : ButtonState::Normal;
}

void drawActionButton(GameClient* client, const UiRect& rect, int32_t code,
                      const InventoryEntry& row, bool vaultSide, bool popup) {
    const std::string_view label = inventoryActionLabel(client, code, row, vaultSide);
    drawButton(client, rect, label, ButtonStyle::RoundedRow,
               actionState(client, code, row, rect, popup), letterboxRect(client).height, 0.0f,
               false, 1.0f, {});
}

// "QUANTITY  " or "QUANTITY: " and the number, into a kept buffer.
std::string_view quantityLine(std::string_view prefix, int32_t quantity) {
    // The returned view points into this buffer and holds only until the next call on the same
    // thread, so draw one line before composing another.
    thread_local std::string line;
    line.assign(prefix);
    line += std::to_string(quantity);
    return line;
}

}  // namespace

void drawItemActionsPanel(GameClient* client, const UiRect& rect, const InventoryEntry* entry,
                          bool vaultSide) {
    drawPanelFrame(client, rect);
    if (entry == nullptr) return;
    const InventoryEntry& row = *entry;
    const uint32_t q = inventoryEntryQuantity(row);
    // The upper limit lies between 1 and 65535. An empty ammunition stack gives q = 0 and still a
    // limit of 1; a stack of 40 with 100 selected brings the selection down to 40. The test below
    // lifts zero or a negative selection to 1.
    const auto most = static_cast<int32_t>(std::min<uint32_t>(std::max<uint32_t>(q, 1), 65535));
    client->selectedQuantity = std::min(client->selectedQuantity, most);
    if (client->selectedQuantity <= 0) client->selectedQuantity = 1;
    // Item rows on the vault side keep the plain title whatever their quantity; resource rows show
    // the number on both sides once they hold at least 2.
    const bool quantityTitle = q >= 2 && (row.isResource != 0 || !vaultSide);
    drawTextInRect(
        client,
        quantityTitle ? quantityLine(kQuantityTitle, client->selectedQuantity) : kActionsTitleText,
        rect, kActionsTitle, TextStyle::Semibold14, kTitleColour, TextAlign::Leading, false);
    // While the popup is up it carries the same actions, so the panel's own buttons are drawn
    // without the pressed look.
    const bool popup = isActionPopupShown(client);
    const bool quantityButtons = showsQuantityButtons(client, row);
    for (int32_t code = 0; code < kInventoryActionCount; ++code) {
        // Two different rules decide what is drawn. The quantity codes depend on
        // showsQuantityButtons alone, while another code is skipped when its label is empty for
        // this row and side.
        const bool quantityCode = code >= kActionQuantityMinus && code <= kActionQuantityOne;
        if (quantityCode ? !quantityButtons
                         : inventoryActionLabel(client, code, row, vaultSide).empty())
            continue;
        drawActionButton(client, inventoryActionButtonRect(client, code), code, row, vaultSide,
                         popup);
    }
    if (client->cargoStatusText.empty()) return;
    drawTextShrunkToFit(client, client->cargoStatusText,
                        inventoryActionsStatusRect(computePanelLayout(client)), kWhole,
                        TextStyle::Regular12, kStatusColour, TextAlign::Leading);
}

void drawQuantitySelector(GameClient* client) {
    if (!isActionPopupShown(client)) return;
    thread_local std::vector<InventoryEntry> list;
    const InventoryEntry* entry = selectedInventoryEntry(client, list);
    if (entry == nullptr) return;
    const InventoryEntry row = *entry;
    // Submits what has been batched so far, so that the popup is drawn over the panels and cards
    // instead of being mixed into their layers.
    flushAllLayers(client);
    const UiRect popup = inventoryActionPopupRect(client);
    drawRectOutline2D(client, popup, kPopupFill, 0.0f);
    drawRectOutline2D(client, popup, kPanelEdge, std::max(1.0f, computePanelLayout(client).scale));
    const UiRect box = letterboxRect(client);
    // Horizontal fractions refer to the popup, vertical ones to the letterbox, so the line keeps
    // its height however many rows the popup has. In a letterbox 1000 high it runs from 8 to 48
    // below the popup's top, just above the first row at 52.
    const UiRect line{popup.x + kPopupLine.x * popup.width, popup.y + kPopupLine.y * box.height,
                      kPopupLine.width * popup.width, kPopupLine.height * box.height};
    drawTextInRect(client, quantityLine(kPopupQuantity, client->selectedQuantity), line, kWhole,
                   TextStyle::Regular12, kTitleColour, TextAlign::Leading, false);
    const bool vaultLabels = client->docked && client->stationPage == kVaultTransferPage;
    thread_local std::vector<int32_t> actions;
    listInventoryActions(client, row, actions);
    for (size_t i = 0; i < actions.size(); ++i)
        drawActionButton(client, inventoryActionPopupRowRect(client, static_cast<int32_t>(i)),
                         actions[i], row, vaultLabels, true);
}

void drawInventoryFilterDropdown(GameClient* client, const PanelLayout& layout, bool vaultSide) {
    thread_local std::vector<InventoryEntry> rows;
    // The number on the button is the length of the filtered list, whereas the counts in the
    // dropdown come from buildInventoryFilterOptions and refer to the unfiltered rows.
    if (vaultSide)
        filterInventoryEntries(client, rows);
    else
        filterCargoSideEntries(client, rows);
    thread_local std::string label;
    label.assign(kFilterPrefix);
    label += std::to_string(rows.size());
    const UiRect button = inventoryFilterButtonRect(layout);
    // An open dropdown keeps its button in the normal look, even with the pointer on it.
    const bool open = client->cargoFilterDropdownOpen != 0;
    const ButtonState state =
        !open && pointerIn(client, button) ? ButtonState::Hover : ButtonState::Normal;
    drawButton(client, button, label, ButtonStyle::ChamferedSteel, state,
               letterboxRect(client).height, 0.0f, false, 1.0f, {});
    if (!open) return;
    const std::array<InventoryFilterOption, kInventoryFilterCount> filters =
        buildInventoryFilterOptions(client);
    std::array<DropdownOption, kInventoryFilterCount> options{};
    // The count is signed but the option takes an unsigned one: without the lower bound of 0, a
    // count of -1 would turn into 4294967295.
    for (size_t i = 0; i < filters.size(); ++i)
        options[i] = {filters[i].label, filters[i].mask,
                      static_cast<uint32_t>(std::max(filters[i].count, 0))};
    drawDropdownList(client, inventoryFilterListRect(layout),
                     vaultSide ? kVaultFilterTitle : kCargoFilterTitle, {}, options,
                     vaultSide ? client->vaultFilterMask : client->cargoFilterMask,
                     client->pressedCargoFilterEntry);
}

void drawSelectedItemDetail(GameClient* client, const UiRect& rect, const InventoryEntry* entry) {
    // Items are handed whole to the data card, which gets no panel frame from here. What remains
    // below is either a resource row or no selection.
    if (entry != nullptr && entry->isResource == 0) {
        drawItemDataCard(client, rect, entry->record, kItemCardOutline);
        return;
    }
    drawPanelFrame(client, rect);
    if (entry == nullptr) {
        drawTextInRect(client, kSelectAnItem, rect, kDetailEmpty, TextStyle::Semibold14, kMutedText,
                       TextAlign::Centre, false);
        return;
    }
    // An index past the last icon falls back to the last resource, so the name, icon and
    // description are all picked with the same bounded number.
    const size_t resource = std::min<size_t>(entry->index, kResourceIconCount - 1);
    drawTextInRect(client, itemKindName(kind::FirstResourceName + static_cast<int>(resource)), rect,
                   kDetailTitle, TextStyle::Semibold18, kBodyText, TextAlign::Centre, false);
    drawIconInRect(
        client, subRect(rect, kDetailIcon),
        client->textures.slots[static_cast<size_t>(resourceSlot(static_cast<int>(resource)))]);
    drawTextInRect(client, kRefinedResource, rect, kDetailKind, TextStyle::Regular12, kTitleColour,
                   TextAlign::Centre, false);
    thread_local std::string amount;
    formatThousands(entry->amount, &amount);
    amount += kResourceAmountUnit;
    drawTextInRect(client, amount, rect, kDetailAmount, TextStyle::Regular12, kBodyText,
                   TextAlign::Centre, false);
    drawTextInRect(client, kResourceDescriptions[resource], rect, kDetailText, TextStyle::Regular12,
                   kMutedText, TextAlign::Centre, true);
}

}  // namespace halcyra
