#pragma once
// The fit a shipyard preview shows for a brand-new hull: the factory weapons, mining lasers and
// a slug stack every new ship leaves production with.

#include "rules/ship_record.h"

namespace halcyra {

// Fits slots 0-2, appends the slug stack and, when the reactor still has 8 load to spare, puts
// an EMP I into the first empty bay that takes one. Run on a record already given its class
// defaults, since the reactor output comes from its ship systems.
void fillStarterLoadout(ShipRecord& ship);

}  // namespace halcyra
