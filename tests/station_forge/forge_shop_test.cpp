// The FORGE SHOP page's logic: which stock slots each forge shows under each category, the
// control under the pointer, what a click selects, why a purchase is refused (in order), the one
// purchase in flight from its send to its answer or time-out, and when the page takes clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/wire/message_framing.h"
#include "platform/window/window.h"
#include "rules/fitting_rules.h"
#include "rules/item_rolls.h"
#include "rules/ship_performance.h"
#include "shell/main_loop.h"
#include "shell/window_proc.h"
#include "sim/events/fitting_results.h"
#include "sim/events/server_ship_snapshot.h"
#include "sim/simulation.h"
#include "station/forge_shop/forge_purchase.h"
#include "station/forge_shop/forge_shop_layout.h"
#include "tests/sim_inventory/inventory_fixture.h"
#include "tests/support/message_builder.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Control codes share one number range. A low code is a cell's position in the list now shown, not
// a stock slot, while the tabs start at kTab in category order. A tab's category is therefore its
// code less kTab: kTab + 2 selects category 2, the hull plating.
constexpr int32_t kTab = kForgeShopFirstTab;
constexpr int32_t kBuy = kForgeShopPurchaseButton;

// A hull of a class with its stock systems and full pools: it takes every offer of its forge.
ShipRecord stockShip(int hullClass) {
    // The pools are copied from the maxima last, after the class and systems are set and
    // advancePowerPriority has run with a zero time step. Keep that order, or the pools take
    // whatever the maxima held before.
    ShipRecord ship;
    ship.hullClass = static_cast<uint8_t>(hullClass);
    ship.shipSystems = makeStockShipSystems(hullClass);
    advancePowerPriority(ship, 0.0f);
    ship.hull = ship.maxHull;
    ship.shields = ship.maxShields;
    ship.capacitor = ship.maxCapacitor;
    return ship;
}

