// Recycling a cargo stack (the local sale offline, the request online), the account starbase
// wrapper, and the sale confirmation with its fingerprint.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "net/requests/station_requests.h"
#include "rules/fitting_rules.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "sim/station_steps/cargo_capacity.h"
#include "sim/station_steps/market_forge_steps.h"
#include "station/active_ship_record.h"
#include "station/inventory/cargo_recycling.h"
#include "station/inventory/inventory_actions.h"
#include "station/transactions/sale_confirmation.h"
#include "station/transactions/starbase_transactions.h"
#include "tests/sim_inventory/inventory_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

using CargoRecycling = InventoryClient;

// Follows a sale from its arithmetic to its message. Offline, recycleSelectedCargoItem pays the
// proceeds into the local hold; online it sends a request and leaves the hold for the server to
// change. The confirmation tests open or prepare a sale, which stores a fingerprint in saleHash,
// and confirmCashSale refuses a candidate that no longer matches it. Proceeds are rounded up after
// the converter's factor: 22 x 1.6 = 35.2 pays 36, and 10 x 1.105 = 11.05 pays 12.
TEST(LocalSale, ProceedsFollowSizeQualityAndTheSalvageConverter) {
    struct Case {
        const char* name;
        uint8_t size;
        uint8_t quality;
        int level;
        int32_t proceeds;
    };
    const Case cases[] = {
        {"best converter, fine item: 1.6 x 22 = 35.2", 3, 95, 100, 36},
        {"no converter", 1, 35, 0, 10},
        {"weakest converter: 1.105 x 10", 1, 35, 1, 12},
        {"nothing but the base", 0, 0, 0, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localSaleProceeds(cargoItem(18, c.size, c.quality), c.level), c.proceeds)
            << c.name;
}

TEST(LocalSale, FineWorkPaysIridiumAndPlutoniumWithinTheHoldLimit) {
    const std::array<uint32_t, 4> held = {100, 200, 300, 400};
    struct Case {
        const char* name;
        uint8_t quality;
        uint32_t limit;
        std::array<uint32_t, 4> after;
    };
    // Quality 70 adds one unit at index 1, and quality 95 adds one at index 2 as well. The limit
    // caps the totals, not just the gain: with a limit of 120, the 200 and 300 already held are
    // cut to 120 too. The fourth amount gets nothing from a sale and keeps its 400, though it is
    // above the limit.
    const Case cases[] = {
        {"plain", 69, 100000, {136, 200, 300, 400}},
        {"quality 70", 70, 100000, {136, 201, 300, 400}},
        {"quality 95", 95, 100000, {136, 201, 301, 400}},
        {"at the limit", 95, 120, {120, 120, 120, 400}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resourcesAfterLocalSale(held, cargoItem(18, 3, c.quality), 36, c.limit), c.after)
            << c.name;
}

TEST_F(CargoRecycling, OfflineTheStackIsSoldIntoTheHold) {
    dockAtForge();
    // The initialiser order is kind, quality, size, present, so this is a converter of quality
    // 100, which gives the 1.6 factor.
    client.moduleSlots[3] = {kind::SalvageConverter, 100, 1, 1};
    client.cargoEntries = {cargoItem(18, 1, 10), cargoItem(18, 3, 95), cargoItem(16, 1, 10)};
    client.resourceAmounts = {500, 0, 0, 7};
    client.refitCargoIndex = 1;
    recycleSelectedCargoItem(&client);
    // The stack of size 3 and quality 95 pays 36 ALLOY on top of 500, plus one unit each at
    // indexes 1 and 2. The last amount is untouched.
    EXPECT_EQ(client.resourceAmounts, (std::array<int32_t, 4>{536, 1, 1, 7}));
    ASSERT_EQ(client.cargoEntries.size(), 2u);
    EXPECT_EQ(client.cargoEntries[1].kind, 16) << "later stacks move down";
    EXPECT_EQ(client.refitCargoIndex, 1);
    EXPECT_FLOAT_EQ(client.refitFlashTimer, 2.0f);
    EXPECT_NE(client.noticeText.find(" SOLD  +36 ALLOY"), std::string::npos) << client.noticeText;

    // The last stack: the selection follows the shrinking list.
    client.refitCargoIndex = 1;
    // Index 1 was the end of a list of two, so after this sale it would point past the single
    // stack left and is pulled back to 0. The next sale empties the list, and the index stays at 0
    // instead of going negative.
    recycleSelectedCargoItem(&client);
    EXPECT_EQ(client.refitCargoIndex, 0);
    client.refitCargoIndex = 0;
    recycleSelectedCargoItem(&client);
    EXPECT_TRUE(client.cargoEntries.empty());
    EXPECT_EQ(client.refitCargoIndex, 0);
}

TEST_F(CargoRecycling, AtTheHoldLimitTheNoticeSaysWhatArrived) {
    dockAtForge();
    // A hull whose hold has room beyond its resource limit, so only the limit stops the ALLOY.
    for (int c = 1; c <= kHullClassCount; ++c) {
        client.activeShipClass = static_cast<uint8_t>(c);
        // A unit of hold space carries 1000 of a resource, so free units are multiplied by 1000 to
        // compare them with the limit. The loop leaves the first hull that qualifies in
        // activeShipClass; if none does, the assertion below stops the test.
        if (freeCargoCapacityNow(&client) * 1000 >= int64_t{resourceHoldLimit(c)} + 2000) break;
    }
    const int32_t limit = static_cast<int32_t>(resourceHoldLimit(client.activeShipClass));
    ASSERT_GE(freeCargoCapacityNow(&client) * 1000, int64_t{limit} + 2000);
    client.cargoEntries = {cargoItem(18, 1, 35)};  // worth 10
    // There is room for 4 of the 10 ALLOY. The stack is sold all the same, the other 6 are lost,
    // and the notice reports the 4 that were added rather than the full worth.
    client.resourceAmounts = {limit - 4, 0, 0, 0};
    client.refitCargoIndex = 0;
    recycleSelectedCargoItem(&client);
    EXPECT_TRUE(client.cargoEntries.empty());
    EXPECT_EQ(client.resourceAmounts[0], limit);
    EXPECT_NE(client.noticeText.find(" SOLD  +4 ALLOY"), std::string::npos) << client.noticeText;
}

TEST_F(CargoRecycling, ProceedsThatDoNotFitChangeNothing) {
    dockAtForge();
    // Fill the hold with whole units of DEPLETED URANIUM and one stack; ALLOY starts a new unit.
    const int64_t free = freeCargoCapacityNow(&client);
    // At least two free units are needed: one for the stack and one or more for the resource that
    // fills the rest.
    ASSERT_GT(free, 1);
    client.cargoEntries = {cargoItem(18, 1, 35)};
    client.resourceAmounts = {0, 0, 0, static_cast<int32_t>((free - 1) * 1000)};
    client.refitCargoIndex = 0;
    // Selling the stack frees one unit and the ALLOY takes it: that fits.
    recycleSelectedCargoItem(&client);
    EXPECT_TRUE(client.cargoEntries.empty());
    // Now the hold is full to the unit and the proceeds would start an eleventh thousand of
    // PLUTONIUM as well: no room.
    client.cargoEntries = {cargoItem(18, 1, 95)};
    client.resourceAmounts = {0, 0, 0, static_cast<int32_t>((free - 1) * 1000)};
    recycleSelectedCargoItem(&client);
    EXPECT_EQ(client.noticeText, "NO CARGO SPACE FOR SALE PROCEEDS");
    EXPECT_EQ(client.cargoEntries.size(), 1u);
    // The room is checked for the proceeds as a whole. No part of them is paid out when the rest
    // does not fit.
    EXPECT_EQ(client.resourceAmounts,
              (std::array<int32_t, 4>{0, 0, 0, static_cast<int32_t>((free - 1) * 1000)}));
}

// An empty expected notice means that the refusal is silent. The indexes 1 and -1 lie just outside
// a hold of one stack.
TEST_F(CargoRecycling, RefusalsLeaveTheHoldAlone) {
    struct Case {
        const char* name;
        uint8_t docked;
        int32_t index;
        float shipyardTimer;
        ItemRecord stack;
        const char* notice;
    };
    const Case cases[] = {
        {"in flight", 0, 0, 0, cargoItem(18, 1, 1), ""},
        {"index past the hold", 1, 1, 0, cargoItem(18, 1, 1), ""},
        {"negative index", 1, -1, 0, cargoItem(18, 1, 1), ""},
        {"shipyard busy", 1, 0, 2, cargoItem(18, 1, 1), "SHIPYARD ACTION ALREADY IN PROGRESS"},
        {"empty reservation", 1, 0, 0, ammoStack(kind::BasicMissiles, 0),
         "EMPTY AMMO RESERVATION \xC2\xB7 RELEASE IT TO FREE SPACE"},
    };
    for (const Case& c : cases) {
        dockAtForge();
        // Has to follow dockAtForge, which would otherwise dock the client again in the flight
        // case.
        client.docked = c.docked;
        client.noticeText.clear();
        client.cargoEntries = {c.stack};
        client.resourceAmounts = {100, 0, 0, 0};
        client.refitCargoIndex = c.index;
        client.shipyardActionTimer = c.shipyardTimer;
        recycleSelectedCargoItem(&client);
        EXPECT_EQ(client.noticeText, c.notice) << c.name;
        EXPECT_EQ(client.cargoEntries.size(), 1u) << c.name;
        EXPECT_EQ(client.resourceAmounts[0], 100) << c.name;
    }
}

TEST_F(CargoRecycling, OnlineTheServerIsAskedAndTheHoldWaits) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAtForge();
    client.cargoEntries = {cargoItem(16, 1, 1), cargoItem(18, 2, 60)};
    client.refitCargoIndex = 1;
    client.refitTargetSlot = 4;
    recycleSelectedCargoItem(&client);
    const auto sent = link.received(MessageType::ZoneAction, 1);
    ASSERT_EQ(sent.size(), 1u);
    // Byte 20 holds the action, the same 4 that is kept in pendingShipyardAction, and the number
    // at byte 16 is the index of the selected stack.
    EXPECT_EQ(sent[0][20], 4);
    EXPECT_EQ(u32At(sent[0], 16), 1u);
    EXPECT_EQ(client.pendingShipyardAction, 4);
    EXPECT_EQ(client.pendingShipyardItemKind, 18);
    // The target slot set above is dropped once the request is out.
    EXPECT_EQ(client.refitTargetSlot, -1);
    EXPECT_FLOAT_EQ(client.shipyardActionTimer, 5.0f);
    // Finding the text at position 0 makes this a test of how the notice begins. The item's name
    // in the middle is left unchecked.
    EXPECT_EQ(client.noticeText.rfind("RECYCLING ", 0), 0u);
    EXPECT_EQ(client.noticeText.substr(client.noticeText.size() - 3), "...");
    EXPECT_EQ(client.cargoEntries.size(), 2u);

    // A second one waits for the first.
    recycleSelectedCargoItem(&client);
    EXPECT_EQ(client.noticeText, "SHIPYARD ACTION ALREADY IN PROGRESS");
}

TEST_F(CargoRecycling, OnlineWithoutTheLinkTheSaleFails) {
    dockAtForge();
    // A started network rules out the local sale even though nothing is connected. The sale
    // therefore fails, and the stack is neither sold nor marked as pending.
    client.networkStarted = 1;  // started, never connected
    client.cargoEntries = {cargoItem(16, 1, 1)};
    client.refitCargoIndex = 0;
    recycleSelectedCargoItem(&client);
    EXPECT_EQ(client.noticeText, "SALE LINK FAILED");
    EXPECT_EQ(client.pendingShipyardAction, 255);
    EXPECT_EQ(client.cargoEntries.size(), 1u);
}

using StarbaseRequests = InventoryClient;

// Starting the network is not enough to pass the wrapper; the client has to be online. The notice
// tells the two failures apart: one text for a client that is not online, another for a request
// the sender turns down while the link is up.
TEST_F(StarbaseRequests, OnlyAnOnlineClientReachesTheAccountStarbase) {
    EXPECT_FALSE(requestStarbaseTransaction(&client, 5, 0, 100, ""));
    EXPECT_EQ(client.noticeText, "ACCOUNT STARBASE REQUIRES ONLINE MODE");
    client.networkStarted = 1;
    EXPECT_FALSE(requestStarbaseTransaction(&client, 5, 0, 100, "")) << "started, not online";
    EXPECT_EQ(client.noticeText, "ACCOUNT STARBASE REQUIRES ONLINE MODE");

    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    EXPECT_TRUE(requestStarbaseTransaction(&client, 7, 3, 0, "KESTREL ONE"));
    EXPECT_EQ(client.noticeText, "PROCESSING STARBASE TRANSACTION");
    const auto sent = link.received(MessageType::StarbaseTransaction, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][16], 7);
    EXPECT_EQ(u16At(sent[0], 17), 3);
    // The string is read up to its first zero byte, so this also checks that the name is
    // terminated inside the message.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 21)), "KESTREL ONE");
    // The sender refuses a resource index past the four.
    EXPECT_FALSE(requestStarbaseTransaction(&client, 5, 4, 10, ""));
    EXPECT_EQ(client.noticeText, "STARBASE LINK FAILED");
}

