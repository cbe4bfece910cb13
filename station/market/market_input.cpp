/*
 * Turns presses and releases on the market screen into changes of the client's market state and
 * into requests. A press finds the control under the pointer, stores its code in
 * marketPressedControl if it is enabled, and decides which text field has the keyboard. The
 * release takes that code back and hands it to runControl only if the pointer is still on the same
 * control. Changes of tab, filter or page end in requery, which drops the selection and makes the
 * next refresh due. An order takes two steps: it is first prepared for confirmation, and submitted
 * only by the confirm control.
 */
#include "station/market/market_input.h"

#include <algorithm>
#include <string>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "rules/fitting_rules.h"
#include "station/market/market_layout.h"
#include "station/market/market_orders.h"
#include "station/market/market_selection.h"
#include "station/transactions/shop_sale.h"

namespace halcyra {

namespace {

// The quantities of the "100" and "1000" buttons.
constexpr const char* kQuantityPresets[] = {"100", "1000"};

// The last page of `count` entries, 12 a page; 0 for none.
int64_t lastPage(int64_t count) {
    // Pages count from 0: 12 entries give (12 - 1) / 12 = 0 and 13 give 1. For no entries -1 / 12
    // truncates to 0, and the maximum keeps a negative count from giving a negative page.
    return std::max<int64_t>((count - 1) / kMarketCardsPerPage, 0);
}

// The carried stack under the selected card on tab 3, -1 for none.
int32_t selectedCarriedIndex(const GameClient* client) {
    // The selected row is a card position on the visible page, so it has to be combined with the
    // page number: row 3 on page 2 is entry 3 + 12 * 2 = 27. The list is built afresh each time,
    // so a selection on an empty card or a stack that has since gone gives -1. The result indexes
    // cargoEntries, not the filtered list.
    if (client->marketSelectedRow < 0) return -1;
    const CarriedMarketItems carried = listCarriedItemsForMarket(client);
    const int64_t i = static_cast<int64_t>(client->marketSelectedRow) +
                      static_cast<int64_t>(kMarketCardsPerPage) * client->carriedItemsPage;
    if (i < 0 || i >= carried.count) return -1;
    return carried.indices[static_cast<size_t>(i)];
}

// Whether the press at (x, y) lands on a field the current state lets it type into.
bool takesFocus(const GameClient* client, const TextFieldSpec& field, const RectFraction& rect,
                bool onTab, float x, float y) {
    // An open order confirmation or dropdown lies over the fields, so neither may let a press
    // through to them.
    if (client->tradeOrderOpen || client->marketDropdown != kMarketDropdownNone || !onTab)
        return false;
    if (!field.enabled || field.locked) return false;
    return rectContains(marketFractionRect(client, rect), x, y);
}

// After a tab, a filter or a page changes, the grid starts without a selection and the market
// is asked again at once.
void requery(GameClient* client) {
    // The row is relative to the page, so if kept it would point at a different item once the
    // grid's content changed.
    client->marketSelectedRow = -1;
    client->marketSelectedListingId = 0;
    client->marketRefreshTimer = 0;
}

// Options of the type and rarity lists begin with "all", so the filter value is one less than the
// option: option 3 sets value 2. The sort list has no such entry and uses n directly.
void chooseOption(GameClient* client, int32_t n) {
    const uint8_t value = n == 0 ? kMarketFilterAll : static_cast<uint8_t>(n - 1);
    switch (client->marketDropdown) {
        case kMarketDropdownType:
            setMarketTypeFilter(client, value);
            break;
        case kMarketDropdownRarity:
            setMarketRarityFilter(client, value);
            break;
        case kMarketDropdownSort:
            setMarketSortOrder(client, static_cast<uint8_t>(n));
            break;
        default:
            return;
    }
    // Closed only after the switch above has read which list was open. Both page numbers go back
    // to 0 because the new filter may leave fewer pages.
    client->marketDropdown = kMarketDropdownNone;
    client->carriedItemsPage = 0;
    client->marketListPage = 0;
    requery(client);
}

// The sum is made in 64 bits and clamped to the existing pages: with 30 entries the last page is
// 2, and stepping on from there stays at 2. The selection is dropped even when the page did not
// move.
void stepPage(GameClient* client, int32_t step) {
    if (client->marketTab == kMarketTabMyCargo) {
        const int64_t count = listCarriedItemsForMarket(client).count;
        client->carriedItemsPage = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{client->carriedItemsPage} + step, 0, lastPage(count)));
    } else if (client->marketStatePresent && (client->marketTab == kMarketTabPlayerMarket ||
                                              client->marketTab == kMarketTabMyListings)) {
        const int64_t count = marketListingTotal(client);
        client->marketListPage = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{client->marketListPage} + step, 0, lastPage(count)));
    }
    requery(client);
}

