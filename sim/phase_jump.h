#pragma once
// Phase jumps: the server-run jump between zones and its per-frame step.

namespace halcyra {

struct GameClient;

void phaseJumpStep(GameClient* client, float dt);

}  // namespace halcyra
