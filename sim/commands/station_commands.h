#pragma once
// Player commands the key handler, the HUD, the docked screens and the companion display call
// with a command id: the shields, the zone map, the SHIP SYSTEMS refit controls and the escort
// lobby rows. Each reads the client, may send one request and tells the pilot with a notice; a
// request that cannot be sent changes nothing.

#include <array>
#include <cstdint>

#include "hud/chart/zone_chart.h"
#include "net/wire/zone_action_codes.h"

namespace halcyra {

struct GameClient;

// Ship systems: 0 PROPULSION SYSTEM, 1 HULL PLATING, 2 REACTOR, 3 CAPACITOR, 4 SHIELD
// GENERATOR, 5 SENSOR ARRAY; the pages show them in this order.
inline constexpr int32_t kPropulsionSystem = 0;
inline constexpr int32_t kHullPlatingSystem = 1;
inline constexpr std::array<int32_t, 6> kShipSystemDisplayOrder = {1, 0, 5, 2, 3, 4};
// The SHIP SYSTEMS page's own state (the pressed control is `GameClient::shipSystemsPressed`).
struct ShipSystemsSelection {
    int32_t system = -1;               // -1 the overview, else the bay shown in detail (0-5)
    int32_t variant = 0;               // of the replacement previewed
    int32_t tier = 0;                  // 0-7 for PROPULSION and HULL, 1-5 for the others
    uint8_t browsingReplacements = 0;  // the detail previews forge stock, not the installed item
    uint8_t browsingDrives = 0;        // PROPULSION: the preview cycles the drives carried
    int32_t driveIndex = 0;            // taken modulo the number of drives carried
    int32_t draggedSlider = -1;        // -1, or the power-priority slider being dragged (15, 16)
};

void toggleShields(GameClient* client);
// Toggles the full-screen zone chart; refuses to open it without a zone to show.
void openZoneMap(GameClient* client);
// Zone chart commands: 0 close, 1 clear the waypoint, 2 and 3 the previous and next location
// page, 4 save the waypoint as a bookmark, 5 delete the selected bookmark, 6 approach, 7 reload
// the bookmarks, 8 phase jump, 9 find an uncharted patch, 100 + i location i, then the ones
// named below. Every command but 0, 2, 3 and 30000 acts only in a surface system. `x`, `y` is the
// client point the command was given at.
inline constexpr int32_t kZoneMapLocationBase = kChartLocationBase;
inline constexpr int32_t kZoneMapCustomPoint = kChartMapPoint;
inline constexpr int32_t kZoneMapSaveBookmark = kChartDialogSave;
inline constexpr int32_t kZoneMapCancelBookmark = kChartDialogCancel;
inline constexpr int32_t kZoneMapSetHeading = kChartSetHeading;
void handleZoneMapCommand(GameClient* client, int32_t id, float x, float y);
void requestDockService(GameClient* client, int32_t control);
void applyEscortLobbyChoice(GameClient* client, int32_t row);

}  // namespace halcyra
