#pragma once
// The SHIP SYSTEMS page while PROPULSION is selected: the installed drive or a candidate (forge
// stock or a drive carried in the cargo), the ship's handling now and after the change, and the
// refit controls.
namespace halcyra {

struct GameClient;

void drawPropulsionScreen(GameClient* client);

}  // namespace halcyra
