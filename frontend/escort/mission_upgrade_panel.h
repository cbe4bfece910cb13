#pragma once
// The MISSION UPGRADE panel: the one free temporary upgrade of an escort run, chosen in flight
// over the HUD or at a docked checkpoint, where its close row undocks.

namespace halcyra {

struct GameClient;

void drawMissionUpgradePanel(GameClient* client);

}  // namespace halcyra
