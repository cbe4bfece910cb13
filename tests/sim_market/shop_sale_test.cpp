// The sale of a cargo stack to an NPC shop: where it may start, the market order it prepares and
// the confirmation it opens; the hold and the BURST balance are the server's to change.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "net/wire/message_framing.h"
#include "rules/fitting_rules.h"
#include "rules/item_rolls.h"
#include "rules/item_texts.h"
#include "sim/zones/zone_bounds.h"
#include "station/active_ship_record.h"
#include "station/transactions/shop_sale.h"
#include "tests/rules/test_ships.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// The bytes are read in host order. memcpy is used because the offsets asked for, such as 47, are
// not multiples of eight. Nothing checks the range, so at + 8 must not exceed N.
template <size_t N>
uint64_t u64At(const std::array<uint8_t, N>& m, size_t at) {
    uint64_t v = 0;
    std::memcpy(&v, m.data() + at, 8);
    return v;
}

// Quality 100 and size 1: 37.5 BURST, rounded up.
ItemRecord sellableModule() {
    return moduleItem(kind::ShieldShunt, 100);
}

ItemRecord slugStack(uint16_t rounds) {
    return ammoStack(kind::RailgunSlugs, rounds);
}

// The hold has three entries with fixed roles: index 0 is ammunition the shop refuses, index 1 the
// module it buys, index 2 a stack of no rounds. The tests address them by index, so the order must
// stay; index 3 is the first one past the cargo.
struct ShopSale : CommandClient {
    void SetUp() override {
        CommandClient::SetUp();
        zoneBounds = ZoneBounds{50000, 50000, 0, 0};
        client.cargoEntries = {slugStack(300), sellableModule(), slugStack(0)};
        client.resourceAmounts = {4000, 0, 0, 0};
        client.saleOrderImage.fill(0xAB);  // whatever an earlier sale left
    }
    // Docking at one shop does not undo the other, so a test that switches shops has to clear the
    // forge radius and the outpost flag itself.
    void dockAtForge() {
        client.forgeDockPoint = {0.0f, 0.0f};
        client.forgeDockRadius = 500.0f;
        client.docked = 1;
    }
    void dockAtOutpost() {
        client.tradingOutpostPresent = 1;
        client.tradingOutpostPoint = {100.0f, 0.0f};
        client.docked = 1;
    }
    // The hash is worked out from the client as it stands at the call, so a test takes it before
    // the sale to learn what the order should be bound to.
    uint64_t cargoHashNow() const {
        ShipRecord record;
        return buildActiveShipRecord(&client, record).cargoHash();
    }
};

TEST_F(ShopSale, NothingStartsWhileBusyAwayFromAShopOrOutsideTheCargo) {
    struct Case {
        const char* name;
        std::function<void(ShopSale&)> setUp;
        int32_t index;
    };
    // Index 1 is the sellable module, so in the first four cases only the state set by the lambda
    // can stop the sale. The last two keep the dock good and spoil the index instead.
    const Case cases[] = {
        {"a cash sale awaits its answer", [](ShopSale& t) { t.client.pendingSaleId = 3; }, 1},
        {"a market order awaits its answer",
         [](ShopSale& t) { t.client.pendingMarketRequestId = 4; }, 1},
        {"undocked beside the forge", [](ShopSale& t) { t.client.docked = 0; }, 1},
        {"docked at the Nexus",
         [](ShopSale& t) {
             // The loop has already docked the ship at the forge. Without a zero radius the forge
             // would still be in reach and the case would not test the other dock.
             t.client.forgeDockRadius = 0.0f;
             t.dockAtNexus();
         },
         1},
        {"before the cargo", [](ShopSale&) {}, -1},
        {"past the cargo", [](ShopSale&) {}, 3},
    };
    for (const Case& c : cases) {
        // Each case starts from a state in which the sale would be allowed: both pending ids are
        // cleared here, and dockAtForge restores the radius and the docked flag an earlier case
        // changed.
        client.pendingSaleId = 0;
        client.pendingMarketRequestId = 0;
        dockAtForge();
        c.setUp(*this);
        client.noticeText.clear();
        // Comparing the whole image, filler included, also catches a refused sale that wrote only
        // part of an order.
        const MarketOrderImage before = client.saleOrderImage;
        sellCargoItemToShop(&client, c.index);
        EXPECT_EQ(client.saleConfirmOpen, 0) << c.name;
        EXPECT_EQ(client.cashSaleMode, 0) << c.name;
        EXPECT_EQ(client.noticeText, "") << c.name;
        EXPECT_EQ(client.saleOrderImage, before) << c.name;
    }
}

