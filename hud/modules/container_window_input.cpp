// The container window's rectangles, its press and release, and the names of its rows.
#include <algorithm>
#include <array>
#include <string_view>

#include "client/game_client.h"
#include "hud/modules/container_window.h"
#include "render/ui/ui_layout.h"
#include "rules/item_texts.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "sim/commands/input_panels.h"
#include "sim/zones/container_contents.h"
#include "sim/zones/container_requests.h"

namespace halcyra {

namespace {

// Fractions of the letterbox L and of the window W.
constexpr UiRect kWindowInLetterbox{0.18f, 0.13f, 0.64f, 0.74f};
// The pager ends at 0.68 + 0.285 = 0.965 of the window's width, the same edge as the last tile
// column (0.035 + 3 x 0.235 + 0.225); changing one alone breaks the alignment.
constexpr UiRect kPagerInWindow{0.68f, 0.12f, 0.285f, 0.047f};
constexpr float kPagerButtonWidth = 0.16f;
constexpr float kPagerNextAt = 0.84f;
constexpr float kCollectWidth = 0.17f;
constexpr float kCollectHeight = 0.047f;
// The furthest corner leaves room for the button itself: 0.82 + 0.17 = 0.99 and 0.94 + 0.047 =
// 0.987, so COLLECT stays whole inside the letterbox. A larger button needs smaller limits here.
constexpr float kCollectFurthestX = 0.82f;
constexpr float kCollectFurthestY = 0.94f;
constexpr UiRect kTakeAllInWindow{0.035f, 0.89f, 0.26f, 0.075f};
constexpr int32_t kTileColumns = 4;
constexpr float kTileLeft = 0.035f;
// The steps exceed the tile size by 0.01 across and 0.016 down; without that gap the inclusive
// point test could find one point in two tiles.
constexpr float kTileColumnStep = 0.235f;
constexpr float kTileTop = 0.17f;
constexpr float kTileLineStep = 0.232f;
constexpr float kTileWidth = 0.225f;
constexpr float kTileHeight = 0.216f;

// Lies left of and above the client area: the inclusive point test never finds a pointer in it.
constexpr UiRect kNowhere{-1.0f, -1.0f, 0.0f, 0.0f};

constexpr std::array<std::string_view, 4> kResourceNames{"ALLOY", "IRIDIUM", "PLUTONIUM",
                                                         "DEPLETED URANIUM"};
constexpr uint32_t kMegaAlloyUnits = 100;
constexpr uint8_t kLastBlueprintKind = 20;
constexpr uint8_t kFirstSupplyKind = 54;
constexpr uint8_t kBlueprintItem = 52;
constexpr uint8_t kTuningItem = 53;

// The value passes through a double, which is exact up to 2^53; a larger one may be rounded before
// it is written.
void appendThousands(std::string* out, uint64_t value) {
    thread_local std::string digits;  // keeps its capacity between frames
    formatNumber(static_cast<double>(value), 0, &digits);
    out->append(digits);
}

}  // namespace

UiRect containerWindowRect(const GameClient* client) {
    return subRect(letterboxRect(client), kWindowInLetterbox);
}

UiRect containerPagerRect(const GameClient* client) {
    return subRect(containerWindowRect(client), kPagerInWindow);
}

UiRect containerPanelRect(const GameClient* client, int32_t part) {
    const UiRect L = letterboxRect(client);
    const UiRect W = containerWindowRect(client);
    switch (part) {
        case kContainerClose:
            return dialogCloseRect(L, W);
        case kContainerPreviousPage: {
            const UiRect pager = containerPagerRect(client);
            return {pager.x, pager.y, kPagerButtonWidth * pager.width, pager.height};
        }
        case kContainerNextPage: {
            const UiRect pager = containerPagerRect(client);
            return {pager.x + kPagerNextAt * pager.width, pager.y, kPagerButtonWidth * pager.width,
                    pager.height};
        }
        // Placed by fractions of the letterbox, not of the window, because a right press may land
        // outside the window; the stored fractions also keep its relative place when the letterbox
        // changes size.
        case kContainerCollect:
            return {L.x + client->collectButtonX * L.width, L.y + client->collectButtonY * L.height,
                    kCollectWidth * L.width, kCollectHeight * L.height};
        case kContainerTakeAll:
            return subRect(W, kTakeAllInWindow);
        default:
            return kNowhere;
    }
}

UiRect containerPanelSubRect(const GameClient* client, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(kContainerRowsPerPage)) return kNowhere;
    const UiRect W = containerWindowRect(client);
    const auto column = static_cast<float>(index % kTileColumns);
    const auto line = static_cast<float>(index / kTileColumns);
    return {W.x + W.width * (kTileLeft + kTileColumnStep * column),
            W.y + W.height * (kTileTop + kTileLineStep * line), kTileWidth * W.width,
            kTileHeight * W.height};
}