// Codes that belong to numbered groups are handled first, by range; the single controls follow in
// the switch.
void runControl(GameClient* client, int32_t code) {
    if (code >= kMarketFirstTab && code < kMarketFirstTab + kMarketTabCount) {
        client->marketTab = code - kMarketFirstTab;
        client->carriedItemsPage = 0;
        client->marketListPage = 0;
        requery(client);
        return;
    }
    if (code >= kMarketFirstResource && code < kMarketFirstResource + kMarketResourceCount) {
        client->tradeResource = code - kMarketFirstResource;
        return;
    }
    if (code >= kMarketFirstDropdownButton &&
        code < kMarketFirstDropdownButton + kMarketDropdownButtonCount) {
        // Relies on the dropdown values running on from kMarketDropdownType in the same order as
        // their buttons.
        client->marketDropdown = code - kMarketFirstDropdownButton + kMarketDropdownType;
        return;
    }
    if (code >= kMarketFirstCard && code < kMarketFirstCard + kMarketCardCount) {
        client->marketSelectedRow = code - kMarketFirstCard;
        return;
    }
    // This range has no upper end, so every code handled after it has to lie below
    // kMarketFirstOption.
    if (code >= kMarketFirstOption) {
        chooseOption(client, code - kMarketFirstOption);
        return;
    }
    switch (code) {
        case kMarketBuy:
        case kMarketSell:
            client->tradeBuyMode = code == kMarketBuy ? 1 : 0;
            return;
        case kMarketFirstPreset:
        case kMarketFirstPreset + 1:
            client->tradeQuantityText = kQuantityPresets[code - kMarketFirstPreset];
            return;
        case kMarketMax:
            if (client->marketStatePresent)
                client->tradeQuantityText = std::to_string(maxTradeQuantity(client));
            return;
        // Both only prepare the confirmation; nothing is submitted until kMarketConfirm.
        case kMarketReviewOrder:
        case kMarketAction:
            prepareTradeOrderConfirmation(client);
            return;
        case kMarketRefresh:
            client->marketRefreshTimer = 0;
            return;
        case kMarketPageBack:
        case kMarketPageForward:
            stepPage(client, code == kMarketPageBack ? -1 : 1);
            return;
        // The index is worked out again at the release, because the cargo may have changed since
        // the press.
        case kMarketSellToShop:
            if (const int32_t index = selectedCarriedIndex(client); index >= 0)
                sellCargoItemToShop(client, index);
            return;
        case kMarketConfirm:
            // Pending is tested again because a request may have started since the press. The
            // confirmation closes before the order is sent, so a second release finds it closed
            // and cannot submit the order twice.
            if (client->tradeOrderOpen && !marketRequestPending(client)) {
                client->tradeOrderOpen = 0;
                submitMarketOrder(client, client->tradeOrderImage);
            }
            return;
        case kMarketCancel:
            client->tradeOrderOpen = 0;
            return;
        case kMarketOutsideDropdown:
            client->marketDropdown = kMarketDropdownNone;
            return;
        default:
            return;
    }
}

}  // namespace

// Controls not named here, such as tabs, cards, filters and cancel, stay live while a request is
// pending; only kMarketNothing is refused.
bool isMarketControlEnabled(const GameClient* client, int32_t code) {
    const bool pending = marketRequestPending(client);
    const bool salePending = client->pendingSaleId != 0;
    switch (code) {
        case kMarketFirstPreset:
        case kMarketFirstPreset + 1:
        case kMarketMax:
        case kMarketRefresh:
        case kMarketConfirm:
            return !pending;
        case kMarketReviewOrder:
            return client->marketStatePresent && !pending;
        case kMarketPageBack:
            return marketGridPages(client).page >= 1 && !pending;
        case kMarketPageForward: {
            const MarketGridPages pages = marketGridPages(client);
            // True while entries remain after this page. With 30 entries, page 1 gives 12 + 12 =
            // 24 < 30 and is enabled, page 2 gives 36 and is not.
            return static_cast<uint64_t>(pages.page) * kMarketCardsPerPage + kMarketCardsPerPage <
                       pages.entries &&
                   !pending;
        }
        case kMarketAction:
            // The button is there only while a card holds an item.
            return selectedMarketItem(client).present != 0 && !pending && !salePending;
        case kMarketSellToShop: {
            // The index test must come first, since -1 would otherwise index cargoEntries. A stack
            // with no buyback price keeps the button disabled.
            const int32_t index = selectedCarriedIndex(client);
            return index >= 0 &&
                   npcBuybackPrice(client->cargoEntries[static_cast<size_t>(index)]) > 0 &&
                   !pending && !salePending;
        }
        default:
            return code != kMarketNothing;
    }
}

bool pressMarketPanelControl(GameClient* client, float x, float y) {
    const int32_t code = marketPanelHitTest(client, x, y);
    client->marketPressedControl = isMarketControlEnabled(client, code) ? code : kMarketNothing;
    const int32_t tab = client->marketTab;
    // All three flags are rewritten on each press, so a press outside the fields also takes the
    // keyboard away.
    client->marketSearchField.focused = takesFocus(
        client, client->marketSearchField, kMarketSearchField, tab != kMarketTabResources, x, y);
    client->tradeQuantityField.focused = takesFocus(
        client, client->tradeQuantityField, kMarketQuantityField, tab == kMarketTabResources, x, y);
    // The asking price is shown only under a selected carried stack.
    const bool priceShown = tab == kMarketTabMyCargo && selectedCarriedIndex(client) >= 0;
    client->tradePriceField.focused =
        takesFocus(client, client->tradePriceField, kMarketPriceField, priceShown, x, y);
    return true;
}

bool marketFieldHasKeyboard(const GameClient* client) {
    return client->marketSearchField.focused || client->tradeQuantityField.focused ||
           client->tradePriceField.focused;
}

void handleResourceTradeClick(GameClient* client, float x, float y) {
    const int32_t code = client->marketPressedControl;
    client->marketPressedControl = kMarketNothing;
    // The hit test runs on the state at release: if a list or the confirmation has opened or
    // closed meanwhile, the code under the pointer may differ and nothing runs.
    if (code < 0 || marketPanelHitTest(client, x, y) != code) return;
    runControl(client, code);
}

}  // namespace halcyra
