#pragma once
// The stand-in's trading outpost: the market a docked pilot queries, buys resources at and trades
// listed components on. Every MarketOrder is logged as one line and, except a resource sale,
// answered with a MarketUpdate that echoes the order's sequence at offset 12 and carries the
// outpost's own message sequence at offset 8, so a client that matched its answers by the wrong
// field would never see one.
//
// The log line of an order:
//   market_order kind=K resource=R quantity=Q hour=H price=P listing=L page=N
// with H "current" when the order carries the market hour the stand-in answers with, "none" for
// 0 and "old" otherwise; refused orders end in " refused", and a resource sale (kind 2) ends in
// " unanswered": the stand-in leaves it without an answer on purpose, so the end-to-end play sees
// the client give up on it after its wait ("RESPONSE DELAYED - REFRESH TO CHECK THE RESULT").
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/item_record.h"
#include "tests/e2e/fake_server_starbase.h"

namespace halcyra::testing {

// The order kinds the stand-in tells apart.
inline constexpr uint8_t kMarketQueryKind = 0;
inline constexpr uint8_t kBuyResourceKind = 1;
inline constexpr uint8_t kSellResourceKind = 2;
inline constexpr uint8_t kListItemKind = 3;
inline constexpr uint8_t kBuyListingKind = 4;
inline constexpr uint8_t kCancelListingKind = 5;
inline constexpr uint8_t kCollectListingKind = 6;

inline constexpr size_t kOutpostResources = 4;
inline constexpr size_t kOutpostHistoryHours = 720;
inline constexpr size_t kOutpostPageListings = 12;
// The first live hour lies this many hours before the current one: older history is simulated.
inline constexpr uint64_t kOutpostLiveHours = 300;
// The most units one resource order may move.
inline constexpr uint32_t kMostOrderUnits = 250000;

// The hour the market prices for: hours since the Unix epoch by the machine's clock.
uint64_t currentMarketHour();

// The outpost's price of resource `resource` (0 Alloy, 1 Iridium, 2 Plutonium, 3 Depleted
// Uranium) in hour `hour`, in hundredths of BURST: 82-138 % of the resource's base price (1, 2, 4
// and 3 BURST), rising and falling over the day and over the week, each resource on its own
// course.
uint16_t outpostPrice(size_t resource, uint64_t hour);

// BURST a buy of `quantity` units at `price` hundredths costs: the price with the outpost's 30 %
// buy margin, rounded up to whole BURST.
uint64_t resourceBuyTotal(uint64_t quantity, uint64_t price);

struct OutpostListing {
    uint64_t id = 0;
    uint64_t price = 0;  // BURST
    ItemRecord item;
    std::string seller;
    bool own = false;
    bool heldForCollection = false;  // sold out of the pilot's reach until collected
};

// What the outpost holds for one session: its stock of each resource, the listings of the
// player market and its message sequence.
struct Outpost {
    std::array<uint32_t, kOutpostResources> stock{};
    std::vector<OutpostListing> listings;  // oldest first
    uint64_t nextListingId = 0;
    uint32_t sequence = 0;
    std::string pilot;     // the seller name of the pilot's own listings
    bool greeted = false;  // the first query of a visit is answered with a greeting
};

// The outpost of a session whose pilot is named `pilot`: 15 listings (more than a page), 13 of
// them by other pilots, one the pilot's own on sale and one of its own held for collection.
Outpost sessionOutpost(std::string_view pilot);

// The query an order carries, as the outpost reads it.
struct MarketQuery {
    bool ownListings = false;
    uint8_t typeFilter = 255;    // an item kind, 255 all
    uint8_t rarityFilter = 255;  // a rarity tier 0-10, 255 all
    uint8_t sort = 0;            // 0 newest, 1 price up, 2 price down, 3 item kind, 4 quality down
    uint32_t page = 0;
};
MarketQuery readMarketQuery(std::span<const uint8_t> order);

// The listings the query selects, in its order.
std::vector<const OutpostListing*> selectListings(const Outpost& outpost, const MarketQuery& query);

// A MarketUpdate for zone instance `instance` of the outpost in hour `hour`: numbered `++sequence`
// of the outpost, echoing request `echoed`, with the query's page of listings, the pilot's
// balance and the status text (cut to 95 bytes); `filled` marks an order carried out.
std::vector<uint8_t> marketUpdateMessage(Outpost& outpost, const MarketQuery& query,
                                         uint32_t echoed, uint32_t instance, uint64_t hour,
                                         uint64_t balance, std::string_view status, bool filled);

struct MarketAnswer {
    std::string line;
    std::vector<uint8_t> reply;  // empty: left unanswered
    bool shipChanged = false;    // the caller sends the ship's new record
    bool balanceChanged = false;
};

// The outpost's answer to MarketOrder `order` in hour `hour`, and the change it makes to the
// starbase's ship and balance:
// - kind 0: the query's page;
// - kind 1: the units bought into the ship's resources and paid for at the hour's price, refused
//   without a change when the order's hour is not the current one, the outpost's stock, the
//   balance or the ship's hold does not allow it;
// - kind 2: nothing, not even an answer;
// - kind 3: a cargo item listed at the order's price;
// - kinds 4, 5, 6: a listing bought into the cargo and paid for, an own listing cancelled back
//   into the cargo, a held one collected into it;
// - other kinds: a status text and no change.
MarketAnswer answerMarketOrder(Outpost& outpost, Starbase& starbase, std::span<const uint8_t> order,
                               uint32_t instance, uint64_t hour);

}  // namespace halcyra::testing
