#pragma once
// Stand-ins for services of the inventory lists and the login form that the market step and the
// lobby keys call and that are not in the tree yet; each gives a neutral answer.
#include <cstdint>
#include <vector>

#include "frontend/login_flow.h"

namespace halcyra {

struct GameClient;

// One row of the cargo list: a resource (0-3) or the cargo entry it shows.
struct CargoRow {
    int32_t resource = -1;
    int32_t cargoIndex = -1;
};

// One row per unit of hold space of the active ship; not built yet: the list stays empty.
void expandCargoRows(const GameClient* client, std::vector<CargoRow>* rows, bool hitTest);
// The filter class 1-6 of a row; not built yet: every row counts as "every other item" (6).
int32_t inventoryFilterClass(const CargoRow& row);

}  // namespace halcyra
