#pragma once
// hud/astronav/: the Astronav layer map: its layout, its rules and its drawing.
// May include: the lower libraries and the other game folders (not the shell's top).
//
// The Astronav layer map's rectangles and its hit test. The drawing and the pointer handlers use
// the same boxes, so a click lands on what the pilot sees.

#include <array>
#include <cstdint>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// The seven layers by carrier code, lowest first: the lattice's positions 0-6.
inline constexpr std::array<int32_t, 7> kAstronavLatticeOrder = {0, 6, 1, 2, 3, 4, 5};
// The signal planes and band rows within this many steps of the selection are drawn and hit.
inline constexpr int32_t kAstronavReach = 3;
// Signal planes per lattice height.
inline constexpr float kAstronavPlanesPerHeight = 8.3f;

// A layer's lattice position, 7 for an index outside the table; and the layer at a position.
int32_t astronavLatticePosition(int64_t layer);
int32_t astronavLatticeLayer(int32_t position);

UiRect astronavPanelRect(const GameClient* client);
UiRect astronavBandColumnRect(const GameClient* client);
UiRect astronavLatticeRect(const GameClient* client);
UiRect astronavInspectionRect(const GameClient* client);
UiRect astronavDialRect(const GameClient* client);
// The y of a major band's row, higher bands higher, the selected band at a fixed height.
float astronavBandRowY(const GameClient* client, int32_t band);
// The marker point of a layer's signal plane.
Vec2 astronavCarrierPoint(const GameClient* client, int32_t layer);
// Button 0 close, 1 "HIGHER +", 2 "LOWER -", 3 the action button.
UiRect astronavButtonRect(const GameClient* client, int32_t button);
// The major band a dial offset from the dial's centre points at.
int32_t astronavDialBand(float dx, float dy);
// A button 0-3, 100 + a layer, or -1: closed map, nothing hit or a disabled button.
int32_t hitTestAstronav(const GameClient* client, float x, float y);

}  // namespace halcyra
