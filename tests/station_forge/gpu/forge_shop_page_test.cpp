// The FORGE SHOP page drawn inside the docked hub at 1280 x 720 and stacked into
// forge_shop_page.png for people to look at: CONCORD FORGE's full list with a plating selected and
// the pointer on the purchase button, SYNOD FORGE's HULL PLATING, COVENANT FORGE's AMMUNITION one
// short of the missiles' price (INSUFFICIENT BURST), and a purchase in flight (PURCHASE PENDING)
// with a tab held. A page that does not change allocates nothing once warm.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "sim/events/server_ship_snapshot.h"
#include "station/forge_shop/forge_shop_layout.h"
#include "station/hangar/docked_command_bar.h"
#include "station/hangar/hangar_screen.h"
#include "tests/rules/test_ships.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/network_client_access.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class ForgeShopPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        applyServerShipSnapshot(&client_, testing::validShip(4), true);
        client_.entities[0].alive = 1;
        const WorldPoint here{client_.entities[0].x, client_.entities[0].y};
        client_.nexusDockPoint = {here.x + 5000.0f, here.y};
        client_.forgeDockPoint = here;
        client_.forgeDockRadius = 400.0f;
        client_.docked = 1;
        client_.pilotStorageReceived = 1;
        client_.pilotStorage.activeShipId = 9;
        client_.pilotStorage.hangarBays = 4;
        client_.stationPage = kForgeShopStationPage;
        net().burstBalance = 987654;
    }
    testing::NetworkClientAccess::State& net() {
        return testing::NetworkClientAccess::state(client_.network);
    }
    void show(int32_t zone, int32_t category, int32_t slot) {
        client_.currentZoneKind = zone;
        client_.forgeStockCategory = category;
        client_.forgeStockSlot = slot;
    }
    void drawHub() {
        drawHangarScreen(&client_);
        drawDockedCommandBar(&client_);
    }
};

TEST_F(ForgeShopPage, DrawsEachForgesStockAndItsRefusals) {
    std::vector<uint8_t> page;
    page.reserve(4 * kFrameBytes);

    // 0: CONCORD FORGE, ALL: the tuning first, nineteen cells; a plating selected, the pointer
    // on its purchase button.
    show(0, kForgeCategoryAll, 9);
    testing::pointMouseInto(&client_, forgeShopRect(&client_, kForgeShopPurchaseButton));
    captureOverBackground([&] { drawHub(); }, page);

    // 1: SYNOD FORGE, HULL PLATING: its second plating line, the pointer on a cell.
    show(1, kForgeCategoryPlating, 13);
    testing::pointMouseInto(&client_, forgeShopRect(&client_, 5));
    captureOverBackground([&] { drawHub(); }, page);

    // 2: COVENANT FORGE, AMMUNITION: the missiles one BURST short of their price.
    show(3, kForgeCategoryAmmunition, 1);
    net().burstBalance = 179;
    client_.mouseX = -100;
    client_.mouseY = -100;
    captureOverBackground([&] { drawHub(); }, page);

    // 3: CONCORD FORGE with a purchase in flight and the HULL PLATING tab held down.
    show(0, kForgeCategoryAll, 18);
    net().burstBalance = 987654;
    client_.forgePurchasePending = 1;
    client_.forgeShopPressed = kForgeShopFirstTab + 2;
    captureOverBackground([&] { drawHub(); }, page);

    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(savePage(FORGE_SHOP_PAGE, page));
}

// Once warm, an unchanged page allocates nothing wherever the pointer rests.
TEST_F(ForgeShopPage, AnUnchangedPageAllocatesNothing) {
    show(0, kForgeCategoryAll, 18);
    const struct {
        const char* pointer;
        UiRect under;
    } cases[] = {
        {"away", {kWidth / 2.0f, 2.0f, 1.0f, 1.0f}},
        {"a stock cell", forgeShopRect(&client_, 3)},
        {"a tab", forgeShopRect(&client_, kForgeShopFirstTab + 1)},
        {"the purchase button", forgeShopRect(&client_, kForgeShopPurchaseButton)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        testing::pointMouseInto(&client_, c.under);
        EXPECT_EQ(testing::allocationsOnceWarm([&] { drawOverBackground([&] { drawHub(); }); }), 0);
    }
}

}  // namespace
}  // namespace halcyra
