#pragma once
// What the market's component tabs show and what the order review and the drawing both read:
// the query template's filters, the carried stacks that may be offered, the station stock's
// tuning, the item of the selected card, the number typed into a field and the order's total.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "rules/item_record.h"

namespace halcyra {

struct GameClient;

inline constexpr int32_t kMarketCardsPerPage = 12;
inline constexpr uint8_t kMarketFilterAll = 255;
inline constexpr uint64_t kMarketNumberLimit = 1000000000;
// The station stock slot of the FREQUENCY TUNING the STATION SHOP offers.
inline constexpr int kMarketTuningStockSlot = 18;
inline constexpr int32_t kMarketTuningZone = 0;

// The query template's filters and sort (its bytes 20, 21 and 22).
uint8_t marketTypeFilter(const GameClient* client);
uint8_t marketRarityFilter(const GameClient* client);
uint8_t marketSortOrder(const GameClient* client);
void setMarketTypeFilter(GameClient* client, uint8_t kind);
void setMarketRarityFilter(GameClient* client, uint8_t tier);
void setMarketSortOrder(GameClient* client, uint8_t sort);

// Indices into the live cargo list, in list order.
struct CarriedMarketItems {
    std::array<int32_t, 64> indices{};
    int32_t count = 0;
    std::span<const int32_t> shown() const { return {indices.data(), static_cast<size_t>(count)}; }
};
// The cargo stacks offered under CARRIED ITEMS: present, a ship system or not bound, passing the
// type and rarity filters and containing the upper-cased search text in their display name.
CarriedMarketItems listCarriedItemsForMarket(const GameClient* client);
// In CONCORD FORGE's zone only: whether the station stock's tuning passes the filters (type all
// or its kind, rarity all) and the search text.
bool isTuningOfferVisible(const GameClient* client);

// One listing of the snapshot's page, read from its 53 bytes. The seller's name is read up to its
// first NUL within its 20 bytes, never past them.
struct MarketListing {
    bool present = false;  // false beyond the page's listing count
    uint64_t id = 0;
    uint64_t price = 0;  // asking price in BURST
    ItemRecord item;
    std::string_view seller;  // points into the snapshot
    bool own = false;
    bool heldForCollection = false;
};
MarketListing marketListing(const GameClient* client, int32_t row);
// The listing under the selected card on tabs 1 and 2; `present` false when none.
MarketListing selectedMarketListing(const GameClient* client);
// The item of the selected card on the current tab: the tuning (tab 4, row 0, offer visible),
// the carried stack (tab 3) or the listed item (tabs 1 and 2); `present` 0 when none.
ItemRecord selectedMarketItem(const GameClient* client);

// One market request (a query or an order) and one shop sale are in flight at most.
bool marketRequestPending(const GameClient* client);
bool shopSalePending(const GameClient* client);

// What the grid pages through on the current tab: the station's tuning (tab 4), the carried
// stacks (tab 3) or the snapshot's listing total and answered page (tabs 1 and 2).
struct MarketGridPages {
    uint32_t entries = 0;
    uint32_t page = 0;
    uint32_t pageCount = 1;  // max(1, (entries + 11) / 12)
};
MarketGridPages marketGridPages(const GameClient* client);

// The whole units of a resource aboard, within the hull's hold limit (the client counts them in
// thousandths).
uint32_t marketUnitsAboard(const GameClient* client, int32_t resource);

// Decimal digits only: 0 for an empty text, any other character, or a value that already
// exceeds 1,000,000,000 before a further digit is added.
uint64_t parseMarketNumber(std::string_view text);
// The BURST total of `quantity` units at `price` hundredths: buys carry the 30 % markup and round
// up, sells round down.
uint64_t marketOrderTotal(uint64_t quantity, uint64_t price, bool buy);

// The snapshot's fields the screens read (all 0 without a snapshot): the current price of a
// resource in hundredths, its stock, the hourly price of hour t (0 oldest, 719 newest), the
// listing count on the page, the listing total, the page answered, the market hour, the
// live-start hour and the frequency layer.
inline constexpr int32_t kMarketHistoryHours = 720;
uint16_t marketPrice(const GameClient* client, int32_t resource);
uint32_t marketStock(const GameClient* client, int32_t resource);
uint16_t marketHistoryPrice(const GameClient* client, int32_t resource, int32_t hour);
int32_t marketListingCount(const GameClient* client);
uint32_t marketListingTotal(const GameClient* client);
uint32_t marketAnsweredPage(const GameClient* client);
uint64_t marketHour(const GameClient* client);
uint64_t marketLiveStartHour(const GameClient* client);
uint8_t marketLayerIndex(const GameClient* client);

}  // namespace halcyra
