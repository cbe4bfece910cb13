#pragma once
// The market's and the faction forge's per-frame steps.

namespace halcyra {

struct GameClient;

void updateForgeWarnings(GameClient* client);
void updateMarket(GameClient* client, float dt);
void updateForgeJobStatus(GameClient* client, float dt);

}  // namespace halcyra
