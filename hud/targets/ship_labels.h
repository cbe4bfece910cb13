#pragma once
// The name label of another pilot's ship: a leader line from just outside the drawn hull to an
// underlined name beside it, red when the pilot may be attacked here and cyan otherwise.

#include "net/messages/zone_snapshot.h"

namespace halcyra {

struct GameClient;

// One pilot's label; nothing for a pilot that hides its label or whose ship is off screen.
void drawShipLabel(GameClient* client, const ZonePilot& pilot);

}  // namespace halcyra
