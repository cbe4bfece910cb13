// The container window's drawing: tiles of the shown page, the status or message line, the
// pager, TAKE ALL, the data card of the item under the pointer, the close square and COLLECT.
#include "hud/modules/container_window.h"

#include <algorithm>
#include <string_view>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "sim/events/zone_events.h"
#include "sim/zones/container_contents.h"
#include "station/inventory/inventory_rows.h"
#include "station/items/item_data_card.h"
#include "station/items/item_stat_texts.h"

namespace halcyra {

namespace {

constexpr Color kWindowFill{0.018f, 0.02f, 0.023f, 0.97f};
constexpr Color kWindowOutline{0.16f, 0.32f, 0.38f, 0.45f};
constexpr Color kTitleColour{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kHintColour{0.35f, 0.58f, 0.68f, 1.0f};
constexpr Color kBurstNameColour{1.0f, 0.62f, 0.18f, 1.0f};
constexpr Color kCaptionColour{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kBrightColour{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kTileSelectedFill{0.14f, 0.21f, 0.27f, 0.99f};
constexpr Color kTileFill{0.026f, 0.031f, 0.036f, 0.98f};
constexpr Color kTileOutline{0.29f, 0.35f, 0.39f, 0.85f};
constexpr Color kRecordNameColour{0.7f, 0.75f, 0.78f, 1.0f};
constexpr Color kMessageFill{0.16f, 0.065f, 0.015f, 1.0f};
constexpr Color kMessageColour{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kDataCardOutline{0.29f, 0.35f, 0.39f, 0.85f};

constexpr RectFraction kTitleBox{0.035f, 0.025f, 0.76f, 0.075f};
constexpr RectFraction kHintBox{0.035f, 0.105f, 0.9f, 0.05f};
constexpr RectFraction kStatusBox{0.35f, 0.89f, 0.61f, 0.075f};
constexpr RectFraction kOpeningBox{0.035f, 0.2f, 0.9f, 0.08f};
constexpr RectFraction kMessageInWindow{0.32f, 0.887f, 0.645f, 0.083f};
constexpr RectFraction kMessageTextBox{0.025f, 0.08f, 0.95f, 0.84f};
constexpr RectFraction kBurstIcon{0.31f, 0.04f, 0.38f, 0.38f};
constexpr RectFraction kBurstNameBox{0.07f, 0.43f, 0.86f, 0.18f};
constexpr RectFraction kBurstCaptionBox{0.07f, 0.62f, 0.86f, 0.1f};
constexpr RectFraction kBurstActionBox{0.07f, 0.73f, 0.86f, 0.17f};
constexpr RectFraction kRecordNameBox{0.045f, 0.73f, 0.91f, 0.24f};
constexpr float kRecordPictureX = 0.5f;
constexpr float kRecordPictureY = 0.43f;
constexpr float kRecordPictureHalf = 0.3f;
// The data card is measured in fractions of the letterbox, not of the window.
constexpr float kDataCardWidth = 0.31f;
constexpr float kDataCardTallest = 0.78f;
constexpr float kDataCardRightX = 0.52f;
constexpr float kDataCardLeftX = 0.17f;
constexpr float kDataCardTop = 0.05f;
constexpr float kDataCardBottom = 0.92f;
constexpr uint32_t kMegaAlloyUnits = 100;
constexpr int32_t kTileColumns = 4;

constexpr std::string_view kTitle = "SALVAGE CONTAINER";
constexpr std::string_view kHint =
    "Click Burst to collect \xC2\xB7 Right-click other items to transfer";

const platform::GpuTexture* picture(const GameClient* client, int slot) {
    return client->textures.slots[static_cast<size_t>(slot)];
}

// Item and resource rows are drawn as inventory cards; the rest as records with a picture. An
// item row whose kind stands in no record (a slot label or resource name) is a record too, so its
// tile reads what the hover card reads.
bool isInventoryRow(const ContainerRow& row) {
    if (row.kind == kContainerRowItem) return row.item.kind < kItemKindCount;
    return resourceOfPickupKind(row.kind) >= 0;
}

// Expects a row that isInventoryRow accepts. A resource fills index and amount and leaves the
// record as constructed; an item fills the record alone.
InventoryEntry inventoryEntryOf(const ContainerRow& row) {
    InventoryEntry entry;
    const int resource = resourceOfPickupKind(row.kind);
    if (resource >= 0) {
        entry.isResource = 1;
        entry.index = static_cast<uint32_t>(resource);
        // A mega alloy row counts as 100 units whatever amount it carries.
        const uint32_t amount = row.kind == kContainerRowMegaAlloy ? kMegaAlloyUnits : row.amount;
        // The entry holds 16 bits: 70000 is capped at 65535, where a bare cast would leave 4464.
        entry.amount = static_cast<uint16_t>(std::min<uint32_t>(amount, UINT16_MAX));
    } else {
        entry.record = row.item;
    }
    return entry;
}

// Blueprints are sorted out first, because their item kind would otherwise be tested as a hull
// class. Whatever matches neither case gets the loot container picture, so no record goes without
// a choice.
const platform::GpuTexture* recordPicture(const GameClient* client, const ContainerRow& row) {
    if (row.kind == kContainerRowBlueprint) return picture(client, singleSlot(PicFrigateBlueprint));
    if (isRealHullClass(row.item.kind)) return picture(client, shipClassSlot(row.item.kind));
    return picture(client, singleSlot(PicLootContainer));
}

// A running burst request outranks the rest and disables each burst tile, not just the pressed
// one. The pressed look does not ask where the pointer is, unlike COLLECT's in collectState.
ButtonState burstTileState(const GameClient* client, int32_t tile, const UiRect& rect) {
    if (client->burstTakeRequestId != 0) return ButtonState::Disabled;
    if (client->containerPressedPart == kContainerFirstTile + tile) return ButtonState::Pressed;
    return pointerIn(client, rect) ? ButtonState::Hover : ButtonState::Normal;
}

// The backgrounds of the tiles: everything a picture is drawn over.
void drawTileBackgrounds(GameClient* client, const ContainerContentsImage& contents, size_t rows) {
    const float scale = uiScale(client);
    const float reference = letterboxRect(client).height;
    for (size_t i = 0; i < rows; ++i) {
        const auto tile = static_cast<int32_t>(i);
        const UiRect rect = containerPanelSubRect(client, tile);
        const ContainerRow row = readContainerRow(contents, i);
        // Id 0 means no row; without that test, a row with id 0 would look selected while
        // containerTakenRow is 0.
        const bool selected = row.id != 0 && row.id == client->containerTakenRow;
        // A burst tile is a button with an empty label, because drawTileTexts writes its name,
        // caption and action separately.
        if (row.kind == kContainerRowBurst) {
            drawButton(client, rect, "", ButtonStyle::ChamferedSteel,
                       burstTileState(client, tile, rect), reference, 0.0f, false, 1.0f, {});
        } else if (isInventoryRow(row)) {
            drawInventoryRows(client, rect, inventoryEntryOf(row), selected, scale);
        } else {
            drawFilledRect(client, {rect.x, rect.y}, rect.width, rect.height,
                           selected ? kTileSelectedFill : kTileFill);
            drawRectOutline2D(client, rect, kTileOutline, 1.0f);
        }
    }
}

// Walks the same rows as the background pass and must map them to the same tiles. Inventory rows
// are skipped, since drawInventoryRows has already drawn their card.
void drawTilePictures(GameClient* client, const ContainerContentsImage& contents, size_t rows) {
    for (size_t i = 0; i < rows; ++i) {
        const UiRect rect = containerPanelSubRect(client, static_cast<int32_t>(i));
        const ContainerRow row = readContainerRow(contents, i);
        if (row.kind == kContainerRowBurst) {
            drawIconInRect(client, subRect(rect, kBurstIcon),
                           picture(client, singleSlot(PicBurstWallet)));
        } else if (!isInventoryRow(row)) {
            // Half the side of a square picture, taken from the tile's shorter side: a tile of 200
            // by 120 gives 36, a picture of 72 by 72. Centred at 0.43 of the height it ends at
            // 0.73, just where the name box begins.
            const float half = kRecordPictureHalf * std::min(rect.width, rect.height);
            const Vec2 centre{rect.x + kRecordPictureX * rect.width,
                              rect.y + kRecordPictureY * rect.height};
            drawIconInRect(client, {centre.x - half, centre.y - half, 2 * half, 2 * half},
                           recordPicture(client, row));
        }
    }
}

void drawTileTexts(GameClient* client, const ContainerContentsImage& contents, size_t rows) {
    thread_local std::string name;  // keeps its capacity between frames
    for (size_t i = 0; i < rows; ++i) {
        const UiRect rect = containerPanelSubRect(client, static_cast<int32_t>(i));
        const ContainerRow row = readContainerRow(contents, i);
        if (isInventoryRow(row)) continue;
        containerRowName(client, &name, row);
        if (row.kind != kContainerRowBurst) {
            drawTextInRect(client, name, rect, kRecordNameBox, TextStyle::Regular12,
                           kRecordNameColour, TextAlign::Leading, true);
            continue;
        }
        drawTextInRect(client, name, rect, kBurstNameBox, TextStyle::Semibold14, kBurstNameColour,
                       TextAlign::Centre, false);
        drawTextInRect(client, "TO WALLET", rect, kBurstCaptionBox, TextStyle::Regular12,
                       kCaptionColour, TextAlign::Centre, false);
        // Tests the same request id that disables the tile in burstTileState, so label and look
        // change together.
        drawTextInRect(client, client->burstTakeRequestId != 0 ? "COLLECTING..." : "COLLECT", rect,
                       kBurstActionBox, TextStyle::Regular12, kBrightColour, TextAlign::Centre,
                       false);
    }
}

void drawStatusOrMessage(GameClient* client, const UiRect& window, const ContainerPageHead& head) {
    // A message in containerStatusText replaces the page's status line and gets a box of its own;
    // both occupy the bottom strip, so only one is drawn.
    if (client->containerStatusText.empty()) {
        std::string_view status = head.text;
        // TAKE ALL hides whatever status the page carries. The burst case compares the exact
        // wording of that status, so a reworded one would be shown as it came.
        if (client->containerTakeAll)
            status = "COLLECTING...";
        else if (client->containerTakeIsBurst && status == "Transferred to ship")
            status = "Collected to wallet";
        drawTextInRect(client, status, window, kStatusBox, TextStyle::Regular12, kHintColour,
                       TextAlign::Leading, false);
        return;
    }
    const UiRect box = subRect(window, kMessageInWindow.x, kMessageInWindow.y,
                               kMessageInWindow.width, kMessageInWindow.height);
    drawFilledRect(client, {box.x, box.y}, box.width, box.height, kMessageFill);
    drawRectOutline2D(client, box, kMessageColour, 1.0f);
    drawTextInRect(client, client->containerStatusText, box, kMessageTextBox, TextStyle::Semibold14,
                   kMessageColour, TextAlign::Centre, false);
}

ButtonState takeAllState(const GameClient* client, const ContainerPageHead& head, bool matches) {
    // Disabled while a run or a request is in progress, while the page belongs to another
    // container, and when it is invalid or the container is empty. The test uses totalRows rather
    // than filledRows, so it asks about the whole container and not the shown page.
    if (client->containerTakeAll || client->containerRequestPending != 0 || !matches ||
        !head.valid || head.totalRows == 0)
        return ButtonState::Disabled;
    if (client->containerPressedPart == kContainerTakeAll) return ButtonState::Pressed;
    return pointerIn(client, containerPanelRect(client, kContainerTakeAll)) ? ButtonState::Hover
                                                                            : ButtonState::Normal;
}

// The data card of the first item tile under the pointer, beside the tiles.
void drawHoveredItemCard(GameClient* client, const ContainerContentsImage& contents, size_t rows) {
    // A picked row brings up COLLECT over the tiles, so the data card gives way to it.
    if (client->containerSelectedRow != 0) return;
    for (size_t i = 0; i < rows; ++i) {
        const auto tile = static_cast<int32_t>(i);
        const UiRect rect = containerPanelSubRect(client, tile);
        const ContainerRow row = readContainerRow(contents, i);
        // Tests the row's kind rather than isInventoryRow, so an item drawn as a record gets its
        // data card as well.
        if (row.kind != kContainerRowItem || !pointerIn(client, rect)) continue;
        const UiRect L = letterboxRect(client);
        const float h =
            std::min(itemStatSheetHeight(client, row.item, L, kDataCardWidth), kDataCardTallest);
        // Columns 0 and 1 put the card at 0.52, columns 2 and 3 at 0.17, so it lies towards the
        // other side from the tile: tile 6 is in column 2 and gets the left place.
        const float x = tile % kTileColumns < 2 ? kDataCardRightX : kDataCardLeftX;
        const float top = (rect.y - L.y) / std::max(L.height, 1.0f);
        // A tile at 0.4 with a card 0.78 tall moves up to 0.14, so the card ends at 0.92. The
        // inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires.
        const float y = std::clamp(top, kDataCardTop, std::max(kDataCardTop, kDataCardBottom - h));
        flushAllLayers(client);
        drawItemDataCard(
            client, {L.x + x * L.width, L.y + y * L.height, kDataCardWidth * L.width, h * L.height},
            row.item, kDataCardOutline);
        return;
    }
}

ButtonState collectState(const GameClient* client, const UiRect& rect) {
    // Asked first, so a press whose pointer has left the button no longer looks pressed.
    if (!pointerIn(client, rect)) return ButtonState::Normal;
    return client->containerPressedPart == kContainerCollect ? ButtonState::Pressed
                                                             : ButtonState::Hover;
}

// The label of COLLECT: what the picked row is.
std::string_view collectLabel(const GameClient* client, const ContainerContentsImage& contents,
                              size_t rows) {
    // Looks through the shown page alone: a picked row that is not on it takes the label for
    // ordinary items.
    for (size_t i = 0; i < rows; ++i) {
        const ContainerRow row = readContainerRow(contents, i);
        if (row.id == client->containerSelectedRow && row.kind == kContainerRowBurst)
            return "Collect Burst";
    }
    return "Transfer to Ship";
}

}  // namespace

// Reads the shown page once and hands the same contents and row count to each tile pass, then adds
// the rest in order: status, pager, TAKE ALL, data card, close square and finally COLLECT. The
// press and request state is turned into looks here, not changed.
void drawContainerWindow(GameClient* client) {
    if (!client->containerPanelOpen) return;
    // Earlier HUD drawing must be out before the window's fill, or its queued layers could come
    // out on top.
    flushAllLayers(client);
    const UiRect W = containerWindowRect(client);
    const float reference = letterboxRect(client).height;
    drawFilledRect(client, {W.x, W.y}, W.width, W.height, kWindowFill);
    drawRectOutline2D(client, W, kWindowOutline, 1.0f);
    drawTextInRect(client, kTitle, W, kTitleBox, TextStyle::Semibold14, kTitleColour,
                   TextAlign::Leading, false);
    drawTextInRect(client, kHint, W, kHintBox, TextStyle::Regular12, kHintColour,
                   TextAlign::Leading, false);

    const ContainerContentsImage& contents = shownContainerContents(client);
    const ContainerPageHead head = readContainerPageHead(contents);
    const bool matches = head.container == client->containerPanelId;
    // Rows of another container or of an invalid page count as none, so the tile passes draw
    // nothing and the later searches find nothing.
    const size_t rows = matches && head.valid ? head.filledRows : 0;
    // Three passes over all tiles instead of one pass per tile: fills first, then pictures, then
    // texts, so the pictures lie over the backgrounds.
    drawTileBackgrounds(client, contents, rows);
    drawTilePictures(client, contents, rows);
    drawTileTexts(client, contents, rows);

    if (matches)
        drawStatusOrMessage(client, W, head);
    else
        drawTextInRect(client, "Opening...", W, kOpeningBox, TextStyle::Regular12, kHintColour,
                       TextAlign::Leading, false);
    // Rounds up: one row more than a page holds gives two pages, and an empty container still
    // gives one. The size_t operand widens a narrower row count before the addition, so the sum
    // does not wrap in the smaller type.
    const int32_t pages = std::max<int32_t>(
        1, static_cast<int32_t>((size_t{head.totalRows} + kContainerRowsPerPage - 1) /
                                kContainerRowsPerPage));
    // Numbers from a page that belongs to another container are withheld; the pager gets page 0 of
    // 1 instead.
    drawPager(client, containerPagerRect(client), matches ? head.page : 0, matches ? pages : 1,
              false, false);
    drawButton(client, containerPanelRect(client, kContainerTakeAll),
               client->containerTakeAll ? "COLLECTING..." : "TAKE ALL", ButtonStyle::ChamferedCyan,
               takeAllState(client, head, matches), reference, 0.0f, false, 1.0f, {});

    drawHoveredItemCard(client, contents, rows);
    drawCloseButton(client, containerPanelRect(client, kContainerClose),
                    client->containerPressedPart == kContainerClose);
    if (client->containerSelectedRow == 0) return;
    // COLLECT covers the tiles and their texts.
    flushAllLayers(client);
    const UiRect collect = containerPanelRect(client, kContainerCollect);
    drawButton(client, collect, collectLabel(client, contents, rows), ButtonStyle::FlatRow,
               collectState(client, collect), reference, 0.0f, false, 1.0f, {});
}

}  // namespace halcyra