// Adds two ways to set up a candidate. A fitted module goes through openSaleConfirmation, while a
// cash sale is written straight into the client's sale fields, as openSaleConfirmation leaves
// cashSaleMode off.
struct SaleConfirmation : InventoryClient {
    // Takes size before quality, as cargoItem does, while the slot record stores quality before
    // size.
    void fitSlot(size_t slot, uint8_t kind, uint8_t size, uint8_t quality) {
        client.moduleSlots[slot] = {kind, quality, size, 1};
    }
    // A cash sale of cargo stack `index` prepared the way the shop sale prepares it.
    void prepareCashSale(int32_t index) {
        client.cashSaleMode = 1;
        client.saleIsShip = 0;
        client.saleIndex = index;
        // The order is filled in by byte offset: the stack index at 18, the buyback price at 47
        // and the hash of the ship's cargo at 55. The item record follows at its own named offset.
        // The bytes before 16 are left alone, because the sale id is put there when the order is
        // sent.
        client.saleOrderImage = blankMarketOrder();
        client.saleOrderImage[16] = 8;
        client.saleOrderImage[18] = static_cast<uint8_t>(index);
        putU32(client.saleOrderImage, 23, 1);
        const ItemRecord& stack = client.cargoEntries[static_cast<size_t>(index)];
        putU32(client.saleOrderImage, 47, npcBuybackPrice(stack));
        ShipRecord record;
        const uint64_t reference = buildActiveShipRecord(&client, record).cargoHash();
        // Copied as bytes because offset 55 is not aligned for a 64-bit number.
        std::memcpy(client.saleOrderImage.data() + 55, &reference, 8);
        const auto item = encodeItemRecord(client.cargoEntries[static_cast<size_t>(index)]);
        std::memcpy(client.saleOrderImage.data() + kMarketOrderItemOffset, item.data(),
                    item.size());
        // Taken after the mode, index and order are set, because the fingerprint is computed from
        // the client's state. Changing the selection after this line makes the confirmation refuse
        // the sale.
        client.saleHash = saleSelectionHash(&client);
        client.saleConfirmOpen = 1;
    }
};

