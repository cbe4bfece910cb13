/*
 * Routes a click on a docked screen to an open item menu, a station tab or the page being shown,
 * in that order, and the first taker ends the search. The cargo and vault pages share one grid
 * geometry, one pager and one row buffer, and their lists are rebuilt on each click to find what
 * lies under the point. Clicks change selections and page numbers in the client directly, while
 * purchases and deposits go out as starbase transactions. Ship building goes through a dialog once
 * its checks pass.
 */
#include "station/hangar/hangar_actions.h"

#include <algorithm>
#include <span>
#include <vector>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "rules/cargo_rules.h"
#include "rules/fitting_rules.h"
#include "sim/commands/input_panels.h"
#include "sim/notices.h"
#include "sim/travel/docking.h"
#include "station/dialogs/item_action_menu.h"
#include "station/dialogs/ship_name_dialog.h"
#include "station/hangar/hangar_layout.h"
#include "station/hangar/shipyard_layout.h"
#include "station/hangar/shipyard_screen.h"
#include "station/hangar/station_tabs.h"
#include "station/inventory/inventory_list.h"
#include "station/inventory/inventory_panels_layout.h"
#include "station/transactions/starbase_transactions.h"

namespace halcyra {

namespace {

constexpr uint8_t kUnlockBayCode = 20;
constexpr uint8_t kExpandVaultCode = 21;
constexpr uint8_t kDepositAllCargoCode = 17;
constexpr uint16_t kVaultExpansionStep = 200;
constexpr uint16_t kLocalStarterClass = 1;
constexpr float kShipyardNoticeSeconds = 2.5f;
constexpr int32_t kCargoPage = 2;
constexpr int32_t kVaultPage = 3;

// The cargo and vault grids share their layout; fractions of o = 0.7 content width and of H.
constexpr float kGridShare = 0.7f;
// The step is 0.01 larger than the cell width, which leaves a narrow gap between columns where a
// click hits no cell.
constexpr float kCellColumnStep = 0.2465f;
constexpr float kCellLeft = 0.012f;
constexpr float kCellWidth = 0.2365f;
constexpr float kCellTop = 0.11f;
constexpr float kCellRowStep = 0.1628f;
constexpr float kCellHeight = 0.1488f;
constexpr float kGridButtonLeft = 0.325f;
constexpr float kGridButtonWidth = 0.663f;
constexpr float kGridButtonTop = 0.934f;
constexpr float kGridButtonHeight = 0.059f;
constexpr float kGridPagerWidth = 0.283f;
constexpr float kGridPagerLeft = 0.705f;
constexpr float kGridPagerTop = 0.018f;
constexpr float kGridPagerHeight = 0.062f;
// Both pagers: "<" takes the first 16 %, ">" starts at 84 %.
constexpr float kPagerArrowShare = 0.16f;
constexpr float kPagerNextStart = 0.84f;

// Origin and scale of the cargo or vault grid in client pixels. Horizontal fractions are
// multiplied by `o`, which is 0.7 of the content width, and vertical ones by the full content
// height.
struct Grid {
    float left, top, o, height;
};

Grid gridOf(const PanelLayout& l) {
    return {l.contentX, l.contentTop, kGridShare * l.contentWidth, l.contentBottom - l.contentTop};
}

UiRect gridButtonRect(const Grid& g) {
    return {g.left + kGridButtonLeft * g.o, g.top + kGridButtonTop * g.height,
            kGridButtonWidth * g.o, kGridButtonHeight * g.height};
}

// The cell under the point, -1 none.
int32_t gridCellAt(const Grid& g, float x, float y) {
    for (int32_t d = 0; d < kInventoryRowsPerPage; ++d) {
        // Cells run left to right, four to a row. Index 5 is column 1, row 1, so its left edge is
        // 0.012 + 0.2465 = 0.2585 of `o` and its top 0.11 + 0.1628 = 0.2728 of the height.
        const UiRect cell{g.left + (kCellLeft + kCellColumnStep * static_cast<float>(d % 4)) * g.o,
                          g.top + (kCellTop + kCellRowStep * static_cast<float>(d / 4)) * g.height,
                          kCellWidth * g.o, kCellHeight * g.height};
        if (rectContains(cell, x, y)) return d;
    }
    return -1;
}

// -1 the "<" arrow, +1 the ">" arrow, 0 neither.
int32_t pagerStepAt(const UiRect& pager, float x, float y) {
    // On a pager 200 pixels wide, "<" covers 0 to 32 and ">" covers 168 to 200; a click on the
    // stretch between them gives 0.
    const float arrow = kPagerArrowShare * pager.width;
    if (rectContains({pager.x, pager.y, arrow, pager.height}, x, y)) return -1;
    if (rectContains({pager.x + kPagerNextStart * pager.width, pager.y, arrow, pager.height}, x, y))
        return 1;
    return 0;
}

UiRect gridPagerRect(const Grid& g) {
    return {g.left + kGridPagerLeft * g.o, g.top + kGridPagerTop * g.height, kGridPagerWidth * g.o,
            kGridPagerHeight * g.height};
}

int32_t lastGridPage(size_t rows) {
    const int32_t n = static_cast<int32_t>(rows);
    // Rounds the page count up, then turns it into a zero-based index. Exactly one full page of
    // rows gives 0 and one row more gives 1; an empty list would give -1, which the maximum lifts
    // to 0 so that the callers' clamps get a valid range.
    return std::max((n + kInventoryRowsPerPage - 1) / kInventoryRowsPerPage - 1, 0);
}

// One buffer serves both the cargo and the vault clicks, keeping its capacity between them. Its
// contents belong to the click being handled, so no reference to a row may be held past it.
std::vector<InventoryEntry>& rowBuffer() {
    static std::vector<InventoryEntry> rows;
    return rows;
}

bool clickStationTab(GameClient* client, const PanelLayout& layout, float x, float y) {
    for (int32_t page = 0; page < kStationTabCount; ++page) {
        if (!isScreenTabAllowed(client, page)) continue;
        const UiRect r = availableStationTabs(client, page, layout);
        // A rectangle without width stands for no tab. It has to be ruled out separately, because
        // a containment test that includes edges can still match a point on it.
        if (r.width <= 0.0f || !rectContains(r, x, y)) continue;
        openStationTab(client, page);
        client->stationListPressed = -1;
        return true;
    }
    return false;
}

void clickVaultPage(GameClient* client, const PanelLayout& layout, float x, float y) {
    const Grid g = gridOf(layout);
    if (rectContains(gridButtonRect(g), x, y)) {
        const uint32_t price = vaultExpansionPrice(client->pilotStorage);
        // A price of 0 sends nothing. The request names the new total capacity, not the increase:
        // a vault of 400 asks for 600. The click is used up even when nothing is sent.
        if (price != 0 && client->network.burstBalance() >= price)
            requestStarbaseTransaction(
                client, kExpandVaultCode,
                static_cast<uint16_t>(client->pilotStorage.vaultCapacity + kVaultExpansionStep), 0,
                "");
        return;
    }
    std::vector<InventoryEntry>& rows = rowBuffer();
    filterInventoryEntries(client, rows);
    const int32_t last = lastGridPage(rows.size());
    // The stored page may date from a longer list or another filter, so it is brought into range
    // before a cell is turned into a row. A stored page 3 becomes 1 when the last page is 1.
    client->vaultListPage = std::clamp(client->vaultListPage, 0, last);
    const int32_t cell = gridCellAt(g, x, y);
    if (cell >= 0) {
        // The index counts rows of the filtered list across pages, so it has meaning just together
        // with the filter in force.
        client->selectedVaultEntry = client->vaultListPage * kInventoryRowsPerPage + cell;
        return;
    }
    client->vaultListPage =
        std::clamp(client->vaultListPage + pagerStepAt(gridPagerRect(g), x, y), 0, last);
}

void clickHangarPage(GameClient* client, const PanelLayout& layout, float x, float y) {
    // When no bay can be unlocked, the click is not consumed here and goes on to the pager and the
    // cards. The request names the bay to gain: with 3 bays it carries 4.
    if (rectContains(hangarUnlockRect(layout), x, y) && canUnlockHangarBay(client)) {
        requestStarbaseTransaction(client, kUnlockBayCode,
                                   static_cast<uint16_t>(hangarBayCount(client->pilotStorage) + 1),
                                   0, "");
        return;
    }
    const int32_t pages = hangarPageCount(client->pilotStorage);
    const int32_t step = pagerStepAt(hangarPagerRect(client, layout), x, y);
    if (step != 0) {
        // The step starts from the clamped page, so a stale stored page does not swallow a press.
        // The upper bound needs at least one page, since `std::clamp` requires its low limit not
        // to exceed its high one.
        client->hangarPage = std::clamp(clampedHangarPage(client) + step, 0, pages - 1);
        return;
    }
    const int32_t card = hangarCardAt(client, layout, x, y);
    if (card < 0) return;
    // A card is a place on the current page and has to be translated to a hangar entry; a negative
    // result leaves the selection as it was.
    const int32_t entry = hangarEntryForCard(client, card);
    if (entry >= 0) client->selectedHangarEntry = entry;
}

bool isRareCoreClass(int32_t hullClass) {
    return hullClass == 7 || hullClass == 8;
}

uint8_t shipyardBuildCode(int32_t hullClass, bool learned) {
    if (learned) return kLearnedBuildCode;
    // A learned blueprint has already returned its own code. Otherwise classes below 7 and 9 to 19
    // are purchases, and the rest, 7 and 8 included, are recoveries: class 12 gives the purchase
    // code and class 8 the recovery code.
    return hullClass < 7 || (hullClass >= 9 && hullClass <= 19) ? kShipPurchaseCode
                                                                : kShipRecoveryCode;
}

// The build button's checks in the order the pilot meets them; each refusal is a notice and
// nothing opens.
void pressShipyardBuild(GameClient* client) {
    const PilotStorage& storage = client->pilotStorage;
    const std::span<const KnowledgeEntry> knowledge = client->pilotKnowledge.held();
    const int32_t hullClass = client->shipyardClass;
    const int32_t zone = shipyardForgeRow(client);
    // The bay check comes first, so a pilot with a full hangar reads about capacity even when the
    // blueprint or the balance is lacking too.
    if (!hangarHasFreeBay(storage)) {
        postNotice(client, "HANGAR CAPACITY REACHED", kShipyardNoticeSeconds);
        return;
    }
    if (!canBuildShipClassHere(storage, knowledge, zone, hullClass)) {
        postNotice(client,
                   isRareCoreClass(hullClass) ? "MATCHING RARE CORE OR LEARNED BLUEPRINT REQUIRED"
                                              : "LEARN THIS BLUEPRINT OR VISIT ITS FACTION FORGE",
                   kShipyardNoticeSeconds);
        return;
    }
    // The same answer sets the price and later the build code, so the amount checked and the kind
    // of build opened cannot disagree. A balance equal to the price is enough.
    const bool learned = isShipBlueprintLearned(storage, knowledge, hullClass);
    if (client->network.burstBalance() < shipyardPrice(hullClass, learned)) {
        postNotice(client, "INSUFFICIENT BURST BALANCE", kShipyardNoticeSeconds);
        return;
    }
    openShipBuildDialog(client, shipyardBuildCode(hullClass, learned),
                        static_cast<uint16_t>(hullClass));
}

void clickShipyardPage(GameClient* client, const PanelLayout& layout, float x, float y) {
    // At the nexus the commission button is the one control that responds. The return keeps the
    // forge's group tabs, class cards and build button from being tested there.
    if (isDockedAtNexus(client)) {
        if (rectContains(shipyardCommissionRect(layout), x, y) &&
            canCommissionLocalStarter(client->pilotStorage, true))
            openShipBuildDialog(client, kLocalStarterCode, kLocalStarterClass);
        return;
    }
    if (!isDockedAtForge(client)) return;
    for (int32_t group = 0; group < kShipyardGroupCount; ++group) {
        if (!rectContains(shipyardGroupTabRect(layout, group), x, y)) continue;
        selectShipyardGroup(client, group);
        return;
    }
    const ShipyardGroup& shown = shipyardGroupRow(client->shipyardGroup);
    for (int32_t card = 0; card < shown.classCount; ++card) {
        if (!rectContains(shipyardClassCardRect(layout, card), x, y)) continue;
        // The classes of a group are numbered consecutively, so the card's position is added to
        // the first one: in a group starting at 9, card 2 selects class 11.
        client->shipyardClass = shown.firstClass + card;
        return;
    }
    // The build button carries no class of its own; it acts on the class stored by an earlier card
    // or group click.
    if (rectContains(shipyardBuildButtonRect(layout), x, y)) pressShipyardBuild(client);
}

}  // namespace

void handleHangarShipyardClick(GameClient* client, float x, float y) {
    if (!client->docked || client->escortMode) return;
    // The reservation menu answers its own press and release; the others take the click here.
    if (client->itemMenuState >= 0) {
        chooseItemMenuAction(client);
        return;
    }
    const PanelLayout layout = computePanelLayout(client);
    // Tabs are tested before the page and end the click. Opening a tab can change the station
    // page, and the same click must not then act on the page just opened.
    if (clickStationTab(client, layout, x, y)) return;
    switch (client->stationPage) {
        case 0:
        case kCargoPage:
            handleHangarListClick(client, client->stationPage, x, y, true);
            break;
        case kVaultPage:
            clickVaultPage(client, layout, x, y);
            break;
        case kHangarStationPage:
            clickHangarPage(client, layout, x, y);
            break;
        case kShipyardStationPage:
            clickShipyardPage(client, layout, x, y);
            break;
        default:
            break;
    }
}

void handleHangarListClick(GameClient* client, int32_t page, float x, float y, bool store) {
    if (page != kCargoPage) return;
    // With `store` set, the click can deposit all cargo and needs a ship; without it both this
    // check and the deposit button are skipped, and just selection and paging remain.
    if (store && isDockedWithoutShip(client)) return;
    const Grid g = gridOf(computePanelLayout(client));
    if (store && rectContains(gridButtonRect(g), x, y)) {
        requestStarbaseTransaction(client, kDepositAllCargoCode, 0, 0, "");
        return;
    }
    std::vector<InventoryEntry>& rows = rowBuffer();
    listCargoRows(client, rows);
    std::erase_if(rows, [mask = client->cargoFilterMask](const InventoryEntry& row) {
        // Filter classes 1 to 8 map to mask bits 0 to 7. A mask of 5, binary 101, keeps classes 1
        // and 3; a row whose class falls outside 1 to 8 is dropped whatever the mask.
        const int32_t bit = inventoryFilterClass(row) - 1;
        return bit < 0 || bit > 7 || ((mask >> bit) & 1) == 0;
    });
    const int32_t last = lastGridPage(rows.size());
    client->cargoListPage = std::clamp(client->cargoListPage, 0, last);
    const int32_t cell = gridCellAt(g, x, y);
    if (cell >= 0) {
        const int32_t row = client->cargoListPage * kInventoryRowsPerPage + cell;
        client->selectedCargoEntry = row;
        // A click on an empty cell still moves the displayed selection, but there is no row to
        // read, so the resource and refit selections keep their values.
        if (row < static_cast<int32_t>(rows.size())) {
            const InventoryEntry& picked = rows[static_cast<size_t>(row)];
            // Filtering shifts the rows, so the row's own index is stored, not its place in the
            // list. Picking an item clears the resource selection with -1, while picking a
            // resource leaves the refit index alone.
            if (picked.isResource) {
                client->selectedResourceRow = static_cast<int32_t>(picked.index);
            } else {
                client->refitCargoIndex = static_cast<int32_t>(picked.index);
                client->selectedResourceRow = -1;
            }
        }
        client->stationListPressed = -1;
        return;
    }
    // A click on neither arrow adds 0 and leaves the page as it is; at either end the clamp
    // absorbs the step.
    client->cargoListPage =
        std::clamp(client->cargoListPage + pagerStepAt(gridPagerRect(g), x, y), 0, last);
}

}  // namespace halcyra
