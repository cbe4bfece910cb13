/*
 * Draws the fit comparison card for one frame and tells which part of it a point hits.
 * drawFitComparisonCard has the card laid out with the text overlay's own measures, copies the
 * resulting rectangles and page into the client's slot chooser, then draws the box, header lines,
 * rows and pager from that layout. fitCardHitCode looks only at such a copied state, so its answer
 * is about the card as last stored. The page index makes a round trip: read from the stored state,
 * clamped by the layout and written back.
 */
#include "station/fit_card/fit_comparison_card.h"

#include <array>
#include <string>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/item_rolls.h"
#include "rules/number_format.h"
#include "station/fit_card/fit_card_layout.h"
#include "station/items/card_text.h"

namespace halcyra {

namespace {

using namespace fit_card;

// Makes drawTextInRect use the full rectangle it is given.
constexpr RectFraction kWhole{0.0f, 0.0f, 1.0f, 1.0f};

// Measures the capitals that will be drawn, at the client's UI scale; the width of the text as
// written could leave the columns too narrow. The context must be a CardTextContext, as in
// overlayWrappedHeight.
float overlayTextWidth(const void* context, std::string_view text) {
    const auto* card = static_cast<const CardTextContext*>(context);
    thread_local std::string upper;  // keeps its capacity between frames
    uppercaseKeepingUnits(text, &upper);
    return card->client->textOverlay.measureTextWidth(upper, kSmallStyle, uiScale(card->client));
}

float overlayWrappedHeight(const void* context, std::string_view text, float widthFraction,
                           TextStyle style) {
    return measureFittingTextHeight(*static_cast<const CardTextContext*>(context), text,
                                    widthFraction, style);
}

// The card of the last frame: laid out again every frame into the same strings.
FitCardLayout& keptLayout() {
    // One layout per thread: laying out a second card on the same thread overwrites the first, so
    // a card has to be drawn before the next is laid out.
    thread_local FitCardLayout layout;
    return layout;
}

void text(GameClient* client, std::string_view s, float x, float y, float width, float height,
          TextStyle style, const Color& colour, TextAlign align) {
    drawTextInRect(client, s, UiRect{x, y, width, height}, kWhole, style, colour, align, true);
}

// Draws the shown page downwards from `top`, the pixel row where the header lines ended. The
// columns use the same shares as measureRows, so each text wraps within the height its row was
// given.
void drawRows(GameClient* client, const FitCardLayout& layout, const UiRect& lb, float top) {
    const float t = layout.textWidth * lb.width;
    const float left = layout.textLeft;
    const FitCardPageRows shown = fitCardPageRows(layout);
    for (size_t i = shown.first; i < shown.end; ++i) {
        const FitCardRow& row = layout.rows[i];
        const float h = row.height * lb.height;
        switch (row.kind) {
            case FitCardRowKind::Stat:
                text(client, row.label, left, top, kStatLabelWidth * t, h, kSmallStyle,
                     kLabelColour, TextAlign::Leading);
                text(client, row.value, left + kStatValueLeft * t, top, kStatValueWidth * t, h,
                     kSmallStyle, kValueColour, TextAlign::Trailing);
                text(client, row.change, left + kStatChangeLeft * t, top, kStatChangeWidth * t, h,
                     kSmallStyle, row.colour, TextAlign::Trailing);
                break;
            case FitCardRowKind::Text:
                text(client, row.label, left, top, kTextLabelWidth * t, h, kSmallStyle,
                     kLabelColour, TextAlign::Leading);
                text(client, row.value, left + kTextValueLeft * t, top, kTextValueWidth * t, h,
                     kSmallStyle, kValueColour, TextAlign::Leading);
                break;
            case FitCardRowKind::Single:
                text(client, row.label, left, top, t, h, kSmallStyle, row.colour,
                     TextAlign::Leading);
                break;
        }
        // The height already includes the gap between rows.
        top += h;
    }
}

// Called only when there is more than one page, as the button rectangles are zero otherwise.
// Disabling an arrow affects its look alone: fitCardHitCode still reports it, and the next layout
// clamps a page index stepped past either end.
void drawPager(GameClient* client, const FitCardLayout& layout, float referenceHeight) {
    const bool first = layout.pageIndex <= 0;
    const bool last = layout.pageIndex >= layout.pageCount - 1;
    // A lone arrow at the row buttons' usual smaller scale is hard to see.
    const float arrowScale = kArrowScale * uiScale(client);
    drawButton(client, layout.previous, kPreviousLabel, ButtonStyle::RoundedRow,
               first ? ButtonState::Disabled : ButtonState::Normal, referenceHeight, arrowScale,
               false, 1.0f, {});
    drawButton(client, layout.next, kNextLabel, ButtonStyle::RoundedRow,
               last ? ButtonState::Disabled : ButtonState::Normal, referenceHeight, arrowScale,
               false, 1.0f, {});
    drawTextInRect(client, layout.pagerText, layout.pager, kPagerTextBox, kSmallStyle, kNoteColour,
                   TextAlign::Centre, false);
}

}  // namespace

void drawFitComparisonCard(GameClient* client, const FitComparison& comparison,
                           const ItemRecord& replaced, const ItemRecord& candidate, UiRect anchor,
                           std::string_view title, uint8_t comparisonOnly,
                           std::string_view slotName) {
    TextOverlay& overlay = client->textOverlay;
    // The overlay belongs to the client and is used beyond this card, so its setting is put back
    // at the end. An early return added in between would leave capitals switched on.
    const bool upperWas = overlay.uppercaseLabels;
    overlay.uppercaseLabels = true;
    const UiRect lb = letterboxRect(client);
    FitCardState& stored = client->slotChooser.card;

    // The measurer keeps a bare pointer to this context, and the request keeps pointers and views
    // to the arguments, so all of them must outlive the layout call.
    const CardTextContext measureContext{client, lb, 0.0f, kLineGap};
    const FitCardMeasurer measure{&measureContext, overlayTextWidth, overlayWrappedHeight};
    FitCardRequest request;
    request.comparison = &comparison;
    request.replaced = &replaced;
    request.candidate = &candidate;
    request.anchor = anchor;
    request.title = title;
    request.comparisonOnly = comparisonOnly != 0;
    request.slotName = slotName;
    request.letterbox = lb;
    request.storedPage = stored.pageIndex;
    FitCardLayout& layout = keptLayout();
    layoutFitComparisonCard(layout, request, measure);

    // Kept for fitCardHitCode and the next frame. The clamped index replaces the stored one, so a
    // longer comparison later doesn't jump back to the old page. Absent buttons are stored as zero
    // rectangles, which wipes those of the last card.
    stored.rect = layout.card;
    stored.pageIndex = layout.pageIndex;
    stored.pageCount = layout.pageCount;
    stored.previousRect = layout.previous;
    stored.nextRect = layout.next;
    stored.closeRect = layout.close;

    flushAllLayers(client);  // the card covers everything drawn before it

    const UiRect& card = layout.card;
    // The same colour as the candidate's "WITH" line, so the outline and the name match.
    const Color accent = toColor(kindCategoryColour(candidate.kind));
    const std::array<Vec2, 4> corners = {{{card.x, card.y},
                                          {card.x + card.width, card.y},
                                          {card.x + card.width, card.y + card.height},
                                          {card.x, card.y + card.height}}};
    // The fill is opaque and goes down first; drawn second, it would cover the inner part of the
    // outline.
    drawPolygon2D(client, corners, kCardFill, 0.0f);
    drawPolygon2D(client, corners, accent, kOutlineWidth);

    if (request.comparisonOnly) {
        // The layout's rectangles are in pixels with the letterbox's offset included, so the mouse
        // position needs no conversion.
        const bool hover = rectContains(layout.close, static_cast<float>(client->mouseX),
                                        static_cast<float>(client->mouseY));
        drawButton(client, layout.close, kCloseLabel, ButtonStyle::RoundedRow,
                   hover ? ButtonState::Hover : ButtonState::Normal, lb.height, 0.0f, false, 1.0f,
                   {});
    }

    // Already below the CLOSE band where there is one. Each line moves it down by its measured
    // height, which leaves it where the first row belongs.
    float top = layout.textTop;
    const float lineWidth = layout.textWidth * lb.width;
    for (size_t i = 0; i < layout.lineCount; ++i) {
        const CardTextLine& line = layout.lines[i];
        const float h = line.height * lb.height;
        text(client, line.text, layout.textLeft, top, lineWidth, h, line.style, line.colour,
             TextAlign::Leading);
        top += h;
    }
    drawRows(client, layout, lb, top);
    if (layout.pageCount > 1) drawPager(client, layout, lb.height);

    overlay.uppercaseLabels = upperWas;
}

// Returns 1 for the previous button, 2 for the next button, -1 for anywhere else on the card, and
// 0 for CLOSE, a point off the card or no card at all.
int32_t fitCardHitCode(const FitCardState& card, float x, float y) {
    // A state with no width has no card to hit.
    if (!(card.rect.width > 0.0f)) return 0;
    // Tested before the card itself: CLOSE lies inside it and would otherwise give -1.
    if (card.closeRect.width > 0.0f && rectContains(card.closeRect, x, y)) return 0;
    // The buttons also lie inside the card, so they too come before the general test.
    if (card.pageCount > 1) {
        if (rectContains(card.previousRect, x, y)) return 1;
        if (rectContains(card.nextRect, x, y)) return 2;
    }
    return rectContains(card.rect, x, y) ? -1 : 0;
}

}  // namespace halcyra