TEST_F(SaleConfirmation, AFittedItemOpensWithItsValueCappedByTheVaultsRoom) {
    dockAtNexus();
    fitSlot(0, 18, 2, 45);  // 6 + 4 + 4 = 14
    // Leaves room for 10 in the vault, so an item worth 14 is offered at 10. With the vault
    // emptied further down, the same item shows its full 14.
    client.pilotStorage.vaultResources[0] = kVaultResourceLimit - 10;
    openSaleConfirmation(&client, false, 0);
    ASSERT_TRUE(client.saleConfirmOpen);
    EXPECT_EQ(client.saleValue, 10u);
    EXPECT_NE(client.saleHash, 0u);
    EXPECT_EQ(client.salePressed, -1);
    EXPECT_FALSE(client.cashSaleMode);

    client.saleConfirmOpen = 0;
    client.pilotStorage.vaultResources[0] = 0;
    openSaleConfirmation(&client, false, 0);
    EXPECT_EQ(client.saleValue, 14u);
}

TEST_F(SaleConfirmation, NothingOpensForAGoneOrUnreachableCandidate) {
    const int slots = shipClass(client.activeShipClass).slotCount;
    struct Case {
        const char* name;
        bool ship;
        int32_t index;
        bool docked;
    };
    const Case cases[] = {
        {"empty slot", false, 1, true},          {"slot past the hull", false, slots, true},
        {"negative slot", false, -1, true},      {"empty bay", true, 2, true},
        {"bay past the hangar", true, 16, true}, {"in flight", false, 0, false},
    };
    // Slot 0 is filled so that the flight case fails for not being docked. The slot just past the
    // hull is filled for the same reason: an empty one would be refused anyway and would not test
    // the hull's bound.
    fitSlot(0, 18, 2, 45);
    fitSlot(static_cast<size_t>(slots), 18, 2, 45);  // beyond the hull's slots
    for (const Case& c : cases) {
        dockAtNexus();
        client.docked = c.docked;
        client.saleConfirmOpen = 0;
        openSaleConfirmation(&client, c.ship, c.index);
        EXPECT_FALSE(client.saleConfirmOpen) << c.name;
    }
}

