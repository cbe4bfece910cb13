// The fit comparison card's layout with a measure the tests fix: every character 7 pixels wide,
// every wrapped line 0.025 of the letterbox tall, so widths, rows and pages are known numbers.
#include "station/fit_card/fit_card_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rules/item_texts.h"
#include "station/fit_card/fit_comparison_card.h"
#include "tests/rules/test_ships.h"

namespace halcyra {
namespace {

using namespace fit_card;

constexpr UiRect kLetterbox{0.0f, 0.0f, 1280.0f, 720.0f};
constexpr float kPixelsPerChar = 7.0f;
constexpr float kLine = 0.025f;
// A text that begins so is measured this tall whatever its width.
constexpr std::string_view kTallMark = "TALL";
constexpr float kTallHeight = 0.9f;

// The length is in bytes, not glyphs, so a three-byte arrow counts as 21 pixels. Expected widths
// in the tests have to be worked out from byte counts too.
float fixedWidth(const void*, std::string_view text) {
    return kPixelsPerChar * static_cast<float>(text.size());
}

// Divides the text's one-line width by the width it is given and rounds up to whole lines. A text
// of 100 bytes is 700 pixels, 0.547 of the letterbox; in a width of 0.3 that is 1.82, so two lines
// and a height of 0.05. An empty text takes no height, and any other takes at least one line.
float fixedHeight(const void*, std::string_view text, float widthFraction, TextStyle) {
    if (text.empty()) return 0.0f;
    if (text.starts_with(kTallMark)) return kTallHeight;
    const float wide = kPixelsPerChar * static_cast<float>(text.size()) / kLetterbox.width;
    // The small amount taken off before rounding keeps a text that exactly fills its width on one
    // line when the float division lands a hair above a whole number.
    return kLine * std::max(1.0f, std::ceil(wide / widthFraction - 1e-4f));
}

// Both functions ignore their first argument, so the measurer can carry null there.
constexpr FitCardMeasurer kMeasure{nullptr, fixedWidth, fixedHeight};

// Builds a row whose rise counts as a gain: the closing 0 is the flag that, set to 1, makes a rise
// count as worse. Tests that need a cost or another unit write the row out in full.
StatComparisonRow stat(const char* label, double current, double proposed, int32_t decimals = 1) {
    return {label, "HP", current, proposed, decimals, 0};
}

// The request points at the fixture's own comparison and items, so a test changes those members in
// place and calls layOut again. Assigning an empty comparison keeps its address, and the request
// stays valid.
class FitCardLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        replaced_ = testing::moduleItem(kind::HullPlating);
        candidate_ = testing::moduleItem(kind::HullPlating, 90);
        request_.comparison = &comparison_;
        request_.replaced = &replaced_;
        request_.candidate = &candidate_;
        request_.letterbox = kLetterbox;
        request_.anchor = {200.0f, 100.0f, 300.0f, 40.0f};
    }
    // Each call writes into the same layout_ and returns a reference to it. A reference kept from
    // an earlier call therefore shows the newest result, and values to compare across two calls
    // must be copied first.
    const FitCardLayout& layOut() {
        layoutFitComparisonCard(layout_, request_, kMeasure);
        return layout_;
    }
    // Appends to the rows already there. For the counts used here the numbers keep three digits
    // before the point, so every added row has texts of equal length and the same height.
    void addStats(int n) {
        for (int i = 0; i < n; ++i)
            comparison_.rows.push_back(stat("MAXIMUM HULL", 100.0 + i, 120.0 + i));
    }
    std::vector<std::string> rowTexts() const {
        std::vector<std::string> texts;
        for (size_t i = 0; i < layout_.rowCount; ++i)
            texts.push_back(layout_.rows[i].label);
        return texts;
    }
    // pageStarts holds only where pages begin, so a page ends at the next page's start and the
    // last one ends at rowCount.
    float pageSum(int32_t page) const {
        const size_t end =
            page + 1 < layout_.pageCount ? layout_.pageStarts[page + 1] : layout_.rowCount;
        float sum = 0.0f;
        for (size_t i = layout_.pageStarts[page]; i < end; ++i)
            sum += layout_.rows[i].height;
        return sum;
    }
    // The height a page may give its rows: what the header and the pager's reserve leave of the
    // page space, but not less than a fixed floor. It reads the header of the last layout, so
    // layOut must run first.
    float capacity() const {
        return std::max(kPageSpace - layout_.header - kPageReserve, kLeastPageCapacity);
    }
    FitComparison comparison_;
    ItemRecord replaced_;
    ItemRecord candidate_;
    FitCardRequest request_;
    FitCardLayout layout_;
};

