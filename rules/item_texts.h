#pragma once
// The words the screens show for an item that need nothing but the record: its display name, the
// name of a blueprint or tuning, the label of a system bay, the stat lines of a ship-system item,
// and the small value-pair and percentage texts. Rebuilt from the record on every call.

#include <string>
#include <vector>

#include "rules/item_record.h"

namespace halcyra {

// One labelled line of a stat sheet or card.
struct StatLine {
    std::string label;
    std::string value;
};

// The short name of an item as notices, cards and lists show it.
std::string itemDisplayName(const ItemRecord& item);
// "ANCHOR FREQUENCY TUNING", "VIPER BLUEPRINT", ...: the name of a knowledge item.
std::string knowledgeItemName(const ItemRecord& item);
// What a ship-system bay holds: "Not fitted", "Nanite Repair", the variant and size, or
// "Retired system".
std::string systemBayLabel(const ItemRecord& item);
// The size word of a system item's tier: the class names for the extended systems, else the size.
std::string_view systemSizeText(const ItemRecord& item);
// The stat lines of a ship-system or NANITE REPAIR item (its stats without a hull); empty for
// every other kind.
std::vector<StatLine> buildShipSystemStatLines(const ItemRecord& item);
// The cooldown a card shows for a module, in seconds (0 for none).
float itemCooldownSeconds(const ItemRecord& item);

// "a / b" with thousands separators.
std::string formatValuePair(double a, double b);
// The same into a string that keeps its capacity (a text rebuilt every frame).
void formatValuePair(double a, double b, std::string* out);
// The percentage between `low` and `high` that parameter byte `p` reaches, as "NN PCT".
std::string formatPercentAt(const uint8_t& p, float low, float high);
// Removes the "Target locks" lines, keeping the others in order.
void removeTargetLockEntries(std::vector<StatLine>& lines);

}  // namespace halcyra
