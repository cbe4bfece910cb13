/*
 * Turns one fit comparison into a placed card through a fixed run of steps that share one
 * FitCardLayout. layoutFitComparisonCard builds the body rows, takes the card's width from them,
 * wraps the header lines and rows at that width, cuts the rows into pages by the space the header
 * leaves, and only then sizes and places the card and its buttons. Each step uses values left by
 * earlier ones, so their order matters. The layout is reused between calls: the line and row
 * counts restart at zero while the vectors stay, so entries past a count hold stale text.
 */
#include "station/fit_card/fit_card_layout.h"

#include <algorithm>

#include "render/ui/text_helpers.h"
#include "rules/item_rolls.h"
#include "rules/item_texts.h"
#include "rules/number_format.h"

namespace halcyra {

namespace {

using namespace fit_card;

// Hands out the next line's text without counting the line; closeLine does that, so the two are
// called in pairs. The string may hold text from an earlier layout, so callers assign to it before
// they append.
std::string& nextLineText(FitCardLayout& layout) {
    if (layout.lineCount == layout.lines.size()) layout.lines.emplace_back();
    return layout.lines[layout.lineCount].text;
}

// Measures the text already written at lineCount and counts the line. It needs textWidth from
// measureWidth, and the height includes the gap to the next line.
void closeLine(FitCardLayout& layout, const Color& colour, TextStyle style,
               const FitCardMeasurer& m) {
    CardTextLine& line = layout.lines[layout.lineCount++];
    line.colour = colour;
    line.style = style;
    line.height = m.wrappedHeight(m.context, line.text, layout.textWidth, style) + kLineGap;
}

// The fields are reset because the row may be a reused one of another kind. The reference holds
// only until the next call, which may grow the vector.
FitCardRow& nextRow(FitCardLayout& layout, FitCardRowKind kind, const Color& colour) {
    if (layout.rowCount == layout.rows.size()) layout.rows.emplace_back();
    FitCardRow& row = layout.rows[layout.rowCount++];
    row.kind = kind;
    row.colour = colour;
    row.label.clear();
    row.value.clear();
    row.change.clear();
    row.height = 0.0f;
    return row;
}

void addSingleRow(FitCardLayout& layout, std::string_view text, const Color& colour) {
    nextRow(layout, FitCardRowKind::Single, colour).label.assign(text);
}

const std::string& itemName(FitCardLayout& layout, const ItemRecord& item) {
    return keptItemTexts(layout.names, keptItemKey(item),
                         [&](std::string& name) { name = itemDisplayName(item); });
}

// The rows' texts come first: the widest of them decides the card's width, which every
// wrapped height depends on.
void buildRows(FitCardLayout& layout, const FitComparison& c) {
    layout.rowCount = 0;
    if (!c.headline.empty())
        addSingleRow(layout, c.headline, c.headlinePositive != 0 ? kBetterColour : kWorseColour);
    for (const std::string& note : c.notes)
        addSingleRow(layout, note, kNoteColour);
    for (const StatComparisonRow& stat : c.rows) {
        FitCardRow& row = nextRow(layout, FitCardRowKind::Stat,
                                  stat.isImprovement() ? kBetterColour : kWorseColour);
        row.label.assign(stat.label);
        stat.formatComparison(&row.value);
        stat.changeText(&row.change);
    }
    for (const auto& text : c.textRows) {
        FitCardRow& row = nextRow(layout, FitCardRowKind::Text, kValueColour);
        row.label.assign(text[0]);
        row.value.assign(text[1]);
        row.value.append(kArrow);
        row.value.append(text[2]);
    }
    // Notes don't count here: a comparison with nothing but notes shows them followed by this row.
    // This also gives every card at least one row.
    if (c.rows.empty() && c.textRows.empty() && c.headline.empty())
        addSingleRow(layout, kNoChangesText, kNoChangesColour);
}

void measureWidth(FitCardLayout& layout, bool comparisonOnly, float letterboxWidth,
                  const FitCardMeasurer& m) {
    // In pixels. The widest label, value and change may come from different rows, since the
    // columns line up down the card. Rows of the other kinds have no say in the width and wrap to
    // fit it.
    float label = 0.0f, value = 0.0f, change = 0.0f;
    for (size_t i = 0; i < layout.rowCount; ++i) {
        const FitCardRow& row = layout.rows[i];
        if (row.kind != FitCardRowKind::Stat) continue;
        label = std::max(label, m.textWidth(m.context, row.label));
        value = std::max(value, m.textWidth(m.context, row.value));
        change = std::max(change, m.textWidth(m.context, row.change));
    }
    const float low = comparisonOnly ? kPinnedLeastWidth : kHoverLeastWidth;
    // Columns of 200, 220 and 60 pixels in a 1000-pixel letterbox give 0.48, or 0.565 with the
    // margin. Hover mode keeps that; comparison-only mode raises it to 0.58. A letterbox without
    // width gives the least width.
    const float widest = letterboxWidth > 0.0f ? (label + value + change) / letterboxWidth : 0.0f;
    layout.width = std::clamp(widest + kWidthMargin, low, kMostWidth);
    layout.textWidth = layout.width - kTextInset;
}

// These lines take their height out of the page space, so each blocker or title leaves less room
// for rows.
void buildLines(FitCardLayout& layout, const FitCardRequest& r, const FitCardMeasurer& m) {
    layout.lineCount = 0;
    for (const std::string& blocker : r.comparison->blockers) {
        std::string& text = nextLineText(layout);
        text.assign(kBlockerPrefix);
        text.append(blocker);
        closeLine(layout, kWorseColour, kSmallStyle, m);
    }
    if (!r.title.empty()) {
        nextLineText(layout).assign(r.title);
        closeLine(layout, kTitleColour, kSmallStyle, m);
    }
    if (r.comparisonOnly) {
        std::string& text = nextLineText(layout);
        text.assign(r.slotName);
        text.append(kComparisonOnlySuffix);
        closeLine(layout, kNoteColour, kSmallStyle, m);
    }
    {
        std::string& text = nextLineText(layout);
        if (r.replaced->present != 0) {
            text.assign(kReplacingPrefix);
            text.append(itemName(layout, *r.replaced));
        } else {
            text.assign(kEmptySlotText);
        }
        closeLine(layout, kValueColour, kNameStyle, m);
    }
    {
        const std::string& name = itemName(layout, *r.candidate);
        std::string& text = nextLineText(layout);
        text.assign(kWithPrefix);
        text.append(name);
        closeLine(layout, toColor(kindCategoryColour(r.candidate->kind)), kNameStyle, m);
    }
    nextLineText(layout).assign(kColumnsText);
    closeLine(layout, kNoteColour, kSmallStyle, m);
}

// Wraps each text at the share of the text width that drawRows gives its column. The two must stay
// in step, or a text would be drawn in a box measured for another width. The tallest column sets
// the row's height.
void measureRows(FitCardLayout& layout, const FitCardMeasurer& m) {
    const float t = layout.textWidth;
    auto h = [&](std::string_view text, float share) {
        return m.wrappedHeight(m.context, text, share * t, kSmallStyle);
    };
    for (size_t i = 0; i < layout.rowCount; ++i) {
        FitCardRow& row = layout.rows[i];
        switch (row.kind) {
            case FitCardRowKind::Stat:
                row.height = std::max({h(row.label, kStatLabelWidth), h(row.value, kStatValueWidth),
                                       h(row.change, kStatChangeWidth)});
                break;
            case FitCardRowKind::Text:
                row.height = std::max(h(row.value, kTextValueWidth), h(row.label, kTextLabelWidth));
                break;
            case FitCardRowKind::Single:
                row.height = h(row.label, 1.0f);
                break;
        }
        row.height += kLineGap;
    }
}

// A page always takes at least one row, so a row taller than the page still gets one of its own.
void paginate(FitCardLayout& layout, float capacity) {
    layout.pageStarts.clear();
    layout.pageStarts.push_back(0);
    float sum = 0.0f;
    for (size_t i = 0; i < layout.rowCount; ++i) {
        const float rowHeight = layout.rows[i].height;
        // With a capacity of 0.2 and three rows of 0.09, the third would bring the sum to 0.27, so
        // it starts the second page and pageStarts is {0, 2}. The first test keeps a page from
        // closing before it has a row.
        if (i > layout.pageStarts.back() && sum + rowHeight > capacity) {
            layout.pageStarts.push_back(i);
            sum = 0.0f;
        }
        sum += rowHeight;
    }
    layout.pageCount = static_cast<int32_t>(layout.pageStarts.size());
}

void place(FitCardLayout& layout, const FitCardRequest& r) {
    const UiRect& lb = r.letterbox;
    const float w = layout.width;
    float x, y;
    if (r.comparisonOnly) {
        x = (1.0f - w) / 2.0f;
        y = (1.0f - layout.height) / 2.0f;
    } else {
        // Replaces a zero size so that the divisions below stay finite.
        const float lbW = lb.width > 0.0f ? lb.width : 1.0f;
        const float lbH = lb.height > 0.0f ? lb.height : 1.0f;
        x = (r.anchor.x + r.anchor.width - lb.x) / lbW + kAnchorGap;
        // An entry from 600 to 700 pixels in a 1000-pixel letterbox starting at 0 puts a card 0.43
        // wide at 0.712. It would end at 1.142, so it goes to the entry's left instead, at 0.158.
        if (x + w > kRightLimit) x = (r.anchor.x - lb.x) / lbW - w - kAnchorGap;
        // Level with the entry's top, but moved up where the bottom would pass kHoverBottom. A
        // card too tall for that starts at kEdgeMargin; the inner max also keeps the upper bound
        // from falling below the lower one, which std::clamp doesn't allow.
        y = std::clamp((r.anchor.y - lb.y) / lbH, kEdgeMargin,
                       std::max(kHoverBottom - layout.height, kEdgeMargin));
    }
    // The right edge wins over the left one on a card wider than the space.
    x = std::min(std::max(x, kEdgeMargin), kRightLimit - w);
    layout.x = x;
    layout.y = y;
    layout.card = {lb.x + x * lb.width, lb.y + y * lb.height, w * lb.width,
                   layout.height * lb.height};
}

void placeControls(FitCardLayout& layout, const FitCardRequest& r) {
    const UiRect& c = layout.card;
    const float lbH = r.letterbox.height;
    // Vertical sizes follow the letterbox, not the card, so the button keeps its height however
    // many rows there are. fitCardHitCode skips CLOSE when it finds the empty rectangle of hover
    // mode.
    layout.close = r.comparisonOnly ? UiRect{c.x + kCloseLeft * c.width, c.y + kCloseTop * lbH,
                                             kCloseWidth * c.width, kCloseHeight * lbH}
                                    : UiRect{};
    layout.textLeft = c.x + kTextLeft * r.letterbox.width;
    layout.textTop = c.y + ((r.comparisonOnly ? kCloseBand : 0.0f) + kTextTopGap) * lbH;
    if (layout.pageCount > 1) {
        layout.pager = {c.x + kPagerLeft * c.width, c.y + c.height - kPagerRise * lbH,
                        kPagerWidth * c.width, kPagerHeight * lbH};
        layout.previous = subRect(layout.pager, kPreviousButton);
        layout.next = subRect(layout.pager, kNextButton);
        layout.pagerText.assign(kPagePrefix);
        // The index counts from 0 and the text from 1, so index 0 of three pages reads "PAGE 1 /
        // 3".
        appendDecimal(static_cast<uint64_t>(layout.pageIndex + 1), &layout.pagerText);
        layout.pagerText.append(kPageOf);
        appendDecimal(static_cast<uint64_t>(layout.pageCount), &layout.pagerText);
        layout.pagerText.append(r.comparisonOnly ? kPinnedPagerHint : kHoverPagerHint);
    } else {
        // Cleared because the layout may still hold the buttons of a longer card from an earlier
        // call.
        layout.pager = {};
        layout.previous = {};
        layout.next = {};
        layout.pagerText.clear();
    }
}

}  // namespace

FitCardPageRows fitCardPageRows(const FitCardLayout& layout) {
    // A layout that hasn't been filled yet has no pages and shows no rows.
    if (layout.pageStarts.empty()) return {};
    const size_t page = static_cast<size_t>(std::clamp<int32_t>(
        layout.pageIndex, 0, static_cast<int32_t>(layout.pageStarts.size()) - 1));
    const size_t first = layout.pageStarts[page];
    // The last page ends at rowCount, not at rows.size(), which may include spares. With
    // pageStarts {0, 2} and a rowCount of 3, the ranges are {0, 2} and {2, 3}.
    const size_t end =
        page + 1 < layout.pageStarts.size() ? layout.pageStarts[page + 1] : layout.rowCount;
    return {first, end};
}

void layoutFitComparisonCard(FitCardLayout& layout, const FitCardRequest& r,
                             const FitCardMeasurer& m) {
    buildRows(layout, *r.comparison);
    measureWidth(layout, r.comparisonOnly, r.letterbox.width, m);
    buildLines(layout, r, m);
    measureRows(layout, m);

    float header = (r.comparisonOnly ? kCloseBand : 0.0f) + kHeaderMargin;
    for (size_t i = 0; i < layout.lineCount; ++i)
        header += layout.lines[i].height;
    layout.header = header;
    // A header of 0.195 leaves 0.86 - 0.195 - 0.065 = 0.6 for the rows. A long list of blockers
    // could leave nothing, so the capacity never drops below 0.2 and the card grows taller
    // instead.
    paginate(layout, std::max(kPageSpace - header - kPageReserve, kLeastPageCapacity));
    // The stored index may come from a longer comparison: 4 becomes 1 when there are now two
    // pages. It must be set before fitCardPageRows reads it below.
    layout.pageIndex = std::clamp(r.storedPage, 0, layout.pageCount - 1);

    float height = header + kFooterMargin + (layout.pageCount > 1 ? kPagerBand : 0.0f);
    const FitCardPageRows shown = fitCardPageRows(layout);
    // Only the shown page's rows count, so the card's height can change as the pages turn.
    for (size_t i = shown.first; i < shown.end; ++i)
        height += layout.rows[i].height;
    layout.height = height;

    place(layout, r);
    placeControls(layout, r);
}

}  // namespace halcyra
