/*
 * Checks the overlay in three stages: the string rules applied to text, the queues that hold texts
 * and shapes, and the pixels that come out. The queue tests use a bare TextOverlay without a
 * target, so they can read back what each call stored or refused. The canvas tests queue through
 * the fixture's overlay_, call flush(), and only then read the result with ink(), alpha() or the
 * raw pixels. Positions are in pixels with y growing downwards, and the expected values follow
 * from the boxes and radii queued.
 */
#include "render/kit/text_overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/text/canvas_fixture.h"

namespace halcyra {
namespace {

using testing::CanvasTest;

// Valid text comes back byte for byte, still as UTF-8 in spite of the function's name, and one bad
// sequence replaces the whole string. The bad cases cover each way to break the encoding: C0 AF
// spells a slash in two bytes instead of one, ED A0 80 is the surrogate U+D800, and F4 90 80 80
// would be U+110000, one past the last code point.
TEST(TextOverlayText, InvalidUtf8IsShownAsAPlaceholder) {
    struct Case {
        const char* name;
        // A std::string and not a char pointer, so that the last case can carry its NUL and the
        // byte after it.
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"ascii", "CARGO 12", true},
        {"two-byte", "\xC3\xA9t\xC3\xA9", true},
        {"wave sign", "OSTRAVEL \xE2\x88\xBF LOGIN", true},
        {"four-byte", "\xF0\x9F\x9A\x80", true},
        {"empty", "", true},
        {"lone continuation", "A\x80", false},
        {"truncated", "A\xE2\x88", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three-byte", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"invalid lead", "\xFF", false},
        {"nul", std::string("A\0B", 3), false},
    };
    for (const Case& c : cases) {
        // The result is a view and owns no text; the cases outlive the comparison, so it may point
        // into them.
        const std::string_view got = utf8ToWide(c.text);
        if (c.valid) {
            EXPECT_EQ(got, c.text) << c.name;
        } else {
            EXPECT_EQ(got, "[invalid text]") << c.name;
        }
    }
}

// Both limits belong to the class above them: 900 already gives 1 and 1620 gives 2. The cases sit
// on each limit and just below it.
TEST(TextOverlayText, SizeClassFollowsTheLetterboxHeight) {
    const std::pair<float, int> cases[] = {{0.0f, 0},    {899.9f, 0},  {900.0f, 1},
                                           {1619.9f, 1}, {1620.0f, 2}, {4000.0f, 2}};
    for (auto [height, expected] : cases)
        EXPECT_EQ(sizeClassForReferenceHeight(height), expected) << height;
}

// A digit anywhere in the text, before or after the word, turns the rule on, and then each BURST
// or Burst becomes a diamond, even inside a longer run of letters. Positions are byte offsets into
// the result, not the input: in "5 BURSTBurst" the first diamond is at 2 and, being three bytes
// long, puts the second at 5.
TEST(TextOverlayText, CurrencyRuleReplacesTheWordBesideAnAmount) {
    struct Case {
        const char* text;
        bool applies;
        const char* result;
        std::vector<uint32_t> positions;
    };
    const Case cases[] = {
        {"250 BURST", true, "250 \xE2\x97\x86", {4}},
        {"BURST", false, "", {}},      // no digit: drawn as a word
        {"250 burst", false, "", {}},  // lower case is never replaced
        {"5 BURSTBurst", true, "5 \xE2\x97\x86\xE2\x97\x86", {2, 5}},
        {"Burst 7 Burs", true, "\xE2\x97\x86 7 Burs", {0}},
        {"COMPONENT SOLD  +1,200 BURST", true, "COMPONENT SOLD  +1,200 \xE2\x97\x86", {23}},
    };
    for (const Case& c : cases) {
        std::string out;
        std::vector<uint32_t> positions;
        EXPECT_EQ(applyCurrencyRule(c.text, &out, &positions), c.applies) << c.text;
        // When the rule does not apply, the caller draws its own text, so what the outputs hold is
        // left unchecked.
        if (!c.applies) continue;
        EXPECT_EQ(out, c.result) << c.text;
        EXPECT_EQ(positions, c.positions) << c.text;
    }
}

// Follows one queue through a series of calls, so each expected size counts all that was accepted
// before it. A scale below 0.1 is raised to 0.1, while a box without width or height, or an empty
// string, queues nothing.
TEST(TextOverlayQueue, TextOperationsCheckTheirArguments) {
    TextOverlay overlay;
    const Color white{1, 1, 1, 1};
    overlay.addText("A", {0, 0, 10, 10}, TextStyle::Regular16, TextAlign::Leading, white, 0.05f,
                    false);
    ASSERT_EQ(overlay.queuedTexts().size(), 1u);
    EXPECT_FLOAT_EQ(overlay.queuedTexts()[0].scale, 0.1f);
    overlay.addText("A", {0, 0, 0, 10}, TextStyle::Regular16, TextAlign::Leading, white, 1.0f,
                    false);
    overlay.addText("A", {0, 0, 10, -1}, TextStyle::Regular16, TextAlign::Leading, white, 1.0f,
                    false);
    overlay.addText("", {0, 0, 10, 10}, TextStyle::Regular16, TextAlign::Leading, white, 1.0f,
                    false);
    EXPECT_EQ(overlay.queuedTexts().size(), 1u);
    overlay.addScaledText("B", {0, 0, 0, 0}, TextStyle::Regular16, TextAlign::Leading, white,
                          1080.0f);  // only empty text is ignored
    ASSERT_EQ(overlay.queuedTexts().size(), 2u);
    // The last argument, a reference height of 1080, falls between 900 and 1620 and so selects
    // class 1.
    EXPECT_EQ(overlay.queuedTexts()[1].sizeClass, 1);
    // Invalid text is not dropped: the placeholder is queued in its place, so the fault shows on
    // screen.
    overlay.addText("\xFF", {0, 0, 10, 10}, TextStyle::Regular16, TextAlign::Leading, white, 1.0f,
                    false);
    EXPECT_EQ(overlay.queuedTexts().back().text, "[invalid text]");
    // Fitting needs the text context: without one nothing is queued.
    overlay.addFittedText("C", {0, 0, 10, 10}, TextStyle::Regular16, white, 1.0f);
    EXPECT_EQ(overlay.queuedTexts().size(), 3u);
    // An overlay without a target draws nothing and keeps its queue for later.
    EXPECT_TRUE(overlay.flush());
    EXPECT_EQ(overlay.queuedTexts().size(), 3u);
    overlay.clear();
    EXPECT_TRUE(overlay.queuedTexts().empty());
}

// Each case makes one call on an emptied overlay and expects one entry or none. Width 0 has two
// meanings: for circles, crescents and polygons it asks for a filled shape, while a line, polyline
// or ring of width 0 has nothing to draw and is refused. An inner radius of 0 makes an arc a full
// pie slice, but it may not be negative or reach the outer radius.
TEST(TextOverlayQueue, ShapeOperationsCheckTheirArguments) {
    TextOverlay overlay;
    const Color c{1, 0, 0, 1};
    const ShapePoint two[2] = {{0, 0}, {10, 10}};
    const ShapePoint three[3] = {{0, 0}, {10, 0}, {0, 10}};
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the point arrays
        // are handed in as arguments for that reason.
        void (*queue)(TextOverlay&, const Color&, const ShapePoint*, const ShapePoint*);
        bool queued;
    };
    const Case cases[] = {
        {"circle", [](TextOverlay& o, const Color& c, auto, auto) { o.addCircle(5, 5, 3, 0, c); },
         true},
        {"circle radius 0",
         [](TextOverlay& o, const Color& c, auto, auto) { o.addCircle(5, 5, 0, 0, c); }, false},
        {"ring fraction 0",
         [](TextOverlay& o, const Color& c, auto, auto) { o.addProgressRing(5, 5, 3, 1, 0, c); },
         false},
        {"ring width 0",
         [](TextOverlay& o, const Color& c, auto, auto) { o.addProgressRing(5, 5, 3, 0, 1, c); },
         false},
        {"arc inner = outer",
         [](TextOverlay& o, const Color& c, auto, auto) { o.addArc(5, 5, 3, 3, 0, 1, c); }, false},
        {"arc negative inner",
         [](TextOverlay& o, const Color& c, auto, auto) { o.addArc(5, 5, 3, -1, 0, 1, c); }, false},
        {"arc sweep 0",
         [](TextOverlay& o, const Color& c, auto, auto) { o.addArc(5, 5, 3, 1, 0, 0, c); }, false},
        {"pie", [](TextOverlay& o, const Color& c, auto, auto) { o.addArc(5, 5, 3, 0, 0, 1, c); },
         true},
        {"line width 0",
         [](TextOverlay& o, const Color& c, auto, auto) { o.addLine(0, 0, 1, 1, 0, c); }, false},
        {"polygon of two",
         [](TextOverlay& o, const Color& c, const ShapePoint* p2, auto) {
             o.addPolygon(p2, 2, 0, c);
         },
         false},
        {"polygon of three",
         [](TextOverlay& o, const Color& c, auto, const ShapePoint* p3) {
             o.addPolygon(p3, 3, 0, c);
         },
         true},
        {"polyline of two",
         [](TextOverlay& o, const Color& c, const ShapePoint* p2, auto) {
             o.addPolyline(p2, 2, 1, c);
         },
         true},
        {"polyline width 0",
         [](TextOverlay& o, const Color& c, const ShapePoint* p2, auto) {
             o.addPolyline(p2, 2, 0, c);
         },
         false},
        {"crescent",
         [](TextOverlay& o, const Color& c, auto, auto) { o.addCrescent(5, 5, 3, 0, c, 6, 5, 2); },
         true},
        {"pop without push", [](TextOverlay& o, const Color&, auto, auto) { o.popClip(); }, true},
    };
    for (const Case& k : cases) {
        // Emptied for every case, so the count is that of one call. A pop counts as an entry too,
        // even with no clip open; it is ignored later, when the queue is drawn.
        overlay.clear();
        k.queue(overlay, c, two, three);
        EXPECT_EQ(overlay.queuedShapes().size(), k.queued ? 1u : 0u) << k.name;
    }
    overlay.clear();
    // Too much is cut back and not refused: a sweep of 7 radians becomes one full turn, 2 pi, and
    // a fraction of 1.5 becomes 1.
    overlay.addArc(5, 5, 3, 1, 0, 7, c);
    overlay.addProgressRing(5, 5, 3, 1, 1.5f, c);
    ASSERT_EQ(overlay.queuedShapes().size(), 2u);
    EXPECT_FLOAT_EQ(overlay.queuedShapes()[0].sweep, 6.2831855f);
    EXPECT_FLOAT_EQ(overlay.queuedShapes()[1].fraction, 1.0f);
}

TEST(TextOverlayQueue, OverlaysSwapWithTheirQueues) {
    TextOverlay a, b;
    a.addText("MAIN", {0, 0, 10, 10}, TextStyle::Regular16, TextAlign::Leading, Color{1, 1, 1, 1},
              1.0f, false);
    b.addCircle(1, 1, 1, 0, Color{1, 1, 1, 1});
    // The queues move with their overlays: the circle queued in b is now in a, and the text of a
    // is in b.
    swapTextOverlays(a, b);
    EXPECT_TRUE(a.queuedTexts().empty());
    EXPECT_EQ(a.queuedShapes().size(), 1u);
    ASSERT_EQ(b.queuedTexts().size(), 1u);
    EXPECT_EQ(b.queuedTexts()[0].text, "MAIN");
}

// The scale is the smallest of three: box width over ink width, box height over ink height, and
// the largest scale allowed. It is then kept at 0.1 or more. The ink is measured here through the
// platform layout, so the expected ratios hold whatever size the font's glyphs have.
TEST_F(CanvasTest, FittedTextIsScaledToItsBox) {
    // This is entry 4 of the table. It has to be the format addFittedText() measures Regular16
    // with at size class 0, or the ratios below would be those of another font size.
    const platform::TextFormat* format = overlay_.formats()[0 * 24 + 1 * 3 + 1];
    platform::LayoutRequest request;
    request.key = request.text = "FITTED LABEL";
    request.format = format;
    const platform::LayoutExtents e =
        platform::layoutExtents(platform::layoutFor(overlay_.textContext(), request));
    // The boxes below are built by dividing this ink size, so a layout without ink must stop the
    // test here.
    ASSERT_GT(e.inkWidth, 0.0f);
    // Ink three times wider than the box: a third of the size.
    overlay_.addFittedText("FITTED LABEL", {0, 0, e.inkWidth / 3.0f, 1000.0f}, TextStyle::Regular16,
                           kWhite, 1.0f);
    // The height limits too.
    overlay_.addFittedText("FITTED LABEL", {0, 0, 1000.0f, e.inkHeight / 4.0f},
                           TextStyle::Regular16, kWhite, 1.0f);
    // Never above the largest scale asked for, never below 0.1.
    overlay_.addFittedText("FITTED LABEL", {0, 0, 1000.0f, 1000.0f}, TextStyle::Regular16, kWhite,
                           2.0f);
    // One pixel would need a scale far below the minimum, so this label ends at 0.1 and is larger
    // than its box.
    overlay_.addFittedText("FITTED LABEL", {0, 0, 1.0f, 1.0f}, TextStyle::Regular16, kWhite, 1.0f);
    ASSERT_EQ(overlay_.queuedTexts().size(), 4u);
    EXPECT_NEAR(overlay_.queuedTexts()[0].scale, 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(overlay_.queuedTexts()[1].scale, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(overlay_.queuedTexts()[2].scale, 2.0f);
    EXPECT_FLOAT_EQ(overlay_.queuedTexts()[3].scale, 0.1f);
    EXPECT_TRUE(overlay_.queuedTexts()[0].fitted);
    // The call takes no alignment; fitted text is always queued as centred.
    EXPECT_EQ(overlay_.queuedTexts()[0].align, TextAlign::Centre);
    // Drops the four measured labels, or the flush below would draw them along with the next one.
    overlay_.clear();

    // Drawn, its ink is centred on the box.
    overlay_.addFittedText("FITTED LABEL", {100, 50, 60, 40}, TextStyle::Regular16, kWhite, 4.0f);
    overlay_.flush();
    const Ink box = ink();
    ASSERT_TRUE(box.any());
    // The box runs from 100 to 160 and from 50 to 90, which puts its centre at 130, 70. The edge
    // checks allow one pixel more on each side.
    EXPECT_NEAR(box.centreX(), 130.0f, 1.5f);
    EXPECT_NEAR((box.y0 + box.y1) * 0.5f, 70.0f, 1.5f);
    EXPECT_GE(box.x0, 99);
    EXPECT_LE(box.x1, 161);
}

// The box covers columns 40 to 119 and rows 60 to 89, the far edges at 120 and 90 being excluded.
TEST_F(CanvasTest, TextStaysInsideItsBoxAndIsClippedAtItsEdge) {
    overlay_.addText("WWWWWWWWWWWWWWWWWWWW", {40, 60, 80, 30}, TextStyle::Bold26,
                     TextAlign::Leading, kWhite, 1.0f, false);
    overlay_.flush();
    const Ink box = ink(0);
    ASSERT_TRUE(box.any());
    EXPECT_GE(box.x0, 40);
    EXPECT_GE(box.y0, 60);
    EXPECT_LE(box.x1, 119);  // the run is far wider than 80 pixels: cut at the edge
    EXPECT_LE(box.y1, 89);
    // The run has to reach the edge and be cut there, not shortened or left out. Row 75 is the
    // middle of the box, and four columns are added up because a gap between strokes may fall on
    // one of them.
    EXPECT_GT(alpha(118, 75) + alpha(117, 75) + alpha(116, 75) + alpha(115, 75), 0);
}

// A run is drawn from its rounded origin and cut at the edges of its box there, which can end a
// fraction into a pixel that the unrounded box does not reach.
TEST_F(CanvasTest, ARunCutAtAFractionalEdgeKeepsThePixelsItCoversInPart) {
    // The unrounded box ends at 40.6 + 60.3 = 100.9 and 60.6 + 14.3 = 74.9, inside column 100 and
    // row 74. From the rounded origin the run ends 0.3 into column 101 and row 75, and a clip
    // taken from the unrounded box would lose both.
    overlay_.addText("WWWWWWWWWW", {40.6f, 60.6f, 60.3f, 14.3f}, TextStyle::Bold26,
                     TextAlign::Leading, kWhite, 1.0f, false);
    overlay_.flush();
    // Drawn at (41, 61) and cut at x 101.3 and y 75.3.
    int lastColumn = 0, lastRow = 0, beyond = 0;
    // Whole columns and rows are summed, since one pixel could fall between two strokes. The next
    // column and row, 102 and 76, must stay empty.
    for (int y = 50; y < 90; ++y) {
        lastColumn += alpha(101, y);
        beyond += alpha(102, y);
    }
    for (int x = 30; x < 110; ++x) {
        lastRow += alpha(x, 75);
        beyond += alpha(x, 76);
    }
    EXPECT_GT(lastColumn, 0);
    EXPECT_GT(lastRow, 0);
    EXPECT_EQ(beyond, 0);
}

TEST_F(CanvasTest, AlignmentPlacesTheRunInItsBox) {
    const std::pair<TextAlign, float> cases[] = {
        {TextAlign::Leading, 60.0f}, {TextAlign::Centre, 160.0f}, {TextAlign::Trailing, 260.0f}};
    for (auto [align, expectedCentre] : cases) {
        // Nothing of the run before may be left on the canvas, or the ink box would span both
        // runs.
        wipe();
        overlay_.addText("HH", {50, 40, 220, 40}, TextStyle::Regular16, align, kWhite, 1.0f, false);
        overlay_.flush();
        const Ink box = ink();
        ASSERT_TRUE(box.any());
        const float width = static_cast<float>(box.x1 - box.x0);
        // Leading starts at the left edge, trailing ends at the right one, centre is centred;
        // a glyph's side bearing keeps its ink a pixel or two inside.
        if (align == TextAlign::Leading) {
            EXPECT_NEAR(box.x0, 50, 3) << "leading";
        } else if (align == TextAlign::Centre) {
            EXPECT_NEAR(box.centreX(), expectedCentre, 2.0f) << "centre";
        } else {
            EXPECT_NEAR(box.x1, 270, 3) << "trailing";
        }
        // Unwrapped text sits in the middle of its box whatever its alignment: 40 + 40 / 2 = 60.
        EXPECT_NEAR((box.y0 + box.y1) * 0.5f, 60.0f, 3.0f) << "vertically centred";
        EXPECT_GT(width, 10.0f);
    }
}

// Ties the measuring calls to the drawing, so that a caller can size a box from the measured
// height before it queues the text. Doubling both scale and width keeps the line breaks where they
// were, so 300 at scale 2 must give exactly twice the height of 150 at scale 1.
TEST_F(CanvasTest, WrappedHeightMatchesWhatIsDrawn) {
    const char* paragraph =
        "Salvage containers drift for a while after a wreck breaks up; tow them before the "
        "raiders do, or their contents are lost with them.";
    const float height =
        overlay_.measureWrappedHeight(paragraph, 150.0f, TextStyle::Regular14, 1.0f);
    // A single letter cannot wrap, so this is the height of one line and serves as the unit below.
    const float line = overlay_.measureWrappedHeight("A", 150.0f, TextStyle::Regular14, 1.0f);
    ASSERT_GT(line, 10.0f);
    EXPECT_GE(height, 4.0f * line);  // several lines
    overlay_.addText(paragraph, {20, 10, 150, 190}, TextStyle::Regular14, TextAlign::Leading,
                     kWhite, 1.0f, true);
    overlay_.flush();
    const Ink box = ink();
    ASSERT_TRUE(box.any());
    EXPECT_LE(box.x1, 170);
    // The last line's ink ends inside the measured height and within a line of its end.
    EXPECT_LE(box.y1, 10 + height);
    // Together with the check above this pins the number of lines: one line more or less in the
    // drawing would put the last ink outside this range. Both count from y 10, the top of the box.
    EXPECT_GT(box.y1, 10 + height - line);
    // At a scale the measure scales too.
    EXPECT_NEAR(overlay_.measureWrappedHeight(paragraph, 300.0f, TextStyle::Regular14, 2.0f),
                2.0f * height, 0.01f);
    // Without any width there is nothing to wrap into, and the measure is 0.
    EXPECT_EQ(overlay_.measureWrappedHeight(paragraph, 0.0f, TextStyle::Regular14, 1.0f), 0.0f);
    EXPECT_EQ(overlay_.measureTextWidth("", TextStyle::Regular14, 1.0f), 0.0f);
    EXPECT_NEAR(overlay_.measureTextWidth("AB", TextStyle::Regular14, 2.0f),
                2.0f * overlay_.measureTextWidth("AB", TextStyle::Regular14, 1.0f), 0.01f);
    // Trailing white space counts.
    EXPECT_GT(overlay_.measureTextWidth("AB  ", TextStyle::Regular14, 1.0f),
              overlay_.measureTextWidth("AB", TextStyle::Regular14, 1.0f));
}

// Shapes stand far enough apart for each sample to belong to one of them. Angles start at three
// o'clock for arcs and at twelve for progress rings, and both run clockwise on screen because y
// points down.
TEST_F(CanvasTest, ShapesLandWhereQueued) {
    const Color red{1, 0, 0, 1};
    overlay_.addCircle(50, 50, 20, 0, red);                   // disc
    overlay_.addCircle(150, 50, 20, 4, red);                  // outline
    overlay_.addProgressRing(250, 50, 20, 4, 0.75f, red);     // twelve to nine o'clock
    overlay_.addArc(50, 150, 30, 15, 0.0f, 1.5707964f, red);  // lower-right quarter annulus
    overlay_.addLine(120, 120, 180, 180, 6, red);
    overlay_.flush();
    EXPECT_EQ(alpha(50, 50), 255);
    // 25 pixels below the centre of a disc of radius 20.
    EXPECT_EQ(alpha(50, 75), 0);
    EXPECT_EQ(alpha(150, 50), 0);              // an outline is hollow
    EXPECT_EQ(alpha(150, 30), 255);            // ... and drawn on the circle
    EXPECT_EQ(alpha(270, 50), 255);            // three o'clock
    EXPECT_EQ(alpha(250, 70), 255);            // six o'clock
    // 14 left and 14 up is a distance of 19.8, right on the ring's circle, so only the missing
    // last quarter can leave it empty.
    EXPECT_EQ(alpha(236, 36), 0);              // between nine and twelve: not drawn
    // 16 across and 16 down is 22.6 from the centre, between the radii 15 and 30; the next sample,
    // at 7.1, lies in the hole.
    EXPECT_GT(alpha(50 + 16, 150 + 16), 200);  // inside the quarter annulus
    EXPECT_EQ(alpha(50 + 5, 150 + 5), 0);      // inside the inner radius
    EXPECT_EQ(alpha(50 - 16, 150 - 16), 0);    // another quarter
    EXPECT_EQ(alpha(150, 150), 255);
    // 20 below the diagonal is 14 away from it at right angles, well past the line's half width of
    // 3.
    EXPECT_EQ(alpha(150, 170), 0);
}

// A clip holds for the shapes queued after it, up to its pop or the end of the shape queue. The
// square covers 0 to 200 both ways, so what is missing from it was taken by the clip.
TEST_F(CanvasTest, CircleClipsConfineTheShapesAfterThem) {
    const Color red{1, 0, 0, 1};
    const ShapePoint square[4] = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    overlay_.popClip();  // nothing open: ignored
    overlay_.pushCircleClip(100, 100, 30);
    overlay_.addPolygon(square, 4, 0, red);
    // Left open: the clip ends with the shape queue, and the text is not clipped by it.
    overlay_.addText("TEXT", {220, 80, 90, 40}, TextStyle::Bold26, TextAlign::Leading, kWhite, 1.0f,
                     false);
    overlay_.flush();
    EXPECT_EQ(alpha(100, 100), 255);
    // Inside the square but 40 from the clip's centre, whose radius is 30.
    EXPECT_EQ(alpha(100, 60), 0);
    EXPECT_EQ(alpha(10, 10), 0);
    const Ink box = ink();
    // The clip reaches no further right than x 130 and the square ends at 200, so ink past 220 can
    // only be the text.
    EXPECT_GT(box.x1, 220);
}

TEST_F(CanvasTest, CrescentCutsItsDisc) {
    const Color red{1, 0, 0, 1};
    // The last three arguments are the centre and radius of the circle that is cut away, here
    // covering x 90 to 150 on the middle row of a disc from 60 to 140.
    overlay_.addCrescent(100, 100, 40, 0, red, 120, 100, 30);
    overlay_.addCrescent(250, 100, 20, 0, red, 0, 0, 0);  // no cut: a plain disc
    overlay_.flush();
    // 30 from the disc's centre and 50 from that of the cut, so it stays; the next sample is the
    // centre of the cut itself.
    EXPECT_EQ(alpha(70, 100), 255);
    EXPECT_EQ(alpha(120, 100), 0);
    EXPECT_EQ(alpha(250, 100), 255);
}

// A flush draws all its shapes before its texts, so the order of calls between the two kinds does
// not matter. A caller that needs a shape over a text cannot get it within one flush.
TEST_F(CanvasTest, TextLiesOverTheShapesOfItsFlush) {
    // Queued first, the text is still drawn over the black square queued after it.
    overlay_.addText("MMMM", {100, 80, 120, 40}, TextStyle::Bold26, TextAlign::Centre, kWhite, 1.0f,
                     false);
    const ShapePoint square[4] = {{90, 70}, {230, 70}, {230, 130}, {90, 130}};
    overlay_.addPolygon(square, 4, 0, Color{0, 0, 0, 1});
    overlay_.flush();
    int stride = 0;
    const uint8_t* pixels = platform::canvasPixels(overlay_.target(), &stride);
    int bright = 0;
    for (int y = 80; y < 120; ++y)
        for (int x = 100; x < 220; ++x)
            if (pixels[y * stride + x * 4 + 1] > 200) ++bright;
    // The square is larger than the text box on every side, so had it been drawn last, no bright
    // pixel would be left.
    EXPECT_GT(bright, 50);
}

// Shows that addText() applies the currency rule by itself: the text has a digit, so the word
// gives way to a coin with a colour of its own, while the amount keeps the colour asked for.
TEST_F(CanvasTest, CurrencyAmountsShowACoin) {
    const Color white{1, 1, 1, 1};
    overlay_.addText("250 BURST", {20, 20, 200, 40}, TextStyle::Bold26, TextAlign::Leading, white,
                     1.0f, false);
    overlay_.flush();
    // The coin is gold: red above blue, where the word would have been white.
    int stride = 0;
    const uint8_t* pixels = platform::canvasPixels(overlay_.target(), &stride);
    int gold = 0, whiteInk = 0;
    for (int y = 20; y < 60; ++y) {
        for (int x = 20; x < 220; ++x) {
            const uint8_t* p = pixels + y * stride + x * 4;  // B, G, R, A
            // Only pixels with an alpha above 150 count, which leaves out faint edges. White has
            // equal red and blue, so it cannot pass the test for gold.
            if (p[3] > 150 && p[2] > p[0] + 40) ++gold;
            if (p[3] > 150 && p[0] > 200 && p[2] > 200) ++whiteInk;
        }
    }
    EXPECT_GT(gold, 10);
    EXPECT_GT(whiteInk, 10);  // the amount
    const float plain = overlay_.measureTextWidth("250 BURST", TextStyle::Bold26, 1.0f);
    // The word takes the room of one placeholder only: no white ink far to the right.
    const Ink box = ink();
    // The text starts at x 20, so its ink has to end before 20 plus the measured width.
    EXPECT_LT(box.x1, 20 + plain);
}

}  // namespace
}  // namespace halcyra
