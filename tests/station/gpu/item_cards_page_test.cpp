// Item data cards, effect line grids, hardpoint type icons and inventory entry cards drawn over
// the deep-space background at 1280 x 720, stacked into item_cards_page.png for people to look at:
// the first frame holds the data cards (a launcher, a reactor, a tuning, an item without an icon,
// a card too short for its header) and the icons; the second the effect line grids; the third the
// inventory cards in each of their states. A card that does not change allocates nothing once
// warm.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "platform/text/text_canvas.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/fitting_rules.h"
#include "rules/item_rolls.h"
#include "rules/ship_classes.h"
#include "station/inventory/inventory_rows.h"
#include "station/items/item_data_card.h"
#include "station/items/item_stat_texts.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr Color kOutline{0.35f, 0.75f, 0.85f, 1.0f};

ItemRecord itemOf(uint8_t kind, uint8_t quality, uint8_t param) {
    ItemRecord item;
    item.kind = kind;
    item.quality = quality;
    item.size = 1;
    item.present = 1;
    item.reactorLoad = 40;
    item.params.fill(param);
    return item;
}

ItemRecord stackOf(uint8_t kind, uint16_t count) {
    ItemRecord item = itemOf(kind, 35, 0);
    item.reactorLoad = 0;
    item.params[0] = static_cast<uint8_t>(count & 0xFF);
    item.params[1] = static_cast<uint8_t>(count >> 8);
    return item;
}

ItemRecord tuningOf(uint32_t code, uint8_t copies) {
    ItemRecord item = itemOf(53, 35, 0);
    item.reactorLoad = 0;
    item.params[0] = copies;
    for (int i = 0; i < 4; ++i)
        item.params[static_cast<size_t>(1 + i)] = static_cast<uint8_t>(code >> (8 * i));
    return item;
}

InventoryEntry resourceRow(uint32_t index, uint16_t amount) {
    InventoryEntry e;
    e.isResource = 1;
    e.index = index;
    e.amount = amount;
    e.record.size = 1;
    return e;
}

InventoryEntry itemRow(const ItemRecord& item) {
    InventoryEntry e;
    e.record = item;
    return e;
}

class ItemCardsPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        client_.activeShipClass = 1;
    }

    // Pixels inside a rectangle that differ from a colour by more than a few steps.
    size_t otherThan(const std::vector<uint8_t>& page, int frame, const UiRect& r, int red,
                     int green, int blue) {
        return countIn(page, frame, r, [&](const testing::Pixel& p) -> bool {
            return !testing::near(p, red, green, blue, 4);
        });
    }

    // A data card of the item `width` pixels wide, as tall as its sheet.
    UiRect cardFor(const ItemRecord& item, float x, float y, float width) {
        const UiRect L = letterboxRect(&client_);
        const float share = itemStatSheetHeight(&client_, item, {x, y, width, L.height}, 1.0f);
        return {x, y, width, share * L.height};
    }
};