// Both ends are included, so slotRun(2, 9) gives eight slots. A first above last gives an empty
// run.
std::vector<int32_t> slotRun(int32_t first, int32_t last) {
    std::vector<int32_t> run;
    for (int32_t s = first; s <= last; ++s)
        run.push_back(s);
    return run;
}
// Takes its first list by value, so the caller's list stays unchanged. Order is kept because the
// tests compare the shown slots in order as well as by content.
std::vector<int32_t> joined(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each test starts online, docked at a forge in zone kind 0 with ship 7 active and the FORGE SHOP
// page open, so a case changes just the state it is about. The link collects what the client
// sends, which lets a test check that nothing was sent.
struct ForgeShop : InventoryClient {
    ServerLink link;

    void SetUp() override {
        InventoryClient::SetUp();
        applyServerShipSnapshot(&client, stockShip(1), true);
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // without a working link.
        ASSERT_TRUE(goOnline(link));
        client.clientWidth = 1920;
        client.clientHeight = 1080;
        client.mouseX = -100;
        client.mouseY = -100;
        dockAtForge();
        // The received flag and a nonzero active ship id are both needed: with either missing, a
        // purchase is refused with SELECT A CURRENT SHIP FIRST before anything else is looked at.
        client.pilotStorageReceived = 1;
        client.pilotStorage.activeShipId = 7;
        client.stationPage = kForgeShopStationPage;
        client.currentZoneKind = 0;
        // Enough that tests which never touch the balance are not refused for the price.
        net.burstBalance = 1000000;
    }
    std::vector<int32_t> shown() {
        const ForgeShopSlots list = listForgeShopSlots(&client);
        return {list.shown().begin(), list.shown().end()};
    }
    // Points into a rectangle by fractions of its size: 0 is the near edge, 0.5 the middle and 1
    // the far edge. Values outside 0 to 1 land beside it, so u = -0.2 is a fifth of a width to the
    // left.
    int32_t hitAt(const UiRect& r, float u = 0.5f, float v = 0.5f) {
        return forgeShopGridHitTest(&client, r.x + u * r.width, r.y + v * r.height);
    }
    // Gives the purchase messages received since the test began, not just the new ones, so callers
    // keep a running count and pass it as atLeast. Passing 0 asks for no minimum, for checks that
    // nothing more arrived.
    std::vector<std::vector<uint8_t>> purchases(size_t atLeast) {
        return link.received(MessageType::StarbaseTransaction, atLeast);
    }
    // Called at the start of a case so that a notice left by the one before cannot satisfy its
    // check.
    void clearNotice() {
        client.noticeText.clear();
        client.noticeTimer = 0.0f;
    }
    // The server's answers as the network step hands them over.
    void queueShipResult(bool cargoOnly) {
        // The two ship answers differ only in byte 1408: 1 when the stack went to cargo, 0 when
        // the item was applied to the ship. The message is only queued here and takes effect when
        // applyFittingResults runs.
        MessageBuilder b(MessageType::ActiveShipUpdate, 1410);
        b.raw(24, encodeShipRecord(stockShip(1)));
        b.u8(1406, 1).u8(1408, cargoOnly ? 1 : 0).u8(1409, 1);
        net.activeShipUpdates.push_back(image<MessageType::ActiveShipUpdate>(b));
    }
    void queueStorageUpdate() {
        PilotStorage storage;
        // The same ship id as in SetUp, so the account still has its active ship when the case
        // goes on to expect no refusal.
        storage.activeShipId = 7;
        std::vector<uint8_t> bytes(kPilotStorageSize);
        ByteWriter out(bytes);
        writePilotStorage(out, storage);
        MessageBuilder b(MessageType::PilotStorageUpdate, 38451);
        b.u32(8, 1).raw(20, bytes);
        net.pilotStorageUpdates.push_back(image<MessageType::PilotStorageUpdate>(b));
    }
    template <MessageType T>
    static MessageImage<T> image(const MessageBuilder& b) {
        // The image starts zeroed, so bytes the builder does not cover stay zero. The copy is
        // bounded by the builder's length alone, so a message must be built no longer than the
        // image of its type.
        MessageImage<T> m{};
        std::copy(b.bytes.begin(), b.bytes.end(), m.begin());
        return m;
    }
};

TEST_F(ForgeShop, EachForgeShowsItsSlotsUnderEachCategory) {
    const std::vector<int32_t> ammo = {0, 1};
    // Plating fills slots 2 to 17 in two lines of eight, 2 to 9 and 10 to 17. Zone kind 0 sells
    // both, kinds 1 and 2 the second, and kinds 3 to 6 the first.
    const std::vector<int32_t> allPlating = slotRun(2, 17);
    const std::vector<int32_t> firstLine = slotRun(2, 9);
    const std::vector<int32_t> secondLine = slotRun(10, 17);
    struct Case {
        int32_t zone;
        std::vector<int32_t> all, ammunition, plating;
    };
    const Case cases[] = {
        // The FREQUENCY TUNING leads CONCORD FORGE's full list; nowhere else is it sold.
        {0, joined(joined({18}, ammo), allPlating), ammo, allPlating},
        {1, joined(ammo, secondLine), ammo, secondLine},
        {2, joined(ammo, secondLine), ammo, secondLine},
        {3, joined(ammo, firstLine), ammo, firstLine},
        {4, joined(ammo, firstLine), ammo, firstLine},
        {5, joined(ammo, firstLine), ammo, firstLine},
        {6, joined(ammo, firstLine), ammo, firstLine},
    };
    for (const Case& c : cases) {
        client.currentZoneKind = c.zone;
        // Indexed by category number, so the order must stay all, ammunition, plating.
        const std::vector<int32_t>* byCategory[] = {&c.all, &c.ammunition, &c.plating};
        for (int32_t category = 0; category < 3; ++category) {
            client.forgeStockCategory = category;
            EXPECT_EQ(shown(), *byCategory[category])
                << "zone " << c.zone << " category " << category;
        }
    }
}

TEST_F(ForgeShop, OnlyShownCellsTabsAndTheButtonAreHit) {
    struct Case {
        const char* name;
        int32_t zone;
        int32_t category;
        int32_t control;  // the rectangle pointed into
        float u, v;
        int32_t hit;
    };
    // The cells that can be hit follow the length of the list. Zone 0 under ALL shows 1 + 2 + 16 =
    // 19 cells, so 18 is the last; zone 3 under ALL shows 2 + 8 = 10, so 9 is the last. A position
    // past the end gives -1 although a rectangle is asked for it.
    const Case cases[] = {
        {"the last of nineteen cells", 0, 0, 18, 0.5f, 0.5f, 18},
        {"the twentieth cell is never shown", 0, 0, 19, 0.5f, 0.5f, -1},
        {"the last of eight plating cells", 1, 2, 7, 0.5f, 0.5f, 7},
        {"a cell past the eight shown", 1, 2, 8, 0.5f, 0.5f, -1},
        {"a cell past the two rounds", 3, 1, 2, 0.5f, 0.5f, -1},
        {"a cell's far corner", 3, 0, 9, 1.0f, 1.0f, 9},
        {"ALL", 1, 2, kTab, 0.5f, 0.5f, kTab},
        {"AMMUNITION", 1, 2, kTab + 1, 0.0f, 0.0f, kTab + 1},
        {"HULL PLATING", 1, 2, kTab + 2, 1.0f, 1.0f, kTab + 2},
        {"the purchase button's near corner", 0, 0, kBuy, 0.0f, 0.0f, kBuy},
        {"the purchase button's far corner", 4, 1, kBuy, 1.0f, 1.0f, kBuy},
        {"just past the purchase button", 4, 1, kBuy, 1.0f, 1.02f, -1},
        {"left of the first tab, above the cells", 0, 0, kTab, -0.2f, 0.5f, -1},
    };
    for (const Case& c : cases) {
        client.currentZoneKind = c.zone;
        client.forgeStockCategory = c.category;
        // The far edge counts as inside, since u = v = 1 still hits, while 2 percent of the height
        // below the button misses.
        EXPECT_EQ(hitAt(forgeShopRect(&client, c.control), c.u, c.v), c.hit) << c.name;
    }
    // Codes that belong to no control get a rectangle of zero width. They include -1, the hit
    // test's own answer for nothing.
    for (int32_t code : {-1, 20, 29, 33, 39, 41})
        EXPECT_EQ(forgeShopRect(&client, code).width, 0.0f) << code << " is no control";
}

TEST_F(ForgeShop, TabsReselectTheFirstSlotAndCellsSelectTheirSlot) {
    struct Case {
        const char* name;
        int32_t zone;
        int32_t control;
        int32_t selected;
    };
    // A cell selects the slot listed at its position. In zone 2 the list is 0, 1, 10 to 17, so
    // cell 2 gives slot 10; in zone 0 slot 18 comes first, so cell 18 gives slot 17. A tab selects
    // the first slot of its new list.
    const Case cases[] = {
        {"HULL PLATING at CONCORD FORGE", 0, kTab + 2, 2},
        {"ALL at CONCORD FORGE starts with the FREQUENCY TUNING", 0, kTab, 18},
        {"HULL PLATING at SYNOD FORGE", 1, kTab + 2, 10},
        {"HULL PLATING at COVENANT FORGE", 3, kTab + 2, 2},
        {"AMMUNITION anywhere", 5, kTab + 1, 0},
        {"the third cell of COMBINE FORGE's list", 2, 2, 10},
        {"the first cell of CONCORD FORGE's list", 0, 0, 18},
        {"the last cell of CONCORD FORGE's list", 0, 18, 17},
        {"a cell past COVENANT FORGE's ten leaves the selection", 3, 10, 5},
        {"the twentieth cell leaves the selection", 0, 19, 5},
    };
    for (const Case& c : cases) {
        client.currentZoneKind = c.zone;
        client.forgeStockCategory = kForgeCategoryAll;
        // Slot 5 is expected only where the click must change nothing, so a selection that did
        // move cannot be mistaken for one that stayed.
        client.forgeStockSlot = 5;
        // Takes any control code, not just the purchase button: tabs and cells go through this
        // same call.
        purchaseForgeStockItem(&client, c.control);
        EXPECT_EQ(client.forgeStockSlot, c.selected) << c.name;
        EXPECT_EQ(client.forgeStockCategory,
                  c.control >= kTab ? c.control - kTab : kForgeCategoryAll)
            << c.name;
        EXPECT_FALSE(client.forgePurchasePending) << c.name;
    }
    EXPECT_TRUE(purchases(0).empty()) << "selecting never sends";
}

TEST_F(ForgeShop, APurchaseIsRefusedInOrderWithANoticeAndNothingSent) {
    constexpr const char* kNoShip = "SELECT A CURRENT SHIP FIRST";
    constexpr const char* kPending = "PURCHASE PENDING";
    constexpr const char* kBroke = "INSUFFICIENT BURST";
    struct Case {
        const char* name;
        int32_t zone;
        int32_t slot;
        bool storage;
        uint32_t activeShip;
        bool pending;
        // Added to the item's price to give the balance: -1 is one BURST short and 0 is exactly
        // enough.
        int64_t balanceOverPrice;
        uint8_t hullClass;
        const char* refusal;  // "" when the purchase is sent
    };
    // Several cases break more than one rule and expect the notice of the earliest. The order is
    // no ship, purchase pending, price, then the forge's own check, so the first case is also
    // pending and one BURST short yet reports only the ship.
    const Case cases[] = {
        {"no account data yet, whatever else", 0, 2, false, 7, true, -1, 1, kNoShip},
        {"no active ship, whatever else", 0, 2, true, 0, true, -1, 1, kNoShip},
        {"a purchase in flight before the price", 0, 2, true, 7, true, -1, 1, kPending},
        {"plating one BURST short", 0, 2, true, 7, false, -1, 1, kBroke},
        {"plating at its price", 0, 2, true, 7, false, 0, 1, ""},
        {"the dearest plating one BURST short", 1, 17, true, 7, false, -1, 1, kBroke},
        {"the dearest plating at its price", 1, 17, true, 7, false, 0, 1, ""},
        {"missiles one BURST short", 3, 1, true, 7, false, -1, 1, kBroke},
        {"missiles at their price", 3, 1, true, 7, false, 0, 1, ""},
        {"the FREQUENCY TUNING with no BURST", 0, 18, true, 7, false, -1, 1, kBroke},
        {"the FREQUENCY TUNING for 1 BURST", 0, 18, true, 7, false, 0, 1, ""},
        {"the forge's check after the price: not stocked here", 3, 12, true, 7, false, 0, 1,
         "NOT STOCKED BY THIS FACTION FORGE"},
        {"the forge's check: the tuning only at CONCORD FORGE", 1, 18, true, 7, false, 0, 1,
         "NOT STOCKED BY THIS FACTION FORGE"},
        {"the forge's check: no hull to plate", 0, 4, true, 7, false, 0, 0,
         "SHIP CLASS EXCEEDS THIS FORGE'S SERVICES"},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        clearNotice();
        client.currentZoneKind = c.zone;
        client.forgeStockSlot = c.slot;
        client.pilotStorageReceived = c.storage ? 1 : 0;
        client.pilotStorage.activeShipId = c.activeShip;
        client.forgePurchasePending = c.pending ? 1 : 0;
        client.forgePurchaseTimer = c.pending ? kForgePurchaseTimeoutSeconds : 0.0f;
        client.activeShipClass = c.hullClass;
        // The sum is made in signed arithmetic so that -1 can be added, then converted. For the
        // tuning at 1 BURST, one short gives a balance of 0.
        net.burstBalance = static_cast<uint64_t>(
            static_cast<int64_t>(forgeStockItem(c.slot).price) + c.balanceOverPrice);

        // Asked before the click, because a purchase that is sent sets the pending flag and would
        // change the answer.
        EXPECT_EQ(forgePurchaseRefusal(&client), c.refusal) << c.name;
        purchaseForgeStockItem(&client, kBuy);
        const bool refused = *c.refusal != '\0';
        if (refused) {
            EXPECT_EQ(client.noticeText, c.refusal) << c.name;
            EXPECT_FLOAT_EQ(client.noticeTimer, 3.0f) << c.name;
            // A refusal leaves the flag as it was: still set in the case that began with a
            // purchase in flight, still clear in the others.
            EXPECT_EQ(client.forgePurchasePending != 0, c.pending) << c.name;
        } else {
            ++sent;
            EXPECT_TRUE(client.forgePurchasePending) << c.name;
            const auto all = purchases(sent);
            ASSERT_EQ(all.size(), sent) << c.name;
            const std::vector<uint8_t>& m = all.back();
            // The message carries the code in byte 16, the stock slot in bytes 17 and 18, the
            // amount in bytes 19 and 20, and a zero in byte 21 where a ship name would start.
            EXPECT_EQ(m[16], kForgePurchaseCode) << c.name;
            EXPECT_EQ(u16At(m, 17), c.slot) << c.name;
            EXPECT_EQ(u16At(m, 19), kForgePurchaseAmount) << c.name;
            EXPECT_EQ(m[21], 0) << c.name << ": no ship name";
        }
        EXPECT_EQ(client.forgeStockSlot, c.slot) << c.name;
    }
    // Counts once more after the last case, so a message sent by any refused case shows up as a
    // surplus over the four purchases expected.
    EXPECT_EQ(purchases(0).size(), sent) << "a refusal sends nothing";
}

TEST_F(ForgeShop, ASecondPurchaseWaitsForTheFirstToBeAnswered) {
    enum Answer { StorageUpdate, ShipResult, CargoResult, TimeOut };
    const struct {
        const char* name;
        Answer answer;
    } cases[] = {
        {"the pilot storage update", StorageUpdate},
        {"the ship result with the plating applied", ShipResult},
        {"the cargo result with the stack delivered", CargoResult},
        {"no answer in 10 s", TimeOut},
    };
    size_t sent = 0;
    // The pending flag is not reset between cases. Each answer must clear it, or the next case's
    // first click would itself be refused.
    for (const auto& c : cases) {
        clearNotice();
        client.forgeStockSlot = 0;
        purchaseForgeStockItem(&client, kBuy);
        ASSERT_TRUE(client.forgePurchasePending) << c.name;
        EXPECT_FLOAT_EQ(client.forgePurchaseTimer, kForgePurchaseTimeoutSeconds) << c.name;
        ++sent;
        purchaseForgeStockItem(&client, kBuy);
        EXPECT_EQ(client.noticeText, "PURCHASE PENDING") << c.name;
        // The count has not grown since the first click, so the second was stopped before sending.
        EXPECT_EQ(purchases(sent).size(), sent) << c.name << ": the second click sends nothing";

        switch (c.answer) {
            case StorageUpdate:
                queueStorageUpdate();
                applyFittingResults(&client);
                break;
            case ShipResult:
            case CargoResult:
                queueShipResult(c.answer == CargoResult);
                applyFittingResults(&client);
                break;
            case TimeOut:
                // Nineteen frames of 0.5 s make 9.5 s, with the purchase still pending, and the
                // twentieth reaches the 10 s limit. Steps of 0.5 add up exactly in floating point,
                // so the limit falls on that frame.
                for (int frame = 0; frame < 19; ++frame)
                    simulateFrame(&client, 0.5f);
                EXPECT_TRUE(client.forgePurchasePending) << c.name << ": 9.5 s without an answer";
                simulateFrame(&client, 0.5f);
                break;
        }
        EXPECT_FALSE(client.forgePurchasePending) << c.name;
        EXPECT_EQ(forgePurchaseRefusal(&client), "") << c.name;
    }
}

TEST_F(ForgeShop, ARefusedSendLeavesNothingInFlight) {
    struct Case {
        const char* name;
        bool started;
        uint32_t zoneInstance;
        const char* notice;
    };
    // Each case breaks one condition and keeps the other valid, so its notice can only come from
    // that one.
    const Case cases[] = {
        {"offline play", false, kCommandZoneInstance, "ACCOUNT STARBASE REQUIRES ONLINE MODE"},
        {"no zone to send from", true, 0, "STARBASE LINK FAILED"},
    };
    for (const Case& c : cases) {
        clearNotice();
        client.networkStarted = c.started ? 1 : 0;
        net.zoneInstanceId = c.zoneInstance;
        client.forgeStockSlot = 1;
        // The refusal check does not look at the connection, so these purchases pass it and fail
        // only at the send. The pending flag must then stay clear, or the pilot would be locked
        // out waiting for an answer to a message that never left.
        EXPECT_EQ(forgePurchaseRefusal(&client), "") << c.name;
        purchaseForgeStockItem(&client, kBuy);
        EXPECT_EQ(client.noticeText, c.notice) << c.name;
        EXPECT_FALSE(client.forgePurchasePending) << c.name;
        EXPECT_EQ(forgePurchaseRefusal(&client), "") << c.name << ": the pilot may try again";
    }
    EXPECT_TRUE(purchases(0).empty());
}

TEST_F(ForgeShop, ThePageTakesClicksOnlyAtAForgeWithNothingOverIt) {
    enum Change {
        None,
        Undocked,
        AtTheNexus,
        ShipInformationOpen,
        EscortInstance,
        TradingOutpost,
        DepotInRange,
        OtherPage,
        SquadDialog,
    };
    const struct {
        const char* name;
        Change change;
        bool active;
    } cases[] = {
        {"docked at a forge on the FORGE SHOP page", None, true},
        {"in flight", Undocked, false},
        {"docked at the Nexus", AtTheNexus, false},
        {"the ship information overlay open", ShipInformationOpen, false},
        {"in an escort instance", EscortInstance, false},
        {"at the trading outpost", TradingOutpost, false},
        {"a resource depot holding the ship", DepotInRange, false},
        {"on the SHIPYARD page", OtherPage, false},
        {"the squad dialog open", SquadDialog, false},
    };
    for (const auto& c : cases) {
        // Everything a case may change is put back first, so each false result comes from that
        // case's single change and not from one left by an earlier case.
        dockAtForge();
        client.nexusDockPoint = {5000.0f, 5000.0f};
        client.shipInfoOpen = 0;
        client.escortInstance = 0;
        client.tradingOutpostPresent = 0;
        net.zoneLayout.sites.clear();
        client.stationPage = kForgeShopStationPage;
        client.squadDialogOpen = 0;
        switch (c.change) {
            case None:
                break;
            case Undocked:
                client.docked = 0;
                break;
            case AtTheNexus:
                // The forge's dock radius goes to zero before docking, so that the Nexus alone is
                // meant to hold the ship.
                client.forgeDockRadius = 0.0f;
                dockAtNexus();
                break;
            case ShipInformationOpen:
                client.shipInfoOpen = 1;
                break;
            case EscortInstance:
                client.escortInstance = 1;
                break;
            case TradingOutpost:
                client.tradingOutpostPresent = 1;
                client.tradingOutpostPoint = {0.0f, 0.0f};
                break;
            case DepotInRange:
                placeSite(31, 8, 0.0f, 0.0f, 200.0f);
                break;
            case OtherPage:
                client.stationPage = kForgeShopStationPage - 1;
                break;
            case SquadDialog:
                client.squadDialogOpen = 1;
                break;
        }
        EXPECT_EQ(isForgeShopPageActive(&client), c.active) << c.name;
    }
}

// Through the main window: a press keeps the control under the pointer, the release acts only
// over the same control, and losing the focus forgets the press.
TEST_F(ForgeShop, AClickActsOnlyWhenReleasedOverThePressedControl) {
    using namespace platform;
    // The window procedure gets no client as an argument, so it has to find this one through the
    // global pointer, which must be set before the first message.
    activeClient = &client;
    // Sends a mouse message at the centre of a rectangle, packed as window coordinates. Dropping
    // the fraction moves the point by less than a pixel.
    const auto mouse = [&](uint32_t message, const UiRect& r) {
        mainWindowProc(nullptr, message, 0,
                       makePointParam(static_cast<int>(r.x + r.width / 2),
                                      static_cast<int>(r.y + r.height / 2)));
    };
    struct Case {
        const char* name;
        int32_t press;
        int32_t release;
        bool focusLost;
        int32_t category;
        int32_t selected;
    };
    // Slot 5 with category 0 is the starting state, so it marks the clicks that must not act. Zone
    // 0 lists 18, 0, 1, 2 first, so the fourth cell, position 3, selects slot 2.
    const Case cases[] = {
        {"HULL PLATING pressed and released", kTab + 2, kTab + 2, false, 2, 2},
        {"HULL PLATING pressed, released on AMMUNITION", kTab + 2, kTab + 1, false, 0, 5},
        {"the fourth cell pressed and released", 3, 3, false, 0, 2},
        {"a cell pressed, released on the next", 3, 4, false, 0, 5},
        {"HULL PLATING pressed, the focus lost before the release", kTab + 2, kTab + 2, true, 0, 5},
    };
    for (const Case& c : cases) {
        client.forgeStockCategory = kForgeCategoryAll;
        client.forgeStockSlot = 5;
        mouse(WM_LBUTTONDOWN, forgeShopRect(&client, c.press));
        EXPECT_EQ(client.forgeShopPressed, c.press) << c.name;
        // The release that follows lands on the same control but finds no press kept, so it does
        // nothing.
        if (c.focusLost) mainWindowProc(nullptr, WM_KILLFOCUS, 0, 0);
        mouse(WM_LBUTTONUP, forgeShopRect(&client, c.release));
        // A release clears the kept press whether or not it acted, so a later release cannot act
        // on an old press.
        EXPECT_EQ(client.forgeShopPressed, -1) << c.name;
        EXPECT_EQ(client.forgeStockCategory, c.category) << c.name;
        EXPECT_EQ(client.forgeStockSlot, c.selected) << c.name;
    }
    // The last case left the kept press at -1, so a press that reached the page under the overlay
    // would show as kTab + 1.
    client.shipInfoOpen = 1;
    mouse(WM_LBUTTONDOWN, forgeShopRect(&client, kTab + 1));
    EXPECT_EQ(client.forgeShopPressed, -1) << "the overlay over the page takes the press";
    // The client belongs to the fixture and ends with the test, so the global pointer must not
    // outlive it.
    activeClient = nullptr;
}

}  // namespace
}  // namespace halcyra