bool isContainerWindowBusy(const GameClient* client) {
    return client->containerTakeAll != 0 || client->containerRequestPending != 0;
}

int32_t containerWindowPartAt(const GameClient* client, float x, float y) {
    const bool busy = isContainerWindowBusy(client);
    int32_t hit = -1;
    // The loop does not stop at a hit, so where parts overlap the highest number wins: COLLECT
    // over the close square and the pager, TAKE ALL over COLLECT. While a take is under way only
    // the close square can be hit, and COLLECT counts only while a row is selected.
    for (int32_t part = kContainerClose; part <= kContainerTakeAll; ++part) {
        if (part != kContainerClose && busy) continue;
        if (part == kContainerCollect && client->containerSelectedRow == 0) continue;
        if (rectContains(containerPanelRect(client, part), x, y)) hit = part;
    }
    // A part found above hides the tiles beneath it, which matters for COLLECT, since it usually
    // lies over the tile it was opened on. Tiles count only once the contents held belong to this
    // window.
    if (hit >= 0 || busy || !containerContentsMatchWindow(client)) return hit;
    const size_t rows = readContainerPageHead(shownContainerContents(client)).filledRows;
    for (size_t i = 0; i < rows; ++i)
        if (rectContains(containerPanelSubRect(client, static_cast<int32_t>(i)), x, y))
            hit = kContainerFirstTile + static_cast<int32_t>(i);
    return hit;
}

// A press only records what it hit; the action waits for a release on the same part of the same
// container. An open window returns true even when nothing was hit, so the caller sees the pointer
// as handled.
bool hitTestContainerPanel(GameClient* client, float x, float y, bool released) {
    if (!client->containerPanelOpen) return false;
    const int32_t value = containerWindowPartAt(client, x, y);
    const ContainerContentsImage& contents = shownContainerContents(client);
    if (!released) {
        client->containerPressedPanel = client->containerPanelId;
        client->containerPressedPart = value;
        // The row's id is kept, not just its tile, because a new page may arrive between press and
        // release. Reading the row is sound here: a tile hit is returned only for matching
        // contents and a filled row.
        client->containerPressedValue =
            value >= kContainerFirstTile
                ? readContainerRow(contents, static_cast<size_t>(value - kContainerFirstTile)).id
            : value == kContainerCollect ? client->containerSelectedRow
                                         : 0;
        return true;
    }
    const int32_t pressed = client->containerPressedPart;
    // Cleared before any early return, so one press can lead to one action at most and a second
    // release finds -1.
    client->containerPressedPart = -1;
    if (pressed < 0 || pressed != value ||
        client->containerPanelId != client->containerPressedPanel)
        return true;
    // Closing needs no contents: a window still waiting for its first page can be closed too.
    if (pressed == kContainerClose) {
        closeContainerPanel(client);
        return true;
    }
    if (!containerContentsMatchWindow(client)) return true;
    const ContainerPageHead head = readContainerPageHead(contents);
    if (pressed >= kContainerFirstTile) {
        const ContainerRow row =
            readContainerRow(contents, static_cast<size_t>(pressed - kContainerFirstTile));
        // If tile 2 held row 7 at the press and holds row 9 now, nothing is taken.
        if (row.id != client->containerPressedValue) return true;
        client->containerTakenRow = row.id;
        client->containerSelectedRow = 0;
        // Only a BURST row is requested by a plain click. For other kinds the click records the
        // row and drops the COLLECT selection; their requests come from COLLECT or TAKE ALL.
        if (row.kind == kContainerRowBurst) openContainer(client, head.page, row.id);
        return true;
    }
    switch (pressed) {
        case kContainerPreviousPage:
            // Without the guard, page 0 minus one would become 65535 in the cast. Row 0 stands for
            // no row, so the request names a page alone.
            if (head.page > 0) openContainer(client, static_cast<uint16_t>(head.page - 1), 0);
            break;
        case kContainerNextPage:
            // With 24 rows page 1 is the last, as 2 x 12 < 24 fails; with 25 rows the same test
            // passes and page 2 can be opened.
            if ((size_t{head.page} + 1) * kContainerRowsPerPage < head.totalRows)
                openContainer(client, static_cast<uint16_t>(head.page + 1), 0);
            break;
        case kContainerCollect:
            // A right press between press and release may have selected another row; then nothing
            // is requested. The selection is dropped either way, which takes COLLECT out of the
            // hit test.
            if (client->containerSelectedRow == client->containerPressedValue)
                openContainer(client, head.page, client->containerSelectedRow);
            client->containerSelectedRow = 0;
            break;
        case kContainerTakeAll:
            if (isContainerWindowBusy(client)) break;
            // Setting the flag makes the window busy, so the other taking controls stop
            // responding. The run starts from page 0 whatever page is shown, with an empty list of
            // taken items.
            client->containerTakeAll = 1;
            client->containerTakenItems.clear();
            client->containerSelectedRow = 0;
            openContainer(client, 0, 0);
            break;
        default:
            break;
    }
    return true;
}

