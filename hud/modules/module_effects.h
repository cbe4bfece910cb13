#pragma once
// What a module, weapon or ammunition does, in one line with its figures for the item's rolls:
// the module bar's tooltips and passive list and the item cards show it. Beside it the range the
// autopilot keeps by default and the height of one stat sheet row, which the cards share.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/item_record.h"
#include "rules/item_texts.h"

namespace halcyra {

struct GameClient;

// The one-line effect text of an item (never empty).
std::string describeModuleEffect(const GameClient* client, const ItemRecord& item);
// A ship system's bay label followed by " · <label> <value>" for each of its stat lines.
std::string shipSystemEffectText(const GameClient* client, const ItemRecord& item);

// Figures only these texts use; `quality` is the item's quality byte.
float boostCapacitorDrawFactor(uint8_t p);
float collisionReductionFactor(int quality);
float mineCooldownSeconds(int quality);
float mineDamage(int quality);
float debrisDamageMultiplier(int quality);

// The approach and orbit range a command without one keeps: 80 % of the shortest range among
// the fitted weapons, 500 Rz without any.
float defaultEngagementRange(const GameClient* client);

// Height in pixels of one stat sheet row of a sheet `width` pixels wide: its label and value
// wrapped in their columns, at least a fixed share of the panel's content height.
float statSheetRowHeight(const GameClient* client, const StatLine& line, float width);
// The same for a row whose texts the caller keeps elsewhere (a list rebuilt every frame).
float statSheetRowHeight(const GameClient* client, std::string_view label, std::string_view value,
                         float width);
// Moves `line` into `lines` before `position` (clamped to the end) and returns where it went.
size_t appendStatBreakdownLine(std::vector<StatLine>& lines, size_t position, StatLine line);

}  // namespace halcyra
