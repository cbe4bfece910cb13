/*
 * Draws one category card: the tinted button first, then icon and title, up to three composed
 * texts, a stat list and a gauge, as far as the category has them. What a card holds comes from a
 * table indexed by category, whose texts pick their values by row number out of the category's
 * short stat list. Changing the order of that list's rows therefore changes what the cards say.
 * The list and the text line are per-thread buffers reused from card to card, and the gauges read
 * the client's live pools rather than the list.
 */
#include "station/ship_overview/overview_cards.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "client/game_client.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/item_rolls.h"
#include "rules/ship_classes.h"
#include "station/ship_overview/label_value_list.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "station/ship_overview/ship_overview_rows.h"
#include "station/ship_overview/ship_page_ink.h"
#include "station/ship_overview/ship_stat_list.h"

namespace halcyra {

namespace {

constexpr int kBattleshipClass = 19;
constexpr int kFirstDestroyerClass = 11;
constexpr int kLastDestroyerClass = 18;
constexpr int kFrigateMiningClass = 14;  // a mining hull built on a frigate frame

enum class CardInk : uint8_t { Label, Value };
enum class CardGauge : uint8_t { None, Hull, Capacitor, Shields };

// A text of a card: a fixed prefix, the value of one row of the category's list and a suffix.
constexpr int8_t kNoRow = -1;
// Negative like kNoRow, so it cannot be mistaken for a row index; composeText tests for it before
// the range check.
constexpr int8_t kHullNames = -2;  // the hull size name and the class name instead of a row
struct CardText {
    RectFraction box;  // of the card
    TextStyle style;
    CardInk ink;
    std::string_view prefix;
    int8_t row;
    std::string_view suffix;
};

constexpr float kNoList = -1.0f;
struct CardFigures {
    // Entries from textCount on are kNoText fillers and are not drawn.
    std::array<CardText, 3> texts;
    int32_t textCount;
    float listTop;      // kNoList: the card lists no rows
    int8_t listLeaves;  // the row shown large above the list, left out of it; kNoRow none
    CardGauge gauge;
    float gaugeY;  // of the card's height
};

constexpr auto kSmall = TextStyle::Regular12;
constexpr auto kLarge = TextStyle::Regular14;
constexpr CardText kNoText{{0, 0, 0, 0}, kSmall, CardInk::Label, "", kNoRow, ""};

// In category order. A row number refers to the list buildShipStatList makes with false as its
// third argument, so it has to follow a change in that list's order.
constexpr std::array<CardFigures, kOverviewCategoryCount> kCards = {{
    {{{{{0.06f, 0.34f, 0.89f, 0.14f}, kSmall, CardInk::Label, "", kHullNames, ""},
       {{0.06f, 0.53f, 0.89f, 0.17f}, kLarge, CardInk::Value, "DURABILITY  ", 0, ""},
       {{0.06f, 0.8f, 0.89f, 0.14f}, kSmall, CardInk::Label, "NANITE REPAIR  ", 1, ""}}},
     3,
     kNoList,
     kNoRow,
     CardGauge::Hull,
     0.735f},
    {{{{{0.06f, 0.3f, 0.89f, 0.13f},
        kSmall,
        CardInk::Label,
        "CURRENT CAPACITOR CHARGE",
        kNoRow,
        ""},
       {{0.06f, 0.44f, 0.89f, 0.17f}, kLarge, CardInk::Value, "", 0, ""},
       kNoText}},
     2,
     0.67f,
     0,
     CardGauge::Capacitor,
     0.625f},
    {{{kNoText, kNoText, kNoText}}, 0, 0.36f, kNoRow, CardGauge::None, 0.0f},
    {{{{{0.22f, 0.57f, 0.72f, 0.3f}, kSmall, CardInk::Value, "", 0, " BAYS"}, kNoText, kNoText}},
     1,
     kNoList,
     kNoRow,
     CardGauge::None,
     0.0f},
    {{{{{0.06f, 0.42f, 0.89f, 0.18f}, kSmall, CardInk::Value, "RANGE: ", 0, ""},
       {{0.06f, 0.64f, 0.89f, 0.14f}, kSmall, CardInk::Label, "", 1, " TARGET LOCKS"},
       {{0.06f, 0.81f, 0.89f, 0.14f}, kSmall, CardInk::Label, "", 2, " TARGET ACQUISITION"}}},
     3,
     kNoList,
     kNoRow,
     CardGauge::None,
     0.0f},
    {{{{{0.06f, 0.29f, 0.89f, 0.17f}, kLarge, CardInk::Value, "", 1, ""}, kNoText, kNoText}},
     1,
     0.57f,
     1,
     CardGauge::None,
     0.0f},
    {{{{{0.06f, 0.29f, 0.89f, 0.17f}, kLarge, CardInk::Value, "", 0, ""}, kNoText, kNoText}},
     1,
     0.57f,
     0,
     CardGauge::Shields,
     0.505f},
    {{{{{0.22f, 0.58f, 0.72f, 0.28f}, kSmall, CardInk::Value, "", 0, " FREE"}, kNoText, kNoText}},
     1,
     kNoList,
     kNoRow,
     CardGauge::None,
     0.0f},
}};

constexpr RectFraction kIcon{0.035f, 0.025f, 0.16f, 0.0f};  // height: kHeadHeight of the page
constexpr RectFraction kTitle{0.22f, 0.025f, 0.73f, 0.0f};  // the same
constexpr float kHeadHeight = 0.051f;
constexpr RectFraction kListBlock{0.045f, 0.0f, 0.91f, 1.0f};
constexpr float kListBottom = 0.96f;
constexpr float kGaugeLeft = 0.06f;
constexpr float kGaugeWidth = 0.88f;
constexpr float kGaugeHeight = 0.012f;

constexpr Color kTrackColour{0.035f, 0.075f, 0.1f, 0.95f};

ButtonState cardState(const GameClient* client, int32_t id, const UiRect& card) {
    // Tested before the pointer, so a pressed card keeps its pressed look when the pointer slides
    // off it.
    if (client->shipOverviewPressed == id) return ButtonState::Pressed;
    return pointerIn(client, card) ? ButtonState::Hover : ButtonState::Normal;
}

void composeText(const GameClient* client, const CardText& text, const ShipStatList& list,
                 std::string& line) {
    // Replaces what the buffer held from the previous text. A row the list does not have adds
    // nothing, leaving prefix and suffix alone; a row value of 4 before the sensor suffix reads "4
    // TARGET LOCKS".
    line.assign(text.prefix);
    if (text.row == kHullNames) {
        line.append(hullSizeName(client->activeShipClass));
        line.append(" / ");
        line.append(shipClass(client->activeShipClass).name);
    } else if (text.row >= 0 && text.row < list.count) {
        line.append(list.rows[static_cast<size_t>(text.row)].value);
    }
    line.append(text.suffix);
}

float gaugeFill(const GameClient* client, CardGauge gauge) {
    // The current pools come from entity 0 and their limits from shipMaxima, so a gauge moves with
    // the live values.
    const ZoneEntity& own = client->entities[0];
    const ShipMaxima& maxima = client->shipMaxima;
    switch (gauge) {
        case CardGauge::Hull:
            return cardGaugeFraction(own.hull, maxima.maxHull);
        case CardGauge::Capacitor:
            return cardGaugeFraction(own.capacitor, maxima.maxCapacitor);
        case CardGauge::Shields:
            return cardGaugeFraction(own.shields, maxima.maxShields);
        case CardGauge::None:
            break;
    }
    return 0.0f;
}

void drawGauge(GameClient* client, const UiRect& card, float y, float fill, const Color& accent) {
    const UiRect track{card.x + kGaugeLeft * card.width, card.y + y * card.height,
                       kGaugeWidth * card.width, kGaugeHeight * card.height};
    drawRectOutline2D(client, track, kTrackColour, 0.0f);
    if (fill > 0.0f)
        drawRectOutline2D(client, {track.x, track.y, track.width * fill, track.height}, accent,
                          0.0f);
}

}  // namespace

std::string_view hullSizeName(int hullClass) {
    if (hullClass == kBattleshipClass) return "BATTLESHIP";
    // Class 14 lies within the 11-18 range but is excluded, so it drops through to FRIGATE, as
    // does a class number not named here.
    if (hullClass >= kFirstDestroyerClass && hullClass <= kLastDestroyerClass &&
        hullClass != kFrigateMiningClass)
        return "DESTROYER";
    return "FRIGATE";
}

float cardGaugeFraction(float current, float maximum) {
    const float f = current / std::max(maximum, 1.0f);
    // clamp lets a NaN through, so a non-finite quotient is caught first and shown as empty. 450
    // of 600 gives 0.75; 0.5 of 0 is divided by 1 and gives 0.5.
    return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}

Color categoryAccent(int32_t category) {
    return toColor(fitCategoryColour(category));
}

void drawShipOverviewCard(GameClient* client, int32_t category) {
    if (category < 0 || category >= kOverviewCategoryCount) return;
    const CardFigures& figures = kCards[static_cast<size_t>(category)];
    const int32_t id = kOverviewFirstCategoryCard + category;
    const UiRect card = shipOverviewTabRect(client, id);
    const Color accent = categoryAccent(category);
    // The button goes first with no label of its own, because the icon, title and figures are laid
    // over it.
    drawButton(client, card, "", ButtonStyle::AccentBar, cardState(client, id, card),
               letterboxRect(client).height, 0.0f, false, 1.0f, {accent, true});

    thread_local ShipStatList list;  // keeps its texts' capacity between frames
    // Rebuilt for each card, since the buffer still holds the previous card's rows, possibly
    // reordered by the rotation below.
    buildShipStatList(client, category, false, list);

    const float pageHeight = shipPageContentRect(client).height;
    // The head is sized from the page, not the card, so icon and title are equally tall on cards
    // of different heights. On a page 1000 high a card of 200 gets 51 / 200 = 0.255; a card
    // without height gets 0 instead of a division by zero.
    const float head = card.height > 0.0f ? kHeadHeight * pageHeight / card.height : 0.0f;
    drawIconInRect(client, subRect(card, RectFraction{kIcon.x, kIcon.y, kIcon.width, head}),
                   client->textures.slots[static_cast<size_t>(shipSystemSlot(category))]);
    drawTextInRect(client, kOverviewCategoryNames[static_cast<size_t>(category)], card,
                   {kTitle.x, kTitle.y, kTitle.width, head}, kSmall, accent, TextAlign::Leading,
                   false);

    thread_local std::string line;  // one text at a time, capacity kept
    // The texts pick rows by index, so they have to be composed before the list is rotated.
    for (int32_t t = 0; t < figures.textCount; ++t) {
        const CardText& text = figures.texts[static_cast<size_t>(t)];
        composeText(client, text, list, line);
        drawTextInRect(client, line, card, text.box, text.style,
                       text.ink == CardInk::Value ? kShipPageValue : kShipPageLabel,
                       TextAlign::Leading, false);
    }

    if (figures.listTop != kNoList) {
        auto rows = std::span<ShipStatRow>(list.rows.data(), static_cast<size_t>(list.count));
        // With rows A, B, C and listLeaves 1 the rotation gives A, C, B, and the last is cut off.
        // Moving the row instead of erasing it keeps list.count and the strings' buffers as they
        // were.
        if (figures.listLeaves >= 0 && figures.listLeaves < list.count) {
            // The row shown large goes to the end, out of the listed span.
            std::rotate(rows.begin() + figures.listLeaves, rows.begin() + figures.listLeaves + 1,
                        rows.end());
            rows = rows.first(rows.size() - 1);
        }
        drawLabelValueList(client, subRect(card, kListBlock), rows, figures.listTop, kListBottom,
                           false);
    }

    if (figures.gauge != CardGauge::None)
        drawGauge(client, card, figures.gaugeY, gaugeFill(client, figures.gauge), accent);
}

}  // namespace halcyra
