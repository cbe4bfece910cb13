/*
 * Paints one grid card from an InventoryEntry, back to front: background, border, title, icon, and
 * then either a rarity line or a fill bar with a count. Whether the entry is a resource decides
 * the colours, the title and the icon, while stackOf decides which of the two bottom parts is
 * drawn. All text passes through fittedText, which applies the overlay's capitals setting. The
 * strings kept between frames are thread_local, so a thread reuses their memory from card to card.
 */
#include "station/inventory/inventory_rows.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "rules/item_texts.h"
#include "rules/number_format.h"
#include "station/items/item_data_card.h"
#include "station/items/kept_item_texts.h"

namespace halcyra {

namespace {

// The background is picked with selected ahead of hovered, so a selected card looks the same with
// the pointer on it.
constexpr Color kSelectedFill{0.05f, 0.17f, 0.21f, 0.96f};
constexpr Color kHoveredFill{0.035f, 0.1f, 0.13f, 0.94f};
constexpr Color kNormalFill{0.016f, 0.034f, 0.05f, 0.92f};
constexpr Color kResourceBorder{0.35f, 0.78f, 0.86f, 1.0f};
constexpr Color kResourceTitle{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kCountColour{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kBarTrack{0.08f, 0.14f, 0.17f, 1.0f};
constexpr Color kBarFill{0.3f, 1.0f, 0.62f, 1.0f};

// Fractions of the card.
constexpr RectFraction kTitleBox{0.04f, 0.03f, 0.92f, 0.27f};
// The bar ends at 0.865 of the card height and the count starts at 0.87, so the two do not touch.
// The grade box covers the same strip, which works because a card draws either the grade or the
// bar and count.
constexpr RectFraction kIconBox{0.24f, 0.35f, 0.52f, 0.44f};
constexpr RectFraction kBarBox{0.045f, 0.82f, 0.91f, 0.045f};
constexpr RectFraction kCountBox{0.045f, 0.87f, 0.91f, 0.12f};
constexpr RectFraction kGradeBox{0.045f, 0.81f, 0.91f, 0.17f};

// A capacity of 0 marks an entry that does not stack; drawInventoryRows tests it before dividing
// by it. The unit starts with a space because it is appended straight after the number.
struct Stack {
    uint32_t count;
    uint32_t capacity;
    std::string_view unit;
};

// The count, capacity and unit of a stackable entry; capacity 0 for an entry that is not one.
Stack stackOf(const InventoryEntry& entry) {
    // Resources are answered first, from the entry's own amount, so the item record is not
    // consulted for them.
    if (entry.isResource != 0) return {entry.amount, 1000, " UNITS"};
    const ItemRecord& item = entry.record;
    if (item.kind == kind::RailgunSlugs) return {item.ammoCount(), 1000, " ROUNDS"};
    if (item.kind == kind::BasicMissiles) return {item.ammoCount(), 200, " MISSILES"};
    if (isKnowledgeKind(item.kind)) return {item.params[0], 100, " COPIES"};
    return {0, 0, {}};
}

// Item names are composed from the record (copies, rounds, variants); a page shows the same
// twenty cards frame after frame, so the names of the records drawn lately are kept.
std::string_view cardTitle(const ItemRecord& item) {
    // The cache outlives the call, which is what lets the returned view be used after this
    // function ends. It has four places more than a page has cards.
    thread_local KeptItemTexts<std::string, kInventoryRowsPerPage + 4> kept;
    return keptItemTexts(kept, keptItemKey(item),
                         [&](std::string& name) { name = itemDisplayName(item); });
}

// The capitals form is rebuilt on each call in which the overlay asks for it; otherwise the text
// goes through unchanged.
void fittedText(GameClient* client, std::string_view text, const UiRect& box, TextStyle style,
                const Color& colour, float scale) {
    TextOverlay& overlay = client->textOverlay;
    if (!overlay.uppercaseLabels) {
        overlay.addFittedText(text, box, style, colour, scale);
        return;
    }
    thread_local std::string upper;  // keeps its capacity between frames
    uppercaseKeepingUnits(text, &upper);
    overlay.addFittedText(upper, box, style, colour, scale);
}

}  // namespace

void drawInventoryRows(GameClient* client, const UiRect& rect, const InventoryEntry& entry,
                       bool selected, float scale) {
    const bool resource = entry.isResource != 0;
    const bool hovered =
        rectContains(rect, static_cast<float>(client->mouseX), static_cast<float>(client->mouseY));
    // For an item the rarity colour serves three times: border, title and grade line.
    const Color border = resource ? kResourceBorder : toColor(rarityColour(entry.record.quality));
    drawRectOutline2D(client, rect,
                      selected  ? kSelectedFill
                      : hovered ? kHoveredFill
                                : kNormalFill,
                      0.0f);
    // Drawn after the background so that it stays on top. The width follows the scale but does not
    // go under 1: at scale 0.5 it is still 1, at 2 it is 2.
    drawRectOutline2D(client, rect, border, std::max(1.0f, scale));

    const ItemRecord& item = entry.record;
    // An index past the last resource icon is held at the last one, which keeps both the name and
    // the texture slot lookup in range.
    const size_t resourceIndex = std::min<size_t>(entry.index, kResourceIconCount - 1);
    // Ammunition takes the plain kind name, since its count already stands under the bar; other
    // items take the composed name.
    const std::string_view title =
        resource ? itemKindName(kind::FirstResourceName + static_cast<int>(resourceIndex))
        : isAmmoKind(item.kind) ? itemKindName(item.kind)
                                : cardTitle(item);
    fittedText(client, title, subRect(rect, kTitleBox), TextStyle::Semibold14,
               resource ? kResourceTitle : border, scale);

    const platform::GpuTexture* icon =
        resource ? client->textures
                       .slots[static_cast<size_t>(resourceSlot(static_cast<int>(resourceIndex)))]
                 : itemCardIcon(client, item);
    drawIconInRect(client, subRect(rect, kIconBox), icon);

    const Stack stack = stackOf(entry);
    thread_local std::string line;  // the grade or count line; keeps its capacity
    // This return also keeps a zero capacity away from the division below.
    if (stack.capacity == 0) {
        line.assign(rarityName(item.quality));
        line += ' ';
        appendDecimal(item.quality, &line);
        fittedText(client, line, subRect(rect, kGradeBox), TextStyle::Regular12, border, scale);
        return;
    }
    const UiRect bar = subRect(rect, kBarBox);
    // The bar is held to the track while the text keeps the true count: 250 missiles of 200 give
    // 1.25, drawn as a full bar, over "250 / 200 MISSILES". With 50 of 200 the bar covers a
    // quarter of the track.
    const float share = std::clamp(
        static_cast<float>(stack.count) / static_cast<float>(stack.capacity), 0.0f, 1.0f);
    drawRectOutline2D(client, bar, kBarTrack, 0.0f);
    if (share > 0.0f)
        drawRectOutline2D(client, {bar.x, bar.y, bar.width * share, bar.height}, kBarFill, 0.0f);
    // Each number is formatted into its own string and then appended, because line already holds
    // the part before it.
    thread_local std::string number;
    formatNumber(stack.count, 0, &number);
    line.assign(number);
    line += " / ";
    formatNumber(stack.capacity, 0, &number);
    line += number;
    line += stack.unit;
    fittedText(client, line, subRect(rect, kCountBox), TextStyle::Regular12, kCountColour, scale);
}

}  // namespace halcyra
