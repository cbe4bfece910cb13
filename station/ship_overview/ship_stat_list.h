#pragma once
// The stat list of each ship overview category: the primary rows a category card shows and the
// detail rows of the category view, rebuilt from the live ship whenever the panel draws. The
// list belongs to the caller and keeps its texts' capacity, so a warm rebuild allocates nothing.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace halcyra {

struct GameClient;

// One line of the list: a fixed label and its value text.
struct ShipStatRow {
    std::string_view label;
    std::string value;
    bool primary = false;  // shown on the category card as well as in the category view
};

// The most rows a category has (HULL's).
inline constexpr int32_t kMaxShipStatRows = 7;

struct ShipStatList {
    std::array<ShipStatRow, kMaxShipStatRows> rows;
    int32_t count = 0;
    std::string scratch;  // one number at a time on its way into a value
};

// Fills `out` with the rows of `category` (0-7) for the active ship: the primary rows, then the
// detail rows when `withDetails` is set. A category outside 0-7 has no rows.
void buildShipStatList(const GameClient* client, int32_t category, bool withDetails,
                       ShipStatList& out);

}  // namespace halcyra
