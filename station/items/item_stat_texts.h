#pragma once
// The labelled lines of an item's stat sheet and information card, the sheet's height, and the
// handling lines of the ship details screen. Rebuilt from the records on every call: what the
// pilot has learned and the active hull change what some lines say. The data card's texts are
// also kept for the cards drawn lately, remade only when one of those changes.

#include <array>
#include <string>
#include <vector>

#include "render/kit/ui_rect.h"
#include "rules/item_record.h"
#include "rules/item_texts.h"

namespace halcyra {

struct GameClient;
struct ShipRecord;
struct ShipPerformance;

// The stat sheet of an item: its kind's lines, then reactor load, storage and mass.
std::vector<StatLine> buildItemStatLines(const GameClient* client, const ItemRecord& item);
// The information card of a module: its system type, cost, cooldown and effect lines.
std::vector<StatLine> itemInfoCardLines(const GameClient* client, const ItemRecord& item);
// What an item's data card writes: its name, its grade line (empty for a knowledge item) and its
// stat sheet.
struct ItemCardTexts {
    std::string name;
    std::string grade;
    std::vector<StatLine> statLines;
};
// The data card texts of `item` for the active hull and what the pilot knows now; the reference
// holds until the next call.
const ItemCardTexts& itemCardTexts(const GameClient* client, const ItemRecord& item);
// The height of an item's stat sheet `widthFactor` of `rect` wide, as a fraction of the
// rectangle's height.
float itemStatSheetHeight(const GameClient* client, const ItemRecord& item, const UiRect& rect,
                          float widthFactor);

// Top speed, acceleration, time to top speed, angular acceleration, turn rate, free cargo and
// total mass, in that order.
struct ShipHandlingLines {
    std::array<std::string, 7> values;
};
ShipHandlingLines formatShipHandlingLines(const ShipRecord& ship,
                                          const ShipPerformance& performance);

}  // namespace halcyra
