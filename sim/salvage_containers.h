#pragma once
// Salvage containers: loose pickups gathered into containers, the container panel and the hover
// card over a container.

namespace halcyra {

struct GameClient;

void updateSalvageContainers(GameClient* client, float dt);
void updateContainerPanel(GameClient* client, float dt);
void updateContainerHover(GameClient* client, float dt);

}  // namespace halcyra
