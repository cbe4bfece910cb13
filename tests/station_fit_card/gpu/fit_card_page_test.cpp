// The fit comparison card drawn at 1280 x 720 and stacked into fit_card_page.png for people to
// look at: a hover card beside a forge stock entry, a pinned comparison on its first and its last
// page with the pointer on CLOSE, a blocked fit hovered near the right edge (the card flips left),
// an identical replacement, and the widest texts paged while hovering. A card that does not change
// allocates nothing once warm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game_client.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/item_texts.h"
#include "station/fit_card/fit_card_layout.h"
#include "station/fit_card/fit_comparison_card.h"
#include "station/items/fit_comparison.h"
#include "tests/rules/test_ships.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr Color kEntryFill{0.1f, 0.25f, 0.3f, 1.0f};

class FitCardPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        ship_ = testing::validShip(4);
        const int bay = kind::ShieldGenerator - kind::PropulsionSystem;
        replaced_ = ship_.shipSystems[bay];
        candidate_ = rollShipSystemItem(kind::ShieldGenerator, 1, 3, 77);
        FitCandidate c;
        c.item = candidate_;
        c.source = kFitFromForgeStock;
        fitComparison(comparison_, ship_, storage_, c);
    }
    // The hovered entry under the card, and the card.
    void drawCard(const FitComparison& comparison, const UiRect& entry, std::string_view title,
                  bool pinned, std::string_view slot) {
        if (!pinned) drawRectOutline2D(&client_, entry, kEntryFill, 0.0f);
        client_.slotChooser.card.rect = {};
        drawFitComparisonCard(&client_, comparison, replaced_, candidate_, entry, title,
                              pinned ? 1 : 0, slot);
    }
    // The comparison with the item lines and ability notes a pinned weapon comparison adds,
    // long enough for two pages.
    FitComparison pinnedComparison() const {
        FitComparison c = comparison_;
        c.notes.push_back("ADDS PULSE SHIELD OVERCHARGE");
        c.notes.push_back("REMOVES EMERGENCY CAPACITOR FLUSH");
        c.notes.push_back("REFIT REQUIRES A FACTION FORGE");
        const char* labels[] = {"Shield capacity", "Recharge delay", "Regeneration",
                                "Power draw",      "Resistance",     "Overcharge window",
                                "Emitter quality", "Reactor load",   "Mass",
                                "Capacity units",  "Grade",          "Variant"};
        for (const char* label : labels)
            c.textRows.push_back({label, "1,240 SP at 12.5 SP/s", "1,910 SP at 18.25 SP/s"});
        return c;
    }
    ShipRecord ship_;
    PilotStorage storage_;
    FitComparison comparison_;
    ItemRecord replaced_;
    ItemRecord candidate_;
};

