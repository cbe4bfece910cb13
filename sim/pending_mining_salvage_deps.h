#pragma once
// Operations the salvage container steps call whose owners are not in the tree yet, each in its
// simplest sound form.

namespace halcyra {

struct GameClient;

// Whether the mouse pointer lies on a flight HUD element.
bool pointerOverHud(const GameClient* client);
// Closes the salvage container panel and forgets its pending work.
void closeContainerPanel(GameClient* client);

}  // namespace halcyra
