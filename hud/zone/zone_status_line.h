#pragma once
// hud/zone/: the zone's own displays: the status line, the zone transition screen and its easing,
// the zone texts and the rift gates' travel labels. May include: the lower libraries and the other
// game folders (not the shell's top).
//
// The zone status line: the small button in the flight HUD's top left corner with the security
// label and carrier frequency of the current zone, its tooltip with the zone's name and combat
// rule, and the rectangle the flight HUD's hit test shares with it.
#include <cstdint>
#include <string>
#include <string_view>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "render/ui/button_widget.h"

namespace halcyra {

struct GameClient;

// Where the ship is, as the status line words it.
struct ZoneStatus {
    bool rift = false;
    uint8_t riftDepth = 0;
    uint8_t maxRiftDepth = 0;
    std::string_view label;  // security label, "HOSTILE" in a rift, "INSTANCE" off the layers
    std::string_view name;   // layer name, "INSTANCE" off the layers (a rift words its own)
    uint32_t carrierCode = 0;
    Color colour;  // green only for a secure layer
};

ZoneStatus zoneStatus(const GameClient* client);
void zoneStatusButtonText(const ZoneStatus& status, std::string* out);
void zoneStatusTooltipText(const ZoneStatus& status, std::string* out);
// The button's rectangle, in HUD units from the client's top left corner.
UiRect zoneStatusButtonRect(const GameClient* client);
ButtonState zoneStatusButtonState(const GameClient* client);
void drawZoneStatusLine(GameClient* client);

}  // namespace halcyra
