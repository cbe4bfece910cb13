#pragma once
// The fit comparison: what fitting one candidate item into the active ship would do, worked
// out on copies. It says whether the fit can be made (blockers), what the pilot must know about
// making it (notes) and which ship figures change (rows); nothing is sent and no client state
// changes. The compare popup rebuilds it every frame it is shown.

#include "rules/fitting_rules.h"
#include "rules/ship_record.h"

namespace halcyra {

// Fills `result` from the active ship as `buildActiveShipRecord` gives it, the pilot's storage
// (only the vault is read) and the candidate, and returns it. A refusal of the candidate, its
// destination or its source ends it with that one blocker; the fit's own limits add blockers
// beside the rows.
FitComparison& fitComparison(FitComparison& result, const ShipRecord& currentShip,
                             const PilotStorage& storage, const FitCandidate& candidate);

}  // namespace halcyra
