#pragma once
// The Astronav layer map, drawn over the whole window while it is open.

namespace halcyra {

struct GameClient;

void drawAstronav(GameClient* client);

}  // namespace halcyra
