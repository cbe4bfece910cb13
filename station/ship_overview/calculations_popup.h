#pragma once
// The calculations panel the ship details page lays over itself while the pointer rests on a
// category card: how the category's totals come about (the ship system's base value, the tuning
// and module shares, the frame values) around the category's full stat list, and beside it the
// data cards of the ship-system items that feed the category. The CARGO card shows the capacity
// allocation chart instead.

#include <array>
#include <cstdint>
#include <string>

#include "station/ship_overview/ship_stat_list.h"

namespace halcyra {

struct GameClient;

// At most three breakdown rows before the category's own rows and six after them.
inline constexpr int32_t kMaxShipCalculationRows = 3 + kMaxShipStatRows + 6;

// The rows one panel shows. Kept by the caller: the values keep their capacity from one rebuild
// to the next.
struct ShipCalculationRows {
    std::array<ShipStatRow, kMaxShipCalculationRows> rows;
    int32_t count = 0;
    ShipStatList list;  // the category's detailed stat list on its way into `rows`
    std::string scratch;
};

// Fills `out` with the panel rows of `category` (0-6) for the active ship: the breakdown rows,
// the category's detailed stat list (SENSORS without its own target lock count, which the
// breakdown replaces), then the appended rows. CARGO and categories outside 0-7 have none.
void buildShipCalculationRows(const GameClient* client, int32_t category, ShipCalculationRows& out);

// The height of a ship-system card, a fraction of the page's content height: what its stat
// sheet needs (`sheetFraction`), cut so that a card starting at `topFraction` ends by 0.91.
float calculationCardHeight(float sheetFraction, float topFraction);

void drawShipCalculationsPopup(GameClient* client, int32_t category);

}  // namespace halcyra
