// The slot chooser drawn by the frame over each screen that offers it, at 1280 x 720, stacked
// into slot_chooser_page.png for people to look at: the prompt over the cargo list, a slot list of
// nine candidates, the empty list over the vault, the hint and the Shift card of a REACTOR, the
// Shift card of the forge shop's plating, the SHIP SYSTEMS preview's card and a pinned comparison
// of a market listing the pilot cannot pay for. Beside it what the pictures rest on: the footers,
// the hint and a chooser frame that allocates nothing once warm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "rules/ship_classes.h"
#include "sim/events/server_ship_snapshot.h"
#include "station/active_ship_record.h"
#include "station/forge_shop/forge_shop_layout.h"
#include "station/inventory/inventory_panels_layout.h"
#include "station/market/market_layout.h"
#include "station/ship_systems/ship_systems_layout.h"
#include "station/slot_chooser/slot_chooser.h"
#include "station/slot_chooser/slot_chooser_layout.h"
#include "station/slot_chooser/slot_chooser_screen.h"
#include "tests/rules/test_ships.h"
#include "tests/station_market/gpu/market_page_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/queued_texts.h"

namespace halcyra {
namespace {

using testing::validShip;
using testing::weaponItem;

constexpr uint8_t kPulseCannon = kind::CadencePulseCannon;

ItemRecord module(uint8_t k, uint8_t quality = 60) {
    return testing::moduleItem(k, quality);
}

// The REACTOR a class-5 hull is issued: another than the class-1 ship's own.
ItemRecord reactor() {
    return validShip(5).shipSystems[static_cast<size_t>(kind::Reactor - kind::PropulsionSystem)];
}

// The hull with the most system bays: the longest slot list a module can get.
int widestHull() {
    int best = 1;
    for (int c = 1; c <= 21; ++c) {
        if (c == 19) continue;
        const auto bays = [](int k) {
            return shipClass(k).slotCount - shipClass(k).hardpointCount;
        };
        if (bays(c) > bays(best)) best = c;
    }
    return best;
}

class SlotChooserPage : public testing::MarketPageTest {
protected:
    void SetUp() override {
        MarketPageTest::SetUp();
        if (HasFatalFailure()) return;
        client_.tradingOutpostPresent = 0;
        client_.nexusDockPoint = {client_.entities[0].x, client_.entities[0].y};
    }
    void dockWith(int hull, std::vector<ItemRecord> cargo) {
        ShipRecord ship = validShip(hull);
        ship.fittedSlots[0] = weaponItem(kPulseCannon, 40);
        ship.fittedSlots[static_cast<size_t>(shipClass(hull).hardpointCount)] =
            module(kind::OverchargeReactor, 45);
        for (const ItemRecord& item : cargo)
            ship.cargo[ship.cargoCount++] = item;
        applyServerShipSnapshot(&client_, ship, true);
        client_.entities[0].alive = 1;
        client_.docked = 1;
        client_.stationPage = 2;
        client_.slotChooser = SlotChooserState{};
        // At the Nexus unless a frame moves the ship to another station.
        client_.nexusDockPoint = {client_.entities[0].x, client_.entities[0].y};
        client_.forgeDockRadius = 0.0f;
        client_.tradingOutpostPresent = 0;
    }
    Vec2 cargoCell(int32_t cell) {
        const UiRect r = inventoryCardRect(computePanelLayout(&client_), cell);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Opens the chooser on what lies under `p` and moves it on by `clicks` rows: the prompt, the
    // list, then the slot of row `row`.
    void openAt(Vec2 p, int steps, int32_t row = 0) {
        RefitSource source;
        pickRefitSource(&client_, p.x, p.y, source);
        ASSERT_EQ(source.valid, 1)
            << "state " << refitActionState(&client_) << " kind " << int{source.item.kind}
            << " valid " << source.item.isValid(true) << " at " << p.x << "," << p.y;
        openSlotChooser(&client_, source, true);
        if (steps >= 1) client_.slotChooser.mode = kSlotChooserSlotList;
        if (steps >= 2) {
            const UiRect r = slotChooserRowRect(&client_, row);
            const int32_t hit = slotChooserHitTest(&client_, r.x + 4, r.y + 4);
            ASSERT_GE(hit, kSlotChooserFirstSlot);
            client_.slotChooser.source.targetSlot = hit - kSlotChooserFirstSlot;
            client_.slotChooser.mode = kSlotChooserPinned;
        }
    }
    void frame(std::vector<uint8_t>& page) {
        clear(0.0f, 0.0f, 0.0f);
        drawFrame(&client_, false);
        appendFrame(page);
    }
    // The frame with the pointer off the item, then the chooser's pass with Shift held over it.
    void shiftFrame(Vec2 over, std::vector<uint8_t>& page) {
        testing::pointMouseAt(&client_, {2, 2});
        clear(0.0f, 0.0f, 0.0f);
        drawFrame(&client_, false);
        testing::pointMouseAt(&client_, over);
        drawEquipmentSlotChooser(&client_, true);
        flushAllLayers(&client_);
        appendFrame(page);
    }
};

TEST_F(SlotChooserPage, DrawsEverySourceAndState) {
    std::vector<uint8_t> page;
    page.reserve(9 * kFrameBytes);

    // 0: the prompt over the cargo list, opened on a pulse cannon.
    dockWith(1, {weaponItem(kPulseCannon, 70), reactor(), module(kind::ReactiveArmor, 80)});
    openAt(cargoCell(0), 0);
    frame(page);

    // 1: nine or more system bays for a module, the first page, the pointer on a row.
    dockWith(widestHull(), {module(kind::ReactiveArmor, 80)});
    openAt(cargoCell(0), 1);
    ShipRecord ship;
    const int32_t count =
        listCandidateSlots(buildActiveShipRecord(&client_, ship), client_.cargoEntries[0]).count;
    EXPECT_GE(count, 9) << "hull " << widestHull();
    testing::pointMouseInto(&client_, slotChooserRowRect(&client_, 2));
    frame(page);

    // 2: the vault: a missile launcher a gunship cannot take, so no slot is offered.
    dockWith(9, {});
    client_.stationPage = 3;
    client_.pilotStorage.vaultCount = 1;
    client_.pilotStorage.vault[0] = weaponItem(kind::ViperMissileRack, 60);
    openAt(cargoCell(0), 1);
    frame(page);

    // 3: the REACTOR in the cargo hovered: the hint only.
    dockWith(1, {weaponItem(kPulseCannon, 70), reactor()});
    testing::pointMouseAt(&client_, cargoCell(1));
    frame(page);

    // 4: and with Shift, its card.
    shiftFrame(cargoCell(1), page);

    // 5: the forge shop, whose stock past the ammunition is hull plating: Shift over the first.
    dockWith(1, {});
    client_.nexusDockPoint = {client_.entities[0].x + 50000.0f, client_.entities[0].y};
    client_.forgeDockPoint = {client_.entities[0].x, client_.entities[0].y};
    client_.forgeDockRadius = 400.0f;
    client_.stationPage = kForgeShopStationPage;
    net().burstBalance = 1000;
    const ForgeShopSlots shown = listForgeShopSlots(&client_);
    int32_t cell = -1;
    for (int32_t k = 0; k < shown.count && cell < 0; ++k)
        if (forgeStockItem(shown.slots[static_cast<size_t>(k)]).item.kind == kind::HullPlating)
            cell = k;
    ASSERT_GE(cell, 0);
    const UiRect plating = forgeShopRect(&client_, cell);
    ASSERT_EQ(refitActionState(&client_), kRefitActionForgeShop);
    shiftFrame({plating.x + plating.width / 2, plating.y + plating.height / 2}, page);
    EXPECT_GT(client_.slotChooser.card.rect.width, 0.0f);

    // 6: the SHIP SYSTEMS page browsing REACTOR replacements, Shift over the preview.
    dockWith(1, {});
    client_.stationPage = 1;
    client_.shipSystemsSelection.system = 2;
    client_.shipSystemsSelection.browsingReplacements = 1;
    const UiRect content = shipSystemsContentRect(&client_);
    const Vec2 preview{content.x + 0.3f * content.width, content.y + 0.3f * content.height};
    shiftFrame(preview, page);

    // 7: the trading outpost: a listing the pilot cannot pay for, pinned on HP1.
    dockWith(1, {});
    client_.stationPage = 0;
    client_.tradingOutpostPresent = 1;
    client_.nexusDockPoint = {client_.entities[0].x + 50000.0f, client_.entities[0].y};
    client_.tradingOutpostPoint = {client_.entities[0].x, client_.entities[0].y};
    client_.marketTab = kMarketTabPlayerMarket;
    testing::MarketSnapshotWriter w = snapshot();
    w.present(2, 492000, 492000 - 300);
    w.page(2, 0, 2);
    w.listing(0, 501, 9000000, weaponItem(kPulseCannon, 95), "ORION", false, false);
    w.listing(1, 502, 1200, module(kind::ReactiveArmor, 75), "VEGA", false, false);
    net().burstBalance = 1000;
    ASSERT_EQ(refitActionState(&client_), kRefitActionFirstOutpostTab);
    const UiRect listing = marketControlRect(&client_, kMarketFirstCard);
    openAt({listing.x + listing.width / 2, listing.y + listing.height / 2}, 2);
    EXPECT_EQ(client_.slotChooser.source.note, "INSUFFICIENT BURST TO PURCHASE");
    frame(page);

    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(savePage(SLOT_CHOOSER_PAGE, page));
}

TEST_F(SlotChooserPage, FootersHintAndCardFollowTheItem) {
    // Eight candidates fit one page.
    int eight = 0;
    for (int c = 1; c <= 21 && eight == 0; ++c)
        if (c != 19 && shipClass(c).slotCount - shipClass(c).hardpointCount == 8) eight = c;
    if (eight != 0) {
        dockWith(eight, {module(kind::ReactiveArmor, 80)});
        openAt(cargoCell(0), 1);
        drawEquipmentSlotChooser(&client_, false);
        EXPECT_TRUE(testing::queuesText(client_.textOverlay,
                                        "CHOOSE A SLOT TO PREVIEW \xC2\xB7 ESC TO CLOSE"));
        client_.textOverlay.clear();
        client_.geometryBatch.clear();
    }

    // Nine do not.
    dockWith(widestHull(), {module(kind::ReactiveArmor, 80)});
    openAt(cargoCell(0), 1);
    drawEquipmentSlotChooser(&client_, false);
    EXPECT_TRUE(
        testing::queuesText(client_.textOverlay, "WHEEL FOR MORE SLOTS \xC2\xB7 ESC TO CLOSE"));
    client_.textOverlay.clear();
    client_.geometryBatch.clear();

    // A REACTOR hovered shows the hint, and with Shift a card; a pulse cannon shows nothing.
    dockWith(1, {weaponItem(kPulseCannon, 70), reactor()});
    testing::pointMouseAt(&client_, cargoCell(1));
    drawEquipmentSlotChooser(&client_, false);
    EXPECT_TRUE(testing::queuesText(client_.textOverlay, "HOLD SHIFT TO COMPARE"));
    EXPECT_EQ(client_.slotChooser.card.rect.width, 0.0f);
    client_.textOverlay.clear();
    drawEquipmentSlotChooser(&client_, true);
    EXPECT_GT(client_.slotChooser.card.rect.width, 0.0f);
    EXPECT_FALSE(testing::queuedText(client_.textOverlay, "HOLD SHIFT TO COMPARE"));
    client_.textOverlay.clear();

    testing::pointMouseAt(&client_, cargoCell(0));
    drawEquipmentSlotChooser(&client_, true);
    EXPECT_EQ(client_.slotChooser.card.rect.width, 0.0f) << "a weapon goes through the chooser";
    EXPECT_FALSE(testing::queuedText(client_.textOverlay, "HOLD SHIFT TO COMPARE"));
    client_.textOverlay.clear();
    client_.geometryBatch.clear();

    // Another hovered item starts its card on the first page again; the same one keeps its page.
    // The pulse cannon draws no card, so the page stays as the hover left it.
    testing::pointMouseAt(&client_, cargoCell(0));
    drawEquipmentSlotChooser(&client_, true);
    client_.slotChooser.card.pageIndex = 3;
    drawEquipmentSlotChooser(&client_, true);
    EXPECT_EQ(client_.slotChooser.card.pageIndex, 3) << "the same item keeps its page";
    testing::pointMouseAt(&client_, cargoCell(1));
    drawEquipmentSlotChooser(&client_, true);
    client_.slotChooser.card.pageIndex = 3;
    testing::pointMouseAt(&client_, cargoCell(0));
    drawEquipmentSlotChooser(&client_, true);
    EXPECT_EQ(client_.slotChooser.card.pageIndex, 0) << "another item";
    client_.textOverlay.clear();
    client_.geometryBatch.clear();
}

TEST_F(SlotChooserPage, AnOpenChooserFrameAllocatesNothingOnceWarm) {
    dockWith(widestHull(), {module(kind::ReactiveArmor, 80), reactor()});
    openAt(cargoCell(0), 1);
    testing::pointMouseInto(&client_, slotChooserRowRect(&client_, 1));
    const auto chooser = [&] {
        drawEquipmentSlotChooser(&client_, false);
        client_.textOverlay.clear();
        client_.geometryBatch.clear();
    };
    EXPECT_EQ(testing::allocationsOnceWarm(chooser), 0) << "slot list";
    openAt(cargoCell(0), 2, 1);
    EXPECT_EQ(testing::allocationsOnceWarm(chooser), 0) << "pinned comparison";
    client_.slotChooser = SlotChooserState{};
    testing::pointMouseAt(&client_, cargoCell(1));
    const auto hover = [&] {
        drawEquipmentSlotChooser(&client_, true);
        client_.textOverlay.clear();
        client_.geometryBatch.clear();
    };
    EXPECT_EQ(testing::allocationsOnceWarm(hover), 0) << "Shift card of the REACTOR";
}

}  // namespace
}  // namespace halcyra
