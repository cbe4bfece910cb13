#pragma once
// The right press in the flight view that opens the target context menu: on a row of the
// nearby-target list, on a lock card, or on a contact in the world.

namespace halcyra {

struct GameClient;

// Picks the contact under the point (client pixels) as the menu's target and anchors the menu
// there. True when the press was taken: a target picked, the filter menu closed, or a HUD
// element under the point; false when world input is shut or nothing lies there.
bool pickTargetAtCursor(GameClient* client, float x, float y);

}  // namespace halcyra
