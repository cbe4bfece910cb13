/*
 * Runs two jobs: the warnings near a faction forge and the market at a trading outpost.
 * updateForgeWarnings turns distance and hostility into a level from 0 to 3 and announces its
 * changes. updateMarket settles sales and server updates first, wherever the ship is, then opens
 * or closes the market visit, and last asks for fresh listings when nothing is awaited. Ids on
 * GameClient tie answers to requests: pendingSaleId for a shop sale and pendingMarketRequestId for
 * a market order, with 0 for none.
 */
#include "sim/station_steps/market_forge_steps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/game_client.h"
#include "hud/nav/station_proximity.h"
#include "net/wire/wire_fields.h"
#include "render/world/world_markers.h"
#include "rules/byte_codec.h"
#include "rules/fitting_rules.h"
#include "rules/number_format.h"
#include "sim/commands/player_requests.h"
#include "sim/notices.h"
#include "sim/zones/zone_bounds.h"
#include "station/inventory/inventory_list.h"
#include "station/market/market_orders.h"
#include "station/market/market_selection.h"

namespace halcyra {

namespace {

// Forge warnings: distances in Rz and how long each announcement stays.
constexpr float kForgeWarningRange = 6500.0f;
constexpr float kForgeLethalRange = 3000.0f;
constexpr float kForgeNoticeSeconds = 6.0f;

// Market: how long the sale notices stay.
constexpr float kSaleNoticeSeconds = 4.0f;
constexpr float kSaleAnswerNoticeSeconds = 5.0f;

// MarketUpdate fields: the server's own sequence (a shop sale's answer is matched by it) and
// the id of the market request it answers.
constexpr size_t kUpdateSequenceOffset = 8;
constexpr size_t kUpdateEchoOffset = 12;
constexpr size_t kUpdateConfirmOffset = 21;
constexpr size_t kUpdateListingCountOffset = 22;
constexpr size_t kUpdatePageOffset = 23;
constexpr size_t kUpdateListingTotalOffset = 27;
constexpr size_t kUpdatePriceStampOffset = 31;
// Twelve rows of 53 bytes take 636 bytes, from 5839 up to 6475, where the text field begins; these
// numbers have to change together.
constexpr size_t kUpdateListingsOffset = 5839;
constexpr size_t kUpdateListingBytes = 53;
constexpr size_t kUpdateListingRows = 12;
constexpr size_t kUpdateTextOffset = 6475;
constexpr size_t kUpdateTextBytes = 96;

// MarketOrder fields: the template's filters and item, and the hour a resource order carries.
constexpr size_t kOrderKindFilterOffset = 20;
constexpr size_t kOrderSecondFilterOffset = 21;
constexpr size_t kOrderPriceStampOffset = 31;
constexpr size_t kOrderItemOffset = 63;

// JurisdictionStatus and SaleResult fields.
constexpr size_t kJurisdictionInstanceOffset = 12;
constexpr size_t kJurisdictionActiveOffset = 40;
constexpr size_t kSaleSequenceOffset = 8;
constexpr size_t kSaleCreditedOffset = 20;

// A NUL-terminated text field; a field without its NUL is taken whole.
template <size_t N>
std::string_view textAt(const std::array<uint8_t, N>& m, size_t at, size_t bytes) {
    // The view points into the message, so it must not outlive it, and the caller must keep the
    // whole field inside the array.
    const char* start = reinterpret_cast<const char*>(m.data() + at);
    return std::string_view(start, strnlen(start, bytes));
}

float distanceTo(const GameClient* client, WorldPoint p) {
    const ZoneEntity& own = client->entities[0];
    const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, p);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

uint8_t forgeWarningLevel(const GameClient* client) {
    // A dock radius that is not above 0 counts as no forge here, and so does a dead own ship or a
    // zone without a server session.
    if (!client->networkStarted || client->outOfWorld || client->inAlienWreckageField ||
        client->escortMode || !client->entities[0].alive || !(client->forgeDockRadius > 0))
        return 0;
    const float d = distanceTo(client, client->forgeDockPoint);
    if (!(d <= kForgeWarningRange)) return 0;
    const JurisdictionStatusImage* j = client->network.jurisdictionStatus();
    // The status counts only when it is active and names the present zone instance, so one kept
    // from another instance does not make the ship hostile.
    const bool hostile =
        j != nullptr && (*j)[kJurisdictionActiveOffset] != 0 &&
        loadU32<kJurisdictionInstanceOffset>(std::span(*j)) == client->zoneInstanceId;
    // A ship that is not hostile gets level 1 over the whole range. A hostile one gets 2 at 4,000
    // and 3 at 3,000 or nearer.
    if (!hostile) return 1;
    return d <= kForgeLethalRange ? 3 : 2;
}

void announceForgeWarning(GameClient* client, uint8_t level) {
    switch (level) {
        case 3:
            postNotice(client, "FACTION FORGE: LETHAL RAIL RANGE \xC2\xB7 WITHDRAW",
                       kForgeNoticeSeconds);
            break;
        case 2:
            postNotice(client,
                       "FACTION FORGE: HOSTILE SHIP \xC2\xB7 WARNING GUNS ACTIVE \xC2\xB7 "
                       "DOCKING DENIED",
                       kForgeNoticeSeconds);
            break;
        default: {
            const int32_t zone = client->currentZoneKind;
            // Zone kinds outside 0 to 5 fall back to row 0, which keeps the table index in range.
            const int32_t row = zone >= 0 && zone <= 5 ? zone : 0;
            // Forges that keep the peace also punish attacks on neutral visitors.
            const bool policing = std::string_view(jurisdictionRuleText(row)) == "PEACEKEEPING";
            std::string text(factionForgeTable[static_cast<size_t>(row)].name);
            text += " \xC2\xB7 ";
            text += policing ? "ATTACKING NEUTRAL VISITORS DRAWS FORGE FIRE"
                             : "VISITOR DISPUTES UNPOLICED \xC2\xB7 FACTION ASSETS DEFENDED";
            postNotice(client, text, kForgeNoticeSeconds);
            // The distances are spelled out in the text and must be changed along with the two
            // range constants.
            postNotice(client, "HOSTILE SHIPS: WARNING GUNS 6,500 Rz \xC2\xB7 LETHAL RAIL 3,000 Rz",
                       kForgeNoticeSeconds);
            break;
        }
    }
}

bool atTradingOutpost(const GameClient* client) {
    return isDockedAtTradingOutpost(client) && !client->escortMode && !client->inAlienWreckageField;
}

uint64_t listingIdAt(const MarketUpdateMessage& m, int32_t row) {
    // The server's count is capped at 12, so a larger one cannot lead the read past the listing
    // block. A row outside the count gives 0, the id that stands for no listing.
    if (row < 0 || row >= static_cast<int32_t>(
                              std::min<size_t>(m[kUpdateListingCountOffset], kUpdateListingRows)))
        return 0;
    return loadU64At(m, kUpdateListingsOffset + static_cast<size_t>(row) * kUpdateListingBytes);
}

int32_t findListingRow(const MarketUpdateMessage& m, uint64_t listingId) {
    // Without this test, no selection would match a row whose id is 0.
    if (listingId == 0) return -1;
    const size_t count = std::min<size_t>(m[kUpdateListingCountOffset], kUpdateListingRows);
    for (size_t row = 0; row < count; ++row)
        if (loadU64At(m, kUpdateListingsOffset + row * kUpdateListingBytes) == listingId)
            return static_cast<int32_t>(row);
    return -1;
}

// The page the server answered, within the pages its listing total fills.
int32_t answeredListPage(const MarketUpdateMessage& m) {
    const uint32_t total = loadU32<kUpdateListingTotalOffset>(std::span(m));
    // Pages count from 0. Taking 1 off keeps an exactly full page from opening an empty one: one
    // page's worth of listings gives last page 0, one more gives 1. A total of 0 is split off
    // because the unsigned subtraction would wrap.
    const uint32_t lastPage = total == 0 ? 0 : (total - 1) / kMarketCardsPerPage;
    return static_cast<int32_t>(std::min(loadU32<kUpdatePageOffset>(std::span(m)), lastPage));
}

void applyMarketUpdate(GameClient* client, const MarketUpdateMessage& update) {
    const uint32_t sequence = loadU32<kUpdateSequenceOffset>(std::span(update));
    const std::string_view text = textAt(update, kUpdateTextOffset, kUpdateTextBytes);
    // Settled before the outpost test, so an answer that arrives just as the ship leaves still
    // reaches the pilot.
    if (client->pendingSaleId != 0 && sequence == client->pendingSaleId) {
        client->pendingSaleId = 0;
        client->marketStatusText = text;
        if (!text.empty()) postNotice(client, text, kSaleAnswerNoticeSeconds);
        clampCargoListView(client);
    }
    if (!atTradingOutpost(client)) return;
    // Tabs 3 and 4 select carried items and station stock, not listings.
    const bool listingRows = client->marketTab != 3 && client->marketTab != 4;
    // The selection follows the listing, not the row, since rows can shift between updates. Its id
    // must be read from the old state before that is overwritten below; findListingRow then gives
    // the new row, or -1 if the listing is no longer on the page.
    if (listingRows && client->marketStatePresent)
        client->marketSelectedListingId =
            listingIdAt(client->marketState, client->marketSelectedRow);
    // Only a resource order carries the hour whose price it was reviewed at.
    const uint64_t newHour = loadU64<kUpdatePriceStampOffset>(std::span(update));
    const uint64_t draftHour =
        loadU64<kOrderPriceStampOffset>(std::span(std::as_const(client->tradeOrderImage)));
    // A draft hour of 0 means the order carries no price stamp, and it stays open. A stamped one
    // is closed as soon as the hour differs, because the price it was reviewed at no longer holds.
    if (client->tradeOrderOpen && draftHour != 0 && draftHour != newHour) {
        client->tradeOrderOpen = 0;
        client->marketStatusText = "HOURLY PRICE UPDATED - REVIEW YOUR ORDER";
    }
    client->marketState = update;
    client->marketStatePresent = 1;
    client->marketListPage = answeredListPage(update);
    if (listingRows)
        client->marketSelectedRow = findListingRow(update, client->marketSelectedListingId);
    const uint32_t echo = loadU32<kUpdateEchoOffset>(std::span(update));
    // An update that answers another request still replaces the listings above, but the pending
    // request goes on waiting and the status text stays.
    if (client->pendingMarketRequestId != 0 && echo == client->pendingMarketRequestId) {
        client->pendingMarketRequestId = 0;
        if (!text.empty()) client->marketStatusText = text;
        if (update[kUpdateConfirmOffset] != 0) client->audio.playResourcePickup();
    }
}

void arriveAtMarket(GameClient* client) {
    client->marketOpen = 1;
    client->marketStatePresent = 0;
    client->pendingMarketRequestId = 0;
    client->marketSelectedRow = -1;
    client->marketSelectedListingId = 0;
    client->marketTab = 0;
    client->marketListPage = 0;
    client->carriedItemsPage = 0;
    // With the timer at 0, updateMarket can send the first request in the same frame, further
    // down.
    client->marketRefreshTimer = 0;
    client->marketStatusText = "CONNECTING TO LOCAL MARKET";
    client->marketOrderImage = blankMarketOrder();
}

// What a press, a dialog or a shop sale left open does not outlive the visit.
void leaveMarket(GameClient* client) {
    client->marketOpen = 0;
    client->tradeOrderOpen = 0;
    client->marketDropdown = 0;
    client->marketPressedControl = -1;
    // This also stops the sale's time-out notice. A sale result that comes in later is still
    // announced, as updateMarket does not need the id for that.
    client->pendingSaleId = 0;
}

}  // namespace

MarketOrderImage blankMarketOrder() {
    MarketOrderImage order = defaultMessageImage<MessageType::MarketOrder>();
    order[kOrderKindFilterOffset] = 255;
    order[kOrderSecondFilterOffset] = 255;
    order[kOrderItemOffset] = 255;  // no item
    return order;
}

void updateForgeWarnings(GameClient* client) {
    const uint8_t level = forgeWarningLevel(client);
    // A new zone instance forgets the last level, so the same level is announced again there.
    if (client->zoneInstanceId != client->forgeWarningInstance) {
        client->forgeWarningInstance = client->zoneInstanceId;
        client->forgeWarningLevel = 0;
    }
    // Any change to a level above 0 speaks, also a fall from 3 to 2. Level 0 is stored in silence,
    // so coming back into range warns again.
    if (level != 0 && level != client->forgeWarningLevel) announceForgeWarning(client, level);
    client->forgeWarningLevel = level;
}

void updateMarket(GameClient* client, float dt) {
    if (client->pendingSaleId != 0) {
        client->pendingSaleTimer -= dt;
        if (client->pendingSaleTimer <= 0) {
            client->pendingSaleId = 0;
            postNotice(client, "SALE RESPONSE DELAYED - CHECK YOUR CARGO AND WALLET",
                       kSaleNoticeSeconds);
        }
    }
    for (const SaleResultMessage& sale : client->network.takeSaleResults()) {
        // The id only decides whether the wait ends; the credit below is announced for each
        // result, even after the wait was given up.
        if (client->pendingSaleId != 0 &&
            loadU32<kSaleSequenceOffset>(std::span(sale)) == client->pendingSaleId) {
            client->pendingSaleId = 0;
            clampCargoListView(client);
        }
        const std::string text = "COMPONENT SOLD  +" +
                                 formatThousands(loadU64<kSaleCreditedOffset>(std::span(sale))) +
                                 " BURST";
        postNotice(client, text, kSaleNoticeSeconds);
    }
    // Taken before the outpost test, so updates that arrive elsewhere are not left for the next
    // visit; applyMarketUpdate ignores their listings there.
    for (const MarketUpdateMessage& update : client->network.takeMarketUpdates())
        applyMarketUpdate(client, update);

    if (!atTradingOutpost(client)) {
        if (client->marketOpen) leaveMarket(client);
        return;
    }
    if (!client->marketOpen) arriveAtMarket(client);
    if (client->pendingMarketRequestId != 0) {
        client->marketRequestWait += dt;
        // The wait counts up, unlike the sale timer. Clearing the request and the refresh timer
        // lets the test below send a new request in this same frame.
        if (client->marketRequestWait > kMarketAnswerSeconds) {
            client->pendingMarketRequestId = 0;
            client->marketStatusText = "RESPONSE DELAYED - REFRESH TO CHECK THE RESULT";
            client->marketRefreshTimer = 0;
        }
    }
    client->marketRefreshTimer -= dt;
    // An open order, an awaited answer or a pending sale holds the refresh back. The timer keeps
    // falling below 0 meanwhile, so the refresh goes out in the first frame that none of them
    // blocks.
    if (client->marketRefreshTimer <= 0 && client->pendingMarketRequestId == 0 &&
        !client->tradeOrderOpen && client->pendingSaleId == 0)
        submitMarketOrder(client, buildMarketOrderDraft(client));
}

}  // namespace halcyra
