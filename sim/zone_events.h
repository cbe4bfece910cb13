#pragma once
// The server-event applier: the queued zone events, chat lines, awards, relocations, module
// states and own-ship hits of one frame, applied to the world and the HUD.

namespace halcyra {

struct GameClient;

void applyZoneEvents(GameClient* client);

}  // namespace halcyra
