/*
 * Draws the shop page in two passes, the stock grid with its tabs on the left and then the
 * selected offer on the right. Both read the selection from the client and take their rectangles
 * from the page layout, so what is drawn matches what a click hits. The offer side asks the same
 * refusal check that the purchase click runs, and its answer supplies the message and disables the
 * button. Drawing leaves the selection and the purchase state unchanged.
 */
#include "station/forge_shop/forge_shop_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/fitting_rules.h"
#include "rules/number_format.h"
#include "station/forge_shop/forge_purchase.h"
#include "station/forge_shop/forge_shop_layout.h"
#include "station/inventory/inventory_list.h"
#include "station/inventory/inventory_panels.h"
#include "station/inventory/inventory_rows.h"

namespace halcyra {

namespace {

constexpr Color kGridFill{0.026f, 0.031f, 0.036f, 0.98f};
constexpr Color kHeadingColour{0.49f, 0.62f, 0.67f, 1.0f};
constexpr Color kNoteColour{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kOfferBoxFill{0.008f, 0.027f, 0.052f, 0.78f};
constexpr Color kPriceColour{1.0f, 0.74f, 0.18f, 1.0f};
constexpr Color kRefusalColour{1.0f, 0.72f, 0.2f, 1.0f};

// Fractions of the grid panel.
constexpr RectFraction kShopHeading{0.02f, 0.012f, 0.27f, 0.055f};
// The last row of cells ends at 0.91 of the panel's height, so the note fits beneath it. Taller
// cells or a larger row step would run into this text.
constexpr RectFraction kSupplyNote{0.02f, 0.933f, 0.96f, 0.044f};
// Fractions of the detail column: its heading, and the offer's card below it.
constexpr RectFraction kStockHeading{0.045f, 0.018f, 0.91f, 0.082f};
// The heading above ends at 0.018 + 0.082 = 0.1 of the column; the card starts just below and
// reaches the bottom edge.
constexpr RectFraction kStockCard{0.0f, 0.11f, 1.0f, 0.89f};
// Fractions of the offer box.
constexpr RectFraction kPriceBox{0.045f, 0.045f, 0.91f, 0.15f};
constexpr RectFraction kEffectBox{0.045f, 0.235f, 0.91f, 0.22f};
// This box ends at 0.63 of the offer box, about where the purchase button begins: (0.885 - 0.69) /
// 0.31 is roughly 0.629. A longer refusal has no room to grow downwards.
constexpr RectFraction kRefusalBox{0.045f, 0.48f, 0.91f, 0.15f};

constexpr std::string_view kShopTitle = "FORGE SHOP";
constexpr std::string_view kStockTitle = "FORGE STOCK";
// The two escaped bytes are a middle dot in UTF-8. The space after them also ends the hexadecimal
// escape, which would otherwise swallow a following hex digit.
constexpr std::string_view kSupplyText = "UNLIMITED SUPPLY \xC2\xB7 CURRENT SHIP PURCHASES";
constexpr std::string_view kBurstSuffix = " BURST";
constexpr std::string_view kAppliesText =
    "APPLIES PLATING TO CURRENT SHIP; REPLACES EXISTING PLATING.";
constexpr std::string_view kDeliversText = "DELIVERS THIS STACK TO CURRENT SHIP CARGO.";
constexpr std::string_view kApplyButton = "PURCHASE & APPLY";
constexpr std::string_view kStackButton = "PURCHASE STACK";
// The order must follow the category numbers 0, 1 and 2, because a tab's index serves as its label
// index, its category and its offset from the first tab code.
constexpr std::array<std::string_view, kForgeShopTabCount> kTabLabels = {"ALL", "AMMUNITION",
                                                                         "HULL PLATING"};

// Texts kept across frames so a steady page builds them without allocating.
struct ForgeShopTexts {
    std::string price;
};
ForgeShopTexts& forgeShopTexts() {
    static ForgeShopTexts texts;
    return texts;
}

// A pressed control keeps its pressed look even when the pointer has moved off it, since the
// pointer is not consulted until the pressed code fails to match.
ButtonState controlState(const GameClient* client, int32_t code, const UiRect& rect) {
    if (client->forgeShopPressed == code) return ButtonState::Pressed;
    return pointerIn(client, rect) ? ButtonState::Hover : ButtonState::Normal;
}

void drawGrid(GameClient* client, const PanelLayout& layout, const ForgeShopSlots& list) {
    const UiRect panel = forgeShopGridPanelRect(layout);
    drawRectOutline2D(client, panel, kGridFill, 0.0f);
    // The panel's fill is flushed before the texts and rows are drawn, which keeps it beneath
    // them.
    flushAllLayers(client);
    drawTextInRect(client, kShopTitle, panel, kShopHeading, TextStyle::Semibold14, kHeadingColour,
                   TextAlign::Leading, false);
    InventoryEntry entry;
    for (int32_t cell = 0; cell < list.count && cell < kForgeShopCellCount; ++cell) {
        const int32_t slot = list.slots[static_cast<size_t>(cell)];
        // One entry is reused for all cells, so both fields must be set on each pass. The index
        // carries the stock slot, not the cell's position.
        entry.index = static_cast<uint32_t>(slot);
        entry.record = forgeStockItem(slot).item;
        // The highlight compares slots, so it follows the selected item when a category change
        // moves it to another cell. If the selected slot is not in the list, no cell is
        // highlighted.
        drawInventoryRows(client, forgeShopRect(client, cell), entry,
                          slot == client->forgeStockSlot, layout.scale);
    }
    const float reference = letterboxRect(client).height;
    for (int32_t tab = 0; tab < kForgeShopTabCount; ++tab) {
        const int32_t code = kForgeShopFirstTab + tab;
        const UiRect rect = forgeShopRect(client, code);
        // The style marks the chosen category while the state follows the pointer, so the active
        // tab can still look hovered or pressed.
        const ButtonStyle style = tab == client->forgeStockCategory ? ButtonStyle::ChamferedCyan
                                                                    : ButtonStyle::ChamferedSteel;
        drawButton(client, rect, kTabLabels[static_cast<size_t>(tab)], style,
                   controlState(client, code, rect), reference, 0.0f, false, 1.0f, {});
    }
    drawTextInRect(client, kSupplyText, panel, kSupplyNote, TextStyle::Regular12, kNoteColour,
                   TextAlign::Leading, false);
}

void drawOffer(GameClient* client, const PanelLayout& layout) {
    ForgeShopTexts& t = forgeShopTexts();
    const ForgeStockOffer offer = forgeStockItem(client->forgeStockSlot);
    // This one flag picks both the effect text and the button label, which keeps the two in
    // agreement about whether the purchase is applied to the ship or delivered to its cargo.
    const bool appliesToShip = offer.rolled != 0;

    const UiRect detail = forgeShopDetailRect(layout);
    drawTextInRect(client, kStockTitle, detail, kStockHeading, TextStyle::Semibold14,
                   kHeadingColour, TextAlign::Leading, false);
    InventoryEntry entry;
    entry.index = static_cast<uint32_t>(client->forgeStockSlot);
    entry.record = offer.item;
    // An offer without an item passes null instead of an entry. The entry is a local, so the
    // pointer holds good just for this call.
    drawSelectedItemDetail(client, subRect(detail, kStockCard),
                           offer.item.present != 0 ? &entry : nullptr);

    const UiRect box = forgeShopOfferBoxRect(layout);
    drawRectOutline2D(client, box, kOfferBoxFill, 0.0f);
    flushAllLayers(client);
    // The string still contains the previous frame's text, so this depends on the formatter
    // replacing it. If it appended, the price would grow with each frame.
    formatThousands(offer.price, &t.price);
    t.price.append(kBurstSuffix);
    drawTextInRect(client, t.price, box, kPriceBox, TextStyle::Semibold14, kPriceColour,
                   TextAlign::Leading, false);
    drawTextInRect(client, appliesToShip ? kAppliesText : kDeliversText, box, kEffectBox,
                   TextStyle::Regular12, kNoteColour, TextAlign::Leading, true);
    // Asked anew on each draw, so the message and the button change as soon as the balance, the
    // selection or the pending flag does. During a purchase in flight the text is the pending
    // message.
    const std::string_view refusal = forgePurchaseRefusal(client);
    if (!refusal.empty())
        drawTextInRect(client, refusal, box, kRefusalBox, TextStyle::Regular12, kRefusalColour,
                       TextAlign::Leading, true);

    const UiRect button = forgeShopRect(client, kForgeShopPurchaseButton);
    // A refusal outranks the pointer: the button looks disabled even while it is hovered or held.
    const ButtonState state = !refusal.empty()
                                  ? ButtonState::Disabled
                                  : controlState(client, kForgeShopPurchaseButton, button);
    drawButton(client, button, appliesToShip ? kApplyButton : kStackButton,
               ButtonStyle::ChamferedCyan, state, letterboxRect(client).height, 0.0f, false, 1.0f,
               {});
}

}  // namespace

void drawForgeShop(GameClient* client) {
    TextOverlay& overlay = client->textOverlay;
    // The uppercase flag belongs to the client's shared text overlay. It is saved here and put
    // back at the end, so an early return added in between must restore it too, or later texts
    // would inherit it.
    const bool upperBefore = overlay.uppercaseLabels;
    overlay.uppercaseLabels = true;
    const PanelLayout layout = computePanelLayout(client);
    drawGrid(client, layout, listForgeShopSlots(client));
    drawOffer(client, layout);
    overlay.uppercaseLabels = upperBefore;
}

}  // namespace halcyra