TEST_F(SaleConfirmation, AStoredShipIsWorthItsBaseUnlessFlagged) {
    dockAtNexus();
    HangarEntry& bay = client.pilotStorage.hangar[3];
    bay.occupied = 1;
    std::strcpy(bay.name.data(), "GREY HERON");
    // Any resource aboard is enough to mark the stored ship as carrying cargo.
    bay.ship.resources[2] = 5;
    openSaleConfirmation(&client, true, 3);
    ASSERT_TRUE(client.saleConfirmOpen);
    EXPECT_EQ(client.saleTitle, "GREY HERON");
    EXPECT_EQ(client.saleValue, 45u);
    EXPECT_TRUE(client.saleShipHasCargo);
    // Opening again over a confirmation that is still open works the value out anew, so the flag
    // takes it from 45 to 0.
    bay.shipFlag = 1;
    openSaleConfirmation(&client, true, 3);
    EXPECT_EQ(client.saleValue, 0u);
}

TEST_F(SaleConfirmation, AChangedCandidateIsNeverSold) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAtNexus();
    fitSlot(0, 18, 2, 45);
    openSaleConfirmation(&client, false, 0);
    ASSERT_TRUE(client.saleConfirmOpen);
    // A single point of quality is enough to change the fingerprint. The sale closes and has to be
    // opened again.
    client.moduleSlots[0].quality = 46;  // refitted meanwhile
    confirmCashSale(&client);
    EXPECT_FALSE(client.saleConfirmOpen);
    EXPECT_EQ(client.noticeText, "SALE CHANGED \xC2\xB7 REVIEW IT AGAIN");

    dockAtForge();
    client.cargoEntries = {cargoItem(18, 2, 50), cargoItem(16, 1, 1)};
    prepareCashSale(1);
    ASSERT_NE(client.saleHash, 0u);
    // The list now has one stack while the sale still points at index 1, so the prepared candidate
    // is gone.
    client.cargoEntries.erase(client.cargoEntries.begin());  // the stack moved
    confirmCashSale(&client);
    EXPECT_EQ(client.noticeText, "SALE CHANGED \xC2\xB7 REVIEW IT AGAIN");
    EXPECT_EQ(client.pendingSaleId, 0u);
    // Both message types are checked because confirmCashSale sends a market order for a cash sale
    // and a starbase transaction for recycling.
    EXPECT_TRUE(link.received(MessageType::MarketOrder, 0).empty());
    EXPECT_TRUE(link.received(MessageType::StarbaseTransaction, 0).empty());
}

