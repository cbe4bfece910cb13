// The AMMUNITION WORKSHOP drawn by the frame composer over a zone in flight at 1280 x 720 and
// stacked into ammo_workshop_page.png for people to look at: a MISSILE FABRICATOR at its cap,
// producing, with the cycle bar half full and the pointer on "+"; a SLUG REPLICATOR at its cap
// of 50,000 paused with the hold full, a new goal to apply and a preset held down; a replicator
// with production off and the close box held. The panel closes itself once its module is gone,
// and an unchanged panel allocates nothing once warm.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "station/workshop/ammo_workshop.h"
#include "station/workshop/ammo_workshop_screen.h"
#include "tests/rules/test_ships.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"
#include "tests/world_frame/busy_world.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int32_t kSlot = 2;

class AmmoWorkshopPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        client_.geometryBatch.reserve(kGeometryBatchCapacity);
        ASSERT_TRUE(testing::buildBusyWorld(&client_, false)) << client_.startupError;
        client_.mouseX = -100;
        client_.mouseY = -100;
    }
    // The workshop open on a production module of `moduleKind` in slot 2, its figures rolled.
    void openOn(uint8_t moduleKind) {
        ItemRecord item = testing::moduleItem(moduleKind, 80);
        item.params = {40, 70, 0, 0, 0, 0, 0, 0};
        client_.moduleSlots[kSlot] = slotFromItem(item);
        client_.ammunitionWorkshopRow = kSlot;
        client_.ammunitionWorkshopOpen = 1;
    }
    void produce(uint8_t bits, uint8_t missileStatus, uint8_t slugStatus, float progress) {
        client_.ammunitionFlags = bits;
        client_.ammunitionProductionStatus = {missileStatus, slugStatus};
        client_.ammunitionCycleProgress = {progress, progress};
    }
    void drawComposed() {
        drawFrame(&client_, false);
        flushAllLayers(&client_);
    }
    // The cycle bar's pixels that carry its bright fill, in the left or right quarter.
    size_t litBarPixels(const std::vector<uint8_t>& page, int frame, bool left) {
        const UiRect q = ammoWorkshopPanelRect(&client_);
        const UiRect bar = subRect(q, 0.4f, 0.784f, 0.55f, 0.009f);
        const UiRect quarter{bar.x + (left ? 0.05f : 0.7f) * bar.width, bar.y, 0.25f * bar.width,
                             bar.height};
        return countIn(page, frame, quarter, testing::brighterThan(500));
    }
};

TEST_F(AmmoWorkshopPage, DrawsTheWorkshopOverAZoneInFlight) {
    std::vector<uint8_t> page;
    page.reserve(3 * kFrameBytes);

    // 0: missiles at their cap, producing half a cycle, the pointer on "+".
    openOn(kind::MissileFabricator);
    client_.cargoEntries = {testing::ammoStack(47, 200), testing::ammoStack(47, 200),
                            testing::ammoStack(47, 137)};
    client_.missileReserve = 5000;
    client_.ammunitionStockTarget = 5000;
    produce(1, 1, 0, 0.5f);
    testing::pointMouseInto(&client_, ammoWorkshopRect(&client_, kAmmoWorkshopPlus));
    drawComposed();
    appendFrame(page);

    // 1: slugs at their cap, paused with the hold full, a new goal; a preset held down.
    openOn(kind::SlugReplicator);
    client_.cargoEntries.assign(49, testing::ammoStack(41, 1000));
    client_.cargoEntries.push_back(testing::ammoStack(41, 999));
    client_.slugReserve = 6000;
    client_.ammunitionStockTarget = 50000;
    produce(2, 0, 4, 0.5f);
    testing::pointMouseInto(&client_, ammoWorkshopRect(&client_, 4));
    client_.ammoPressed = 4;
    drawComposed();
    appendFrame(page);

    // 2: production off with nothing aboard; the close box held.
    client_.cargoEntries.clear();
    client_.slugReserve = 3000;
    client_.ammunitionStockTarget = 3000;
    produce(0, 0, 1, 0.5f);
    testing::pointMouseInto(&client_, ammoWorkshopRect(&client_, kAmmoWorkshopClose));
    client_.ammoPressed = kAmmoWorkshopClose;
    drawComposed();
    appendFrame(page);

    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(savePage(AMMO_WORKSHOP_PAGE, page));

    // Not an empty picture: the panel's texts stand out of its dark face.
    const UiRect panel = ammoWorkshopPanelRect(&client_);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_GT(countIn(page, frame, panel, testing::brighterThan(400)), 2000u) << frame;
    // The cycle bar is half filled while fabricating, and empty while paused or off.
    EXPECT_GT(litBarPixels(page, 0, true), 0u);
    EXPECT_EQ(litBarPixels(page, 0, false), 0u);
    EXPECT_EQ(litBarPixels(page, 1, true), 0u);
    EXPECT_EQ(litBarPixels(page, 2, true), 0u);
}

TEST_F(AmmoWorkshopPage, ThePanelClosesOnceItsModuleIsGone) {
    openOn(kind::SlugReplicator);
    drawComposed();
    EXPECT_EQ(client_.ammunitionWorkshopOpen, 1);
    client_.moduleSlots[kSlot].present = 0;
    drawComposed();
    EXPECT_EQ(client_.ammunitionWorkshopOpen, 0);
}

// Once warm, an unchanged panel allocates nothing, whatever the pointer rests on.
TEST_F(AmmoWorkshopPage, AnUnchangedPanelAllocatesNothing) {
    openOn(kind::SlugReplicator);
    client_.cargoEntries.assign(12, testing::ammoStack(41, 1000));
    client_.ammunitionStockTarget = 12000;
    produce(2, 0, 1, 0.25f);
    const struct {
        const char* pointer;
        UiRect under;
    } cases[] = {
        {"away", {2.0f, 2.0f, 1.0f, 1.0f}},
        {"a preset", ammoWorkshopRect(&client_, 3)},
        {"the production button", ammoWorkshopRect(&client_, kAmmoWorkshopProduction)},
        {"the close box", ammoWorkshopRect(&client_, kAmmoWorkshopClose)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        testing::pointMouseInto(&client_, c.under);
        EXPECT_EQ(testing::allocationsOnceWarm(
                      [&] { drawOverBackground([&] { drawAmmunitionWorkshop(&client_); }); }),
                  0);
    }
}

}  // namespace
}  // namespace halcyra
