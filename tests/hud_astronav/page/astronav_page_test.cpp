// The Astronav layer map drawn at 1280 x 720 and saved as astronav_page.png: docked at the Nexus
// with the map on each of the seven layers, then in ANCHOR with the selection on VIGIL (learned,
// the pointer on the action button), on EMBER and on NULL REACH.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "hud/astronav/astronav_drawing.h"
#include "hud/astronav/astronav_layout.h"
#include "hud/astronav/astronav_rules.h"
#include "tests/hud_astronav/astronav_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

bool isAmber(const testing::Pixel& p) {
    return p[0] > 180 && p[1] > 110 && p[2] < 90;
}

class AstronavPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        testing::dockAstronavClient(client_);
        testing::learnLayers(client_,
                             {testing::kAnchor, testing::kQirk, testing::kVigil, testing::kEmber});
    }
    void capture(std::vector<uint8_t>& page) {
        captureOverBackground([&] { drawAstronav(&client_); }, page);
    }
};

TEST_F(AstronavPage, DrawsTheMapOnEachLayerAndWithTheSelectionElsewhere) {
    std::vector<uint8_t> page;
    for (int32_t layer = 0; layer < 7; ++layer) {
        client_.currentZoneKind = layer;
        client_.astronavSelection = layer;
        capture(page);
    }
    client_.currentZoneKind = testing::kAnchor;
    client_.astronavSelection = testing::kVigil;
    testing::pointMouseInto(&client_, astronavButtonRect(&client_, kAstronavAction));
    capture(page);
    client_.mouseX = -100;
    client_.astronavSelection = testing::kEmber;
    capture(page);
    client_.astronavSelection = testing::kNullReach;
    capture(page);
    ASSERT_TRUE(savePage(ASTRONAV_PAGE, page));

    for (int frame = 0; frame < 10; ++frame) {
        // The title and the inspected layer's name are lit.
        EXPECT_GT(countIn(page, frame, UiRect{20, 14, 500, 36}, testing::brighterThan(400)), 300u)
            << frame;
        // The dial's hub ring is amber.
        const UiRect D = astronavDialRect(&client_);
        EXPECT_GT(countIn(page, frame, D, isAmber), 10u) << frame;
    }
}

TEST_F(AstronavPage, ASteadyMapAllocatesNothing) {
    client_.astronavSelection = testing::kVigil;
    testing::pointMouseInto(&client_, astronavButtonRect(&client_, kAstronavAction));
    const auto frame = [&] { drawOverBackground([&] { drawAstronav(&client_); }); };
    for (int i = 0; i < 3; ++i)
        frame();
    const int64_t before = testing::heapAllocations();
    frame();
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

}  // namespace
}  // namespace halcyra