TEST_F(SaleConfirmation, ACashSaleSendsThePreparedOrderAndWaitsForItsAnswer) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAtForge();
    client.cargoEntries = {moduleItem(18, 2, 50)};
    prepareCashSale(0);
    // A copy from before the confirmation, so that the sent bytes are compared with what was
    // prepared and not with an image changed on the way out.
    const MarketOrderImage prepared = client.saleOrderImage;
    confirmCashSale(&client);
    EXPECT_FALSE(client.saleConfirmOpen);
    EXPECT_EQ(client.noticeText, "PROCESSING CASH SALE");
    ASSERT_NE(client.pendingSaleId, 0u);
    EXPECT_FLOAT_EQ(client.pendingSaleTimer, 10.0f);
    const auto sent = link.received(MessageType::MarketOrder, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32At(sent[0], 8), client.pendingSaleId);
    EXPECT_TRUE(std::equal(prepared.begin() + 16, prepared.end(), sent[0].begin() + 16))
        << "the order goes out as prepared";
    EXPECT_EQ(client.cargoEntries.size(), 1u) << "the server takes the stack";

    // Its SaleResult ends the wait.
    SaleResultMessage result = defaultMessageImage<MessageType::SaleResult>();
    // The answer has to carry the id of the waiting sale.
    putU32(result, 8, client.pendingSaleId);
    result[20] = 25;
    net.saleResults.push_back(result);
    // No time passes in this update, so the wait is ended by the answer and not by the ten second
    // timer.
    updateMarket(&client, 0.0f);
    EXPECT_EQ(client.pendingSaleId, 0u);
}

