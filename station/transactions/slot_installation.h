#pragma once
// Installing the selected cargo stack into the active ship while docked: the fitting checks
// with their notices, then online the install request (the server's ship result finishes it),
// offline the client's own ship at once. A refusal leaves cargo, slots and the pending action
// as they were.

namespace halcyra {

struct GameClient;

// The stack at `refitCargoIndex` into the first empty slot that takes it.
void installCargoItem(GameClient* client);

// After a fitting change at the Nexus or a faction forge: the ship is to be stored in the
// hangar, and a silent store starts now unless one is in flight or the store retry waits.
void requestSecureShipIfDocked(GameClient* client);

}  // namespace halcyra
