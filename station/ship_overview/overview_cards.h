#pragma once
// The eight category cards of the ship details page: a framed button tinted in the category's
// accent with its icon, its title and the category's headline figures, three of them over a
// gauge of the live pool.
#include <cstdint>
#include <string_view>

#include "render/pictures/geometry_batch.h"

namespace halcyra {

struct GameClient;

// "BATTLESHIP", "DESTROYER" or "FRIGATE": the size the HULL card gives a hull class.
std::string_view hullSizeName(int hullClass);
// How much of a gauge's track a live pool fills: 0-1, a maximum below 1 counting as 1.
float cardGaugeFraction(float current, float maximum);
Color categoryAccent(int32_t category);

void drawShipOverviewCard(GameClient* client, int32_t category);

}  // namespace halcyra
