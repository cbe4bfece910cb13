// The field guide on two of its topics and the squad dialog, each drawn over the deep-space
// background at 1280 x 720, stacked into field_guide_page.png for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "client/game_client.h"
#include "frontend/field_guide.h"
#include "frontend/squad_dialog.h"
#include "platform/gpu/gpu_device.h"
#include "platform/text/text_canvas.h"
#include "render/geometry_batch.h"
#include "render/panel_rects.h"
#include "render/sprite_drawing.h"
#include "render/texture_catalog.h"
#include "sim/input_panels.h"
#include "tests/support/gpu_fixture.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr size_t kFrameBytes = static_cast<size_t>(kWidth) * kHeight * 4;

class FieldGuidePage : public testing::GpuClientTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        GpuClientTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(client_.textOverlay.attachToSwapChain(client_.device, window_));
        ASSERT_TRUE(loadTextureCatalog(&client_, HALCYRA_ASSETS_DIR)) << client_.startupError;
        client_.outOfWorld = 0;
    }
    void TearDown() override {
        client_.textOverlay.releaseTarget();
        GpuClientTest::TearDown();
    }

    // Draws one frame and appends its pixels to the page.
    void capture(void (*draw)(GameClient*), std::vector<uint8_t>& page) {
        clear(0.0f, 0.0f, 0.0f);
        drawBackground(&client_);
        flushAllLayers(&client_);
        draw(&client_);
        flushAllLayers(&client_);
        const size_t at = page.size();
        page.resize(at + kFrameBytes);
        ASSERT_TRUE(
            platform::readTargetPixels(client_.device, 0, 0, kWidth, kHeight, page.data() + at));
    }

    std::array<uint8_t, 4> pixelOf(const std::vector<uint8_t>& page, int frame, int x, int y) {
        const size_t at = (static_cast<size_t>(frame) * kHeight + static_cast<size_t>(y)) * kWidth +
                          static_cast<size_t>(x);
        std::array<uint8_t, 4> rgba{};
        std::memcpy(rgba.data(), page.data() + 4 * at, 4);
        return rgba;
    }
};

TEST_F(FieldGuidePage, DrawsTheGuideTopicsAndTheSquadDialog) {
    std::vector<uint8_t> page;
    page.reserve(3 * kFrameBytes);

    // Topic 0, the automatic guide on, the mouse over topic 4.
    openFieldGuide(&client_);
    client_.fieldGuideOpenTimer = 0.0f;
    client_.pilotFlagSync.flags[kAutomaticGuideFlag] = 1;
    const UiRect hovered = fieldGuideButtonRect(&client_, 4);
    client_.mouseX = static_cast<int32_t>(hovered.x + 0.5f * hovered.width);
    client_.mouseY = static_cast<int32_t>(hovered.y + 0.5f * hovered.height);
    capture(drawFieldGuide, page);
    ASSERT_FALSE(HasFatalFailure());

    // The longest topic, with its undiscovered service's disabled action.
    client_.fieldGuidePage = 6;
    client_.pilotFlagSync.flags[kAutomaticGuideFlag] = 0;
    client_.mouseX = 0;
    client_.mouseY = 0;
    capture(drawFieldGuide, page);
    ASSERT_FALSE(HasFatalFailure());

    // The squad dialog after a refused save: the status line in red; the mouse on SAVE SQUAD.
    client_.fieldGuideOpen = 0;
    client_.squadDialogOpen = 1;
    client_.squadNumberText = "12";
    client_.squadNumberField.focused = 1;
    client_.squadNumberField.invalid = 1;
    client_.squadEditText = "ENTER FOUR DIGITS \xC2\xB7 0000 = SOLO";
    const UiRect D = squadDialogRect(&client_);
    client_.mouseX = static_cast<int32_t>(D.x + 0.27f * D.width);
    client_.mouseY = static_cast<int32_t>(D.y + 0.86f * D.height);
    capture(drawSquadDialog, page);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(platform::savePixelsPng(FIELD_GUIDE_PAGE, page.data(), kWidth, 3 * kHeight));

    // The unrolled sheet is light parchment in the middle of the letterbox, darker at the edge.
    for (int frame : {0, 1}) {
        const auto sheet = pixelOf(page, frame, kWidth / 2, kHeight / 2);
        EXPECT_GT(sheet[0] + sheet[1] + sheet[2], 360) << frame;
    }
    // The dialog's dark fill covers the background beside its title.
    const auto fill = pixelOf(page, 2, static_cast<int>(D.x + 0.02f * D.width),
                              static_cast<int>(D.y + 0.5f * D.height));
    EXPECT_LT(fill[0] + fill[1] + fill[2], 60);
    // Text was drawn: the first frame holds many dark ink pixels on the sheet.
    size_t ink = 0;
    for (int y = kHeight / 4; y < kHeight * 3 / 4; ++y) {
        for (int x = kWidth / 3; x < kWidth * 3 / 4; ++x) {
            const auto p = pixelOf(page, 1, x, y);
            ink += p[0] + p[1] + p[2] < 250;
        }
    }
    EXPECT_GT(ink, 2000u);
}

TEST_F(FieldGuidePage, OnlyTheScrollShowsWhileItUnrolls) {
    std::vector<uint8_t> opening;
    openFieldGuide(&client_);
    client_.fieldGuideOpenTimer = kFieldGuideOpeningSeconds / 2.0f;
    capture(drawFieldGuide, opening);
    ASSERT_FALSE(HasFatalFailure());
    // Half way the sheet and its rollers have not reached the letterbox's outer edge yet.
    const auto outside = pixelOf(opening, 0, kWidth / 50, kHeight / 2);
    const auto centre = pixelOf(opening, 0, kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 360);
    EXPECT_LT(outside[0] + outside[1] + outside[2], 360);
}

}  // namespace
}  // namespace halcyra