TEST_F(FitCardLayoutTest, AnIdenticalReplacementShowsOneNoChangeRowWithoutPager) {
    const FitCardLayout& l = layOut();
    ASSERT_EQ(l.rowCount, 1u);
    EXPECT_EQ(l.rows[0].label, kNoChangesText);
    EXPECT_EQ(l.rows[0].kind, FitCardRowKind::Single);
    EXPECT_EQ(l.pageCount, 1);
    // An absent control is a rectangle of zero width, which is how these tests tell that no pager
    // is laid out.
    EXPECT_EQ(l.previous.width, 0.0f);
    EXPECT_EQ(l.next.width, 0.0f);
    EXPECT_EQ(l.pager.width, 0.0f);
    EXPECT_TRUE(l.pagerText.empty());
    EXPECT_FLOAT_EQ(l.height, l.header + kFooterMargin + l.rows[0].height);
    // With no stat row the width is the hover mode's least.
    EXPECT_FLOAT_EQ(l.width, kHoverLeastWidth);
}

// What the header and the body hold for a blocked fit, a gain, a comparison pinned to a slot.
TEST_F(FitCardLayoutTest, HeaderLinesAndRowsComeInTheirOrder) {
    // One row of the table sets the comparison's parts and the request's mode, then names the
    // header lines and body rows expected from top to bottom. The body order is headline, notes,
    // stat rows, text rows.
    struct Case {
        const char* name;
        std::vector<std::string> blockers;
        std::vector<std::string> notes;
        std::string headline;
        bool statRow;
        bool textRow;
        bool replacedPresent;
        bool comparisonOnly;
        std::string title;
        std::vector<std::string> lines;
        std::vector<std::string> rows;
    };
    // These texts are built before the loop because the loop changes the replaced item's present
    // flag.
    const std::string replacedName = "REPLACING " + itemDisplayName(replaced_);
    const std::string withName = "WITH " + itemDisplayName(candidate_);
    const std::string columns(kColumnsText);
    const std::string none(kNoChangesText);
    // In the first case a note alone does not count as a change, so the no-change row still
    // follows it. In the last a single text row is enough to keep that row away.
    const Case cases[] = {
        {"a refusal keeps its note and still says nothing changes",
         {"NO COMPATIBLE DESTINATION"},
         {"REFIT REQUIRES A FACTION FORGE"},
         "",
         false,
         false,
         true,
         false,
         "",
         {"CANNOT FIT \xC2\xB7 NO COMPATIBLE DESTINATION", replacedName, withName, columns},
         {"REFIT REQUIRES A FACTION FORGE", none}},
        {"several blockers above the title, the headline before notes and stats",
         {"CARGO ITEM LIST IS FULL", "REACTOR LOAD EXCEEDS CAPACITY BY 3 LOAD"},
         {"REPLACED ITEM RETURNS TO CARGO"},
         "ADDS POWERED NANITE REPAIR",
         true,
         true,
         true,
         false,
         "INSUFFICIENT BURST TO PURCHASE",
         {"CANNOT FIT \xC2\xB7 CARGO ITEM LIST IS FULL",
          "CANNOT FIT \xC2\xB7 REACTOR LOAD EXCEEDS CAPACITY BY 3 LOAD",
          "INSUFFICIENT BURST TO PURCHASE", replacedName, withName, columns},
         {"ADDS POWERED NANITE REPAIR", "REPLACED ITEM RETURNS TO CARGO", "MAXIMUM HULL",
          "DAMAGE"}},
        {"a pinned comparison into an empty slot",
         {},
         {},
         "",
         false,
         true,
         false,
         true,
         "",
         {"HP 2 \xC2\xB7 COMPARISON ONLY", "FITTING INTO EMPTY SLOT", withName, columns},
         {"DAMAGE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        comparison_ = {};
        comparison_.blockers = c.blockers;
        comparison_.notes = c.notes;
        comparison_.headline = c.headline;
        // Set in every case, also where the headline is empty; an empty headline adds no row
        // whatever its sign.
        comparison_.headlinePositive = 1;
        if (c.statRow) comparison_.rows.push_back(stat("MAXIMUM HULL", 100, 90));
        if (c.textRow) comparison_.textRows.push_back({"DAMAGE", "12", "14"});
        // With present at 0 the header reads FITTING INTO EMPTY SLOT in place of the replaced
        // item's name.
        replaced_.present = c.replacedPresent ? 1 : 0;
        request_.comparisonOnly = c.comparisonOnly;
        request_.slotName = c.comparisonOnly ? "HP 2" : "";
        request_.title = c.title;
        const FitCardLayout& l = layOut();
        std::vector<std::string> lines;
        for (size_t i = 0; i < l.lineCount; ++i)
            lines.push_back(l.lines[i].text);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(rowTexts(), c.rows);
        // Blockers are the first header lines when there are any, so the same index serves both
        // lists. Only the green channel is compared.
        for (size_t i = 0; i < c.blockers.size(); ++i)
            EXPECT_EQ(l.lines[i].colour.g, kWorseColour.g) << i;
    }
    // The last case's rows: a text row reads before → after, in the value colour.
    ASSERT_EQ(layout_.rowCount, 1u);
    EXPECT_EQ(layout_.rows[0].kind, FitCardRowKind::Text);
    EXPECT_EQ(layout_.rows[0].value, "12 \xE2\x86\x92 14");
    EXPECT_TRUE(layout_.rows[0].change.empty());
}

// The headline takes row 0, so the two stats are rows 1 and 2. Both stats rise, and only the flag
// at the end of the second makes its rise a loss.
TEST_F(FitCardLayoutTest, RowsColourByImprovementAndHeadlineSign) {
    comparison_.rows.push_back(stat("MAXIMUM HULL", 100, 120));
    comparison_.rows.push_back({"REACTOR LOAD USED", "LOAD", 10, 12, 0, 1});
    comparison_.headline = "REMOVES POWERED NANITE REPAIR";
    comparison_.headlinePositive = 0;
    const FitCardLayout& l = layOut();
    ASSERT_EQ(l.rowCount, 3u);
    EXPECT_EQ(l.rows[0].colour.g, kWorseColour.g) << "the headline reports a loss";
    EXPECT_EQ(l.rows[1].colour.g, kBetterColour.g);
    EXPECT_EQ(l.rows[2].colour.g, kWorseColour.g) << "a cost that rises";
    EXPECT_EQ(l.rows[2].change, "+2 LOAD");
}

// A change too small for the row's own precision still reads as a change.
TEST_F(FitCardLayoutTest, SmallChangesGainDecimals) {
    // At two decimals both sides would read 2.00, so a third is added, and the change is printed
    // with the same precision.
    comparison_.rows.push_back({"TARGET ACQUISITION", "s", 2.0, 2.003, 2, 1});
    // With one, two or three decimals both sides still look equal; the fourth is the first to tell
    // 1.0000 from 1.0003.
    comparison_.rows.push_back({"MAXIMUM HULL", "HP", 1.0, 1.0003, 1, 0});
    const FitCardLayout& l = layOut();
    ASSERT_EQ(l.rowCount, 2u);
    EXPECT_EQ(l.rows[0].value, "2.000 \xE2\x86\x92 2.003 s");
    EXPECT_EQ(l.rows[0].change, "+0.003 s");
    EXPECT_EQ(l.rows[1].value, "1.0000 \xE2\x86\x92 1.0003 HP");
    EXPECT_EQ(l.rows[1].change, "+0.0003 HP");
}

TEST_F(FitCardLayoutTest, WidthFollowsTheWidestStatTextsBetweenItsBounds) {
    struct Case {
        const char* name;
        const char* label;
        bool comparisonOnly;
        float width;
    };
    // The 60-byte label with "100.0 → 120.0 HP" (18 bytes, the arrow's three among them) and
    // "+20.0 HP": 86 characters of 7 pixels, and the margin.
    const float sixty = 7.0f * 86.0f / 1280.0f + kWidthMargin;
    const Case cases[] = {
        {"a short row keeps the hover least", "HULL", false, kHoverLeastWidth},
        {"and the pinned least", "HULL", true, kPinnedLeastWidth},
        {"a long label widens the card",
         "A LABEL OF SIXTY CHARACTERS, WHICH WIDENS THE CARD BEYOND IT", false, sixty},
        {"up to its most",
         "A LABEL SO LONG THAT THE CARD WOULD PASS ITS MOST WIDTH, SO IT STOPS AT THE MOST AND "
         "WRAPS",
         true, kMostWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the row instead of adding one, since a wide label left from an earlier case
        // would set the width for this one.
        comparison_.rows.assign(1, stat(c.label, 100, 120));
        request_.comparisonOnly = c.comparisonOnly;
        const FitCardLayout& l = layOut();
        EXPECT_NEAR(l.width, c.width, 1e-5f);
        EXPECT_NEAR(l.textWidth, l.width - kTextInset, 1e-6f);
    }
}

TEST_F(FitCardLayoutTest, PagesHoldWhatFitsAndATallRowAlone) {
    struct Case {
        const char* name;
        int stats;
        int tallAt;    // index among the stats of a note-tall row, -1 none
        int blockers;  // header lines that press the capacity down
        int32_t storedPage;
        int32_t pages;
        int32_t page;
    };
    // Sixty equal rows on three pages and thirty on two mean that a page holds 20 to 29 of them
    // here. At the least capacity twenty rows split as 6, 6, 6 and 2.
    const Case cases[] = {
        {"rows that fit share one page", 5, -1, 0, 0, 1, 0},
        {"many rows take three pages; the stored page is kept", 60, -1, 0, 1, 3, 1},
        {"a row taller than a page gets one of its own", 6, 3, 0, 0, 3, 0},
        {"the stored page past the count is clamped to the last", 30, -1, 0, 7, 2, 1},
        {"a negative stored page is clamped to the first", 30, -1, 0, -3, 2, 0},
        {"many header lines leave the least capacity: six rows a page", 20, -1, 30, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        comparison_ = {};
        for (int i = 0; i < c.stats; ++i)
            comparison_.rows.push_back(stat(i == c.tallAt ? "TALL ROW" : "MAXIMUM HULL", 100, 120));
        for (int i = 0; i < c.blockers; ++i)
            comparison_.blockers.push_back("FITTING EXCEEDS HULL CAPACITY BY 12 CU");
        request_.storedPage = c.storedPage;
        const FitCardLayout& l = layOut();
        EXPECT_EQ(l.pageCount, c.pages);
        EXPECT_EQ(l.pageIndex, c.page);
        // Shows that the case really reaches the floor; with a shorter header the page count would
        // be testing something else.
        if (c.blockers > 0) {
            EXPECT_EQ(capacity(), kLeastPageCapacity);
        }
        for (int32_t p = 0; p < l.pageCount; ++p) {
            const size_t end = p + 1 < l.pageCount ? l.pageStarts[p + 1] : l.rowCount;
            ASSERT_LT(l.pageStarts[p], end) << "page " << p << " holds a row";
            // A page with a single row may exceed the capacity, because a row is never split and a
            // tall one has to go somewhere.
            if (end - l.pageStarts[p] > 1) {
                EXPECT_LE(pageSum(p), capacity() + 1e-5f) << p;
            }
            // A page closes only when its next row would not have fitted.
            if (p + 1 < l.pageCount) {
                EXPECT_GT(pageSum(p) + l.rows[end].height, capacity()) << p;
            }
        }
        // The tall row is the fourth of six, so the pages start at rows 0, 3 and 4: three rows,
        // the tall one alone, then two.
        if (c.tallAt >= 0) {
            const FitCardPageRows tall{l.pageStarts[1], l.pageStarts[2]};
            EXPECT_EQ(tall.end - tall.first, 1u);
            EXPECT_EQ(l.rows[tall.first].label, "TALL ROW");
        }
        // The height follows the rows of the page on show, not those of the fullest page, so the
        // card can change height as pages turn. The pager's band is added only when there is more
        // than one page.
        const FitCardPageRows shown = fitCardPageRows(l);
        float rows = 0.0f;
        for (size_t i = shown.first; i < shown.end; ++i)
            rows += l.rows[i].height;
        const float pager = l.pageCount > 1 ? kPagerBand : 0.0f;
        EXPECT_NEAR(l.height, l.header + kFooterMargin + pager + rows, 1e-5f);
    }
}

// The stored page counts from 0 and the text from 1, so stored page 2 reads PAGE 3.
TEST_F(FitCardLayoutTest, PagerButtonsAndTextFollowTheMode) {
    addStats(60);
    request_.storedPage = 2;
    {
        const FitCardLayout& l = layOut();
        ASSERT_EQ(l.pageCount, 3);
        EXPECT_EQ(l.pagerText, "PAGE 3 / 3 \xC2\xB7 SHIFT + WHEEL");
        EXPECT_EQ(l.close.width, 0.0f) << "no CLOSE when hovering";
        // The pager ends 0.012 of the letterbox height, 8.64 pixels, above the card's lower edge.
        EXPECT_NEAR(l.pager.y + l.pager.height, l.card.y + l.card.height - 0.012f * 720.0f, 1e-3f);
        EXPECT_FLOAT_EQ(l.previous.x, l.pager.x);
        EXPECT_FLOAT_EQ(l.previous.width, 0.16f * l.pager.width);
        EXPECT_FLOAT_EQ(l.next.x + l.next.width, l.pager.x + l.pager.width);
    }
    // Pinning adds header height, so a page now holds only 15 to 19 of the sixty rows and a fourth
    // page is needed.
    request_.comparisonOnly = true;
    request_.storedPage = 0;
    const FitCardLayout& l = layOut();
    EXPECT_EQ(l.pagerText, "PAGE 1 / 4 \xC2\xB7 WHEEL TO SCROLL")
        << "the CLOSE band and slot line take a page";
    // The button's left edge is a fraction of the card's width, but its height is a fraction of
    // the letterbox's, so it stays equally tall on any card.
    EXPECT_FLOAT_EQ(l.close.x, l.card.x + kCloseLeft * l.card.width);
    EXPECT_FLOAT_EQ(l.close.height, kCloseHeight * 720.0f);
    EXPECT_FLOAT_EQ(l.textTop, l.card.y + (kCloseBand + kTextTopGap) * 720.0f);
}

TEST_F(FitCardLayoutTest, PositionBesideTheAnchorInsideTheLetterbox) {
    struct Case {
        const char* name;
        UiRect anchor;
        bool comparisonOnly;
        bool tall;  // a first row taller than the letterbox space
        float x;    // -1: flipped to the left of the anchor
        float y;    // -1: as far down as the card fits; -2: centred
    };
    // Anchors are in pixels and expectations in fractions. The first entry ends at 128 + 256 = 384
    // pixels, 0.3 of 1280, and starts at 72 of 720, 0.1. The second ends at 0.9, which leaves no
    // room on its right, so the card goes left of 0.7. The wide one runs from 0.03 to 0.97 and has
    // room on neither side.
    const Case cases[] = {
        {"right of the entry",
         {128.0f, 72.0f, 256.0f, 30.0f},
         false,
         false,
         0.3f + kAnchorGap,
         0.1f},
        {"near the right edge it flips left",
         {896.0f, 144.0f, 256.0f, 30.0f},
         false,
         false,
         -1,
         0.2f},
        {"an anchor low down moves the card up",
         {128.0f, 700.0f, 256.0f, 20.0f},
         false,
         false,
         0.3f + kAnchorGap,
         -1},
        {"a card taller than the space stays below the top margin",
         {128.0f, 700.0f, 256.0f, 20.0f},
         false,
         true,
         0.3f + kAnchorGap,
         kEdgeMargin},
        {"an anchor above the letterbox is held at the top margin",
         {128.0f, -50.0f, 256.0f, 20.0f},
         false,
         false,
         0.3f + kAnchorGap,
         kEdgeMargin},
        {"a flip past the left edge is held at the margin",
         {40.0f, 72.0f, 1200.0f, 20.0f},
         false,
         false,
         kEdgeMargin,
         0.1f},
        {"pinned in the middle", {896.0f, 700.0f, 256.0f, 20.0f}, true, false, -2, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        comparison_.rows.clear();
        // The tall row goes in first so that it is on the first page. At 0.9 plus the header the
        // card is higher than the space, and moving it up to fit would carry it past the top
        // margin.
        if (c.tall) comparison_.rows.push_back(stat("TALL ROW", 1, 2));
        addStats(3);
        request_.anchor = c.anchor;
        request_.comparisonOnly = c.comparisonOnly;
        const FitCardLayout& l = layOut();
        // The negative marks are resolved only here, because they depend on the width and height
        // the layout has just computed.
        float x = c.x, y = c.y;
        if (x == -1) x = c.anchor.x / kLetterbox.width - l.width - kAnchorGap;
        if (x == -2) x = (1.0f - l.width) / 2.0f;
        if (y == -1) y = kHoverBottom - l.height;
        if (y == -2) y = (1.0f - l.height) / 2.0f;
        EXPECT_NEAR(l.x, x, 1e-5f);
        EXPECT_NEAR(l.y, y, 1e-5f);
        EXPECT_LE(l.x + l.width, kRightLimit + 1e-5f);
        EXPECT_FLOAT_EQ(l.card.x, l.x * kLetterbox.width);
        EXPECT_FLOAT_EQ(l.card.height, l.height * kLetterbox.height);
    }
}

// The letterbox's offset is taken off before fractions: a pillarboxed window places the same.
TEST_F(FitCardLayoutTest, FractionsAreOfAnOffsetLetterbox) {
    addStats(3);
    const FitCardLayout& plain = layOut();
    // Copied before the second layout, since plain and offset refer to the same object.
    const float x = plain.x, y = plain.y;
    request_.letterbox = {160.0f, 0.0f, 1280.0f, 720.0f};
    // The anchor moves with the letterbox, so it stays 200 pixels in and its fraction is
    // unchanged; only the pixel rectangle of the card gains the 160.
    request_.anchor.x += 160.0f;
    const FitCardLayout& offset = layOut();
    EXPECT_FLOAT_EQ(offset.x, x);
    EXPECT_FLOAT_EQ(offset.y, y);
    EXPECT_FLOAT_EQ(offset.card.x, 160.0f + x * 1280.0f);
}

// The code is 1 for the previous button, 2 for the next, -1 for the rest of the card and 0 for a
// point off the card or on CLOSE. The buttons lie inside the card, so they have to be tested
// before the card as a whole.
TEST(FitCardHitCode, StoredRectanglesDecideTheCode) {
    FitCardState card;
    card.rect = {100, 100, 400, 300};
    card.closeRect = {420, 104, 60, 20};
    card.previousRect = {110, 370, 60, 20};
    card.nextRect = {430, 370, 60, 20};
    card.pageCount = 2;
    const struct {
        const char* name;
        float x, y;
        int32_t code;
    } cases[] = {
        {"outside the card", 50, 50, 0},
        {"on CLOSE", 450, 110, 0},
        {"on <", 120, 380, 1},
        {"on >", 440, 380, 2},
        {"elsewhere on the card", 300, 200, -1},
        {"the card's edge counts", 100, 100, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitCardHitCode(card, c.x, c.y), c.code) << c.name;
    // With one page the pager's zero rectangles hit nothing, not even at the origin.
    FitCardState onePage;
    onePage.rect = {0, 0, 400, 300};
    onePage.pageCount = 1;
    // The point is the card's own corner and, as edges count, would also touch an empty pager
    // rectangle at the origin. The answer must still be the plain card's -1.
    EXPECT_EQ(fitCardHitCode(onePage, 0, 0), -1);
    // An empty card rectangle must not count its own corner as a hit, or the origin would give -1
    // with nothing shown.
    EXPECT_EQ(fitCardHitCode(FitCardState{}, 0, 0), 0) << "no card on screen";
}

}  // namespace
}  // namespace halcyra
