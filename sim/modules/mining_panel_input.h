#pragma once
// The mining panel's opening by a right press on an asteroid and the drop of a dragged module.
#include <cstdint>

#include "render/kit/triangle_batch.h"

namespace halcyra {

struct GameClient;

// The starting resource amount of an asteroid of a kind byte (size in the high four bits,
// richness in the low four); 0 for kinds that are no asteroid.
uint32_t asteroidYield(uint8_t kind);
// Opens the mining panel on an asteroid, placed at `position` (fractions of the letterbox).
void openMiningPanelOn(GameClient* client, uint32_t asteroidId, Vec2 position);
// Opens the mining panel on the asteroid nearest the pointer within its drawn radius; false when
// none lies there or mining is not available.
bool openMiningPanelAtCursor(GameClient* client, float x, float y);
// The release of a module dragged onto the mining panel's drop strip.
void dropOnMiningPanel(GameClient* client, float x, float y);
// Whether a point lies in the panel's drop strip.
bool isInMiningDropStrip(const GameClient* client, float x, float y);

}  // namespace halcyra
