// What a comparison says beside its figures when a module or weapon replaces a slot's content:
// what leaves the fit, what joins it, and the item lines that change.
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "rules/item_texts.h"
#include "rules/ship_classes.h"
#include "station/items/item_stat_texts.h"
#include "station/slot_chooser/slot_chooser.h"

namespace halcyra {

namespace {

// Lines every module has, which the comparison's own rows already cover.
constexpr std::array<std::string_view, 3> kSkippedLines = {"ITEM MASS", "CU (STORAGE)",
                                                           "REACTOR LOAD"};
constexpr std::string_view kNone = "NONE";

// Matches the whole label exactly, so a line whose label merely contains one of these words is
// still compared.
bool isSkipped(std::string_view label) {
    return std::find(kSkippedLines.begin(), kSkippedLines.end(), label) != kSkippedLines.end();
}

// Returns a pointer into `lines`, so the vector must stay unchanged while the result is used. Null
// means the label is absent, which `compare` below turns into NONE.
const StatLine* lineOf(const std::vector<StatLine>& lines, std::string_view label) {
    for (const StatLine& l : lines)
        if (l.label == label) return &l;
    return nullptr;
}

bool proposedFitHoldsKind(const ShipRecord& ship, uint8_t k) {
    // The smaller of the class's slot count and the record's array size, so that slots the hull
    // does not have are left out and the index stays inside `fittedSlots`.
    const int32_t slots = std::min<int32_t>(shipClass(ship.hullClass).slotCount, kFittedSlotCount);
    for (int32_t i = 0; i < slots; ++i) {
        const ItemRecord& item = ship.fittedSlots[static_cast<size_t>(i)];
        if (item.present != 0 && item.kind == k) return true;
    }
    return false;
}

void addTextRow(FitComparison& c, std::string_view label, std::string_view before,
                std::string_view after) {
    std::array<std::string, 3>& row = c.textRows.emplace_back();
    row[0].assign("SLOT ").append(label);
    row[1].assign(before);
    row[2].assign(after);
}

}  // namespace

// Reads `replaced` and `proposed`, so `fitComparison` has to have filled the comparison first;
// `slotChooserComparison` calls the two in that order. It appends to `notes` and `textRows` and
// clears neither.
void addModuleChangeNotes(const GameClient* client, FitComparison& comparison,
                          const ItemRecord& item) {
    if (isShipSystemKind(item.kind)) return;
    const ItemRecord& current = comparison.replaced;
    const bool held = current.present != 0;
    if (held && current.kind != item.kind) {
        std::string note = "REMOVES " + itemDisplayName(current);
        // The search runs over the proposed fit, not the current one. With two copies fitted and
        // one replaced, the second is still found and the note says a copy remains.
        note += proposedFitHoldsKind(comparison.proposed, current.kind)
                    ? " \xC2\xB7 OTHER FITTED COPY REMAINS"
                    : " FROM THIS FIT";
        comparison.notes.push_back(std::move(note));
    }
    // Swapping an item for another of its kind gives neither REMOVES nor ADDS, just the rows that
    // differ. An empty slot gives ADDS alone.
    if (!(held && current.kind == item.kind))
        comparison.notes.push_back("ADDS " + itemDisplayName(item));

    std::vector<StatLine> was;
    std::vector<StatLine> will;
    // A weapon's list stays empty, so when a module replaces a weapon each compared module line
    // stands against NONE.
    if (held && !isWeaponKind(current.kind)) was = buildItemStatLines(client, current);
    if (!isWeaponKind(item.kind)) will = buildItemStatLines(client, item);
    const auto compare = [&](std::string_view label) {
        const StatLine* a = lineOf(was, label);
        const StatLine* b = lineOf(will, label);
        const std::string_view before = a != nullptr ? std::string_view(a->value) : kNone;
        const std::string_view after = b != nullptr ? std::string_view(b->value) : kNone;
        if (before != after) addTextRow(comparison, label, before, after);
    };
    // Old lines go first, then those found only in the new item, so a shared label is not compared
    // again. With old labels A and B and new ones B and C, A ends in NONE, B gets a row if its
    // value differs, and C starts from NONE.
    for (const StatLine& l : was)
        if (!isSkipped(l.label)) compare(l.label);
    for (const StatLine& l : will)
        if (!isSkipped(l.label) && lineOf(was, l.label) == nullptr) compare(l.label);
}

}  // namespace halcyra
