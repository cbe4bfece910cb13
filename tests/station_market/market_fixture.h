#pragma once
// A headless client docked at the trading outpost on a 1280 x 720 window, offline until a test
// links it to the game server fake, with a market snapshot built field by field.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "rules/item_record.h"
#include "sim/station_steps/market_forge_steps.h"
#include "station/market/market_layout.h"
#include "tests/sim_inventory/inventory_fixture.h"

namespace halcyra::testing {

// A module the item rules, the shop and the market's check accept.
inline ItemRecord tradeItem(uint8_t kind, uint8_t quality) {
    ItemRecord item;
    item.kind = kind;
    item.quality = quality;
    item.size = 1;
    item.present = 1;
    item.reactorLoad = 20;
    return item;
}

struct SnapshotListing {
    uint64_t id = 0;
    uint64_t price = 0;
    ItemRecord item;
    const char* seller = "";
    bool own = false;
    bool held = false;
};

// The fields of a MarketUpdate a test sets; the rest stay 0.
struct Snapshot {
    uint32_t echo = 0;
    uint64_t hour = 400000;
    uint64_t liveStart = 399000;
    std::array<uint32_t, 4> stock{1000000, 1000000, 1000000, 1000000};
    std::array<uint16_t, 4> price{100, 100, 100, 100};
    std::vector<SnapshotListing> listings;
    uint32_t total = 0;  // the listing total; the page's count when 0
    uint32_t page = 0;
    std::string text;

    MarketUpdateMessage build() const {
        MarketUpdateMessage m = defaultMessageImage<MessageType::MarketUpdate>();
        put(m, 12, echo, 4);
        m[22] = static_cast<uint8_t>(listings.size());
        put(m, 23, page, 4);
        put(m, 27, total != 0 ? total : static_cast<uint32_t>(listings.size()), 4);
        put(m, 31, hour, 8);
        put(m, 39, liveStart, 8);
        for (size_t r = 0; r < 4; ++r) {
            put(m, 55 + 4 * r, stock[r], 4);
            put(m, 71 + 2 * r, price[r], 2);
        }
        for (size_t i = 0; i < listings.size() && i < 12; ++i) {
            const SnapshotListing& l = listings[i];
            const size_t at = 5839 + 53 * i;
            put(m, at, l.id, 8);
            put(m, at + 8, l.price, 8);
            const auto item = encodeItemRecord(l.item);
            std::memcpy(m.data() + at + 16, item.data(), item.size());
            std::memcpy(m.data() + at + 31, l.seller, std::min<size_t>(std::strlen(l.seller), 20));
            m[at + 51] = l.own ? 1 : 0;
            m[at + 52] = l.held ? 1 : 0;
        }
        std::memcpy(m.data() + 6475, text.data(), std::min<size_t>(text.size(), 96));
        return m;
    }
    static void put(MarketUpdateMessage& m, size_t at, uint64_t v, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i)
            m[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
};

// A little-endian field of `bytes` bytes written into a message image.
template <size_t N>
void putLE(std::array<uint8_t, N>& m, size_t at, uint64_t v, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i)
        m[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

template <size_t N>
uint64_t u64In(const std::array<uint8_t, N>& m, size_t at) {
    uint64_t v = 0;
    std::memcpy(&v, m.data() + at, 8);
    return v;
}

struct MarketClient : InventoryClient {
    void SetUp() override {
        InventoryClient::SetUp();
        client.clientWidth = 1280;
        client.clientHeight = 720;
        client.tradingOutpostPresent = 1;
        client.tradingOutpostPoint = {100.0f, 0.0f};
        client.docked = 1;
        client.marketOpen = 1;  // the visit has begun
        resetMarket();
        client.marketRefreshTimer = 100.0f;
    }
    // The market state of a new client: tables of cases call SetUp again on the same client.
    void resetMarket() {
        GameClient& c = client;
        c.marketStatePresent = 0;
        c.tradeOrderOpen = 0;
        c.tradeBuyMode = 1;
        c.tradeResource = 0;
        c.marketDropdown = 0;
        c.marketPressedControl = -1;
        c.tradeConfirmText.clear();
        c.marketStatusText.clear();
        c.pendingMarketRequestId = 0;
        c.pendingSaleId = 0;
        c.saleConfirmOpen = 0;
        c.marketRequestWait = 0;
        c.marketOrderImage = blankMarketOrder();
        c.tradeOrderImage = defaultMessageImage<MessageType::MarketOrder>();
        c.marketTab = 0;
        c.marketSelectedRow = -1;
        c.marketSelectedListingId = 0;
        c.marketSearchText.clear();
        c.tradeQuantityText = "1000";
        c.tradePriceText = "1000";
        c.marketSearchField = makeTextField(47, TextFieldPrintable);
        c.tradeQuantityField = makeTextField(6, TextFieldDigits);
        c.tradePriceField = makeTextField(10, TextFieldDigits);
        c.marketListPage = 0;
        c.carriedItemsPage = 0;
        c.cargoEntries.clear();
        c.currentZoneKind = 0;
        c.resourceAmounts = {};
        net.burstBalance = 0;
    }
    void hold(const Snapshot& s) {
        client.marketState = s.build();
        client.marketStatePresent = 1;
    }
    // The middle of a control's rectangle, in client pixels.
    UiRect rectOf(int32_t code) { return marketControlRect(&client, code); }
    float midX(int32_t code) { return rectOf(code).x + rectOf(code).width / 2; }
    float midY(int32_t code) { return rectOf(code).y + rectOf(code).height / 2; }
};

}  // namespace halcyra::testing