TEST_F(SaleConfirmation, TheHoldEndsAtFiftyStacks) {
    dockAtForge();
    // A live list past the record's 50 stacks: the 51st is no stack the shop can be sold.
    client.cargoEntries.assign(kCargoStackLimit + 1, moduleItem(18, 2, 50));
    // A fingerprint of 0 means there is no valid candidate. Index 50 exists in the live list but
    // not in the ship record, while index 49 is the last one that can be sold.
    prepareCashSale(kCargoStackLimit);
    EXPECT_EQ(client.saleHash, 0u);
    prepareCashSale(kCargoStackLimit - 1);
    EXPECT_NE(client.saleHash, 0u);
    const InventoryEntry last = itemEntry(kCargoStackLimit, client.cargoEntries.back());
    EXPECT_EQ(inventoryActionLabel(&client, kActionSell, last, false), "SHOP DECLINES THIS ITEM");
    EXPECT_FALSE(isInventoryActionEnabled(&client, kActionSell, last));

    // An empty hold has nothing to recycle.
    client.cargoEntries.clear();
    client.refitCargoIndex = 0;
    // Cleared so that the empty notice checked below shows that the call stayed silent.
    client.noticeText.clear();
    recycleSelectedCargoItem(&client);
    EXPECT_EQ(client.noticeText, "");
}

TEST_F(SaleConfirmation, ACashSaleWithoutTheLinkClosesAndSaysSo) {
    dockAtForge();
    client.cargoEntries = {cargoItem(18, 2, 50)};
    prepareCashSale(0);
    // The candidate is unchanged, so the missing link is what stops the sale. Unlike recycling, a
    // cash sale that cannot be sent closes the confirmation.
    confirmCashSale(&client);
    EXPECT_FALSE(client.saleConfirmOpen);
    EXPECT_EQ(client.pendingSaleId, 0u);
    EXPECT_EQ(client.noticeText, "SALE LINK UNAVAILABLE");
}

TEST_F(SaleConfirmation, RecyclingIsSentWithTheFingerprintOrStaysOpenSilently) {
    dockAtNexus();
    fitSlot(2, 18, 2, 45);
    openSaleConfirmation(&client, false, 2);
    client.noticeText = "before";
    confirmCashSale(&client);
    EXPECT_TRUE(client.saleConfirmOpen) << "offline the transaction cannot go out";
    EXPECT_EQ(client.noticeText, "before");

    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // The same confirmation is pressed again. It stayed open and its fingerprint still matches the
    // slot, so it goes out without being reopened.
    confirmCashSale(&client);
    EXPECT_FALSE(client.saleConfirmOpen);
    EXPECT_EQ(client.noticeText, "PROCESSING SALE");
    const auto sent = link.received(MessageType::StarbaseTransaction, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][16], 16);
    // The slot number is sent at byte 17 and the fingerprint at byte 45, so the request names both
    // the place and the item expected there.
    EXPECT_EQ(u16At(sent[0], 17), 2);
    uint64_t hash = 0;
    std::memcpy(&hash, sent[0].data() + 45, 8);
    EXPECT_EQ(hash, client.saleHash);
    EXPECT_TRUE(client.moduleSlots[2].present) << "the server removes it";
}

}  // namespace
}  // namespace halcyra
