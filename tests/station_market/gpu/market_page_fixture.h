/*
 * Prepares the client state a market screen is drawn from, in two steps. SetUp docks the pilot and
 * fills the balances and entry texts; the writer from snapshot() then puts values straight into
 * client_.marketState. It holds only a pointer, so its writes take effect at once. SetUp does not
 * mark a snapshot as present, so a test calls present() for that.
 */
#pragma once
// A pilot docked at the trading outpost with a real GL device, and the market snapshot a
// MarketUpdate would leave, written byte by byte at its offsets.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "client/game_client.h"
#include "rules/item_record.h"
#include "sim/events/server_ship_snapshot.h"
#include "tests/rules/test_ships.h"
#include "tests/support/network_client_access.h"
#include "tests/support/screen_page.h"

namespace halcyra::testing {

inline constexpr int kMarketPageWidth = 1280;
inline constexpr int kMarketPageHeight = 720;

// The MarketUpdate fields the screen draws.
struct MarketSnapshotWriter {
    GameClient* client;

    // Writes the low byte first, whatever the host's byte order or alignment: 1000 as uint16_t at
    // 71 stores 0xE8 there and 0x03 at 72. The caller must keep the offset in range.
    template <typename T>
    void put(size_t at, T value) {
        for (size_t i = 0; i < sizeof(T); ++i)
            client->marketState[at + i] =
                static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    }
    void present(uint8_t layer, uint64_t hour, uint64_t liveStart) {
        client->marketStatePresent = 1;
        put<uint8_t>(20, layer);
        put<uint64_t>(31, hour);
        put<uint64_t>(39, liveStart);
    }
    // r runs from 0 to 3: four stocks fill 55 to 70, so a fifth would overwrite the first price at
    // 71.
    void resource(int r, uint32_t stock, uint16_t price) {
        put<uint32_t>(55 + 4 * static_cast<size_t>(r), stock);
        put<uint16_t>(71 + 2 * static_cast<size_t>(r), price);
    }
    // Each hour takes eight bytes, four prices of two. Hour 719 ends at 5838, right before the
    // listings.
    void history(int r, int hour, uint16_t price) {
        put<uint16_t>(79 + 8 * static_cast<size_t>(hour) + 2 * static_cast<size_t>(r), price);
    }
    void page(uint8_t count, uint32_t answeredPage, uint32_t total) {
        put<uint8_t>(22, count);
        put<uint32_t>(23, answeredPage);
        put<uint32_t>(27, total);
    }
    // Rows are 53 bytes apart. The seller field is zeroed first, so a shorter name leaves no old
    // bytes; a longer one is cut at 20.
    void listing(int row, uint64_t id, uint64_t price, const ItemRecord& item,
                 std::string_view seller, bool own, bool held) {
        const size_t at = 5839 + 53 * static_cast<size_t>(row);
        put<uint64_t>(at, id);
        put<uint64_t>(at + 8, price);
        const auto bytes = encodeItemRecord(item);
        std::memcpy(client->marketState.data() + at + 16, bytes.data(), bytes.size());
        std::memset(client->marketState.data() + at + 31, 0, 20);
        std::memcpy(client->marketState.data() + at + 31, seller.data(),
                    std::min<size_t>(seller.size(), 20));
        put<uint8_t>(at + 51, own ? 1 : 0);
        put<uint8_t>(at + 52, held ? 1 : 0);
    }
};

inline ItemRecord marketItem(uint8_t kind, uint8_t quality) {
    ItemRecord item;
    item.kind = kind;
    item.quality = quality;
    item.size = 3;
    item.present = 1;
    return item;
}

class MarketPageTest : public ScreenPageTest<kMarketPageWidth, kMarketPageHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked
        // here.
        if (HasFatalFailure()) return;
        enterFlight();
        applyServerShipSnapshot(&client_, validShip(4), true);
        client_.entities[0].alive = 1;
        const WorldPoint here{client_.entities[0].x, client_.entities[0].y};
        // Far from the ship, so being docked here means the outpost and not the Nexus.
        client_.nexusDockPoint = {here.x + 50000.0f, here.y};
        client_.tradingOutpostPresent = 1;
        client_.tradingOutpostPoint = here;
        client_.docked = 1;
        client_.pilotStorageReceived = 1;
        client_.pilotStorage.activeShipId = 9;
        client_.currentZoneKind = 2;
        client_.tradeQuantityText = "1000";
        client_.tradePriceText = "1000";
        client_.resourceAmounts = {12500, 0, 3000, 999};
        net().burstBalance = 1234567;
        std::fill(client_.marketOrderImage.begin() + 20, client_.marketOrderImage.begin() + 22,
                  uint8_t{255});
    }
    NetworkClientAccess::State& net() { return NetworkClientAccess::state(client_.network); }
    MarketSnapshotWriter snapshot() { return {&client_}; }
};

}  // namespace halcyra::testing
