/*
 * Draws the body of the component tabs on every call from the client's current state: the tool
 * row, the grid of cards with its pager, then the detail of the selected card. The current tab
 * decides what a cell holds, what price it shows and which action the detail offers. Composed
 * strings live in one static set of buffers, so a view into them lasts only until the same buffer
 * is composed again. The overlay's upper-case flag is switched off for the whole panel and put
 * back at the end, and only the cells get the caller's setting.
 */
#include "station/market/player_market_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "rules/fitting_rules.h"
#include "rules/item_kinds.h"
#include "rules/number_format.h"
#include "station/inventory/inventory_list.h"
#include "station/inventory/inventory_panels.h"
#include "station/inventory/inventory_rows.h"
#include "station/market/market_input.h"
#include "station/market/market_layout.h"
#include "station/market/market_selection.h"
#include "station/market/trading_outpost_screen.h"

namespace halcyra {

namespace {

constexpr Color kInfo{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kDim{0.35f, 0.58f, 0.68f, 1.0f};
constexpr Color kGold{1.0f, 0.62f, 0.18f, 1.0f};
constexpr Color kNote{0.42f, 0.65f, 0.74f, 1.0f};

constexpr RectFraction kSectionTitle{0.025f, 0.322f, 0.41f, 0.03f};
constexpr RectFraction kEmptyMessage{0.05f, 0.49f, 0.59f, 0.12f};
constexpr RectFraction kPageText{0.496f, 0.32f, 0.128f, 0.033f};
// Starts exactly where the title above it ends, 0.311 + 0.024 = 0.335, so moving one means moving
// the other.
constexpr RectFraction kDetail{0.69f, 0.335f, 0.285f, 0.385f};
// The tab's title over the detail, in the gap above it: the item's card needs all of its height.
constexpr RectFraction kDetailTitle{0.695f, 0.311f, 0.275f, 0.024f};
constexpr RectFraction kFootnote{0.025f, 0.9f, 0.63f, 0.036f};
// The shop pair and the seller pair share the strip under the detail, which ends at 0.72. They
// overlap each other, 0.743 to 0.773 against 0.735 to 0.765, which works because a tab draws only
// one pair.
constexpr RectFraction kShopPrice{0.705f, 0.743f, 0.255f, 0.03f};
constexpr RectFraction kShopNote{0.705f, 0.78f, 0.255f, 0.025f};
constexpr RectFraction kSellerLine{0.705f, 0.735f, 0.255f, 0.03f};
constexpr RectFraction kListingPrice{0.705f, 0.774f, 0.255f, 0.032f};
// Fractions of a cell: the item above its price text.
constexpr float kCellItemShare = 0.83f;
// Starts at 0.85 of the cell, just below the 0.83 given to the item, so the price does not lie
// over the card.
constexpr RectFraction kCellPrice{0.03f, 0.85f, 0.94f, 0.14f};

constexpr std::string_view kSearchLabel = "SEARCH COMPONENT NAME";
constexpr std::string_view kAllTypes = "ALL TYPES";
constexpr std::string_view kTypeFilter = "TYPE FILTER";
constexpr std::string_view kAllRarities = "ALL RARITIES";
constexpr std::string_view kRarityFilter = "RARITY FILTER";
constexpr std::string_view kRefresh = "REFRESH";
constexpr std::string_view kPageBack = "<";
constexpr std::string_view kPageForward = ">";
constexpr std::string_view kPageStart = "Page ";
constexpr std::string_view kBurstSuffix = " BURST";
constexpr std::string_view kHeld = "HELD FOR COLLECTION";
// C2 B7 is the UTF-8 form of the middle dot. A hex escape runs on through any hex digits after it,
// so the character that follows must not be one; here it is a blank.
constexpr std::string_view kTuningCellPrice = "1 BURST \xC2\xB7 UNLIMITED";
constexpr std::string_view kTuningPrice = "1 BURST \xC2\xB7 UNLIMITED STOCK";
constexpr std::string_view kTuningNote = "One copy to Cargo \xC2\xB7 Learn to unlock";
constexpr std::string_view kSellerStart = "SELLER \xC2\xB7 ";
constexpr std::string_view kAskingPrice = "ASKING PRICE";
constexpr std::string_view kAskingUnit = "Burst";
constexpr std::string_view kFootnoteText =
    "No fees or expiry. Player listings stay at this Outpost until sold or collected.";
constexpr std::string_view kBuyTuning = "BUY TUNING";
constexpr std::string_view kListItem = "LIST ITEM";
constexpr std::string_view kCollect = "COLLECT TO CARGO";
constexpr std::string_view kCancelListing = "CANCEL LISTING";
constexpr std::string_view kBuyItem = "BUY ITEM";

// The heading over the grid, the message shown when nothing matches, and the title over the
// detail.
struct TabTexts {
    std::string_view section;
    std::string_view empty;
    std::string_view detail;
};
// Indexed by tab; tab 0 is the RESOURCES tab, which this panel does not draw.
constexpr std::array<TabTexts, kMarketTabCount> kTabTexts = {{
    {{}, {}, {}},
    {"LOCAL PLAYER LISTINGS", "NO MATCHING PLAYER LISTINGS", "PLAYER MARKET"},
    {"LOCAL PLAYER LISTINGS", "NO LOCAL LISTINGS OWNED", "PLAYER MARKET"},
    {"CARRIED ITEMS", "NO MATCHING CARGO", "SHIP CARGO"},
    {"UNLIMITED STATION STOCK", "NO MATCHING STATION STOCK", "STATION STOCK"},
}};

// Texts kept across frames so a steady page composes them without allocating.
struct PlayerMarketTexts {
    // One buffer per cell, so composing one price leaves the views of the others intact.
    std::array<std::string, kMarketCardCount> prices;
    // Shared by all cells: the upper-cased price of one cell is overwritten by the next, so it has
    // to be drawn first.
    std::string upper;
    std::string pager;
    std::string seller;
    std::string price;
};
// The buffers are created on the first call and shared by whichever client is drawn, so two
// threads must not draw this panel at once.
PlayerMarketTexts& playerMarketTexts() {
    static PlayerMarketTexts texts;
    return texts;
}

void text(GameClient* client, std::string_view s, const RectFraction& f, TextStyle style,
          const Color& colour, TextAlign align = TextAlign::Leading, bool wrap = false) {
    drawTextInRect(client, s, letterboxRect(client), f, style, colour, align, wrap);
}

// A tab outside the table is pulled to its nearest end instead of reading past it: -1 gives the
// blank texts of tab 0, and a tab that is too large gives those of the last one.
const TabTexts& tabTexts(const GameClient* client) {
    return kTabTexts[static_cast<size_t>(std::clamp(client->marketTab, 0, kMarketTabCount - 1))];
}

void drawToolRow(GameClient* client) {
    const UiRect search = marketFractionRect(client, kMarketSearchField);
    drawTextField(client, search, kSearchLabel, client->marketSearchText, client->marketSearchField,
                  pointerIn(client, search), letterboxRect(client).height, {});
    // The type, rarity and sort buttons have consecutive codes from here, so their order must
    // match the codes that the input side expects.
    const int32_t type = kMarketFirstDropdownButton;
    // The type and rarity buttons tell only whether a filter is set, not which one. The sort
    // button names the order itself.
    drawMarketButton(client, type, marketControlFraction(type, 0),
                     marketTypeFilter(client) == kMarketFilterAll ? kAllTypes : kTypeFilter, true,
                     false);
    drawMarketButton(client, type + 1, marketControlFraction(type + 1, 0),
                     marketRarityFilter(client) == kMarketFilterAll ? kAllRarities : kRarityFilter,
                     true, false);
    drawMarketButton(client, type + 2, marketControlFraction(type + 2, 0),
                     marketSortName(marketSortOrder(client)), true, false);
    drawMarketButton(client, kMarketRefresh, marketControlFraction(kMarketRefresh, 0), kRefresh,
                     isMarketControlEnabled(client, kMarketRefresh), false);
}

// The price text of a cell, upper-cased as the client's setting asks; empty for none. The
// setting is the overlay's upper-case mode as the caller left it.
std::string_view cellPriceText(GameClient* client, int32_t cell, bool upperCase) {
    // The view returned points at a constant, at this cell's own buffer or at the shared
    // upper-case buffer, so the caller draws it before asking for another cell.
    PlayerMarketTexts& t = playerMarketTexts();
    std::string_view shown;
    if (client->marketTab == kMarketTabStationShop) {
        shown = kTuningCellPrice;
    } else if (client->marketTab != kMarketTabMyCargo) {
        const MarketListing l = marketListing(client, cell);
        if (!l.present) return {};
        // A listing held for collection shows that state in place of its price.
        if (l.heldForCollection) {
            shown = kHeld;
        } else {
            std::string& price = t.prices[static_cast<size_t>(cell)];
            formatThousands(l.price, &price);
            price.append(kBurstSuffix);
            shown = price;
        }
    }
    // MY CARGO reaches this point with nothing set, so its cells come back without a price text.
    if (!upperCase || shown.empty()) return shown;
    uppercaseKeepingUnits(shown, &t.upper);
    return t.upper;
}

// The entry of cell i on the current tab, or false when the cell is empty.
bool cellEntry(const GameClient* client, int32_t cell, uint32_t page,
               const CarriedMarketItems& carried, InventoryEntry* entry) {
    // Fills the entry only when it returns true; on false the caller must skip the cell.
    switch (client->marketTab) {
        case kMarketTabStationShop:
            // The shop offers a single item, so only the first cell can be filled, and only while
            // the offer passes the filters.
            if (cell != 0 || !isTuningOfferVisible(client)) return false;
            entry->index = kMarketTuningStockSlot;
            entry->record = forgeStockItem(kMarketTuningStockSlot).item;
            return true;
        case kMarketTabMyCargo: {
            // Position within the filtered list: page 2, cell 5 gives 2 * 12 + 5 = 29. The page is
            // widened before the multiplication so that a large page number cannot wrap round to a
            // valid position.
            const uint64_t i =
                static_cast<uint64_t>(page) * kMarketCardsPerPage + static_cast<uint64_t>(cell);
            if (i >= static_cast<uint64_t>(carried.count)) return false;
            // The list holds cargo slots, so the filtered position is turned into a slot here, and
            // the entry carries the slot rather than the card's place on the page.
            const int32_t stack = carried.indices[static_cast<size_t>(i)];
            entry->index = static_cast<uint32_t>(stack);
            entry->record = client->cargoEntries[static_cast<size_t>(stack)];
            return true;
        }
        default: {
            // The snapshot holds just the page that was answered, so the cell is the row and the
            // page number is not needed.
            const MarketListing l = marketListing(client, cell);
            if (!l.present) return false;
            entry->index = static_cast<uint32_t>(cell);
            entry->record = l.item;
            return true;
        }
    }
}

void drawGrid(GameClient* client, const MarketGridPages& pages, bool upperCase) {
    PlayerMarketTexts& t = playerMarketTexts();
    const TabTexts& tab = tabTexts(client);
    text(client, tab.section, kSectionTitle, TextStyle::Semibold14, kInfo);
    // Filtered once per draw rather than once per cell. The other tabs do not read it and get an
    // empty list.
    const CarriedMarketItems carried = client->marketTab == kMarketTabMyCargo
                                           ? listCarriedItemsForMarket(client)
                                           : CarriedMarketItems{};
    const float scale = uiScale(client);
    for (int32_t cell = 0; cell < kMarketCardCount; ++cell) {
        InventoryEntry entry;
        // A cell without an entry is left blank, and the loop goes on to the next one.
        if (!cellEntry(client, cell, pages.page, carried, &entry)) continue;
        const int32_t code = kMarketFirstCard + cell;
        const UiRect r = marketControlRect(client, code);
        const std::string_view price = cellPriceText(client, cell, upperCase);
        // Without a price the card takes the whole cell; with one it keeps the upper 83 % and the
        // price goes below.
        const UiRect itemRect =
            price.empty() ? r : UiRect{r.x, r.y, r.width, kCellItemShare * r.height};
        // A cell is an item's card as the other station grids draw it, in the client's case.
        client->textOverlay.uppercaseLabels = upperCase;
        // The selected row is a cell of the page, not a position in the whole list, so it marks
        // the same cell on whichever page is shown.
        drawInventoryRows(client, itemRect, entry, cell == client->marketSelectedRow, scale);
        // Off again before the price, which cellPriceText has already put into the right case, and
        // before the message and pager below.
        client->textOverlay.uppercaseLabels = false;
        if (!price.empty())
            drawTextInRect(client, price, r, kCellPrice, TextStyle::Regular12, kGold,
                           TextAlign::Centre, false);
    }
    // Tests the total over all pages, not the cells drawn, so a blank page of a result that has
    // entries shows no message.
    if (pages.entries == 0)
        text(client, tab.empty, kEmptyMessage, TextStyle::Regular16, kDim, TextAlign::Centre, true);

    drawMarketButton(client, kMarketPageBack, marketControlFraction(kMarketPageBack, 0), kPageBack,
                     isMarketControlEnabled(client, kMarketPageBack), false);
    drawMarketButton(client, kMarketPageForward, marketControlFraction(kMarketPageForward, 0),
                     kPageForward, isMarketControlEnabled(client, kMarketPageForward), false);
    t.pager.assign(kPageStart);
    // Pages count from 0 and are shown from 1, so page 0 of 3 reads "Page 1/3". Widening first
    // keeps the + 1 from wrapping.
    appendDecimal(static_cast<uint64_t>(pages.page) + 1, &t.pager);
    t.pager.push_back('/');
    appendDecimal(pages.pageCount, &t.pager);
    text(client, t.pager, kPageText, TextStyle::Regular12, kDim, TextAlign::Centre);
}

void drawDetail(GameClient* client) {
    PlayerMarketTexts& t = playerMarketTexts();
    drawTextShrunkToFit(client, tabTexts(client).detail, letterboxRect(client), kDetailTitle,
                        TextStyle::Semibold14, kInfo, TextAlign::Leading);
    const ItemRecord item = selectedMarketItem(client);
    InventoryEntry entry;
    entry.record = item;
    // A null entry stands for no selection. Otherwise the entry is a local of this call and
    // carries only the record; its index keeps the default.
    drawSelectedItemDetail(client, marketFractionRect(client, kDetail),
                           item.present != 0 ? &entry : nullptr);
    // Drawn before the return below, so the footnote stays when no card is selected.
    text(client, kFootnoteText, kFootnote, TextStyle::Regular12, kNote, TextAlign::Leading, true);
    // Without an item there is no price, no price field and no action button.
    if (item.present == 0) return;

    std::string_view action = kBuyItem;
    switch (client->marketTab) {
        case kMarketTabStationShop:
            text(client, kTuningPrice, kShopPrice, TextStyle::Semibold14, kGold);
            text(client, kTuningNote, kShopNote, TextStyle::Regular12, kInfo);
            action = kBuyTuning;
            break;
        case kMarketTabMyCargo: {
            const UiRect field = marketFractionRect(client, kMarketPriceField);
            drawTextField(client, field, kAskingPrice, client->tradePriceText,
                          client->tradePriceField, pointerIn(client, field),
                          letterboxRect(client).height, kAskingUnit);
            action = kListItem;
            break;
        }
        default: {
            const MarketListing l = selectedMarketListing(client);
            t.seller.assign(kSellerStart);
            t.seller.append(l.seller);
            text(client, t.seller, kSellerLine, TextStyle::Regular14, kNote);
            formatThousands(l.price, &t.price);
            t.price.append(kBurstSuffix);
            text(client, t.price, kListingPrice, TextStyle::Semibold14, kGold);
            // Another player's listing can be bought, whatever its held flag says. One's own is
            // collected when it is held and cancelled while it is still on offer.
            action = !l.own ? kBuyItem : l.heldForCollection ? kCollect : kCancelListing;
            break;
        }
    }
    // All tabs use the same control code for their action. Only the label changes here, so the
    // input side has to tell the actions apart by tab and listing.
    drawMarketButton(client, kMarketAction, marketControlFraction(kMarketAction, 0), action,
                     isMarketControlEnabled(client, kMarketAction), true);
}

}  // namespace

void drawPlayerMarket(GameClient* client) {
    // The panel's own texts are drawn as stored; only the cells follow the client's setting.
    TextOverlay& overlay = client->textOverlay;
    // Kept both for the cells and for putting the overlay back as the caller left it.
    const bool upper = overlay.uppercaseLabels;
    overlay.uppercaseLabels = false;
    drawToolRow(client);
    // The pages are worked out once and handed over, so the cells, the empty message and the pager
    // agree within a frame.
    drawGrid(client, marketGridPages(client), upper);
    drawDetail(client);
    overlay.uppercaseLabels = upper;
}

}  // namespace halcyra
