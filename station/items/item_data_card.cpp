/*
 * Draws one item into a pixel rectangle the caller has already chosen: a framed card with a header
 * and stat rows, a grid of information panels, or a strip of weapon icons for a hardpoint. The
 * layout constants are shares of that rectangle or of a band or cell inside it, so a card keeps
 * its proportions at different sizes. Card texts come from `itemCardTexts` and information lines
 * from `itemInfoCardLines`, both through a small store of kept texts, and the code here only
 * measures and places them. The data card changes the overlay's shared capitals setting while it
 * draws and puts it back at the end.
 */
#include "station/items/item_data_card.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "hud/modules/module_effects.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/world/world_scene.h"
#include "rules/fitting_rules.h"
#include "rules/item_rolls.h"
#include "rules/item_texts.h"
#include "rules/number_format.h"
#include "station/items/item_stat_texts.h"
#include "station/items/kept_item_texts.h"

namespace halcyra {

namespace {

// The data card: its fill, the header band (a share of the panel's content height, at most a
// share of the card), the icon, name and grade boxes and the stat sheet's columns.
constexpr Color kCardFill{0.025f, 0.035f, 0.048f, 1.0f};
constexpr float kHeaderShare = 0.1f;
constexpr float kHeaderCap = 0.34f;
constexpr float kIconLeft = 0.025f;
constexpr float kIconTop = 0.02f;  // the icon takes the band below this
constexpr float kIconWidth = 0.24f;
constexpr float kTextLeft = 0.285f;
constexpr float kTextWidth = 0.68f;
constexpr float kNameTop = 0.018f;
constexpr float kNameBand = 0.55f;  // of the header band
constexpr float kGradeTop = 0.67f;  // of the header band
constexpr float kGradeBand = 0.25f;
constexpr float kSheetGap = 0.008f;
// The sheet's label column ends at 0.525 of the card and its value column runs from 0.53 to 0.965,
// which leaves the same 0.035 margin on the right as on the left.
constexpr float kLabelLeft = 0.035f;
constexpr float kLabelWidth = 0.49f;
constexpr float kValueLeft = 0.53f;
constexpr float kValueWidth = 0.435f;
constexpr Color kNameColour{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kTradeableColour{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kLabelColour{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kValueColour{0.85f, 1.0f, 1.0f, 1.0f};

// The information line panels.
constexpr Color kCellFill{0.026f, 0.031f, 0.036f, 0.98f};
// Three cells 0.325 wide at steps of 0.337 leave gaps of 0.012, and the third ends at 0.999 of the
// rectangle.
constexpr float kTopCellStep = 0.337f;
constexpr float kTopCellWidth = 0.325f;
constexpr float kTopCellHeight = 0.3f;
constexpr float kRowTop = 0.34f;
constexpr float kRowStep = 0.31f;
constexpr float kRowHeight = 0.28f;
constexpr float kEffectRest = 0.63f;
constexpr Color kLowerValueColour{0.35f, 1.0f, 1.0f, 1.0f};
// A panel's label and value boxes, as fractions of the panel; the EFFECT panel's differ.
constexpr RectFraction kCellLabel{0.025f, 0.03f, 0.95f, 0.32f};
constexpr RectFraction kCellValue{0.025f, 0.4f, 0.95f, 0.57f};
constexpr RectFraction kEffectLabel{0.025f, 0.03f, 0.95f, 0.18f};
constexpr RectFraction kEffectValue{0.025f, 0.24f, 0.95f, 0.72f};

// The weapon-type icons of a hardpoint and the slash over a refused type.
constexpr std::array<int, 4> kTypeIconKinds = {kind::CadencePulseCannon, kind::KestrelRailgun,
                                               kind::ViperMissileRack, kind::MiningLasers};
constexpr float kTypeCellStep = 0.25f;
constexpr float kTypeCellWidth = 0.23f;
constexpr Color kSlashColour{0.43f, 0.5f, 0.54f, 1.0f};
// The slash runs from the cell's lower left to its upper right, as fractions of the cell.
constexpr Vec2 kSlashFrom{0.12f, 0.85f};
constexpr Vec2 kSlashTo{0.88f, 0.15f};
constexpr float kSlashThickness = 0.07f;  // of the rect's height, at least a pixel

// Fills the whole of `box`, so callers in this file pass finished pixel boxes and no further
// fractions.
void text(GameClient* client, std::string_view s, const UiRect& box, TextStyle style,
          const Color& colour, TextAlign align, bool wrap) {
    drawTextInRect(client, s, box, RectFraction{0, 0, 1, 1}, style, colour, align, wrap);
}

}  // namespace

// Variants count from zero, so one equal to the kind's count is already outside it: with three
// variants, 0 to 2 keep their own icon. The check is made for ship system kinds alone; other
// records go to the lookup as they are.
const platform::GpuTexture* itemCardIcon(const GameClient* client, const ItemRecord& item) {
    if (isShipSystemKind(item.kind) && item.variant() >= systemVariantCount(item.kind))
        return itemIconTexture(client, item.kind);  // the kind's icon is its first variant's
    return itemIconTexture(client, item);
}

// Works from back to front and from top to bottom: fill and frame, icon, name, grade, then the
// rows. The rows are stacked without a check against the bottom of `rect`, so the height has to be
// settled before the call.
void drawItemDataCard(GameClient* client, const UiRect& rect, const ItemRecord& item,
                      const Color& outline) {
    TextOverlay& overlay = client->textOverlay;
    // The capitals setting belongs to the overlay and outlives this call. A return added between
    // here and the restore at the end would leave later text in capitals.
    const bool upperWas = overlay.uppercaseLabels;
    overlay.uppercaseLabels = true;
    flushAllLayers(client);  // the card covers what was drawn before it

    // The call with 0.0f lays the fill and the one with 1.0f the frame, in this order so that the
    // fill does not cover the frame.
    drawRectOutline2D(client, rect, kCardFill, 0.0f);
    drawRectOutline2D(client, rect, outline, 1.0f);

    const PanelLayout panel = computePanelLayout(client);
    // The header's height as a fraction of this card. With a panel content height of 800, a card
    // 400 high gets 0.1 * 800 / 400 = 0.2, while one 200 high would get 0.4 and is held at 0.34.
    // The floor of one pixel keeps a rectangle without height from dividing by zero.
    const float m = std::min(
        kHeaderShare * (panel.contentBottom - panel.contentTop) / std::max(rect.height, 1.0f),
        kHeaderCap);
    const UiRect icon{rect.x + kIconLeft * rect.width, rect.y + kIconTop * rect.height,
                      kIconWidth * rect.width, (m - kIconTop) * rect.height};
    drawIconInRect(client, icon, itemCardIcon(client, item));

    // This reference points into the kept store and is used down to the last row, so nothing in
    // between may ask `itemCardTexts` for another item.
    const ItemCardTexts& texts = itemCardTexts(client, item);
    // A name that wraps past its band would run into the grade line under it: such a name stays
    // on one line, made smaller.
    const UiRect nameBox = subRect(rect, kTextLeft, kNameTop, kTextWidth, kNameBand * m);
    // The name is measured in the capitals it will be drawn in, since they can wrap onto more
    // lines than the mixed-case spelling. The drawing calls below still get the original name, and
    // the overlay setting changes its case.
    thread_local std::string upperName;  // keeps its capacity between frames
    uppercaseKeepingUnits(texts.name, &upperName);
    if (overlay.measureWrappedHeight(upperName, nameBox.width, TextStyle::Semibold14,
                                     uiScale(client)) > nameBox.height)
        drawTextShrunkToFit(client, texts.name, nameBox, RectFraction{0, 0, 1, 1},
                            TextStyle::Semibold14, kNameColour, TextAlign::Leading);
    else
        text(client, texts.name, nameBox, TextStyle::Semibold14, kNameColour, TextAlign::Leading,
             true);
    // With a header of 0.2 the name box runs from 0.018 to 0.128 of the card and the grade line
    // from 0.134 to 0.184.
    const UiRect grade = subRect(rect, kTextLeft, kGradeTop * m, kTextWidth, kGradeBand * m);
    if (isKnowledgeKind(item.kind)) {
        text(client, "TRADEABLE DATA", grade, TextStyle::Regular12, kTradeableColour,
             TextAlign::Leading, false);
    } else {
        text(client, texts.grade, grade, TextStyle::Regular12, toColor(rarityColour(item.quality)),
             TextAlign::Leading, false);
    }

    float top = rect.y + (m + kSheetGap) * rect.height;
    for (const StatLine& line : texts.statLines) {
        // `itemStatSheetHeight` sums this same row measure. The width it is given has to equal
        // this card's width, or values wrap differently here and the rows need another height than
        // was reserved.
        const float h = statSheetRowHeight(client, line, rect.width);
        text(client, line.label,
             {rect.x + kLabelLeft * rect.width, top, kLabelWidth * rect.width, h},
             TextStyle::Regular12, kLabelColour, TextAlign::Leading, true);
        text(client, line.value,
             {rect.x + kValueLeft * rect.width, top, kValueWidth * rect.width, h},
             TextStyle::Regular12, kValueColour, TextAlign::Trailing, true);
        top += h;
    }
    overlay.uppercaseLabels = upperWas;
}

// Has a store of its own for four records, apart from the card texts, so neither pushes the
// other's entries out. The kept vector is passed on as a span and stays in place for the whole
// draw.
void drawItemEffectLines(GameClient* client, const UiRect& rect, const ItemRecord& item) {
    thread_local KeptItemTexts<std::vector<StatLine>, 4> kept;
    drawItemEffectLines(client, rect,
                        keptItemTexts(kept, keptItemKey(item), [&](std::vector<StatLine>& lines) {
                            lines = itemInfoCardLines(client, item);
                        }));
}

void drawItemEffectLines(GameClient* client, const UiRect& rect, std::span<const StatLine> lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        // The panel is recognised by its literal label, the one `itemInfoCardLines` writes.
        // Renaming it there alone would lose the tall panel and its text boxes.
        const bool effect = lines[i].label == "EFFECT";
        UiRect cell;
        // The position in the list picks the cell, so the order in which the lines were added is
        // also the layout: indices 0 to 2 share the top band and index 3 starts the full-width
        // rows.
        if (i <= 2) {
            cell = subRect(rect, kTopCellStep * static_cast<float>(i), 0.0f, kTopCellWidth,
                           kTopCellHeight);
        } else {
            const float row = static_cast<float>(i - 3);
            // Subtracting the row's offset keeps the bottom of the EFFECT panel at 0.97 whichever
            // row it falls on: row 0 spans 0.34 to 0.97 and row 1 spans 0.65 to 0.97.
            cell = subRect(rect, 0.0f, kRowTop + kRowStep * row, 1.0f,
                           effect ? kEffectRest - kRowStep * row : kRowHeight);
        }
        drawRectOutline2D(client, cell, kCellFill, 0.0f);
        drawTextInRect(client, lines[i].label, cell, effect ? kEffectLabel : kCellLabel,
                       TextStyle::Regular12, kLabelColour, TextAlign::Leading, false);
        drawTextInRect(client, lines[i].value, cell, effect ? kEffectValue : kCellValue,
                       TextStyle::Regular12, i <= 2 ? kValueColour : kLowerValueColour,
                       TextAlign::Leading, true);
    }
}

void drawHardpointTypeIcons(GameClient* client, const UiRect& rect, int32_t slot) {
    const uint8_t mask = hardpointTypeMask(client->activeShipClass, slot);
    if (mask == 0) return;
    for (size_t i = 0; i < kTypeIconKinds.size(); ++i) {
        const UiRect cell{rect.x + kTypeCellStep * static_cast<float>(i) * rect.width, rect.y,
                          kTypeCellWidth * rect.width, rect.height};
        drawIconInRect(client, cell, itemIconTexture(client, kTypeIconKinds[i]));
        // Bit `i` of the mask stands for entry `i` of `kTypeIconKinds`, so that array must keep
        // the order of the bits. A mask of binary 0101 leaves the first and third icons clear and
        // strikes out the second and fourth.
        if ((mask & (1u << i)) != 0) continue;
        drawThickLine(client,
                      {cell.x + kSlashFrom.x * cell.width, rect.y + kSlashFrom.y * rect.height},
                      {cell.x + kSlashTo.x * cell.width, rect.y + kSlashTo.y * rect.height},
                      std::max(kSlashThickness * rect.height, 1.0f), kSlashColour);
    }
}

}  // namespace halcyra
