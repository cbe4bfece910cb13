#include "sim/salvage_containers.h"

namespace halcyra {

// Salvage arrives with the salvage and travel work; until then there are no containers to step.
void updateSalvageContainers(GameClient*, float) {}
void updateContainerPanel(GameClient*, float) {}
void updateContainerHover(GameClient*, float) {}

}  // namespace halcyra
