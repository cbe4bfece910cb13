/*
 * Hit testing, drawing and clicks all share one enabled test and one rectangle lookup, so a
 * control that draws as disabled cannot be hit, and the live ones are hit where they are drawn.
 * The state sits in client fields: the page word, the chosen tab, the page of row cards and the
 * selected row index. With no tab chosen the category cards answer; choosing one gives the area to
 * the row cards, page buttons and row actions, and the header leads back. Row ids are looked up
 * again from the live ship at each step, so a kept index is checked or clamped before use.
 */
#include "station/ship_overview/ship_overview_panel.h"

#include <algorithm>
#include <array>

#include "client/game_client.h"
#include "frontend/active_pilots/active_pilots_overlay.h"
#include "hud/nav/station_proximity.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "sim/commands/station_commands.h"
#include "sim/commands/world_input.h"
#include "sim/travel/docking.h"
#include "station/active_ship_record.h"
#include "station/hangar/hull_portrait.h"
#include "station/ship_overview/ship_overview_rows.h"
#include "station/transactions/sale_confirmation.h"
#include "station/transactions/starbase_transactions.h"

namespace halcyra {

namespace {

constexpr int32_t kWeaponsCategory = 5;
// Values of the page word that this panel switches to. Its own controls, apart from the header,
// act only while the page word is 0.
constexpr int32_t kCargoStationPage = 2;
constexpr int32_t kShipSystemsStationPage = 1;
constexpr uint8_t kUpgradeTransactionCode = 14;
constexpr int32_t kHardpointCards = 5;      // WEAPONS cards 20-24
constexpr int32_t kWeaponsModuleCards = 3;  // WEAPONS cards 25-27
constexpr int32_t kRowCardsPerPage = 8;

// The category cards' placement in the content area: x, y, width, height as fractions.
constexpr std::array<RectFraction, 8> kCategoryCards = {{
    {0.025f, 0.055f, 0.235f, 0.19f},
    {0.025f, 0.32f, 0.25f, 0.235f},
    {0.025f, 0.665f, 0.255f, 0.18f},
    {0.385f, 0.045f, 0.26f, 0.09f},
    {0.71f, 0.065f, 0.265f, 0.15f},
    {0.755f, 0.325f, 0.22f, 0.2f},
    {0.745f, 0.635f, 0.23f, 0.21f},
    {0.405f, 0.765f, 0.19f, 0.085f},
}};
constexpr RectFraction kHeader = {0.012f, 0.008f, 0.18f, 0.077f};
constexpr RectFraction kHeaderPortrait = {0.23f, 0.03f, 0.36f, 0.94f};

// Ids in the order the hit test tries them.
constexpr std::array<int32_t, 23> kHitTestOrder = {10,  11,  12,  20,  21,  22,  23, 24,
                                                   25,  26,  27,  40,  41,  42,  43, 100,
                                                   101, 102, 103, 104, 105, 106, 107};

const Color kDivider{0.45f, 0.62f, 0.78f, 0.55f};
const Color kHeaderInk{0.86f, 0.93f, 1.0f, 1.0f};

// Rebuilt from the live ship, so the count follows a refit at once. It is 0 while no tab is
// chosen.
int32_t currentRowCount(const GameClient* client) {
    return shipOverviewRowIds(client, client->shipOverviewTab).count;
}

int32_t hardpointCount(const GameClient* client) {
    return shipClass(client->activeShipClass).hardpointCount;
}

// The ship information overlay keeps a page of its own, so moving about in it leaves the station's
// page where it was. Reads and writes must go through this pair to stay on the same word.
int32_t pageWord(const GameClient* client) {
    return client->shipInfoOpen ? client->shipPanelPage : client->stationPage;
}

void setPageWord(GameClient* client, int32_t page) {
    if (client->shipInfoOpen)
        client->shipPanelPage = page;
    else
        client->stationPage = page;
}

bool isCategoryCard(int32_t id) {
    return id >= kOverviewFirstCategoryCard && id <= kOverviewCargoCard;
}

bool isRowCard(int32_t id) {
    return id >= kOverviewFirstRowCard && id <= kOverviewLastRowCard;
}

// Shared by the upgrade and recycle actions. The range check turns away both -1 (no row) and the
// ship system rows, which start at 1000, before the row is used as an index into the fitted slots.
bool isFittedSlotActionable(const GameClient* client) {
    const int32_t row = selectedOverviewRowId(client);
    if (row < 0 || row >= kFittedSlotCount) return false;
    ShipRecord record;
    buildActiveShipRecord(client, record);
    const ItemRecord& item = record.fittedSlots[static_cast<size_t>(row)];
    // An empty hardpoint still has a row on WEAPONS, so a valid slot may hold nothing; hence the
    // present check.
    return item.present && item.kind != kind::DeadbandAccelerator && client->docked &&
           isDockedAtForge(client) && client->activeShipClass >= 1 &&
           client->activeShipClass <= kHullClassCount;
}

// The order settles which look wins: a disabled control never shows as pressed or hovered, and a
// pressed one stays pressed whether or not the pointer is still over it.
ButtonState controlState(const GameClient* client, int32_t id, const UiRect& rect) {
    if (!isShipOverviewControlEnabled(client, id)) return ButtonState::Disabled;
    if (client->shipOverviewPressed == id) return ButtonState::Pressed;
    if (pointerIn(client, rect)) return ButtonState::Hover;
    return ButtonState::Normal;
}

void drawHeaderDetail(GameClient* client, const UiRect& r) {
    ShipRecord record;
    buildActiveShipRecord(client, record);
    drawHullPortrait(client, record, subRect(r, kHeaderPortrait), false);
    const float x0 = r.x + 0.2f * r.width;
    const float x1 = r.x + 0.62f * r.width;
    // The middle line runs from 0.66 to 0.95 of the width, between the two words: SHIP ends at
    // 0.48 of the height and OVERVIEW starts at 0.52.
    const float mid = r.y + 0.5f * r.height;
    drawLine2D(client, {x0, r.y + 0.15f * r.height}, {x0, r.y + 0.85f * r.height}, 1.0f, kDivider);
    drawLine2D(client, {x1, r.y + 0.15f * r.height}, {x1, r.y + 0.85f * r.height}, 1.0f, kDivider);
    drawLine2D(client, {x1 + 0.04f * r.width, mid}, {r.x + 0.95f * r.width, mid}, 1.0f, kDivider);
    // The header is narrow at small window sizes: its words shrink rather than run past its edge.
    drawTextShrunkToFit(client, "SHIP", r, {0.66f, 0.1f, 0.3f, 0.38f}, TextStyle::Semibold14,
                        kHeaderInk, TextAlign::Leading);
    drawTextShrunkToFit(client, "OVERVIEW", r, {0.66f, 0.52f, 0.3f, 0.38f}, TextStyle::Semibold14,
                        kHeaderInk, TextAlign::Leading);
}

}  // namespace

UiRect shipPageContentRect(const GameClient* client) {
    const PanelLayout l = computePanelLayout(client);
    return {l.contentX, l.contentTop, l.contentWidth, l.contentBottom - l.contentTop};
}

bool canOpenShipOverview(const GameClient* client) {
    if (client->outOfWorld || client->frontScreen || client->fieldGuideOpen ||
        client->pilotGuideOpen || isOnlinePlayActive(client) || client->zoneChartOpen ||
        client->astronavOpen)
        return false;
    // The overlay needs neither a dock nor a station page, so it is let through before the docked
    // conditions, but after the screens that rule the panel out altogether.
    if (client->shipInfoOpen) return true;
    return client->docked && !client->escortMode && !isDockedAtTradingOutpost(client) &&
           dockableStructureInRange(client) == nullptr && client->stationPage >= 0 &&
           client->stationPage <= 2;
}

int32_t shipOverviewRowCardIndex(const GameClient* client, int32_t id) {
    const int32_t n = id - kOverviewFirstRowCard;
    // Outside WEAPONS the index is plain paging: card 22 on page 1 shows row 1 * 8 + 2 = 10.
    if (client->shipOverviewTab != kWeaponsCategory)
        return client->shipOverviewPage * kRowCardsPerPage + n;
    // The hardpoint cards ignore the page. With four hardpoints, card 23 gives row 3 and card 24
    // gives -1. Card 26 on page 1 gives 1 * 3 + 4 + (6 - 5) = 8, counting on the hardpoints being
    // the first rows of the category.
    if (n < kHardpointCards) return n < hardpointCount(client) ? n : -1;
    return client->shipOverviewPage * kWeaponsModuleCards + hardpointCount(client) +
           (n - kHardpointCards);
}

int32_t shipOverviewPageCount(const GameClient* client) {
    const auto rows = currentRowCount(client);
    if (client->shipOverviewTab == kWeaponsCategory) {
        const int32_t modules = std::max(0, rows - hardpointCount(client));
        // Rounds up: five supporting rows give (5 + 2) / 3 = 2 pages. No rows gives 0, which the
        // max lifts to one empty page.
        return std::max(1, (modules + kWeaponsModuleCards - 1) / kWeaponsModuleCards);
    }
    return std::max(1, (rows + kRowCardsPerPage - 1) / kRowCardsPerPage);
}

bool isShipOverviewControlEnabled(const GameClient* client, int32_t id) {
    if (!canOpenShipOverview(client)) return false;
    // Tested before the page word is required to be 0, because the header is the way back from
    // another page as well as from a category.
    if (id == kOverviewHeader) return pageWord(client) != 0 || client->shipOverviewTab >= 0;
    if (pageWord(client) != 0 || isDockedWithoutShip(client) || id == 13) return false;
    // With no tab chosen only the category cards answer. Once one is chosen they match none of the
    // tests below and end at the final false, so cards and rows never compete for a click.
    if (client->shipOverviewTab < 0) return isCategoryCard(id);
    if (id == kOverviewPreviousPage) return client->shipOverviewPage > 0;
    if (id == kOverviewNextPage)
        return client->shipOverviewPage + 1 < shipOverviewPageCount(client);
    if (isRowCard(id)) {
        const int32_t index = shipOverviewRowCardIndex(client, id);
        // The index may be -1 or lie past the last row on a part-filled page; either way the card
        // is dead.
        return index >= 0 && index < currentRowCount(client);
    }
    if (id == kOverviewSystemAction) return selectedOverviewRowId(client) >= kOverviewSystemRowBase;
    if (id == kOverviewUpgradeAction || id == kOverviewRecycleAction)
        return isFittedSlotActionable(client);
    return false;
}

// Gives the place whether or not the control is enabled, so callers that care must ask that
// separately. The fractions are of the content area.
UiRect shipOverviewTabRect(const GameClient* client, int32_t id) {
    const UiRect c = shipPageContentRect(client);
    const float w = c.width;
    const float h = c.height;
    if (isCategoryCard(id))
        return subRect(c, kCategoryCards[static_cast<size_t>(id - kOverviewFirstCategoryCard)]);
    if (id == kOverviewHeader) return subRect(c, kHeader);
    if (id == kOverviewPreviousPage || id == kOverviewNextPage) {
        const UiRect base = panelCornerButtonRect(c);
        // The two page buttons take the left and right 16 percent of the corner button's
        // rectangle. If that is 200 wide, the next button starts 168 in and is 32 wide. The max
        // keeps an empty content area from causing a division by zero.
        const float s = base.width / std::max(w, 1.0f);
        const float x = base.x + (id == kOverviewNextPage ? 0.84f * s * w : 0.0f);
        return {x, base.y, 0.16f * s * w, base.height};
    }
    if (isRowCard(id)) {
        const int32_t n = id - kOverviewFirstRowCard;
        if (client->shipOverviewTab == kWeaponsCategory) {
            // Hardpoints fill three columns over two rows, cards 20-22 above 23-24; the supporting
            // cards 25-27 form a single row below them.
            if (n < kHardpointCards)
                return {c.x + (static_cast<float>(n % 3) * 0.216f + 0.35f) * w,
                        c.y + (static_cast<float>(n / 3) * 0.12f + 0.14f) * h, 0.205f * w,
                        0.108f * h};
            return {c.x + (static_cast<float>(n - kHardpointCards) * 0.216f + 0.35f) * w,
                    c.y + 0.435f * h, 0.205f * w, 0.078f * h};
        }
        // Two columns by four rows within a block 0.638 wide and 0.34 high. The steps and sizes
        // add up to the block exactly: 0.51 + 0.49 across, 3 * 0.255 + 0.235 down.
        return {c.x + 0.35f * w + static_cast<float>(n % 2) * 0.51f * 0.638f * w,
                c.y + 0.14f * h + static_cast<float>(n / 2) * 0.255f * 0.34f * h,
                0.638f * 0.49f * w, 0.34f * 0.235f * h};
    }
    if (id >= kOverviewSystemAction && id <= kOverviewRecycleAction) {
        // The system and upgrade actions share the first place. A selected row is either a ship
        // system or a fitted slot, so they are not enabled together.
        const int k = id == kOverviewRecycleAction ? 2 : id == kOverviewAction42 ? 1 : 0;
        return {c.x + (static_cast<float>(k) * 0.216f + 0.35f) * w, c.y + 0.915f * h, 0.205f * w,
                0.058f * h};
    }
    return UiRect{};
}

int32_t hitTestShipOverview(const GameClient* client, float x, float y) {
    for (int32_t id : kHitTestOrder) {
        // Enabled is asked first, so a dead control does not swallow a point that a later one in
        // the order could take.
        if (isShipOverviewControlEnabled(client, id) &&
            rectContains(shipOverviewTabRect(client, id), x, y))
            return id;
    }
    return -1;
}

void handleShipOverviewClick(GameClient* client, int32_t id) {
    if (!isShipOverviewControlEnabled(client, id)) return;
    if (id == kOverviewHeader) {
        resetPanelSelections(client);
        return;
    }
    if (isCategoryCard(id)) {
        // The reset comes before the choice is stored, so that whatever it clears, the new page or
        // tab stands.
        resetPanelSelections(client);
        if (id == kOverviewCargoCard) {
            setPageWord(client, kCargoStationPage);
            return;
        }
        client->shipOverviewTab = id - kOverviewFirstCategoryCard;
        return;
    }
    const bool weapons = client->shipOverviewTab == kWeaponsCategory;
    if (id == kOverviewPreviousPage || id == kOverviewNextPage) {
        client->shipOverviewPage += id == kOverviewNextPage ? 1 : -1;
        // Moves the selection to the first row of the new page. On WEAPONS that is a supporting
        // row, since the hardpoints do not page: page 1 with four hardpoints selects row 7.
        client->shipOverviewRow =
            weapons ? client->shipOverviewPage * kWeaponsModuleCards + hardpointCount(client)
                    : client->shipOverviewPage * kRowCardsPerPage;
        return;
    }
    if (isRowCard(id)) {
        client->shipOverviewRow = shipOverviewRowCardIndex(client, id);
        // Must follow the line above, as the lookup reads the row index just stored. A system row
        // leaves no module slot chosen.
        const int32_t row = selectedOverviewRowId(client);
        client->shipOverviewModuleSlot = row < kOverviewSystemRowBase ? row : -1;
        return;
    }
    const int32_t row = selectedOverviewRowId(client);
    switch (id) {
        case kOverviewSystemAction:
            setPageWord(client, kShipSystemsStationPage);
            // The bay tiles answer only on the page's overview: a system left open there from an
            // earlier visit would refuse the choice.
            client->shipSystemsSelection.system = -1;
            // Takes the base off again to get the bay: row 1003 asks for bay 3.
            requestDockService(client, row - kOverviewSystemRowBase);
            return;
        case kOverviewUpgradeAction:
            // The enabled test has already limited the row to a fitted slot, so the narrowing cast
            // keeps its value.
            requestStarbaseTransaction(client, kUpgradeTransactionCode, static_cast<uint16_t>(row),
                                       0, "");
            return;
        case kOverviewRecycleAction:
            openSaleConfirmation(client, false, row);
            return;
        default:
            return;
    }
}

// The answer has the same number as the fourth category card, so a caller must keep it apart from
// the results of hitTestShipOverview. A frame 1000 wide with a letterbox 720 high gives a side of
// max(28.8, 45) = 45.
int32_t hitTestShipOverviewButton(const GameClient* client, float x, float y) {
    const PanelLayout l = computePanelLayout(client);
    const float side = std::max(0.04f * letterboxRect(client).height, 0.045f * l.frameWidth);
    const float inset = 0.022f * l.frameWidth;
    const UiRect r{l.frameX + l.frameWidth - inset - side, l.frameY + inset, side, side};
    return rectContains(r, x, y) ? kOverviewCornerButton : -1;
}

std::string_view activeShipDisplayName(const GameClient* client) {
    const auto& name = client->pilotStorage.activeShipName;
    // The name sits in a fixed array; without a terminator the whole array is taken. The view
    // points into the client's storage and holds only as long as that name is left alone.
    if (client->pilotStorage.activeShipId != 0 && name[0] != '\0')
        return {name.data(),
                static_cast<size_t>(std::find(name.begin(), name.end(), '\0') - name.begin())};
    return shipClass(client->activeShipClass).name;
}

void drawShipOverviewTabs(GameClient* client, int32_t id, std::string_view label) {
    const UiRect rect = shipOverviewTabRect(client, id);
    const ButtonStyle style =
        id == kOverviewHeader ? ButtonStyle::AccentBar : ButtonStyle::ChamferedSteel;
    // The overview's buttons are a small share of the page tall (an action button some 32 pixels
    // at 720 lines). Sized by the letterbox's text class, a label would fill such a face from edge
    // to edge; like the hub's other short buttons it takes the UI scale instead.
    // The back control's face is its portrait, arrow and words; it shows no label of its own.
    const std::string_view shown = id == kOverviewHeader ? std::string_view{} : label;
    drawButton(client, rect, shown, style, controlState(client, id, rect), 0.0f, uiScale(client),
               false, 1.0f, {});
    if (id == kOverviewHeader) drawHeaderDetail(client, rect);
}

}  // namespace halcyra
