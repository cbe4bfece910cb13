#pragma once
// The ship overview's row lists, whose owner is not in the tree yet: until it arrives a category
// lists only its system rows (WEAPONS its hardpoints), no fitted module.
#include <cstdint>
#include <vector>

namespace halcyra {

struct GameClient;

// The row identifiers of `category` into `rows` (cleared first).
void shipOverviewRowIds(const GameClient* client, int32_t category, std::vector<int32_t>& rows);
// The selected row of the current category clamped to its last row; -1 without rows.
int32_t selectedOverviewRowId(const GameClient* client);

}  // namespace halcyra