bool hitTestContainerTransfer(GameClient* client, float x, float y) {
    if (!client->containerPanelOpen) return false;
    // Dropped before the checks, so a right press beside the tiles, or during a take, dismisses
    // COLLECT.
    client->containerSelectedRow = 0;
    if (isContainerWindowBusy(client) || !containerContentsMatchWindow(client)) return true;
    const ContainerContentsImage& contents = shownContainerContents(client);
    const size_t rows = readContainerPageHead(contents).filledRows;
    for (size_t i = 0; i < rows; ++i) {
        if (!rectContains(containerPanelSubRect(client, static_cast<int32_t>(i)), x, y)) continue;
        const uint32_t id = readContainerRow(contents, i).id;
        client->containerSelectedRow = id;
        client->containerTakenRow = id;
    }
    const UiRect L = letterboxRect(client);
    // The lower bound of 1 avoids dividing by zero when the letterbox has no size. In a letterbox
    // 1600 wide starting at 0, a press at 1500 gives 0.9375, held to 0.82: the button then spans
    // 1312 to 1584.
    client->collectButtonX =
        std::clamp((x - L.x) / std::max(L.width, 1.0f), 0.0f, kCollectFurthestX);
    client->collectButtonY =
        std::clamp((y - L.y) / std::max(L.height, 1.0f), 0.0f, kCollectFurthestY);
    return true;
}

void containerRowName(const GameClient*, std::string* name, const ContainerRow& row) {
    name->clear();
    switch (row.kind) {
        case kContainerRowItem:
            // Kinds 52 and 53 are also below 54, so they must be tested first or they would be
            // shown with a roll. Kinds 0-51 get the roll, and 54 upwards the supply text.
            if (row.item.kind == kBlueprintItem || row.item.kind == kTuningItem) {
                name->assign(itemDisplayName(row.item));
            } else if (row.item.kind < kFirstSupplyKind) {
                name->assign(itemDisplayName(row.item));
                name->append(" \xC2\xB7 ");
                appendThousands(name, row.item.quality);
                name->append(" roll");
            } else {
                name->assign("RECOVERED SUPPLY");
            }
            return;
        case kContainerRowBurst:
            appendThousands(name, row.amount);
            name->append(" BURST");
            return;
        case kContainerRowBlueprint:
            // Blueprint kinds count from 0 and ship classes from 1: kind 20 names class 21. A kind
            // above 20 falls back to class 1, which keeps the lookup within 1-21.
            name->assign(
                shipClass(row.item.kind <= kLastBlueprintKind ? row.item.kind + 1 : 1).name);
            name->append(" BLUEPRINT");
            return;
        case kContainerRowHullCore:
            // Hull cores are looked up by their kind as it stands, without the blueprints' added
            // one.
            name->assign(shipClass(row.item.kind).name);
            name->append(" HULL CORE");
            return;
        case kContainerRowAlloy:
        case kContainerRowIridium:
        case kContainerRowPlutonium:
        case kContainerRowUranium:
        case kContainerRowMegaAlloy: {
            // Both alloy kinds use name 0. The subtraction gives 1, 2 and 3 for iridium, plutonium
            // and uranium, and relies on those row kinds staying consecutive in that order.
            const int resource =
                row.kind == kContainerRowAlloy || row.kind == kContainerRowMegaAlloy
                    ? 0
                    : row.kind - kContainerRowIridium + 1;
            name->assign(kResourceNames[static_cast<size_t>(resource)]);
            name->append(" x ");
            // A mega alloy row ignores its own amount and reads "ALLOY x 100".
            appendThousands(name,
                            row.kind == kContainerRowMegaAlloy ? kMegaAlloyUnits : row.amount);
            return;
        }
        default:
            name->assign("RECOVERED SUPPLY");
            return;
    }
}

}  // namespace halcyra
