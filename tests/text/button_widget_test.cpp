/*
 * Checks what the button widgets queue on the text overlay, without a GPU: each test draws into a
 * client's overlay and reads the queued shapes and texts back. Shapes are found by their index, so
 * the tests depend on the order in which a button queues its parts. Tests that draw twice clear
 * the queues in between, which starts the indices at zero again. The label splitter is tested on
 * its own, from a table.
 */
#include "render/ui/button_widget.h"

#include <gtest/gtest.h>

#include "client/game_client.h"
#include "render/kit/text_overlay.h"

namespace halcyra {
namespace {

// The first word is tried as a key before the last one. A key is a single capital letter, a
// function key such as F12, or a named key such as ESC, ENTER, SPACE or HOME; F0 and F123 are
// outside the range. The run of spaces between key and text is dropped, but a label that is not
// split comes back unchanged, trailing space included.
TEST(ButtonWidget, SplitKeyHintPrefix) {
    struct Case {
        const char* label;
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        {"Q TOGGLE SHIELDS", "TOGGLE SHIELDS", "Q"},
        {"TOGGLE SHIELDS Q", "TOGGLE SHIELDS", "Q"},
        {"q TOGGLE", "q TOGGLE", ""},  // a lower-case letter is not a key
        {"F12 MAP", "MAP", "F12"},
        {"F0 MAP", "F0 MAP", ""},
        {"F1", "F1", ""},  // one word is never split
        {"Q", "Q", ""},
        {"", "", ""},
        {"ESC   CLOSE", "CLOSE", "ESC"},
        {"CONFIRM   ENTER", "CONFIRM", "ENTER"},
        {"OPEN SPACE", "OPEN", "SPACE"},
        {"GO HOME", "GO", "HOME"},
        {"F123 X", "F123", "X"},  // the first word is no key, the last one is
        {"TRAILING ", "TRAILING ", ""},
    };
    for (const Case& c : cases) {
        const KeyHintSplit split = splitKeyHintPrefix(c.label);
        EXPECT_EQ(split.text, c.text) << c.label;
        EXPECT_EQ(split.key, c.key) << c.label;
    }
}

// Each test gets a fresh client, so no queued item, mouse position or pressed control carries over
// from another test.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        client_.clientWidth = 1280;
        client_.clientHeight = 720;
    }
    // The accessors show the live queues, so a value needed after a clear has to be copied out
    // first.
    const std::vector<ShapeItem>& shapes() { return client_.textOverlay.queuedShapes(); }
    const std::vector<TextItem>& texts() { return client_.textOverlay.queuedTexts(); }
    GameClient client_;
};

TEST_F(ButtonTest, PressedChamferedButtonMovesItsBodyAndLabel) {
    const UiRect r{100, 100, 200, 40};
    drawButton(&client_, r, "LAUNCH", ButtonStyle::ChamferedCyan, ButtonState::Normal, 720, 1.0f,
               false, 1.0f, {});
    // For a chamfered button, shape 1 is the rim, shape 2 the body and shape 3 the outline whose
    // stroke is clamped. The positions are kept as plain floats because the clear below empties
    // the queues.
    const float bodyTop = shapes()[2].points[0].y;
    const float rimTop = shapes()[1].points[0].y;
    const float labelTop = texts()[0].rect.y;
    client_.textOverlay.clear();
    drawButton(&client_, r, "LAUNCH", ButtonStyle::ChamferedCyan, ButtonState::Pressed, 720, 1.0f,
               false, 1.0f, {});
    // The shift is a share of the button's height: 0.045 * 40 = 1.8 pixels down, the same for body
    // and label.
    EXPECT_FLOAT_EQ(shapes()[2].points[0].y, bodyTop + 0.045f * 40);
    EXPECT_FLOAT_EQ(shapes()[1].points[0].y, rimTop);  // the rim stays
    EXPECT_FLOAT_EQ(texts()[0].rect.y, labelTop + 0.045f * 40);
}

// The stroke is 0.035 of the height before clamping to the range 1.0 to 2.4: a height of 20 gives
// 0.7 and a height of 100 gives 3.5.
TEST_F(ButtonTest, LineWidthIsClamped) {
    drawButton(&client_, {0, 0, 100, 20}, "A", ButtonStyle::ChamferedCyan, ButtonState::Normal, 720,
               1.0f, false, 1.0f, {});
    EXPECT_FLOAT_EQ(shapes()[3].strokeWidth, 1.0f);  // 0.7 clamped up
    client_.textOverlay.clear();
    drawButton(&client_, {0, 0, 400, 100}, "A", ButtonStyle::ChamferedCyan, ButtonState::Normal,
               720, 1.0f, false, 1.0f, {});
    EXPECT_FLOAT_EQ(shapes()[3].strokeWidth, 2.4f);  // 3.5 clamped down
}

TEST_F(ButtonTest, LightStyleDisabledFadesOnlyItsOutline) {
    drawButton(&client_, {0, 0, 100, 40}, "BUY", ButtonStyle::LightFace, ButtonState::Disabled, 720,
               1.0f, false, 1.0f, {});
    ASSERT_GE(shapes().size(), 2u);
    EXPECT_FLOAT_EQ(shapes()[1].colour.a, 0.3f);
    ASSERT_EQ(texts().size(), 1u);
    // The label of a disabled light button stays opaque and is told apart by its dark ink instead.
    EXPECT_FLOAT_EQ(texts()[0].colour.r, 0.18f);
    EXPECT_FLOAT_EQ(texts()[0].colour.a, 1.0f);
}