TEST_F(ItemCardsPage, DrawsDataCardsEffectLinesIconsAndInventoryCards) {
    std::vector<uint8_t> page;
    page.reserve(3 * kFrameBytes);

    // Frame 0: the data cards and the hardpoint icons.
    const ItemRecord launcher = itemOf(17, 92, 90);
    ItemRecord reactor = makeStockSystemItem(34, 4, 1);
    const ItemRecord tuning = tuningOf(38470, 7);
    const ItemRecord universal = itemOf(60, 50, 0);
    const ItemRecord slugs = stackOf(41, 650);
    const UiRect launcherCard = cardFor(launcher, 20, 20, 400);
    const UiRect reactorCard = cardFor(reactor, 440, 20, 400);
    const UiRect tuningCard = cardFor(tuning, 860, 20, 400);
    const UiRect universalCard = cardFor(universal, 860, 300, 400);
    // Four rows: the header band is held to a third of this short card.
    const UiRect shortCard = cardFor(slugs, 860, 540, 400);
    captureOverBackground(
        [&] {
            drawItemDataCard(&client_, launcherCard, launcher,
                             {rarityColour(92).r, rarityColour(92).g, rarityColour(92).b, 1});
            drawItemDataCard(&client_, reactorCard, reactor, kOutline);
            drawItemDataCard(&client_, tuningCard, tuning, kOutline);
            drawItemDataCard(&client_, universalCard, universal, kOutline);
            drawItemDataCard(&client_, shortCard, slugs, kOutline);
            // A missile battleship's hardpoints (missiles only, then missiles and mining), a
            // gunship's (pulse and rail) and a system bay (nothing).
            const std::array<std::pair<uint8_t, int32_t>, 4> slots = {
                {{19, 0}, {19, 4}, {9, 0}, {19, 5}}};
            for (size_t i = 0; i < slots.size(); ++i) {
                client_.activeShipClass = slots[i].first;
                const float y = 300.0f + 55.0f * static_cast<float>(i);
                const std::string label = std::string(shipClass(slots[i].first).name) + "  " +
                                          slotLabel(slots[i].first, slots[i].second);
                drawTextInRect(&client_, label, {440.0f, y, 230, 44}, {0, 0, 1, 1},
                               TextStyle::Regular12, {0.85f, 1, 1, 1}, TextAlign::Trailing, false);
                drawHardpointTypeIcons(&client_, {690.0f, y, 150, 38}, slots[i].second);
            }
            client_.activeShipClass = 1;
        },
        page);
    ASSERT_FALSE(HasFatalFailure());

    // Frame 1: the effect lines of a toggled module, a triggered EMP, a passive module and the
    // jammer, whose lines hold no effect text.
    const std::array<ItemRecord, 4> modules = {itemOf(12, 80, 0), itemOf(46, 60, 0),
                                               itemOf(4, 90, 0), itemOf(49, 70, 60)};
    std::array<UiRect, 4> grids;
    for (size_t i = 0; i < grids.size(); ++i)
        grids[i] = {20.0f + 630.0f * static_cast<float>(i % 2),
                    20.0f + 350.0f * static_cast<float>(i / 2), 600, 320};
    captureOverBackground(
        [&] {
            for (size_t i = 0; i < modules.size(); ++i)
                drawItemEffectLines(&client_, grids[i], modules[i]);
        },
        page);
    ASSERT_FALSE(HasFatalFailure());

    // Frame 2: inventory cards at the size of the cargo grid, the pointer over one of them.
    const PanelLayout panel = computePanelLayout(&client_);
    const float h = panel.contentBottom - panel.contentTop;
    const UiRect cell{0, 0, 298, 0.1488f * h * 1.6f};  // the grid card, larger
    ItemRecord mines = itemOf(27, 99, 0);
    ItemRecord oracle = itemOf(8, 84, 100);
    ItemRecord blueprint = tuningOf(4, 100);
    blueprint.kind = 52;
    const std::array<InventoryEntry, 12> entries = {
        resourceRow(0, 1000),      resourceRow(1, 437),
        itemRow(stackOf(41, 650)), itemRow(stackOf(47, 200)),
        itemRow(stackOf(47, 0)),   itemRow(blueprint),
        itemRow(tuning),           itemRow(launcher),
        itemRow(reactor),          itemRow(mines),
        itemRow(oracle),           itemRow(universal)};
    std::array<UiRect, 12> cards;
    for (size_t i = 0; i < cards.size(); ++i)
        cards[i] = {20.0f + (cell.width + 12.0f) * static_cast<float>(i % 4),
                    20.0f + (cell.height + 12.0f) * static_cast<float>(i / 4), cell.width,
                    cell.height};
    client_.mouseX = static_cast<int32_t>(cards[9].x + 5);
    client_.mouseY = static_cast<int32_t>(cards[9].y + 5);
    captureOverBackground(
        [&] {
            for (size_t i = 0; i < cards.size(); ++i)
                drawInventoryRows(&client_, cards[i], entries[i], i == 7, 1.2f);
        },
        page);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(savePage(ITEM_CARDS_PAGE, page));

    // The cards' dark fill covers the background beside their rows.
    const auto fill = pixelOf(page, 0, launcherCard.x + 0.5f * launcherCard.width,
                              launcherCard.y + launcherCard.height - 2.0f);
    EXPECT_TRUE(testing::near(fill, 6, 9, 12, 3));
    // A kind with an icon shows it in the header; a UNIVERSAL item has none.
    const auto iconBox = [](const UiRect& card, float m) {
        return UiRect{card.x + 0.025f * card.width, card.y + 0.02f * card.height,
                      0.24f * card.width, (m - 0.02f) * card.height};
    };
    const float content = panel.contentBottom - panel.contentTop;
    const float mLauncher = std::min(0.1f * content / launcherCard.height, 0.34f);
    const float mUniversal = std::min(0.1f * content / universalCard.height, 0.34f);
    EXPECT_GT(otherThan(page, 0, iconBox(launcherCard, mLauncher), 6, 9, 12), 200u);
    EXPECT_EQ(otherThan(page, 0, iconBox(universalCard, mUniversal), 6, 9, 12), 0u);
    // The stat rows fill the card the sheet height was measured for: the last row's value sits
    // just above the bottom edge, not far inside it.
    const UiRect lastRow{launcherCard.x + 0.6f * launcherCard.width,
                         launcherCard.y + launcherCard.height - 0.06f * content,
                         0.39f * launcherCard.width, 0.05f * content};
    EXPECT_GT(otherThan(page, 0, lastRow, 6, 9, 12), 20u);

    // The short card's header band stops at a third of it: its first row starts right below.
    ASSERT_GT(0.1f * content / shortCard.height, 0.34f);
    const UiRect firstRow{shortCard.x + 0.035f * shortCard.width,
                          shortCard.y + 0.35f * shortCard.height, 0.45f * shortCard.width,
                          0.1f * shortCard.height};
    EXPECT_GT(otherThan(page, 0, firstRow, 6, 9, 12), 20u);

    // The cloak's EFFECT is its fourth line: its panel runs to the bottom of the grid. The
    // passive module's EFFECT is its third: nothing is drawn below the top row.
    const auto bottomOf = [](const UiRect& g) {
        return std::array<float, 2>{g.x + 0.5f * g.width, g.y + 0.95f * g.height};
    };
    const auto cloakBottom = bottomOf(grids[0]);
    EXPECT_TRUE(testing::near(pixelOf(page, 1, cloakBottom[0], cloakBottom[1]), 7, 8, 9, 3));
    const auto passiveBottom = bottomOf(grids[2]);
    EXPECT_FALSE(testing::near(pixelOf(page, 1, passiveBottom[0], passiveBottom[1]), 7, 8, 9, 3));

    // The full resource row's bar is green to its end; the remainder's is not.
    const auto barEnd = [&](const UiRect& card) {
        return pixelOf(page, 2, card.x + 0.94f * card.width, card.y + 0.84f * card.height);
    };
    EXPECT_GT(barEnd(cards[0])[1], 200);
    EXPECT_LT(barEnd(cards[1])[1], 100);
}

