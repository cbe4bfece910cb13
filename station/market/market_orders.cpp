/*
 * Turns what is selected and typed on the market screen into an order image, asks for confirmation
 * and sends the image. prepareTradeOrderConfirmation starts from the query image of
 * buildMarketOrderDraft, lets the draft function of the current tab overwrite its fields and word
 * the question, and stores both in the client only if that function succeeds. submitMarketOrder
 * sends an image and records its request id; while that id is nonzero, further reviews and sends
 * are held back. maxTradeQuantity stands apart from this path and searches for the largest
 * quantity, using the same cost formula as the question.
 */
#include "station/market/market_orders.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "client/game_client.h"
#include "rules/byte_codec.h"
#include "rules/cargo_rules.h"
#include "rules/item_kinds.h"
#include "rules/item_record.h"
#include "rules/number_format.h"
#include "rules/ship_record.h"
#include "station/active_ship_record.h"
#include "station/market/market_layout.h"
#include "station/market/market_selection.h"

namespace halcyra {

namespace {

// MarketOrder fields a draft writes.
constexpr size_t kKindAt = 16;
constexpr size_t kResourceAt = 17;
constexpr size_t kCargoIndexAt = 18;
constexpr size_t kOwnListingsAt = 19;
// The quantity takes bytes 23-26, the page 27-30, the hour 31-38, the listing id 39-46 and the
// price 47-54. Bytes 20-22, just before it, are the type filter, rarity filter and sort that
// market_selection.cpp keeps in the template, so no field here may spread into them.
constexpr size_t kQuantityAt = 23;
constexpr size_t kPageAt = 27;
constexpr size_t kMarketHourAt = 31;
constexpr size_t kListingIdAt = 39;
constexpr size_t kPriceAt = 47;
constexpr size_t kItemAt = 63;
// The last byte of the search text stays NUL.
constexpr size_t kSearchChars = kMarketSearchTextBytes - 1;
// The server pages at most this far.
constexpr uint32_t kHighestListingPage = 100000;

// The buy markup and rounding of a resource order's cost, in hundredths of BURST per unit.
constexpr uint64_t kBuyMarkupPercent = 130;
// The divisor is 100 for the percentage times 100 for the hundredths of a Burst. Adding one less
// than the divisor first makes the integer division round up.
constexpr uint64_t kBuyRoundUp = 9999;
constexpr uint64_t kBuyDivisor = 10000;
// Resource amounts aboard are kept in thousandths of a unit.

// The CONFIRM TRADE questions.
constexpr std::string_view kTuningQuestion =
    "Buy Qirk's Graveyard 1.1869 THz tuning for 1 Burst? One physical copy is delivered to "
    "Cargo. Learn it to unlock travel.";
constexpr std::string_view kCollectQuestion = "Collect this component into ship cargo?";
constexpr std::string_view kCancelQuestion =
    "Cancel this listing? The component will wait here for collection.";

// The refusals the status line shows.
constexpr std::string_view kQuantityRefusal = "ENTER A QUANTITY FROM 1 TO 250,000";
constexpr std::string_view kTotalRefusal = "ORDER TOTAL IS LESS THAN ONE BURST";
constexpr std::string_view kPriceRefusal = "PRICE MUST BE 1 TO 1,000,000,000 BURST";
constexpr std::string_view kLinkRefusal = "MARKET LINK UNAVAILABLE";

// The three put helpers overwrite one field and leave the other bytes alone, which is how a draft
// keeps the filters and sort it copied from the template.
void putU8(MarketOrderImage& order, size_t at, uint8_t v) {
    order[at] = v;
}
void putU32(MarketOrderImage& order, size_t at, uint32_t v) {
    ByteWriter out(std::span<uint8_t>(order).subspan(at, 4));
    out.u32(v);
}
void putU64(MarketOrderImage& order, size_t at, uint64_t v) {
    ByteWriter out(std::span<uint8_t>(order).subspan(at, 8));
    writeU64(out, v);
}

// The drafts read prices, the hour and the listings from the snapshot, and without one those
// getters answer 0.
bool reviewAllowed(const GameClient* client) {
    return client->marketStatePresent && client->pendingMarketRequestId == 0 &&
           client->pendingSaleId == 0;
}

void appendThousands(std::string& text, uint64_t value) {
    text += formatThousands(value);
}

// Tab 0: a resource order at the current hour's price.
bool draftResourceOrder(GameClient* client, MarketOrderImage& draft, std::string& question) {
    // Empty text or any character that is not a digit parses to 0, so the range check below
    // refuses it together with a typed 0.
    const uint64_t quantity = parseMarketNumber(client->tradeQuantityText);
    if (quantity < 1 || quantity > kMarketMaxQuantity) {
        client->marketStatusText = kQuantityRefusal;
        return false;
    }
    const int32_t resource = std::clamp(client->tradeResource, 0, 3);
    const bool buy = client->tradeBuyMode != 0;
    putU8(draft, kKindAt, buy ? kMarketOrderBuyResource : kMarketOrderSellResource);
    putU8(draft, kResourceAt, static_cast<uint8_t>(resource));
    putU32(draft, kQuantityAt, static_cast<uint32_t>(quantity));
    putU64(draft, kMarketHourAt, marketHour(client));
    // The price is in hundredths, so a small sale can round down to nothing: 1 unit at price 50
    // gives 50 / 100 = 0 and is refused. A purchase rounds up and reaches 0 only at price 0.
    const uint64_t total = marketOrderTotal(quantity, marketPrice(client, resource), buy);
    if (total == 0) {
        client->marketStatusText = kTotalRefusal;
        return false;
    }
    question.assign(buy ? "Buy " : "Sell ");
    appendThousands(question, quantity);
    question += ' ';
    question += resourceName(resource);
    question += " for ";
    appendThousands(question, total);
    question += " Burst?";
    return true;
}

// Tab 3: list the selected carried stack at the typed price.
bool draftListing(GameClient* client, MarketOrderImage& draft, std::string& question) {
    const CarriedMarketItems carried = listCarriedItemsForMarket(client);
    if (client->marketSelectedRow < 0) return false;
    // The selected row counts within the visible page, so the page is added back: with 12 cards a
    // page, row 3 of page 2 is entry 27. The sum is 64-bit so that a large page number cannot
    // overflow before the bounds check.
    const int64_t entry = static_cast<int64_t>(client->marketSelectedRow) +
                          static_cast<int64_t>(kMarketCardsPerPage) * client->carriedItemsPage;
    if (entry < 0 || entry >= carried.count) return false;
    const int32_t cargoIndex = carried.indices[static_cast<size_t>(entry)];
    const uint64_t price = parseMarketNumber(client->tradePriceText);
    if (price < 1 || price > kMarketNumberLimit) {
        client->marketStatusText = kPriceRefusal;
        return false;
    }
    ItemRecord item = client->cargoEntries[static_cast<size_t>(cargoIndex)];
    item.present = 1;
    putU8(draft, kKindAt, kMarketOrderListItem);
    // The order names the cargo slot itself, not the place in the filtered list, and carries the
    // encoded item along with it.
    putU8(draft, kCargoIndexAt, static_cast<uint8_t>(cargoIndex));
    putU64(draft, kPriceAt, price);
    const std::array<uint8_t, kItemRecordSize> bytes = encodeItemRecord(item);
    std::memcpy(draft.data() + kItemAt, bytes.data(), bytes.size());
    question.assign("List ");
    question += itemKindName(item.kind);
    question += " for ";
    appendThousands(question, price);
    question += " Burst? The item leaves your cargo and stays at this Outpost.";
    return true;
}

// Tabs 1 and 2: buy another pilot's listing, or cancel or collect an own one.
bool draftListingAction(const GameClient* client, MarketOrderImage& draft, std::string& question) {
    const MarketListing listing = selectedMarketListing(client);
    // A listing the server could not take back (no id, a price out of range) opens nothing.
    if (!listing.present || listing.id == 0) return false;
    // Fields written before a later refusal do no harm, as the caller drops the whole draft when
    // this returns false.
    putU64(draft, kListingIdAt, listing.id);
    putU64(draft, kPriceAt, listing.price);
    if (listing.own) {
        const bool held = listing.heldForCollection;
        putU8(draft, kKindAt, held ? kMarketOrderCollectListing : kMarketOrderCancelListing);
        question.assign(held ? kCollectQuestion : kCancelQuestion);
        return true;
    }
    // Only a purchase needs a price in range; an own listing has already returned above, whatever
    // its price.
    if (listing.price < 1 || listing.price > kMarketNumberLimit) return false;
    putU8(draft, kKindAt, kMarketOrderBuyListing);
    question.assign("Buy ");
    question += itemKindName(listing.item.kind);
    question += " for ";
    appendThousands(question, listing.price);
    question += " Burst? It will be delivered to ship cargo.";
    return true;
}

// Tab 4: the station's tuning, one copy for 1 BURST.
bool draftTuning(const GameClient* client, MarketOrderImage& draft, std::string& question) {
    // The shop tab has a single card, so row 0 is the one valid selection, and the filters or the
    // search can hide even that.
    if (client->marketSelectedRow != 0 || !isTuningOfferVisible(client)) return false;
    putU8(draft, kKindAt, kMarketOrderBuyTuning);
    putU32(draft, kQuantityAt, 1);
    putU64(draft, kPriceAt, 1);
    question.assign(kTuningQuestion);
    return true;
}

// Whether the ship still holds `extra` more whole units of `resource` and the balance pays for
// them.
bool buyFits(const ShipRecord& base, int32_t resource, uint64_t extra, uint64_t price,
             uint64_t balance) {
    // Summed in 64 bits and checked before the narrowing below; a wrapped amount would look small
    // and could pass isValid.
    const uint64_t amount =
        base.resources[static_cast<size_t>(resource)] + extra * kResourceThousandthsPerUnit;
    if (amount > UINT32_MAX) return false;
    ShipRecord ship = base;
    ship.resources[static_cast<size_t>(resource)] = static_cast<uint32_t>(amount);
    if (!ship.isValid()) return false;
    // Has to stay equal to the buying branch of marketOrderTotal, or MAX would offer a quantity
    // whose quoted cost differs from the one tested here.
    return (extra * price * kBuyMarkupPercent + kBuyRoundUp) / kBuyDivisor <= balance;
}

}  // namespace

MarketOrderImage buildMarketOrderDraft(const GameClient* client) {
    // Copying the template brings the type filter, rarity filter and sort along without naming
    // them.
    MarketOrderImage draft = client->marketOrderImage;
    putU8(draft, kKindAt, kMarketOrderQuery);
    putU8(draft, kOwnListingsAt, client->marketTab == kMarketTabMyListings ? 1 : 0);
    putU32(
        draft, kPageAt,
        static_cast<uint32_t>(std::clamp<int64_t>(client->marketListPage, 0, kHighestListingPage)));
    const size_t n = std::min(client->marketSearchText.size(), kSearchChars);
    // Cleared first, since the template may hold a longer text whose tail would otherwise remain
    // after the new one. The copy is at most one byte short of the field, which leaves the closing
    // NUL.
    std::memset(draft.data() + kMarketSearchTextOffset, 0, kMarketSearchTextBytes);
    std::memcpy(draft.data() + kMarketSearchTextOffset, client->marketSearchText.data(), n);
    return draft;
}

void prepareTradeOrderConfirmation(GameClient* client) {
    if (!reviewAllowed(client)) return;
    // The draft and the question are built in locals, so a refusal leaves the stored order and an
    // already open question untouched.
    MarketOrderImage draft = buildMarketOrderDraft(client);
    std::string asked;
    bool opened = false;
    switch (client->marketTab) {
        case kMarketTabResources:
            opened = draftResourceOrder(client, draft, asked);
            break;
        case kMarketTabPlayerMarket:
        case kMarketTabMyListings:
            opened = draftListingAction(client, draft, asked);
            break;
        case kMarketTabMyCargo:
            opened = draftListing(client, draft, asked);
            break;
        case kMarketTabStationShop:
            opened = draftTuning(client, draft, asked);
            break;
        default:
            break;
    }
    if (!opened) return;
    // The image is stored as it was reviewed, so later changes to the selection or the text fields
    // do not alter the order the question describes.
    client->tradeOrderImage = draft;
    client->tradeConfirmText = std::move(asked);
    client->tradeOrderOpen = 1;
    client->marketDropdown = kMarketDropdownNone;
    client->marketSearchField.focused = 0;
    client->tradeQuantityField.focused = 0;
    client->tradePriceField.focused = 0;
}

void submitMarketOrder(GameClient* client, const MarketOrderImage& order) {
    // Tested here as well as in reviewAllowed, because this function also takes orders that did
    // not come through a review.
    if (client->pendingMarketRequestId != 0 || client->pendingSaleId != 0) return;
    MarketOrderImage sent = order;
    const uint32_t id = client->network.sendMarketOrder(sent);
    // A failed send returns id 0, which is also the mark for nothing in flight, so the next order
    // is not held back. The timers restart in either case.
    client->pendingMarketRequestId = id;
    client->marketRequestWait = 0;
    client->marketRefreshTimer = kMarketRefreshSeconds;
    if (id == 0) client->marketStatusText = kLinkRefusal;
}

uint32_t maxTradeQuantity(const GameClient* client) {
    if (!client->marketStatePresent) return 0;
    const int32_t resource = std::clamp(client->tradeResource, 0, 3);
    if (client->tradeBuyMode == 0) {
        return static_cast<uint32_t>(
            std::min<uint64_t>(marketUnitsAboard(client, resource), kMarketMaxQuantity));
    }
    // The search works on one copy of the ship, one price and one balance, so all its steps are
    // judged against the same state.
    ShipRecord base;
    buildActiveShipRecord(client, base);
    const uint64_t price = marketPrice(client, resource);
    const uint64_t balance = client->network.burstBalance();
    uint64_t low = 0;
    // Binary search for the largest quantity that fits; it relies on every smaller quantity
    // fitting too. low is 0 or a quantity that passed, and everything above high is ruled out, so
    // 0 comes back when not even one unit fits.
    uint64_t high = std::min<uint64_t>(marketStock(client, resource), kMarketMaxQuantity);
    while (low < high) {
        // Rounded up so that the range always shrinks: with low 0 and high 1, mid is 1, while
        // rounding down would give 0 and low = mid would loop forever.
        const uint64_t mid = low + (high - low + 1) / 2;
        if (buyFits(base, resource, mid, price, balance))
            low = mid;
        else
            high = mid - 1;
    }
    return static_cast<uint32_t>(low);
}

}  // namespace halcyra
