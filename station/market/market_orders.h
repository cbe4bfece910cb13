#pragma once
// The orders of the trading outpost: the draft a review builds for each tab with its CONFIRM
// TRADE question or its refusal, the one request in flight, and the largest quantity MAX offers.
#include <cstdint>
#include <string_view>

#include "net/requests/station_requests.h"

namespace halcyra {

struct GameClient;

// Order kinds of a MarketOrder.
inline constexpr uint8_t kMarketOrderQuery = 0;
inline constexpr uint8_t kMarketOrderBuyResource = 1;
inline constexpr uint8_t kMarketOrderSellResource = 2;
inline constexpr uint8_t kMarketOrderListItem = 3;
inline constexpr uint8_t kMarketOrderBuyListing = 4;
inline constexpr uint8_t kMarketOrderCancelListing = 5;
inline constexpr uint8_t kMarketOrderCollectListing = 6;
inline constexpr uint8_t kMarketOrderBuyTuning = 7;

// Resource orders move whole units, at most this many at once.
inline constexpr uint64_t kMarketMaxQuantity = 250000;
// A request the server has not answered in this time is given up.
inline constexpr float kMarketAnswerSeconds = 10.0f;
// The query repeats this long after a request went out.
inline constexpr float kMarketRefreshSeconds = 5.0f;

// The query template with order kind 0, the own-listings flag on MY LISTINGS, the listing page
// and the search text (at most 47 characters, NUL-padded): the query itself, and the start of
// every order a review builds.
MarketOrderImage buildMarketOrderDraft(const GameClient* client);

// Reviews the current tab's order: with a snapshot and neither a market request nor a shop sale
// awaiting its answer, builds the draft and the question and opens CONFIRM TRADE, or puts the
// refusal on the status line and opens nothing. A missing selection does nothing.
void prepareTradeOrderConfirmation(GameClient* client);

// Sends `order` unless a market request or a shop sale awaits its answer; the request becomes
// the one in flight and the next query waits 5 s. A refused send says "MARKET LINK UNAVAILABLE".
void submitMarketOrder(GameClient* client, const MarketOrderImage& order);

// What MAX writes for the selected resource (0 without a snapshot): buying, the largest whole
// quantity up to the stock and 250,000 that the hold takes and the balance pays for; selling,
// the whole units aboard.
uint32_t maxTradeQuantity(const GameClient* client);

}  // namespace halcyra
