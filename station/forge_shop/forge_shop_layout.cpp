/*
 * Decides which stock slots a forge offers and where each control of the page lies, so that
 * drawing and hit testing agree. The visible list is derived afresh from the current zone and the
 * chosen category on each call, and a cell code is a position in that list, not a slot number.
 * Rectangles come from one table of fractions scaled to the station page's rectangle, and the hit
 * test walks the same rectangles the drawing uses.
 */
#include "station/forge_shop/forge_shop_layout.h"

#include "client/game_client.h"
#include "hud/nav/station_proximity.h"
#include "render/kit/triangle_batch.h"
#include "render/ui/ui_layout.h"
#include "sim/travel/docking.h"
#include "station/hangar/hangar_layout.h"

namespace halcyra {

namespace {

// Fractions of the page's content rectangle (width W, height H). The grid panel takes the left
// gridShare of W; cells and tabs are fractions of that grid width, the side column starts at
// sideStart of W and the purchase button is a fraction of the side column's width.
struct ForgeShopFractions {
    float gridShare;
    float sideStart;
    float sideWidth;
    float detailHeight;
    float offerBoxTop;
    float offerBoxHeight;
    Vec2 firstCell;  // x of the grid width, y of H
    Vec2 cellStep;
    Vec2 cellSize;
    float tabLeft;  // of the grid width
    float tabStep;
    float tabWidth;
    float tabTop;  // of H
    float tabHeight;
    float buttonInset;  // of the side column's width
    float buttonWidth;
    float buttonTop;  // of H
    float buttonHeight;
};
// The parts are fitted to each other: the grid ends at 0.7 of the width and the side column runs
// from 0.72 to 1.0. In that column the detail panel ends at 0.67 of the height and the offer box
// fills 0.69 to 1.0. Changing one value means checking its neighbours.
constexpr ForgeShopFractions kLayout{
    .gridShare = 0.7f,
    .sideStart = 0.72f,
    .sideWidth = 0.28f,
    .detailHeight = 0.67f,
    .offerBoxTop = 0.69f,
    .offerBoxHeight = 0.31f,
    .firstCell = {0.012f, 0.11f},
    .cellStep = {0.2465f, 0.1628f},
    .cellSize = {0.2365f, 0.1488f},
    .tabLeft = 0.3f,
    .tabStep = 0.23f,
    .tabWidth = 0.215f,
    .tabTop = 0.012f,
    .tabHeight = 0.055f,
    .buttonInset = 0.045f,
    .buttonWidth = 0.91f,
    .buttonTop = 0.885f,
    .buttonHeight = 0.08f,
};
// Twenty cells in rows of four make five rows; the last one ends at 0.11 + 4 * 0.1628 + 0.1488 =
// 0.91 of the height.
constexpr int32_t kCellsPerRow = 4;

// Slots 2-17 are the two plating lines: 2-9 the first, 10-17 the second.
constexpr int32_t kFirstPlatingSlot = 2;
constexpr int32_t kSecondPlatingLine = 10;
constexpr int32_t kLastPlatingSlot = 17;
constexpr int32_t kTuningSlot = 18;
constexpr int32_t kConcordForge = 0;
constexpr int32_t kSynodForge = 1;
constexpr int32_t kCombineForge = 2;

// Slots 0 and 1 are shown at every forge. Forge 0 shows all the rest as well, forges 1 and 2 show
// plating slots 10-17, and any other zone value shows 2-9.
bool forgeShowsSlot(int32_t forge, int32_t slot) {
    if (slot < kFirstPlatingSlot) return true;
    // This test has to precede the plating line test: 18 is also at least 10, so it would
    // otherwise count as second-line plating and appear at forges 1 and 2.
    if (slot == kTuningSlot) return forge == kConcordForge;
    if (forge == kConcordForge) return true;
    const bool secondLine = slot >= kSecondPlatingLine;
    return forge == kSynodForge || forge == kCombineForge ? secondLine : !secondLine;
}

// Slot 18 is neither ammunition nor plating, so it passes under the full category but under
// neither of the other two.
bool categoryKeepsSlot(int32_t category, int32_t slot) {
    switch (category) {
        case kForgeCategoryAmmunition:
            return slot < kFirstPlatingSlot;
        case kForgeCategoryPlating:
            return slot >= kFirstPlatingSlot && slot <= kLastPlatingSlot;
        default:
            return true;
    }
}

UiRect scaled(const UiRect& c, float x, float y, float width, float height) {
    return {c.x + x * c.width, c.y + y * c.height, width * c.width, height * c.height};
}

}  // namespace

bool isForgeShopPageActive(const GameClient* client) {
    return isDockedAtForge(client) && !client->shipInfoOpen && !client->escortInstance &&
           !isDockedAtTradingOutpost(client) && dockableStructureInRange(client) == nullptr &&
           client->stationPage == kForgeShopStationPage && !client->squadDialogOpen;
}

ForgeShopSlots listForgeShopSlots(const GameClient* client) {
    const int32_t forge = client->currentZoneKind;
    const int32_t category = client->forgeStockCategory;
    ForgeShopSlots list;
    // The 1-BURST FREQUENCY TUNING leads the full list where it is sold.
    const bool tuningFirst = forge == kConcordForge && category == kForgeCategoryAll;
    if (tuningFirst) list.slots[static_cast<size_t>(list.count++)] = kTuningSlot;
    for (int32_t slot = 0; slot < kForgeStockSlots; ++slot) {
        // The tuning slot already stands at the front. Without this skip it would be listed twice,
        // and the array has room for each slot just once.
        if (tuningFirst && slot == kTuningSlot) continue;
        if (forgeShowsSlot(forge, slot) && categoryKeepsSlot(category, slot))
            list.slots[static_cast<size_t>(list.count++)] = slot;
    }
    return list;
}

UiRect forgeShopGridPanelRect(const PanelLayout& layout) {
    return scaled(stationPageRect(layout), 0.0f, 0.0f, kLayout.gridShare, 1.0f);
}

UiRect forgeShopDetailRect(const PanelLayout& layout) {
    return scaled(stationPageRect(layout), kLayout.sideStart, 0.0f, kLayout.sideWidth,
                  kLayout.detailHeight);
}

UiRect forgeShopOfferBoxRect(const PanelLayout& layout) {
    return scaled(stationPageRect(layout), kLayout.sideStart, kLayout.offerBoxTop,
                  kLayout.sideWidth, kLayout.offerBoxHeight);
}

UiRect forgeShopRect(const GameClient* client, int32_t code) {
    const UiRect page = stationPageRect(computePanelLayout(client));
    const float grid = kLayout.gridShare;
    if (code >= 0 && code < kForgeShopCellCount) {
        const auto column = static_cast<float>(code % kCellsPerRow);
        const auto row = static_cast<float>(code / kCellsPerRow);
        // Cell x and width are fractions of the grid, hence the extra factor. Code 6 is column 2,
        // row 1: x = 0.7 * (0.012 + 2 * 0.2465) = 0.3535 of the page width and y = 0.11 + 0.1628 =
        // 0.2728 of its height.
        return scaled(page, grid * (kLayout.firstCell.x + kLayout.cellStep.x * column),
                      kLayout.firstCell.y + kLayout.cellStep.y * row, grid * kLayout.cellSize.x,
                      kLayout.cellSize.y);
    }
    if (code >= kForgeShopFirstTab && code < kForgeShopFirstTab + kForgeShopTabCount) {
        const auto tab = static_cast<float>(code - kForgeShopFirstTab);
        return scaled(page, grid * (kLayout.tabLeft + kLayout.tabStep * tab), kLayout.tabTop,
                      grid * kLayout.tabWidth, kLayout.tabHeight);
    }
    // The button's left edge is 0.72 + 0.28 * 0.045 = 0.7326 of the page width, and its span of
    // 0.885 to 0.965 of the height lies inside the offer box.
    if (code == kForgeShopPurchaseButton)
        return scaled(page, kLayout.sideStart + kLayout.sideWidth * kLayout.buttonInset,
                      kLayout.buttonTop, kLayout.sideWidth * kLayout.buttonWidth,
                      kLayout.buttonHeight);
    return {};
}

int32_t forgeShopGridHitTest(const GameClient* client, float x, float y) {
    const int32_t shown = listForgeShopSlots(client).count;
    // Cells without a slot are not tested, so a point on an empty place in the grid gives no cell
    // code. The tabs end at 0.067 of the height, above the first row at 0.11, so the order of the
    // tests does not affect the result.
    for (int32_t cell = 0; cell < shown && cell < kForgeShopCellCount; ++cell)
        if (rectContains(forgeShopRect(client, cell), x, y)) return cell;
    for (int32_t tab = 0; tab < kForgeShopTabCount; ++tab)
        if (rectContains(forgeShopRect(client, kForgeShopFirstTab + tab), x, y))
            return kForgeShopFirstTab + tab;
    if (rectContains(forgeShopRect(client, kForgeShopPurchaseButton), x, y))
        return kForgeShopPurchaseButton;
    return kForgeShopNothing;
}

}  // namespace halcyra
