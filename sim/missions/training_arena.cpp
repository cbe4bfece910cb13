/*
 * Lays out the training arena around a centre and holds a spectator's view inside it. The two
 * layouts in use are built on first request and then shared by reference, and the current zone
 * kind alone picks between them.
 */
#include "sim/missions/training_arena.h"

#include <algorithm>

#include "client/game_client.h"

namespace halcyra {

namespace {

constexpr float kMarkerSpacing = 1600;
constexpr float kMarkerInset = 800;
constexpr float kMarkerOutset = 45;
// Zone 1 has its own grounds; every other zone shares one place.
constexpr WorldPoint kZoneOneArenaCentre{74000.0f, -35000.0f};
constexpr WorldPoint kArenaCentre{73430.32f, 39652.375f};

}  // namespace

TrainingArenaLayout buildTrainingArenaLayout(float cx, float cy) {
    TrainingArenaLayout layout;
    layout.centre = {cx, cy};
    layout.outerPoint = {cx - 13800, cy};
    layout.innerPoint = {cx - 11100, cy};
    const float left = cx - kArenaHalfX, right = cx + kArenaHalfX;
    const float top = cy - kArenaHalfY, bottom = cy + kArenaHalfY;
    // Markers start half a spacing from the corner. The 24,000 wide edges get 15 each, at offsets
    // 800 to 23,200, and the 16,000 high ones get 10.
    for (float x = left + kMarkerInset; x < right; x += kMarkerSpacing) {
        layout.markers.push_back({x, top - kMarkerOutset, kHalfTurn / 2});
        layout.markers.push_back({x, bottom + kMarkerOutset, -kHalfTurn / 2});
    }
    for (float y = top + kMarkerInset; y < bottom; y += kMarkerSpacing) {
        layout.markers.push_back({left - kMarkerOutset, y, 0});
        layout.markers.push_back({right + kMarkerOutset, y, kHalfTurn});
    }
    return layout;
}

const TrainingArenaLayout& trainingGroundsLayout(const GameClient* client) {
    static const TrainingArenaLayout zoneOne =
        buildTrainingArenaLayout(kZoneOneArenaCentre.x, kZoneOneArenaCentre.y);
    static const TrainingArenaLayout elsewhere =
        buildTrainingArenaLayout(kArenaCentre.x, kArenaCentre.y);
    return client->currentZoneKind == 1 ? zoneOne : elsewhere;
}

void clampCameraToArena(GameClient* client) {
    const WorldPoint c = trainingGroundsLayout(client).centre;
    const float s = client->spectatorScale;
    if (!(s > 0)) return;
    // Half the view in world units comes off half the arena: 1920 pixels at scale 0.1 show 19,200
    // units, leaving the centre 12000 - 9600 = 2400 either way. A view larger than the arena gives
    // 0, which pins it to the centre and keeps the clamp bounds in order.
    const float ex =
        std::max(0.0f, kArenaHalfX - static_cast<float>(client->clientWidth) / (2 * s));
    const float ey =
        std::max(0.0f, kArenaHalfY - static_cast<float>(client->clientHeight) / (2 * s));
    WorldPoint& view = client->spectatorCentre;
    view.x = std::clamp(view.x, c.x - ex, c.x + ex);
    view.y = std::clamp(view.y, c.y - ey, c.y + ey);
}

}  // namespace halcyra
