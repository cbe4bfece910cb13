#pragma once
// The SHIP SYSTEMS page's drawing: the overview of the six bays around the ship's portrait and
// the detail view of one system, with its installed item or a forge replacement, the refit's
// costs and verdict and the power priority. The PROPULSION view (propulsion_screen.h) draws with
// the same text, button and card routines. Rectangles come from ship_systems_layout.h and the
// live controls from ship_systems_rules.h, so what is drawn is what the clicks hit.
#include <cstdint>
#include <string_view>

#include "render/kit/text_overlay.h"
#include "render/kit/ui_rect.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "rules/item_record.h"

namespace halcyra {

struct GameClient;

// Hangar page 1 while docked and tab 1 of the flight ship overview.
void drawShipSystemsScreen(GameClient* client);
// The item card of the page: the data card of the item, shown as present, in the page's outline.
void drawSystemItemCard(GameClient* client, const UiRect& rect, const ItemRecord& item);
// A text into a fraction of the page rectangle.
void drawShipSystemsText(GameClient* client, std::string_view text, const RectFraction& fraction,
                         TextStyle style, const Color& colour, TextAlign align);
// How a control of the page is drawn: disabled when not live, else pressed, hovered or normal.
ButtonState shipSystemsButtonState(const GameClient* client, int32_t control);
// A control of the page as a button on its rectangle; the first shows its label in capitals
// (unit words kept), the second, the PROPULSION view's, as given.
void drawShipSystemSlotButton(GameClient* client, int32_t control, std::string_view label,
                              bool selected);
void drawFittingSlotButton(GameClient* client, int32_t control, std::string_view label,
                           bool selected);

}  // namespace halcyra