// The cards the ship pages and the hold show, each measured and drawn as the pages do every
// frame: every ship system on a small and a large hull, modules, weapons, ammunition and a
// tuning; and a module's effect lines.
TEST_F(ItemCardsPage, AnUnchangedCardAllocatesNothing) {
    struct Case {
        const char* about;
        ItemRecord item;
        uint8_t hull;
    };
    const Case cases[] = {
        {"propulsion", makeStockSystemItem(32, 1, 3), 1},
        {"hull plating", makeStockSystemItem(33, 19, 4), 19},
        {"reactor", makeStockSystemItem(34, 1, 1), 1},
        {"capacitor", makeStockSystemItem(35, 19, 2), 19},
        {"sensors", makeStockSystemItem(36, 9, 3), 9},
        {"shields", makeStockSystemItem(37, 19, 4), 19},
        {"cloak", itemOf(12, 80, 0), 1},
        {"passive module", itemOf(4, 90, 0), 1},
        {"jammer", itemOf(49, 70, 60), 1},
        {"pulse cannon", itemOf(16, 60, 100), 1},
        {"missile rack", itemOf(17, 92, 90), 1},
        {"slugs", stackOf(41, 650), 1},
        {"tuning", tuningOf(38470, 7), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        client_.activeShipClass = c.hull;
        EXPECT_EQ(testing::allocationsOnceWarm([&] {
                      drawOverBackground([&] {
                          drawItemDataCard(&client_, cardFor(c.item, 20, 20, 400), c.item,
                                           kOutline);
                          drawItemEffectLines(&client_, {440, 20, 600, 320}, c.item);
                          drawHardpointTypeIcons(&client_, {440, 360, 150, 38}, 0);
                      });
                  }),
                  0);
    }
}

}  // namespace
}  // namespace halcyra