TEST_F(ShopSale, AStackTheShopRefusesPostsWhyAndOpensNothing) {
    dockAtOutpost();
    sellCargoItemToShop(&client, 0);
    EXPECT_EQ(client.noticeText, "AMMUNITION IS NOT PURCHASED BY NPC SHOPS");
    EXPECT_FLOAT_EQ(client.noticeTimer, 3.0f);
    EXPECT_EQ(client.saleConfirmOpen, 0);
    EXPECT_EQ(client.cashSaleMode, 0);
}

// The order carries the stack at its price, bound to the hold as it is now; every other byte the
// server reads is zero or the filter's "any".
TEST_F(ShopSale, TheOrderIsPreparedAndTheConfirmationOpens) {
    for (const bool atForge : {true, false}) {
        SCOPED_TRACE(atForge ? "faction forge" : "trading outpost");
        // Both shops are switched off first, so that the second pass cannot succeed through the
        // forge left by the first.
        client.docked = 0;
        client.forgeDockRadius = 0.0f;
        client.tradingOutpostPresent = 0;
        if (atForge)
            dockAtForge();
        else
            dockAtOutpost();
        client.saleConfirmOpen = 0;
        client.saleIsShip = 1;  // what a ship recycling left
        client.saleShipHasCargo = 1;
        // These leftovers differ from the values expected below, so the checks pass only if the
        // sale resets them.
        client.salePressed = 2;
        client.marketSearchField.focused = 1;
        client.listDragIndex = 4;
        const std::vector<ItemRecord> cargo = client.cargoEntries;
        const uint64_t hash = cargoHashNow();

        sellCargoItemToShop(&client, 1);

        const MarketOrderImage& order = client.saleOrderImage;
        MarketOrderImage expected{};
        ByteWriter header(expected);
        writeMessageHeader(header, MessageType::MarketOrder);
        expected[16] = 8;
        expected[18] = 1;
        expected[20] = 0xFF;
        expected[21] = 0xFF;
        expected[23] = 1;
        // Bytes 47 to 62 hold the price and the hash, eight bytes each. They are copied from the
        // order so that one comparison covers the rest of the image, with the item record starting
        // right after them at 63.
        std::memcpy(expected.data() + 47, order.data() + 47, 16);  // compared below
        const auto item = encodeItemRecord(sellableModule());
        std::memcpy(expected.data() + 63, item.data(), item.size());
        EXPECT_EQ(order, expected);
        EXPECT_EQ(u64At(order, 47), 38u);
        EXPECT_EQ(u64At(order, 55), hash);

        EXPECT_EQ(client.saleConfirmOpen, 1);
        EXPECT_EQ(client.cashSaleMode, 1);
        EXPECT_EQ(client.saleIsShip, 0);
        EXPECT_EQ(client.saleShipHasCargo, 0);
        EXPECT_EQ(client.saleIndex, 1);
        EXPECT_EQ(client.saleTitle, itemDisplayName(sellableModule()));
        EXPECT_EQ(client.saleValue, 38u);
        EXPECT_EQ(client.saleHash, hash);
        EXPECT_EQ(client.salePressed, -1);
        EXPECT_EQ(client.marketSearchField.focused, 0);
        EXPECT_EQ(client.listDragIndex, -1);
        EXPECT_EQ(client.noticeText, "");
        // Preparing a sale must not touch the hold, the resources or the pending id.
        EXPECT_EQ(client.cargoEntries.size(), cargo.size());
        EXPECT_EQ(client.resourceAmounts[0], 4000);
        EXPECT_EQ(client.pendingSaleId, 0u);
    }
}

// Online nothing leaves until the pilot confirms, and then the prepared order passes the sender's
// own checks as it stands.
TEST_F(ShopSale, OnlineThePreparedOrderIsSentOnlyOnConfirmation) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAtForge();
    sellCargoItemToShop(&client, 1);
    ASSERT_EQ(client.saleConfirmOpen, 1);
    EXPECT_TRUE(link.received(MessageType::MarketOrder, 0).empty());

    MarketOrderImage order = client.saleOrderImage;
    // The test calls the sender directly in place of the confirmation. A result of 0 would mean
    // that nothing was sent.
    ASSERT_NE(client.network.sendMarketOrder(order), 0u);
    const auto sent = link.received(MessageType::MarketOrder, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][16], 8);
    EXPECT_EQ(u32At(sent[0], 12), kCommandZoneInstance);
    EXPECT_EQ(client.cargoEntries.size(), 3u) << "the server's answer changes the hold";
}

}  // namespace
}  // namespace halcyra
