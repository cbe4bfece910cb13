#pragma once
// The corner brackets the world view draws around every locked target: amber while the server
// is still acquiring the lock, cyan on the selected target, white on the others.

#include "render/kit/triangle_batch.h"
#include "sim/flight/flight_controls.h"

namespace halcyra {

struct GameClient;

// Whether the server is still acquiring the lock on `ref`: only in online play, while the held
// own-ship state lists it with time left or does not list it yet.
bool isLockAcquiring(const GameClient* client, ContactRef ref);
Color lockBracketColour(const GameClient* client, ContactRef ref);

void drawLockBrackets(GameClient* client);

}  // namespace halcyra
