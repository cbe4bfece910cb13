#pragma once
// hud/escort/: the escort convoy HUD: the convoy panel, its texts and the route's markers in the
// world. May include: the lower libraries and the other game folders (not the shell's top).
//
// The escort convoy's status panel in the top-left corner (the freighter's cargo share, the
// mission timer, its shield and hull, the enemy locks on it and the upgrade button) and the
// captions under the freighter while it is attacked or the own ship is lost.
#include "net/messages/escort_mission_status.h"
#include "render/kit/text_line.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// The panel's lines built in place, with the colours they take.
struct ConvoyHudLines {
    TextLine<32> freighter;
    TextLine<16> timer;
    TextLine<32> enemyLocks;
    Color timerColour{};
    Color enemyLocksColour{};
};
ConvoyHudLines convoyHudLines(const EscortMissionFields& mission);

// Where the freighter is shown: the smoothed track while it is valid, else the status's point.
WorldPoint shownFreighterPoint(const GameClient* client, const EscortMissionFields& mission);

UiRect convoyHudPanelRect(const GameClient* client);

// Draws nothing outside an escort instance, or without a status (`status`, else the held one).
void drawConvoyHud(GameClient* client, const EscortMissionStatusImage* status);

}  // namespace halcyra
