/*
 * Answers what the market screen shows and what is selected on it, from the snapshot bytes, the
 * ship's cargo and the order template. The filters and the sort live in the template itself, so
 * the bytes that go out with a query also filter the cargo list and the tuning offer here.
 * Snapshot reads pass through stateByte, stateValue or the row check of marketListing, and without
 * a snapshot they yield 0 or an absent listing. The selection functions turn a tab, page and row
 * into a listing or an item, and the number helpers at the end parse typed text and price resource
 * orders.
 */
#include "station/market/market_selection.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "client/game_client.h"
#include "net/messages/economy_messages.h"
#include "rules/byte_codec.h"
#include "rules/cargo_rules.h"
#include "rules/fitting_rules.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "rules/item_texts.h"
#include "station/items/kept_item_texts.h"

namespace halcyra {

namespace {

// The query template's bytes that hold the filters and the sort.
constexpr size_t kTemplateTypeFilter = 20;
constexpr size_t kTemplateRarityFilter = 21;
constexpr size_t kTemplateSort = 22;

// MarketUpdate fields.
constexpr size_t kLayerOffset = 20;
constexpr size_t kListingCountOffset = 22;
constexpr size_t kAnsweredPageOffset = 23;
constexpr size_t kListingTotalOffset = 27;
constexpr size_t kMarketHourOffset = 31;
constexpr size_t kLiveStartOffset = 39;
// Four 4-byte stocks fill bytes 55-70 and four 2-byte prices fill 71-78, right up to the history.
constexpr size_t kStockOffset = 55;
constexpr size_t kPriceOffset = 71;
constexpr size_t kHistoryOffset = 79;
constexpr size_t kPriceRowBytes = 8;
// The history before it spans 5839 - 79 = 5760 bytes, which is 720 hourly rows of 8 bytes, each
// with one 2-byte price per resource.
constexpr size_t kListingsOffset = 5839;
constexpr int32_t kListingRows = 12;
constexpr int32_t kResourceCount = 4;

// Listing fields.
constexpr size_t kListingPriceAt = 8;
constexpr size_t kListingItemAt = 16;
// The name fills bytes 31-50, so the own flag follows it directly at 51 without room for a further
// NUL.
constexpr size_t kListingSellerAt = 31;
constexpr size_t kListingSellerBytes = 20;
constexpr size_t kListingOwnAt = 51;
constexpr size_t kListingHeldAt = 52;

// Upper-cased searches only ever hold printable ASCII (the field refuses the rest).
constexpr size_t kSearchChars = 47;

uint8_t stateByte(const GameClient* client, size_t at) {
    return client->marketStatePresent ? client->marketState[at] : 0;
}

// A little-endian field of the snapshot at an offset known only at run time.
template <typename T>
T stateValue(const GameClient* client, size_t at) {
    // Zero stands for a missing snapshot, so callers see no stock, no price and no listings
    // instead of stale bytes.
    if (!client->marketStatePresent) return 0;
    uint64_t bits = 0;
    // Built byte by byte, so neither alignment nor the host's byte order matters: bytes 0x34, 0x12
    // give 0x1234.
    for (size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<uint64_t>(client->marketState[at + i]) << (8 * i);
    return static_cast<T>(bits);
}

// The display names matched against a search, kept so that a page searched frame after frame
// composes none. Read and written on the main thread only.
KeptItemTexts<std::string, kMarketCardsPerPage * 6>& keptSearchNames() {
    static KeptItemTexts<std::string, kMarketCardsPerPage * 6> kept;
    return kept;
}

// The search text as the match takes it: upper case, at most 47 characters.
struct UpperSearch {
    // view() points into this array and is valid only while the UpperSearch lives. The temporary
    // in isTuningOfferVisible lasts until its nameContains call has returned.
    std::array<char, kSearchChars> chars{};
    size_t size = 0;
    std::string_view view() const { return {chars.data(), size}; }
};

UpperSearch upperSearch(const GameClient* client) {
    UpperSearch s;
    s.size = std::min(client->marketSearchText.size(), kSearchChars);
    // toupper is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char.
    for (size_t i = 0; i < s.size; ++i)
        s.chars[i] = static_cast<char>(
            std::toupper(static_cast<unsigned char>(client->marketSearchText[i])));
    return s;
}

// The match is byte for byte and only the search has been upper-cased, so a lower-case letter in a
// display name cannot match a typed letter. An empty search matches before any name is looked up.
bool nameContains(const ItemRecord& item, std::string_view search) {
    if (search.empty()) return true;
    const std::string& name = keptItemTexts(keptSearchNames(), keptItemKey(item),
                                            [&](std::string& n) { n = itemDisplayName(item); });
    return name.find(search) != std::string::npos;
}

}  // namespace

uint8_t marketTypeFilter(const GameClient* client) {
    return client->marketOrderImage[kTemplateTypeFilter];
}
uint8_t marketRarityFilter(const GameClient* client) {
    return client->marketOrderImage[kTemplateRarityFilter];
}
uint8_t marketSortOrder(const GameClient* client) {
    return client->marketOrderImage[kTemplateSort];
}
// The setters change the template alone: the cargo list and the tuning offer follow at once, the
// listings only after a query carrying the new bytes is answered.
void setMarketTypeFilter(GameClient* client, uint8_t kind) {
    client->marketOrderImage[kTemplateTypeFilter] = kind;
}
void setMarketRarityFilter(GameClient* client, uint8_t tier) {
    client->marketOrderImage[kTemplateRarityFilter] = tier;
}
void setMarketSortOrder(GameClient* client, uint8_t sort) {
    client->marketOrderImage[kTemplateSort] = sort;
}

// Yields cargo slots in cargo order, not copies of the items, so the result holds only while the
// cargo stays unchanged. The cheap tests run first and the name search last.
CarriedMarketItems listCarriedItemsForMarket(const GameClient* client) {
    CarriedMarketItems out;
    const uint8_t type = marketTypeFilter(client);
    const uint8_t rarity = marketRarityFilter(client);
    const UpperSearch search = upperSearch(client);
    const auto& cargo = client->cargoEntries;
    // Stops once the index array is full, so count never passes its size.
    for (size_t i = 0; i < cargo.size() && out.count < static_cast<int32_t>(out.indices.size());
         ++i) {
        const ItemRecord& item = cargo[i];
        if (!item.present) continue;
        // Flag bit 0 excludes an item unless it is of a ship system kind; those stay in the list
        // with the bit set.
        if (!isShipSystemKind(item.kind) && (item.flags & 1) != 0) continue;
        if (type != kMarketFilterAll && item.kind != type) continue;
        if (rarity != kMarketFilterAll && rarityTier(item.quality) != rarity) continue;
        if (!nameContains(item, search.view())) continue;
        out.indices[static_cast<size_t>(out.count++)] = static_cast<int32_t>(i);
    }
    return out;
}

bool isTuningOfferVisible(const GameClient* client) {
    if (client->currentZoneKind != kMarketTuningZone) return false;
    const ItemRecord tuning = forgeStockItem(kMarketTuningStockSlot).item;
    const uint8_t type = marketTypeFilter(client);
    if (type != kMarketFilterAll && type != tuning.kind) return false;
    // Any rarity filter hides the offer, whatever the tuning's own quality.
    if (marketRarityFilter(client) != kMarketFilterAll) return false;
    return nameContains(tuning, upperSearch(client).view());
}

MarketListing marketListing(const GameClient* client, int32_t row) {
    MarketListing l;
    // Without a snapshot the count is 0, so this check also keeps the raw pointer below from
    // reading absent data.
    if (row < 0 || row >= marketListingCount(client)) return l;
    const uint8_t* bytes = client->marketState.data() + kListingsOffset +
                           static_cast<size_t>(row) * kMarketListingSize;
    const std::span<const uint8_t, kMarketListingSize> listing(bytes, kMarketListingSize);
    l.present = true;
    l.id = loadU64<0>(listing);
    l.price = loadU64<kListingPriceAt>(listing);
    l.item = decodeItemRecord(fieldBytes<kListingItemAt, kItemRecordSize>(listing));
    // A pilot name is printable ASCII: the name ends at its first NUL or any other byte.
    const char* seller = reinterpret_cast<const char*>(bytes + kListingSellerAt);
    // Bounded by the field size, since a name of the full 20 characters has no NUL to stop at.
    size_t sellerChars = 0;
    while (sellerChars < kListingSellerBytes && seller[sellerChars] >= ' ' &&
           seller[sellerChars] <= '~')
        ++sellerChars;
    // The name is a view into the snapshot, not a copy: it must not be kept past the next change
    // of marketState.
    l.seller = std::string_view(seller, sellerChars);
    l.own = listing[kListingOwnAt] != 0;
    l.heldForCollection = listing[kListingHeldAt] != 0;
    return l;
}

MarketListing selectedMarketListing(const GameClient* client) {
    if (client->marketTab != 1 && client->marketTab != 2) return {};
    return marketListing(client, client->marketSelectedRow);
}

// Returns a copy, or an empty record when nothing valid is selected. For cargo it maps row and
// page to an entry just as draftListing does, and the two must agree or the item shown would not
// be the one listed.
ItemRecord selectedMarketItem(const GameClient* client) {
    const int32_t row = client->marketSelectedRow;
    if (row < 0) return {};
    switch (client->marketTab) {
        case 4:
            if (row == 0 && isTuningOfferVisible(client))
                return forgeStockItem(kMarketTuningStockSlot).item;
            return {};
        case 3: {
            const CarriedMarketItems carried = listCarriedItemsForMarket(client);
            const int64_t i = static_cast<int64_t>(row) +
                              static_cast<int64_t>(kMarketCardsPerPage) * client->carriedItemsPage;
            if (i < 0 || i >= carried.count) return {};
            return client
                ->cargoEntries[static_cast<size_t>(carried.indices[static_cast<size_t>(i)])];
        }
        case 1:
        case 2: {
            const MarketListing l = selectedMarketListing(client);
            return l.present ? l.item : ItemRecord{};
        }
        default:
            return {};
    }
}

bool marketRequestPending(const GameClient* client) {
    return client->pendingMarketRequestId != 0;
}
bool shopSalePending(const GameClient* client) {
    return client->pendingSaleId != 0;
}

MarketGridPages marketGridPages(const GameClient* client) {
    MarketGridPages p;
    switch (client->marketTab) {
        case 4:
            p.entries = isTuningOfferVisible(client) ? 1 : 0;
            break;
        case 3:
            p.entries = static_cast<uint32_t>(listCarriedItemsForMarket(client).count);
            p.page = static_cast<uint32_t>(std::max(0, client->carriedItemsPage));
            break;
        case 1:
        case 2:
            p.entries = marketListingTotal(client);
            // Takes the page the server answered, not the one last asked for, so that the page
            // number belongs to the cards in the snapshot.
            p.page = marketAnsweredPage(client);
            break;
        default:
            break;
    }
    // Rounds up and never goes below one page: with 12 cards a page, 25 entries give 36 / 12 = 3
    // and 0 entries give 1. The 64-bit sum keeps a huge total from wrapping.
    p.pageCount = static_cast<uint32_t>(std::max<uint64_t>(
        1, (static_cast<uint64_t>(p.entries) + kMarketCardsPerPage - 1) / kMarketCardsPerPage));
    return p;
}

uint32_t marketUnitsAboard(const GameClient* client, int32_t resource) {
    if (resource < 0 || resource >= kResourceCount) return 0;
    const std::array<uint32_t, 4> capped = cappedResourceAmounts(
        std::span<const int32_t, 4>(client->resourceAmounts), client->activeShipClass);
    // Part units are dropped, so 1,999 thousandths count as 1 unit.
    return capped[static_cast<size_t>(resource)] / kResourceThousandthsPerUnit;
}

uint64_t parseMarketNumber(std::string_view text) {
    uint64_t value = 0;
    for (const char c : text) {
        // The limit is tested before a digit is added, so the result can pass the limit by up to
        // one digit, and callers must check the range themselves. Longer input returns 0, and the
        // value never gets near 64-bit overflow.
        if (c < '0' || c > '9' || value > kMarketNumberLimit) return 0;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

// The price is in hundredths of a Burst; buying adds 30 percent and rounds up, selling rounds
// down. For 3 units at 250, buying costs (750 x 130 + 9999) / 10000 = 10 and selling brings 750 /
// 100 = 7.
uint64_t marketOrderTotal(uint64_t quantity, uint64_t price, bool buy) {
    const uint64_t total = quantity * price;
    return buy ? (total * 130 + 9999) / 10000 : total / 100;
}

uint16_t marketPrice(const GameClient* client, int32_t resource) {
    if (resource < 0 || resource >= kResourceCount) return 0;
    return stateValue<uint16_t>(client, kPriceOffset + 2 * static_cast<size_t>(resource));
}
uint32_t marketStock(const GameClient* client, int32_t resource) {
    if (resource < 0 || resource >= kResourceCount) return 0;
    return stateValue<uint32_t>(client, kStockOffset + 4 * static_cast<size_t>(resource));
}
uint16_t marketHistoryPrice(const GameClient* client, int32_t resource, int32_t hour) {
    if (resource < 0 || resource >= kResourceCount || hour < 0 || hour >= kMarketHistoryHours)
        return 0;
    // Rows run by hour, then by resource: hour 5 of resource 2 lies at 79 + 8 x 5 + 2 x 2 = 123.
    return stateValue<uint16_t>(client, kHistoryOffset +
                                            kPriceRowBytes * static_cast<size_t>(hour) +
                                            2 * static_cast<size_t>(resource));
}
// The count byte could say up to 255, so it is capped at the 12 rows; marketListing relies on this
// to stay within the listing area.
int32_t marketListingCount(const GameClient* client) {
    return std::min<int32_t>(stateByte(client, kListingCountOffset), kListingRows);
}
uint32_t marketListingTotal(const GameClient* client) {
    return stateValue<uint32_t>(client, kListingTotalOffset);
}
uint32_t marketAnsweredPage(const GameClient* client) {
    return stateValue<uint32_t>(client, kAnsweredPageOffset);
}
// draftResourceOrder writes this hour into the order, which ties the quantity to the price shown
// for it.
uint64_t marketHour(const GameClient* client) {
    return stateValue<uint64_t>(client, kMarketHourOffset);
}
uint64_t marketLiveStartHour(const GameClient* client) {
    return stateValue<uint64_t>(client, kLiveStartOffset);
}
uint8_t marketLayerIndex(const GameClient* client) {
    return stateByte(client, kLayerOffset);
}

}  // namespace halcyra
