/*
 * Checks how card text is measured: the height is that of the text in capitals, wrapped at a
 * fraction of the letterbox width and returned as a fraction of its height. The fixture prepares a
 * text overlay and a card context for each test. The first test settles the measuring function,
 * and the second uses it to check the helpers that append lines and rows.
 */
#include "station/items/card_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"

namespace halcyra {
namespace {

class CardText : public ::testing::Test {
protected:
    void SetUp() override {
        client_ = std::make_unique<GameClient>();
        // Text is measured through this overlay. A fatal failure in SetUp keeps the test body from
        // running without it.
        ASSERT_TRUE(client_->textOverlay.create(nullptr, 1280, 720));
        card_.client = client_.get();
        card_.letterbox = letterboxRect(client_.get());
        card_.lineWidth = 0.4f;
        card_.lineGap = 0.006f;
    }
    float pixelsWide(std::string_view text) const {
        return client_->textOverlay.measureTextWidth(text, TextStyle::Regular12,
                                                     uiScale(client_.get()));
    }
    // card_ holds a plain pointer to this client. Members are destroyed in reverse order, so the
    // client outlives the context.
    std::unique_ptr<GameClient> client_;
    CardTextContext card_;
};

TEST_F(CardText, HeightsFollowTheCapitalsAndTheLetterbox) {
    const std::string lower = "shield recharge rate";
    const std::string upper = uppercaseKeepingUnits(lower);
    ASSERT_LT(pixelsWide(lower), pixelsWide(upper));
    const float oneLine = measureFittingTextHeight(
        card_, upper, 2.0f * pixelsWide(upper) / card_.letterbox.width, TextStyle::Regular12);
    ASSERT_GT(oneLine, 0.0f);
    // Wide enough for the small letters on one line, too narrow for the capitals.
    const float between = (pixelsWide(lower) + pixelsWide(upper)) / 2.0f / card_.letterbox.width;
    const float wrapped = measureFittingTextHeight(card_, lower, between, TextStyle::Regular12);
    // Line spacing need not make two lines exactly twice one line. A quarter of a line either way
    // is accepted, which still rules out one line or three.
    EXPECT_NEAR(wrapped, 2.0f * oneLine, 0.25f * oneLine);
    EXPECT_EQ(wrapped, measureFittingTextHeight(card_, upper, between, TextStyle::Regular12));

    // A fraction of the letterbox it is given: half as tall a letterbox, twice the fraction.
    CardTextContext shorter = card_;
    shorter.letterbox.height /= 2.0f;
    EXPECT_NEAR(measureFittingTextHeight(shorter, upper, 1.0f, TextStyle::Regular12),
                2.0f * measureFittingTextHeight(card_, upper, 1.0f, TextStyle::Regular12), 1e-5f);
    EXPECT_EQ(measureFittingTextHeight(card_, "", 1.0f, TextStyle::Regular12), 0.0f);
    CardTextContext none = card_;
    // The result is a fraction of this height, so zero has to be handled before dividing by it.
    none.letterbox.height = 0.0f;
    EXPECT_EQ(measureFittingTextHeight(none, upper, 1.0f, TextStyle::Regular12), 0.0f);
}

TEST_F(CardText, LinesAndRowsAreMeasuredAtTheCardsWidthWithItsGap) {
    std::vector<CardTextLine> lines;
    std::vector<CardTextRow> rows;
    const Color amber{1.0f, 0.72f, 0.2f, 1.0f};
    const std::string text = "refit requires a faction forge before this ship can carry it";
    addCardTextLine(lines, card_, text, amber, TextStyle::Bold26);
    addCardTextRow(rows, card_, text, amber);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(lines[0].text, text) << "kept as given; only the measure is in capitals";
    EXPECT_EQ(lines[0].style, TextStyle::Bold26);
    EXPECT_EQ(lines[0].colour.g, 0.72f);
    // The expected height is the measure at the card's lineWidth of 0.4 plus its lineGap of 0.006.
    // The row is checked the same way, but in Regular12, as it is given no style.
    EXPECT_FLOAT_EQ(lines[0].height,
                    measureFittingTextHeight(card_, text, 0.4f, TextStyle::Bold26) + 0.006f);
    EXPECT_FLOAT_EQ(rows[0].height,
                    measureFittingTextHeight(card_, text, 0.4f, TextStyle::Regular12) + 0.006f);
    EXPECT_GT(lines[0].height, rows[0].height);
    EXPECT_TRUE(rows[0].second.empty());
    EXPECT_TRUE(rows[0].third.empty());
}

}  // namespace
}  // namespace halcyra