TEST_F(FitCardPage, DrawsTheCardInEachOfItsStates) {
    ASSERT_FALSE(comparison_.rows.empty()) << "the forge stock upgrade changes the ship";
    std::vector<uint8_t> page;
    page.reserve(6 * kFrameBytes);
    const UiRect lb = letterboxRect(&client_);
    const UiRect leftEntry{40.0f, 180.0f, 330.0f, 34.0f};
    const UiRect rightEntry{900.0f, 640.0f, 340.0f, 34.0f};
    client_.textOverlay.uppercaseLabels = false;

    // 0: hovering a forge stock entry the pilot cannot afford.
    captureOverBackground(
        [&] { drawCard(comparison_, leftEntry, "INSUFFICIENT BURST TO PURCHASE", false, ""); },
        page);
    const FitCardState hover = client_.slotChooser.card;
    EXPECT_FALSE(client_.textOverlay.uppercaseLabels) << "the flag is restored";
    EXPECT_GE(hover.rect.x, leftEntry.x + leftEntry.width) << "right of the entry";
    EXPECT_EQ(hover.closeRect.width, 0.0f);
    EXPECT_GT(countIn(page, 0, hover.rect, testing::brighterThan(300)), 500u);

    // 1 and 2: pinned to a slot, the first page with the pointer on CLOSE, then the last page.
    const FitComparison pinned = pinnedComparison();
    client_.slotChooser.card.pageIndex = 0;
    drawOverBackground([&] { drawCard(pinned, {}, "", true, "SYSTEM BAY 5"); });
    testing::pointMouseInto(&client_, client_.slotChooser.card.closeRect);
    captureOverBackground([&] { drawCard(pinned, {}, "", true, "SYSTEM BAY 5"); }, page);
    const FitCardState first = client_.slotChooser.card;
    ASSERT_GE(first.pageCount, 2);
    EXPECT_GT(first.closeRect.width, 0.0f);
    EXPECT_GT(first.nextRect.width, 0.0f);
    EXPECT_NEAR(first.rect.x + first.rect.width / 2.0f, lb.x + lb.width / 2.0f, 1.0f);
    client_.slotChooser.card.pageIndex = 99;  // clamped to the last
    client_.mouseX = -100;
    client_.mouseY = -100;
    captureOverBackground([&] { drawCard(pinned, {}, "", true, "SYSTEM BAY 5"); }, page);
    EXPECT_EQ(client_.slotChooser.card.pageIndex, first.pageCount - 1);

    // 3: a blocked fit hovered near the right edge: the card flips to the entry's left and
    // rises to stay inside the letterbox.
    FitComparison blocked;
    blocked.blockers.push_back("NO COMPATIBLE DESTINATION");
    blocked.notes.push_back("REFIT REQUIRES A FACTION FORGE");
    client_.slotChooser.card.pageIndex = 0;
    captureOverBackground([&] { drawCard(blocked, rightEntry, "", false, ""); }, page);
    const FitCardState flipped = client_.slotChooser.card;
    EXPECT_LE(flipped.rect.x + flipped.rect.width, rightEntry.x);
    EXPECT_LE(flipped.rect.y + flipped.rect.height, lb.y + 0.94f * lb.height + 0.5f);
    EXPECT_EQ(flipped.pageCount, 1);
    EXPECT_EQ(flipped.nextRect.width, 0.0f);

    // 4: the same item from the ship's own cargo: nothing changes.
    FitComparison identical;
    identical.notes.push_back("PREVIEW: REMOVE CURRENT ITEM TO CARGO BEFORE FITTING");
    captureOverBackground([&] { drawCard(identical, leftEntry, "", false, ""); }, page);

    // 5: the widest texts: every blocker and note the comparison can give, large figures, paged
    // while hovering an entry in the middle of the screen.
    FitComparison widest;
    widest.blockers = {"SHIP CLASS EXCEEDS THIS FORGE'S SERVICES",
                       "FITTING EXCEEDS HULL CAPACITY BY 12,345 CU",
                       "REACTOR LOAD EXCEEDS CAPACITY BY 9,876 LOAD",
                       "FREE 12,345 CU IN SHIP CARGO", "CARGO ITEM LIST IS FULL"};
    widest.notes = {"INSUFFICIENT CARRIED RESOURCES \xC2\xB7 HYPOTHETICAL FIT",
                    "PURCHASE TO CARGO \xC2\xB7 REFIT AT A FACTION FORGE",
                    "PURCHASE NEEDS 12,345 CU FREE IN CARGO FIRST",
                    "PURCHASE NEEDS AN AVAILABLE CARGO ITEM ENTRY",
                    "PREVIEW: REMOVE CURRENT ITEM TO CARGO BEFORE FITTING"};
    widest.headline = "REMOVES POWERED NANITE REPAIR";
    for (int i = 0; i < 3; ++i) {
        widest.rows.push_back({"ACCELERATION / BRAKING", "Rz/s\xC2\xB2", 12345.67, 23456.78, 2, 0});
        widest.rows.push_back({"SLOT PROJECTILE VELOCITY", "Rz/s", 1234567, 2345678, 0, 0});
        widest.rows.push_back({"ALL WEAPONS CAP DRAW", "MJ/s", 1234.5, 1234.5003, 2, 1});
        widest.rows.push_back({"SLOT ACTIVATION COST", "MJ/SHOT", 88.25, 12.5, 2, 1});
        widest.rows.push_back({"TARGET LOCK CAPACITY", "TARGETS", 4, 9, 0, 0});
    }
    widest.textRows.push_back({"Effect",
                               "Restores 12.5 HP/s while the capacitor holds above 40 percent",
                               "Restores 18.25 HP/s while the capacitor holds above 25 percent"});
    client_.slotChooser.card.pageIndex = 0;
    captureOverBackground(
        [&] {
            drawCard(widest, {560.0f, 300.0f, 330.0f, 34.0f}, "INSUFFICIENT BURST TO PURCHASE",
                     false, "");
        },
        page);
    const FitCardState wide = client_.slotChooser.card;
    EXPECT_GE(wide.pageCount, 2);
    EXPECT_NEAR(wide.rect.x, lb.x + 0.015f * lb.width, 0.5f) << "flipped, and held at the margin";
    EXPECT_EQ(wide.closeRect.width, 0.0f);

    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(savePage(FIT_CARD_PAGE, page));
}

TEST_F(FitCardPage, AnUnchangedCardAllocatesNothing) {
    const FitComparison pinned = pinnedComparison();
    const struct {
        const char* name;
        bool pinned;
    } cases[] = {{"hovering", false}, {"pinned with pages", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing::allocationsOnceWarm([&] {
                      drawOverBackground([&] {
                          drawCard(c.pinned ? pinned : comparison_, {40.0f, 180.0f, 330.0f, 34.0f},
                                   "INSUFFICIENT BURST TO PURCHASE", c.pinned, "HP 2");
                      });
                  }),
                  0);
    }
}

}  // namespace
}  // namespace halcyra
