#pragma once
// The slot chooser drawn over the docked screens, and the comparison card it shows.
#include <cstdint>

#include "client/refit_modal_state.h"
#include "rules/fitting_rules.h"

namespace halcyra {

struct GameClient;

// Called by the frame composer every frame after the docked screens.
void drawEquipmentSlotChooser(GameClient* client);
// The same with the state of the Shift key given: what the composer's call reads from the
// keyboard, and tests set.
void drawEquipmentSlotChooser(GameClient* client, bool shiftHeld);

// The comparison the card shows for `source` against the active ship: `fitComparison` with the
// module notes and, away from a faction forge, "REFIT REQUIRES A FACTION FORGE" first. It is
// worked out again only when the ship, the item or its place changed; the reference holds until
// the next call.
const FitComparison& slotChooserComparison(GameClient* client, const RefitSource& source);

}  // namespace halcyra
