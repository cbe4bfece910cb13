/*
 * Checks the widgets in two ways: helpers that return text, rectangles or metrics are compared
 * directly, and drawing functions are judged by the shapes and texts they queue on the client's
 * overlay. Each drawing test makes its own GameClient, so the queue holds that widget's items
 * alone and can be counted and indexed by drawing order.
 */
#include "render/ui/ui_widgets.h"

#include <gtest/gtest.h>

#include "client/game_client.h"
#include "client/text_field.h"
#include "render/kit/text_overlay.h"

namespace halcyra {
namespace {

TEST(UiWidgets, PagerClampsItsPage) {
    // The page passed in counts from zero and the text from one. The page is clamped to the pages
    // there are, and zero pages read as one.
    EXPECT_EQ(pagerText(0, 0), "Page 1/1");
    EXPECT_EQ(pagerText(3, 1), "Page 1/1");
    EXPECT_EQ(pagerText(9, 5), "Page 5/5");
    EXPECT_EQ(pagerText(-2, 7), "Page 1/7");
    EXPECT_EQ(pagerText(2, 7), "Page 3/7");
    // With one page both arrows are disabled, even when forced.
    GameClient client;
    drawPager(&client, {0, 0, 200, 30}, 0, 1, true, false);
    const auto& shapes = client.textOverlay.queuedShapes();
    // Queued shapes carry no name, so a disabled arrow is recognised by its rim colour and eight
    // corner points.
    int disabledRims = 0;
    for (const ShapeItem& s : shapes)
        if (s.colour.r == 0.35f && s.colour.g == 0.58f && s.points.size() == 8) ++disabledRims;
    EXPECT_EQ(disabledRims, 2);
}

TEST(UiWidgets, DropdownRowsAndSelection) {
    const UiRect list{0, 0, 100, 1000};
    const UiRect one = dropdownRowRect(list, 0, 1);
    EXPECT_FLOAT_EQ(one.y, 180.0f);
    EXPECT_FLOAT_EQ(one.height, 0.92f * 800.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(dropdownRowRect(list, i, 8).y, 1000.0f * (0.18f + 0.1f * i), 1e-3f);
    GameClient client;
    const DropdownOption options[2] = {{"ALL", 0, 3}, {"ORE", 4, 12}};
    // The selected bits are 0, so the row with bits 4 stays dim.
    drawDropdownList(&client, {0, 0, 300, 400}, "FILTER", "", options, 0, 0);
    // Row 0 has no bits: always selected (its label is bright); row 1 is not.
    const auto& texts = client.textOverlay.queuedTexts();
    ASSERT_EQ(texts.size(), 5u);  // title, two labels and two counts
    EXPECT_EQ(texts[1].text, "ALL");
    EXPECT_FLOAT_EQ(texts[1].colour.r, 0.85f);
    EXPECT_EQ(texts[3].text, "ORE");
    EXPECT_FLOAT_EQ(texts[3].colour.r, 0.35f);
    EXPECT_EQ(texts[4].text, "12");
    EXPECT_EQ(texts[4].align, TextAlign::Trailing);
}

TEST(UiWidgets, MaskedFieldShowsStarsAndABlinkingCaret) {
    TextFieldSpec field = makeTextField(16, TextFieldPrintable, 1);
    field.focused = 1;
    EXPECT_EQ(textFieldShownText(field, "abcde", 0.2f), "*****");
    EXPECT_EQ(textFieldShownText(field, "abcde", 0.7f), "*****|");
    // Five bytes of UTF-8 but three characters: a star stands for a character, not a byte.
    EXPECT_EQ(textFieldShownText(field, "\xC3\xA9t\xC3\xA9", 0.2f), "***");
    field.masked = 0;
    field.locked = 1;
    // A locked field shows no caret, even focused and at a time when it would blink on.
    EXPECT_EQ(textFieldShownText(field, "pilot", 0.7f), "pilot");
}

TEST(UiWidgets, ScreenFrameMetricsAndScanLine) {
    const ScreenFrameMetrics m = screenFrameMetrics(1080.0f);
    // 1080 / 900 = 1.2, and the band is 6 * 1.2.
    EXPECT_FLOAT_EQ(m.s, 1.2f);
    EXPECT_FLOAT_EQ(m.band, 7.2f);
    EXPECT_NEAR(m.hairline, 1.26f, 1e-5f);
    float from = 0, to = 0;
    // At clock 0 the stroke lies wholly left of the frame.
    EXPECT_FALSE(screenFrameScanSpan(100, 800, 1080, 0.0f, &from, &to));
    // A second later the stroke (84 long) has entered by 46 pixels.
    ASSERT_TRUE(screenFrameScanSpan(100, 800, 1080, 1.0f, &from, &to));
    EXPECT_FLOAT_EQ(from, 100.0f);
    EXPECT_NEAR(to, 146.0f, 1e-3f);
    ASSERT_TRUE(screenFrameScanSpan(100, 800, 1080, 2.0f, &from, &to));
    // The stroke's right end is now at 100 + 2 * 46 = 192 and its left end at 192 - 84 = 108, so
    // nothing is clipped any more.
    EXPECT_NEAR(from, 108.0f, 1e-3f);
    EXPECT_NEAR(to, 192.0f, 1e-3f);
}

TEST(UiWidgets, RadialSegmentIsTwoArcs) {
    GameClient client;
    drawRadialMenuSegment(&client, {0, 0, 200, 200}, {0.0f, 1.0f, 0.2f, 0.45f}, 2,
                          ButtonState::Hover, Color{0, 1, 0, 1});
    const auto& s = client.textOverlay.queuedShapes();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(s[0].isArc);
    // The radii are fractions of the 200 pixel box: 0.45 * 200 and 0.2 * 200.
    EXPECT_FLOAT_EQ(s[0].radius, 90.0f);
    EXPECT_FLOAT_EQ(s[0].innerRadius, 40.0f);
    EXPECT_FLOAT_EQ(s[0].colour.r, 0.40f + 0.6f * 0.9f);  // the warning tone is red
    EXPECT_FLOAT_EQ(s[1].sweep, 1.0f - 0.028f);
}

}  // namespace
}  // namespace halcyra
