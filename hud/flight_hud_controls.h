#pragma once
// hud/: the in-flight HUD, one sub-folder per capability (targets, modules, nav, chart, astronav,
// zone, escort, feed, diagnostics, status, uplink, comms, companion, training); here the controls
// they share, the pilot guide, the faction attack dialog and the ship notices.
// May include: the lower libraries and the other game folders (not the shell's top).
//
// The flight HUD's controls as one integer code each: which control lies under a point, found
// from the same rectangles and circles the HUD draws, and those shapes for the panels that draw
// them (the module bar's buttons); the pilot guide answers for its own controls
// (hud/pilot_guide.h). The press stores the code; the release acts only on the same code.
#include <cstdint>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct ModuleSlot;

// Codes of `hitTestFlightHud`; -1 is no control.
inline constexpr int32_t kHudNoControl = -1;
inline constexpr int32_t kHudFeedTab = 1;
inline constexpr int32_t kHudDockButton = 20;
inline constexpr int32_t kHudPassiveSystems = 21;
inline constexpr int32_t kHudShieldsToggle = 23;
inline constexpr int32_t kHudOnlinePilots = 25;
inline constexpr int32_t kHudCommsInput = 26;
inline constexpr int32_t kHudZoneStatus = 29;
inline constexpr int32_t kHudFirstModuleButton = 300;
inline constexpr int32_t kHudFirstShipyardCategory = 410;

// `hitTestModuleButton` when the point is on no button.
inline constexpr int32_t kNoModuleButton = -2;

// The control code at a client point, -1 when none.
int32_t hitTestFlightHud(const GameClient* client, float x, float y);
// The module bar entry under a point: a slot index, -4 the shields toggle, -1 PASSIVE SYSTEMS;
// -2 none.
int32_t hitTestModuleButton(const GameClient* client, float x, float y);

// The first present fitted slot (0-21) holding that kind, null when none.
const ModuleSlot* findFittedModule(const GameClient* client, uint8_t kind);

}  // namespace halcyra
