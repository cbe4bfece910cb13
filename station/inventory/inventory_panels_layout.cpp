/*
 * Computes the rectangles of the inventory list, its filter, the actions panel and the popup, and
 * tests points against them. Drawing and hit tests use the same functions, so a button is pressed
 * where it is seen. Sizes are fractions of the panel content or, for the popup, of the letterbox.
 * The action rows and the popup also depend on how many actions the selected row has, so their
 * functions rebuild the filtered list and the actions from the client on each call; the selection
 * must not change between laying out and using them.
 */
#include "station/inventory/inventory_panels_layout.h"

#include <algorithm>
#include <vector>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "station/dialogs/item_action_menu.h"
#include "station/inventory/cargo_panel.h"
#include "station/inventory/inventory_actions.h"

namespace halcyra {

namespace {

// The entry grid, in fractions of the list area.
constexpr float kCardLeft = 0.012f;
// The pitch exceeds the card width by 0.01, which is the gap between columns. The fourth column
// ends at 0.012 + 3 * 0.2465 + 0.2365 = 0.988 of the list width.
constexpr float kCardColumnPitch = 0.2465f;
constexpr float kCardTop = 0.11f;
constexpr float kCardLinePitch = 0.1628f;
constexpr float kCardWidth = 0.2365f;
constexpr float kCardHeight = 0.1488f;
constexpr int32_t kCardColumns = 4;

constexpr float kListWidth = 0.7f;  // of the content width

// The side column under the inspection panel holds the actions panel.
constexpr float kSideLeft = 0.72f;
constexpr float kSideWidth = 0.28f;
constexpr float kSideTop = 0.11f;
constexpr float kSideHeight = 0.89f;
// Fractions of the side column, not of the content. Together they reach 1.0, so the panel ends at
// the content's bottom edge.
constexpr float kActionsTop = 0.69f;
constexpr float kActionsHeight = 0.31f;

// Four buttons at this pitch end at 0.02 + 3 * 0.245 + 0.23 = 0.985 of the panel width; a fifth
// would run over the edge.
constexpr float kQuantityPitch = 0.245f;
constexpr float kQuantityLeft = 0.02f;
constexpr float kQuantityTop = 0.13f;
constexpr float kQuantityWidth = 0.23f;
constexpr float kQuantityHeight = 0.16f;

constexpr float kActionRowsSpan = 0.51f;
constexpr float kActionRowPitchLimit = 0.17f;
constexpr float kActionRowLeft = 0.02f;
constexpr float kActionRowTop = 0.33f;
constexpr float kActionRowWidth = 0.96f;
// A fraction of the row pitch, unlike its neighbours, so the gap between rows shrinks along with
// the rows.
constexpr float kActionRowHeight = 0.88f;
// The action rows end by kActionRowTop + kActionRowsSpan; the status line takes the band below.
constexpr float kStatusLeft = 0.04f;
constexpr float kStatusTop = 0.86f;
constexpr float kStatusWidth = 0.92f;
constexpr float kStatusHeight = 0.11f;

// The popup form, in fractions of the letterbox.
constexpr float kPopupWidth = 0.265f;
constexpr float kPopupRowPitch = 0.047f;
// Covers the quantity line above the rows and the space below them. With three rows the popup is
// 0.201 high and the last row ends at 0.187.
constexpr float kPopupMargin = 0.06f;
constexpr float kPopupRowLeft = 0.025f;
constexpr float kPopupRowTop = 0.052f;
constexpr float kPopupRowWidth = 0.95f;
constexpr float kPopupRowHeight = 0.041f;

// The filter button in fractions of the list width and content height; the dropdown is wider
// and nine button heights tall.
constexpr float kFilterLeft = 0.365f;
constexpr float kFilterTop = 0.018f;
constexpr float kFilterWidth = 0.315f;
constexpr float kFilterHeight = 0.062f;
constexpr float kFilterListWiden = 1.35f;
constexpr float kFilterListLines = 9.0f;

float contentHeight(const PanelLayout& l) {
    return l.contentBottom - l.contentTop;
}

UiRect actionsPanelRect(const PanelLayout& l) {
    const float h = contentHeight(l);
    const float side = kSideHeight * h;
    return {l.contentX + kSideLeft * l.contentWidth,
            l.contentTop + kSideTop * h + kActionsTop * side, kSideWidth * l.contentWidth,
            kActionsHeight * side};
}

// The actions listed for the selected row; empty when nothing is selected.
const std::vector<int32_t>& selectedActions(const GameClient* client, bool* selected) {
    // Both buffers belong to this function, and the returned reference points at the second: the
    // next call on the thread overwrites it. `selected` tells a missing selection from a row that
    // has no actions.
    thread_local std::vector<InventoryEntry> list;  // keeps its capacity between frames
    thread_local std::vector<int32_t> actions;
    const InventoryEntry* entry = selectedInventoryEntry(client, list);
    *selected = entry != nullptr;
    if (entry != nullptr)
        listInventoryActions(client, *entry, actions);
    else
        actions.clear();
    return actions;
}

}  // namespace

UiRect inventoryListArea(const PanelLayout& l) {
    return {l.contentX, l.contentTop, kListWidth * l.contentWidth, contentHeight(l)};
}

UiRect inventoryCardRect(const PanelLayout& layout, int32_t cell) {
    const UiRect a = inventoryListArea(layout);
    const int32_t column = cell % kCardColumns;
    const int32_t line = cell / kCardColumns;
    return {a.x + (kCardLeft + kCardColumnPitch * static_cast<float>(column)) * a.width,
            a.y + (kCardTop + kCardLinePitch * static_cast<float>(line)) * a.height,
            kCardWidth * a.width, kCardHeight * a.height};
}

UiRect inventoryFilterButtonRect(const PanelLayout& layout) {
    return subRect(inventoryListArea(layout), kFilterLeft, kFilterTop, kFilterWidth, kFilterHeight);
}

UiRect inventoryFilterListRect(const PanelLayout& layout) {
    const UiRect b = inventoryFilterButtonRect(layout);
    return {b.x, b.y + b.height, b.width * kFilterListWiden, b.height * kFilterListLines};
}

// Splits the same rectangle in which the dropdown is drawn, so a change to the list's size moves
// the rows with it.
UiRect inventoryFilterRowRect(const PanelLayout& layout, int32_t row) {
    return dropdownRowRect(inventoryFilterListRect(layout), row,
                           static_cast<int32_t>(kInventoryFilterCount));
}

UiRect inventoryActionButtonRect(const GameClient* client, int32_t code) {
    const UiRect panel = actionsPanelRect(computePanelLayout(client));
    // The quantity buttons have fixed places given by their code alone, so they need no selection.
    // The codes between these two must stay consecutive.
    if (code >= kActionQuantityMinus && code <= kActionQuantityOne) {
        const float step = static_cast<float>(code - kActionQuantityMinus);
        return {panel.x + (step * kQuantityPitch + kQuantityLeft) * panel.width,
                panel.y + kQuantityTop * panel.height, kQuantityWidth * panel.width,
                kQuantityHeight * panel.height};
    }
    bool selected = false;
    const std::vector<int32_t>& actions = selectedActions(client, &selected);
    const auto listed = static_cast<int32_t>(actions.size());
    // Without a selection the button takes the place of a single first row.
    const int32_t g = selected ? listed : 1;
    int32_t k = 0;
    if (selected) {
        // A row's place is its position in the action list, not its code, so the listed actions
        // stack without gaps.
        const auto at = std::find(actions.begin(), actions.end(), code);
        k = static_cast<int32_t>(at - actions.begin());
    }
    // Up to three actions use the full pitch of 0.17. Six share the span at 0.51 / 6 = 0.085 and
    // still end above the status line. The lower bound of 1 avoids dividing by zero when a
    // selected row has no actions.
    const float pitch =
        std::min(kActionRowsSpan / static_cast<float>(std::max(g, 1)), kActionRowPitchLimit);
    return {panel.x + kActionRowLeft * panel.width,
            panel.y + (static_cast<float>(k) * pitch + kActionRowTop) * panel.height,
            kActionRowWidth * panel.width, kActionRowHeight * pitch * panel.height};
}

UiRect inventoryActionsStatusRect(const PanelLayout& layout) {
    return subRect(actionsPanelRect(layout), kStatusLeft, kStatusTop, kStatusWidth, kStatusHeight);
}

UiRect inventoryActionPopupRect(const GameClient* client) {
    bool selected = false;
    const std::vector<int32_t>& actions = selectedActions(client, &selected);
    const float n = selected ? static_cast<float>(actions.size()) : 1.0f;
    const UiRect box = letterboxRect(client);
    // The stored position is a fraction of the letterbox, so an open popup keeps its relative
    // place when the window changes size.
    return {box.x + client->actionPopupX * box.width, box.y + client->actionPopupY * box.height,
            kPopupWidth * box.width, (n * kPopupRowPitch + kPopupMargin) * box.height};
}

UiRect inventoryActionPopupRowRect(const GameClient* client, int32_t row) {
    const UiRect popup = inventoryActionPopupRect(client);
    const UiRect box = letterboxRect(client);
    // Rows are spaced by letterbox height, not popup height, so they stay equally tall for any
    // number of actions; 0.006 remains between one and the next.
    return {popup.x + kPopupRowLeft * popup.width,
            popup.y + (static_cast<float>(row) * kPopupRowPitch + kPopupRowTop) * box.height,
            kPopupRowWidth * popup.width, kPopupRowHeight * box.height};
}

bool showsQuantityButtons(const GameClient* client, const InventoryEntry& row) {
    // A resource of at least 2 shows the buttons in both cases; an item stack of that size shows
    // them only while ship services are not usable.
    return inventoryEntryQuantity(row) >= 2 && (row.isResource != 0 || !shipServicesUsable(client));
}

bool isActionPopupShown(const GameClient* client) {
    // An open item action menu hides the popup without closing it: the flag stays set.
    if (!client->actionPopupOpen || client->itemMenuState >= 0) return false;
    thread_local std::vector<InventoryEntry> list;
    return selectedInventoryEntry(client, list) != nullptr;
}

// Returns the action's code, not its row, or -1. It does not ask whether the action is enabled, so
// the caller has to.
int32_t inventoryActionMenuHitTest(const GameClient* client, float x, float y) {
    if (!isCargoPanelAvailable(client)) return -1;
    thread_local std::vector<InventoryEntry> list;
    const InventoryEntry* entry = selectedInventoryEntry(client, list);
    if (entry == nullptr) return -1;
    // Kept apart from the buffer in selectedActions, which the rectangle functions refill while
    // this list is being walked.
    thread_local std::vector<int32_t> actions;
    listInventoryActions(client, *entry, actions);
    // A popup on screen takes over the test: a point beside its rows gives -1, even above a button
    // of the panel.
    if (isActionPopupShown(client)) {
        for (size_t i = 0; i < actions.size(); ++i)
            if (rectContains(inventoryActionPopupRowRect(client, static_cast<int32_t>(i)), x, y))
                return actions[i];
        return -1;
    }
    if (showsQuantityButtons(client, *entry))
        for (int32_t code = kActionQuantityMinus; code <= kActionQuantityOne; ++code)
            if (rectContains(inventoryActionButtonRect(client, code), x, y)) return code;
    for (int32_t code : actions)
        if (rectContains(inventoryActionButtonRect(client, code), x, y)) return code;
    return -1;
}

int32_t hitTestCargoFilterDropdown(const GameClient* client, float x, float y) {
    if (!isCargoPanelAvailable(client)) return -1;
    const PanelLayout layout = computePanelLayout(client);
    // The button is 0 and the options follow from 1, so the third option, row 2, returns 3. The
    // button is tested first because it answers even while the dropdown is closed.
    if (rectContains(inventoryFilterButtonRect(layout), x, y)) return 0;
    if (!client->cargoFilterDropdownOpen) return -1;
    for (int32_t row = 0; row < static_cast<int32_t>(kInventoryFilterCount); ++row)
        if (rectContains(inventoryFilterRowRect(layout, row), x, y)) return row + 1;
    return -1;
}

int32_t itemActionMenuHitTest(const GameClient* client) {
    // A negative state means that no menu is open. Otherwise the state decides how many rows there
    // are to test.
    if (client->itemMenuState < 0) return -1;
    const auto x = static_cast<float>(client->mouseX);
    const auto y = static_cast<float>(client->mouseY);
    const int32_t rows = itemActionCount(client->itemMenuState);
    for (int32_t row = 0; row < rows; ++row)
        if (rectContains(itemActionMenuRowRect(client, row), x, y)) return row;
    return -1;
}

void openItemActionMenuAt(GameClient* client, int32_t state, int32_t entry, float x, float y) {
    const PanelLayout l = computePanelLayout(client);
    // The menu's size must be known before placing it, and its height depends on the row count of
    // the state being opened, not of a menu already showing.
    const float width = kItemMenuWidthUnits * l.scale;
    const float height = kItemMenuRowUnits * l.scale * static_cast<float>(itemActionCount(state));
    // Shifts the menu back inside the frame: with a frame from 100 to 900 and a menu 200 wide, a
    // press at 850 opens it at 700. The inner maximum keeps the clamp range valid when the menu is
    // larger than the frame, which then pins it to the left or top edge.
    openItemActionMenu(
        client, state, entry, client->selectedQuantity,
        std::clamp(x, l.frameX, std::max(l.frameX, l.frameX + l.frameWidth - width)),
        std::clamp(y, l.frameY, std::max(l.frameY, l.frameY + l.frameHeight - height)));
}

}  // namespace halcyra
