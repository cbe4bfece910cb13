// The docked dialogs drawn over the deep-space background at 1280 x 720, stacked into
// dialogs_page.png for people to look at: the item action menu in each of its seven contexts
// (one row hovered, one blinking); the sale confirmation; the recycling of a stored ship that
// still carries cargo; the recycling of an installed item; the naming dialog for a new ship with
// the longest name the field takes; the rename dialog after a blank confirm.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "station/dialogs/item_action_menu.h"
#include "station/dialogs/sale_confirmation_dialog.h"
#include "station/dialogs/ship_name_dialog.h"
#include "station/transactions/sale_confirmation.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class DialogsPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        client_.nexusDockPoint = {0.0f, 0.0f};
        client_.docked = 1;
        client_.pilotStorageReceived = 1;
    }
    // Pixels inside a rectangle brighter than the dim backdrop.
    size_t litIn(const std::vector<uint8_t>& page, int frame, const UiRect& r) {
        return countIn(page, frame, r,
                       [](const testing::Pixel& p) -> bool { return p[0] + p[1] + p[2] > 300; });
    }
};

TEST_F(DialogsPage, DrawsTheMenusTheConfirmationsAndTheNamingDialog) {
    std::vector<uint8_t> page;
    page.reserve(6 * kFrameBytes);

    // Frame 0: one menu per context, laid out in a grid.
    const float u = computePanelLayout(&client_).scale;
    const auto menuCorner = [&](int32_t state) {
        return Vec2{30.0f + 400.0f * static_cast<float>(state % 3),
                    30.0f + 170.0f * u * static_cast<float>(state / 3)};
    };
    captureOverBackground(
        [&] {
            for (int32_t state = 0; state < kMenuStateCount; ++state) {
                const Vec2 at = menuCorner(state);
                openItemActionMenu(&client_, state, 0, 10, at.x, at.y);
                if (state == kMenuInstalledItem) {
                    client_.itemMenuAction = 2;
                    client_.itemMenuDelay = kMenuFlashSeconds;  // the blink starts lit
                }
                const UiRect row = itemActionMenuRowRect(&client_, 1);
                testing::pointMouseInto(&client_,
                                        state == kMenuCargoItem ? row : UiRect{-50, -50, 1, 1});
                drawItemActionMenu(&client_);
            }
            closeItemActionMenu(&client_);
        },
        page);
    ASSERT_FALSE(HasFatalFailure());

    // Frames 1-3: the sale, a stored ship's recycling with its cargo warning, an installed item's.
    client_.mouseX = client_.mouseY = -100;
    client_.cashSaleMode = 1;
    client_.saleConfirmOpen = 1;
    client_.saleHash = saleSelectionHash(&client_);
    client_.saleTitle = "QUANTUM RAILGUN MK IV PROTOTYPE";
    client_.saleValue = 1234567;
    client_.saleShipHasCargo = 0;
    captureOverBackground([&] { drawSaleConfirmation(&client_); }, page);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(client_.saleConfirmOpen, 1);

    client_.cashSaleMode = 0;
    HangarEntry& bay = client_.pilotStorage.hangar[4];
    bay.occupied = 1;
    bay.shipId = 77;
    std::strcpy(bay.name.data(), "Crooked-Luck Dreadnought");
    bay.ship.cargoCount = 2;
    openSaleConfirmation(&client_, true, 4);
    ASSERT_EQ(client_.saleConfirmOpen, 1);
    testing::pointMouseInto(&client_, confirmDialogRect(&client_, 2));
    captureOverBackground([&] { drawSaleConfirmation(&client_); }, page);
    ASSERT_FALSE(HasFatalFailure());

    client_.mouseX = client_.mouseY = -100;
    client_.saleIsShip = 0;
    client_.saleShipHasCargo = 0;
    client_.saleTitle = "SHIELD BOOSTER";
    client_.saleValue = 12;
    client_.saleHash = saleSelectionHash(&client_);
    client_.salePressed = 1;
    captureOverBackground([&] { drawSaleConfirmation(&client_); }, page);
    ASSERT_FALSE(HasFatalFailure());
    client_.saleConfirmOpen = 0;
    client_.salePressed = -1;

    // Frames 4-5: a new ship with the widest name the field takes; a rename after a blank confirm.
    openShipBuildDialog(&client_, 18, 6);
    ASSERT_EQ(client_.shipNameDialogOpen, 1);
    client_.shipNameText = std::string(23, 'W');
    client_.clientClock = 0.2f;  // the caret's shown part of the second
    captureOverBackground([&] { drawShipNameDialog(&client_); }, page);
    ASSERT_FALSE(HasFatalFailure());

    client_.pilotStorage.activeShipId = 5;
    openShipRenameDialog(&client_, kRenameActiveShip, 5, "   ");
    commitShipNameDialog(&client_);
    ASSERT_EQ(client_.shipNameField.invalid, 1);
    client_.pressedRenameControl = 2;
    captureOverBackground([&] { drawShipNameDialog(&client_); }, page);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(savePage(DIALOGS_PAGE, page));

    // Every menu shows its rows' text; the blinking row is lit white.
    for (int32_t state = 0; state < kMenuStateCount; ++state) {
        const Vec2 at = menuCorner(state);
        const UiRect label{at.x + 10.0f * u, at.y, 200.0f * u, 42.0f * u};
        EXPECT_GT(litIn(page, 0, label), 20u) << state;
    }
    const Vec2 blinking = menuCorner(kMenuInstalledItem);
    const auto white = [&](float rowTop) {
        return countIn(
            page, 0, {blinking.x + 10.0f * u, rowTop, 200.0f * u, 42.0f * u},
            [](const testing::Pixel& p) -> bool { return p[0] > 230 && p[1] > 230 && p[2] > 230; });
    };
    EXPECT_GT(white(blinking.y + 84.0f * u), 20u);
    EXPECT_EQ(white(blinking.y), 0u);
    // The warning line shows only for the ship that carries cargo.
    const UiRect box = confirmDialogBox(&client_);
    const UiRect warning{box.x + 0.05f * box.width, box.y + 0.63f * box.height, 0.9f * box.width,
                         0.12f * box.height};
    const auto amberIn = [&](int frame) {
        return countIn(page, frame, warning, [](const testing::Pixel& p) -> bool {
            return p[0] > 180 && p[1] > 110 && p[2] < 90;
        });
    };
    EXPECT_GT(amberIn(2), 20u);
    EXPECT_EQ(amberIn(3), 0u);
    // The blank confirm draws the field's outline red.
    const UiRect field = shipNameDialogControlRect(&client_, 1);
    const auto edge = pixelOf(page, 5, field.x + 0.5f * field.width, field.y);
    EXPECT_GT(edge[0], 150);
    EXPECT_LT(edge[1], 120);
}

}  // namespace
}  // namespace halcyra
