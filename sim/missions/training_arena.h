#pragma once
// The training grounds' arena: a fixed 24,000 x 16,000 rectangle fenced by boundary markers,
// in which a spectating pilot's camera is held.

#include <vector>

#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

inline constexpr float kArenaHalfX = 12000;
inline constexpr float kArenaHalfY = 8000;

struct ArenaMarker {
    float x = 0;
    float y = 0;
    float angle = 0;  // into the arena
};

struct TrainingArenaLayout {
    WorldPoint centre;
    WorldPoint outerPoint;  // 1,800 outside the left edge
    WorldPoint innerPoint;  // 900 inside the left edge
    std::vector<ArenaMarker> markers;
};

TrainingArenaLayout buildTrainingArenaLayout(float centreX, float centreY);

// The layout of the current zone's training grounds, each built once for the program's life.
const TrainingArenaLayout& trainingGroundsLayout(const GameClient* client);

// Holds the spectator camera's centre so that the view never looks past the arena.
void clampCameraToArena(GameClient* client);

}  // namespace halcyra
