#pragma once
// The target context menu opened by a right-click on a contact: its main page, its range page
// with the typed range, and the SENSOR INSPECT card that replaces it.

namespace halcyra {

struct GameClient;

// Completes a left press recorded on a menu item: the item acts when the release lies on it.
void releaseTargetMenuItem(GameClient* client, float x, float y);

}  // namespace halcyra