TEST_F(ButtonTest, FlatRowUsesItsOpacity) {
    drawButton(&client_, {0, 0, 100, 40}, "ROW", ButtonStyle::FlatRow, ButtonState::Normal, 720,
               1.0f, false, 0.5f, {});
    EXPECT_FLOAT_EQ(shapes()[0].colour.a, 0.5f);
    EXPECT_FLOAT_EQ(texts()[0].colour.a, 0.5f);
}

TEST_F(ButtonTest, KeyHintGetsACap) {
    drawButton(&client_, {0, 0, 300, 40}, "Q SHIELDS", ButtonStyle::ChamferedSteel,
               ButtonState::Normal, 720, 1.0f, false, 1.0f, {});
    // The same button without its cap gives the count at which the cap's own shapes start in the
    // second drawing.
    const size_t withoutCap = shapes().size();
    client_.textOverlay.clear();
    drawButton(&client_, {0, 0, 300, 40}, "Q SHIELDS", ButtonStyle::ChamferedSteel,
               ButtonState::Normal, 720, 1.0f, true, 1.0f, {});
    // The cap is drawn on the overlay over the button, a filled box and its border, with its
    // key fitted in it.
    ASSERT_EQ(shapes().size(), withoutCap + 2);
    const ShapeItem& fill = shapes()[withoutCap];
    const ShapeItem& border = shapes()[withoutCap + 1];
    EXPECT_EQ(fill.points.size(), 4u);
    EXPECT_LE(fill.strokeWidth, 0.0f);
    EXPECT_EQ(border.points.size(), 4u);
    EXPECT_GT(border.strokeWidth, 0.0f);
    EXPECT_LT(fill.points[0].x, 300.0f) << "inside the button";
    EXPECT_GT(fill.points[0].x, 150.0f) << "at its right end";
    // (Fitting the key needs the text context, which this overlay has not been given.)
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, "SHIELDS");
    // The cap's width for the key Q is min(0.97 * 40, 0.34 * 300) = min(38.8, 102) = 38.8. The
    // label gets what is left of it: 285 - 38.8 - 13.5 - 10.5 = 222.2, so a change to any of these
    // shares in the widget has to be made here too.
    const float c = std::min((1 * 0.32f + 0.65f) * 40, 0.34f * 300);
    EXPECT_FLOAT_EQ(texts()[0].rect.width, (0.95f * 300 - c) - 0.045f * 300 - 0.035f * 300);
}

TEST_F(ButtonTest, HoverCountsTheEdges) {
    // The rectangle spans x 100 to 300, so 300 still hovers and 301 does not. The body's red tells
    // the states apart: 0.35 times 0.135 for hover, 0.075 for normal and 0.2 for pressed.
    client_.mouseX = 300;  // exactly on the right edge
    client_.mouseY = 120;
    drawHoverButton(&client_, {100, 100, 200, 40}, "GO", 7, ButtonStyle::ChamferedCyan, true);
    const float hoverBody = shapes()[2].colour.r;
    client_.textOverlay.clear();
    client_.mouseX = 301;
    drawHoverButton(&client_, {100, 100, 200, 40}, "GO", 7, ButtonStyle::ChamferedCyan, true);
    EXPECT_FLOAT_EQ(hoverBody, 0.35f * 0.135f);
    EXPECT_FLOAT_EQ(shapes()[2].colour.r, 0.35f * 0.075f);
    client_.textOverlay.clear();
    client_.mouseX = 200;
    // The button counts as pressed because this matches the control id 7 passed to it, with the
    // mouse back inside at x 200.
    client_.pressedHudControl = 7;
    drawHoverButton(&client_, {100, 100, 200, 40}, "GO", 7, ButtonStyle::ChamferedCyan, true);
    EXPECT_FLOAT_EQ(shapes()[2].colour.r, 0.35f * 0.2f);
    client_.textOverlay.clear();
    // Mouse and pressed control are left as they were, so being disabled has to win over both.
    drawHoverButton(&client_, {100, 100, 200, 40}, "GO", 7, ButtonStyle::ChamferedCyan, false);
    EXPECT_FLOAT_EQ(shapes()[1].colour.r, 0.35f);  // the disabled ink
}

TEST_F(ButtonTest, CloseButtonDrawsItsCross) {
    drawCloseButton(&client_, {0, 0, 40, 40}, false);
    const auto& s = shapes();
    ASSERT_GE(s.size(), 2u);
    // The cross is the last thing queued, so its two strokes are taken from the end, whatever
    // number of shapes the button under it has. The size check above keeps the index from wrapping
    // below zero. The first stroke starts at x 13.6 and ends at y 26.4 in the 40-pixel square.
    const ShapeItem& a = s[s.size() - 2];
    ASSERT_EQ(a.points.size(), 2u);
    EXPECT_FLOAT_EQ(a.points[0].x, 0.34f * 40);
    EXPECT_FLOAT_EQ(a.points[1].y, 0.66f * 40);
    EXPECT_FLOAT_EQ(a.strokeWidth, 1.5f);
    EXPECT_TRUE(texts().empty());  // an empty label queues no text
}

// 28 points are seven for each of the four corners. The top right corner's circle has its centre
// at (90, 10) and radius 10, so its twelve o'clock is (90, 0).
TEST_F(ButtonTest, RoundedRectHas28Points) {
    drawRoundedRect2D(&client_, {0, 0, 100, 50}, 10, Color{1, 1, 1, 1}, 0.0f);
    ASSERT_EQ(shapes()[0].points.size(), 28u);
    // The first corner (top right) starts at twelve o'clock of its circle.
    EXPECT_NEAR(shapes()[0].points[0].x, 90.0f, 1e-4f);
    EXPECT_NEAR(shapes()[0].points[0].y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace halcyra
