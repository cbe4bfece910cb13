#pragma once
// The ASTEROID MINING card the pilot opens on an asteroid: the ore and what is left of it, how far
// the ship is from the lasers' reach or how far the working laser's cycle has run, and the one
// button that starts or stops the lasers on it. The button's rectangle is the one the panel's
// press and release test (`miningButtonRect`).

#include <cstdint>
#include <string>
#include <string_view>

#include "render/ui/button_widget.h"

namespace halcyra {

struct GameClient;
struct WorldObstacle;

// "Alloy", "Iridium", "Plutonium", "Depleted Uranium" for ore kinds 0-3, "Ore" for the others.
std::string_view miningOreName(uint8_t oreKind);
// The selected asteroid while it is an active asteroid of the zone's field; null otherwise.
const WorldObstacle* shownMiningAsteroid(const GameClient* client);
// The ore line: "<ore> remaining: <amount>".
void miningPanelOreLine(const WorldObstacle& asteroid, std::string* line);
// The status line: the working laser's cycle, "All Mining Lasers are busy", or the distance to
// the asteroid against the lasers' reach.
void miningPanelStatusLine(const GameClient* client, const WorldObstacle& asteroid,
                           std::string* line);
// Whether some laser already works on the asteroid: the button then stops mining.
bool miningPanelStopsMining(const GameClient* client, uint32_t asteroidId);
ButtonState miningButtonState(const GameClient* client);

// Draws the panel while an asteroid is selected; a selection that can no longer be mined from
// here (mining unavailable, an escort instance, the asteroid gone) is let go instead.
void drawMiningPanel(GameClient* client);

}  // namespace halcyra
